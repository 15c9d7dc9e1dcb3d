/*
 * Draws each bar as a cone. buildBar turns one signed length d into an SoCone and leaves its
 * placement to addPlaced.
 */
#include <Tessaro/charts/PoConicBar.h>

#include <Inventor/nodes/SoCone.h>

#include <cmath>

PO_KIT_SOURCE(PoConicBar);

void PoConicBar::initClass()
{
  PO_KIT_INIT_CLASS(PoConicBar, PoBar, "PoBar");
}

PoConicBar::PoConicBar()
{
  PO_KIT_CONSTRUCTOR(PoConicBar);
  PO_ADD_FIELD(bottomRadius, (1.0f));
  PO_KIT_INIT_INSTANCE();
  watchFields({&bottomRadius});
  setLightModel(SoLightModel::PHONG);
}

PoConicBar::~PoConicBar() = default;

PoBase::RebuildEnd PoConicBar::buildParts()
{
  return rebuildBars();
}

bool PoConicBar::buildBar(SoSeparator* sep, int, const SbVec3f&, float d, const SbVec3f& center)
{
  if (d == 0.0f)
    return false;
  auto* cone = new SoCone;
  // The height takes only the magnitude and the angle below carries the sign: an upright bar with
  // d = -3 has height 3 and is turned by pi.
  cone->height = std::fabs(d);
  cone->bottomRadius = bottomRadius.getValue();
  // The apex points from the threshold towards the point.
  float angle = 0.0f;
  if (orientation.getValue() == HORIZONTAL)
    angle = d > 0.0f ? -float(M_PI / 2) : float(M_PI / 2);
  else if (d < 0.0f)
    angle = float(M_PI);
  addPlaced(sep, cone, angle, center);
  return true;
}
