/*
 * Draws the bars of a bar chart as cylinders: buildParts() hands over to the inherited
 * rebuildBars(), and buildBar() makes the cylinder for one bar.
 */
#include <Tessaro/charts/PoCylindricalBar.h>

#include <Inventor/nodes/SoCylinder.h>

#include <cmath>

PO_KIT_SOURCE(PoCylindricalBar);

void PoCylindricalBar::initClass()
{
  PO_KIT_INIT_CLASS(PoCylindricalBar, PoBar, "PoBar");
}

PoCylindricalBar::PoCylindricalBar()
{
  PO_KIT_CONSTRUCTOR(PoCylindricalBar);
  PO_ADD_FIELD(radius, (1.0f));
  PO_KIT_INIT_INSTANCE();
  watchFields({&radius});
  setLightModel(SoLightModel::PHONG);
}

PoCylindricalBar::~PoCylindricalBar() = default;

PoBase::RebuildEnd PoCylindricalBar::buildParts()
{
  return rebuildBars();
}

bool PoCylindricalBar::buildBar(SoSeparator* sep, int, const SbVec3f&, float d, const SbVec3f& center)
{
  if (d == 0.0f)
    return false;
  auto* cylinder = new SoCylinder;
  // The length d is signed while a cylinder's height is a magnitude: d = -3 gives height 3, placed
  // by center.
  cylinder->height = std::fabs(d);
  cylinder->radius = radius.getValue();
  addPlaced(sep, cylinder, orientation.getValue() == HORIZONTAL ? float(M_PI / 2) : 0.0f, center);
  return true;
}
