#include <Tessaro/charts/PoProfileBar.h>

#include <Tessaro/elements/PoProfileElement.h>

#include <Inventor/SbBox2f.h>
#include <Inventor/elements/SoComplexityElement.h>
#include <Inventor/elements/SoComplexityTypeElement.h>
#include <Inventor/nodes/SoSeparator.h>

#include <algorithm>

PO_KIT_SOURCE(PoProfileBar);

void PoProfileBar::initClass()
{
  PO_KIT_INIT_CLASS(PoProfileBar, PoBar, "PoBar");
}

PoProfileBar::PoProfileBar()
{
  PO_KIT_CONSTRUCTOR(PoProfileBar);
  PO_KIT_INIT_INSTANCE();
  dependsOn({PoProfileElement::getClassStackIndex(), SoComplexityElement::getClassStackIndex(),
             SoComplexityTypeElement::getClassStackIndex()});
  setLightModel(SoLightModel::PHONG);
}

PoProfileBar::~PoProfileBar() = default;

PoBase::RebuildEnd PoProfileBar::buildParts()
{
  m_extrusion = PiExtrusion();
  return rebuildBars();
}

bool PoProfileBar::prepareBars(SoState* state)
{
  const SbBox2f box = PoProfileElement::getBBox(state);
  float size = 0.0f;
  if (!box.isEmpty()) {
    float width = 0.0f, height = 0.0f;
    box.getSize(width, height);
    size = std::max(width, height);
  }
  int count = 0;
  // The polygon lives in a buffer shared by the profile users until their next call; the bars
  // are built before any.
  const SbVec2f* polygon = PoProfileElement::getProfile(state, computeStepAngle(state, size), count);
  if (!polygon || count <= 0)
    return false;
  m_extrusion.setCrossSection(count, polygon);
  // A profile of two points sweeps a flat band, whose caps would be faces of two vertices.
  m_extrusion.setCapVisibility(count >= 3, count >= 3);
  return true;
}

bool PoProfileBar::buildBar(SoSeparator* sep, int, const SbVec3f& point, float, const SbVec3f&)
{
  const SbVec3f spine[2] = {point, thresholdPoint(point)};
  m_extrusion.setSpinePoints(2, spine);
  m_extrusion.build(sep);
  return true;
}
