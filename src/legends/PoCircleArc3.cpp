/*
 * Base of the circular arcs in space: derived kits compute an arc from their own fields and pass
 * it to setArc, which builds the part with the chosen arc type.
 */
#include <Tessaro/legends/PoCircleArc3.h>

#include "ArcSupport.h"

PO_KIT_SOURCE(PoCircleArc3);

void PoCircleArc3::initClass()
{
  PO_KIT_INIT_CLASS(PoCircleArc3, PoPloxan, "PoPloxan");
  arcsupport::ArcGroup::initClass();
}

PoCircleArc3::PoCircleArc3()
{
  PO_KIT_CONSTRUCTOR(PoCircleArc3);
  PO_ADD_FIELD(arcType, (OPENED));
  PO_ADD_PART(circleArc3, SoGroup, "alternateRep", "");
  // The enum names have to exist before the field is tied to them below.
  PO_DEFINE_ENUM_VALUE(ArcType, OPENED);
  PO_DEFINE_ENUM_VALUE(ArcType, END_CLOSE);
  PO_DEFINE_ENUM_VALUE(ArcType, CENTER_CLOSE);
  PO_SET_ENUM_TYPE(arcType, ArcType);
  PO_KIT_INIT_INSTANCE();
  storeFieldsChanged(FALSE);
  setLightModel(SoLightModel::BASE_COLOR);
  setDomainUsedForRebuild(FALSE);
  watchFields({&arcType});
}

PoCircleArc3::~PoCircleArc3() = default;

void PoCircleArc3::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  setPartsDefault({&circleArc3});
}

void PoCircleArc3::setArc(PiCircleArc& arc)
{
  // The arc type is applied here, the same way for each derived kit.
  setAnyPart("circleArc3", arcsupport::buildArcGroup(arc, arcType.getValue()));
}
