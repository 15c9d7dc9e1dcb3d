/*
 * Common ground for circular arcs in the plane: it owns the arc type and the geometry part, and
 * setArc builds the part from an arc supplied by the caller.
 */
#include <Tessaro/legends/PoCircleArc.h>

#include "ArcSupport.h"

PO_KIT_SOURCE(PoCircleArc);

void PoCircleArc::initClass()
{
  PO_KIT_INIT_CLASS(PoCircleArc, PoPloxan, "PoPloxan");
  arcsupport::ArcGroup::initClass();
}

PoCircleArc::PoCircleArc()
{
  PO_KIT_CONSTRUCTOR(PoCircleArc);
  PO_ADD_FIELD(arcType, (OPENED));
  PO_ADD_PART(circleArc, SoGroup, "alternateRep", "");
  // The names must be defined before the enum type is attached to the field below.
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

PoCircleArc::~PoCircleArc() = default;

void PoCircleArc::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  setPartsDefault({&circleArc});
}

void PoCircleArc::setArc(PiCircleArc& arc)
{
  // The closing style is read from the field here, so callers need not set it.
  setAnyPart("circleArc", arcsupport::buildArcGroup(arc, arcType.getValue()));
}
