/*
 * Draws a full circle in the plane: the constructor sets up an unlit kit with one part for the
 * geometry, and buildCircle replaces that part with a newly built closed arc.
 */
#include <Tessaro/legends/PoCircle.h>

#include <Tessaro/helpers/PiCircleArc2.h>

#include "ShapeKitSupport.h"

#include <Inventor/nodes/SoGroup.h>

#include <cmath>

PO_KIT_SOURCE(PoCircle);

void PoCircle::initClass()
{
  PO_KIT_INIT_CLASS(PoCircle, PoPloxan, "PoPloxan");
}

PoCircle::PoCircle()
{
  PO_KIT_CONSTRUCTOR(PoCircle);
  PO_ADD_PART(circle, SoGroup, "alternateRep", "");
  PO_KIT_INIT_INSTANCE();
  storeFieldsChanged(FALSE);
  setLightModel(SoLightModel::BASE_COLOR);
  setDomainUsedForRebuild(FALSE);
}

PoCircle::~PoCircle() = default;

void PoCircle::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  setPartsDefault({&circle});
}

void PoCircle::buildCircle(const SbVec2f& center, float radius)
{
  PiCircleArc2 arc;
  // The full turn starts at angle 0, and END_CLOSE joins its two ends.
  arc.setValues(center, radius, 0.0f, shapekit::kFullTurn);
  arc.setArcType(PiCircleArc::END_CLOSE);
  auto* group = new SoGroup;
  arc.build(group);
  setAnyPart("circle", group);
}
