/*
 * Common base of the circles in space: derived kits work out centre, start point and normal from
 * their own fields and pass them to buildCircle, which replaces the part with a closed arc.
 */
#include <Tessaro/legends/PoCircle3.h>

#include <Tessaro/helpers/PiCircleArc3.h>

#include "ShapeKitSupport.h"

#include <Inventor/nodes/SoGroup.h>

#include <cmath>

PO_KIT_SOURCE(PoCircle3);

void PoCircle3::initClass()
{
  PO_KIT_INIT_CLASS(PoCircle3, PoPloxan, "PoPloxan");
}

PoCircle3::PoCircle3()
{
  PO_KIT_CONSTRUCTOR(PoCircle3);
  PO_ADD_PART(circle3, SoGroup, "alternateRep", "");
  PO_KIT_INIT_INSTANCE();
  storeFieldsChanged(FALSE);
  setLightModel(SoLightModel::BASE_COLOR);
  setDomainUsedForRebuild(FALSE);
}

PoCircle3::~PoCircle3() = default;

void PoCircle3::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  setPartsDefault({&circle3});
}

void PoCircle3::buildCircle(const SbVec3f& center, const SbVec3f& start, const SbVec3f& normal)
{
  PiCircleArc3 arc;
  // No radius is passed: the distance from centre to start sets it.
  arc.setValues(center, start, shapekit::kFullTurn, normal);
  arc.setArcType(PiCircleArc::END_CLOSE);
  auto* group = new SoGroup;
  arc.build(group);
  setAnyPart("circle3", group);
}
