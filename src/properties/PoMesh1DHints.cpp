/*
 * Publishes how a 1D mesh is to be interpreted geometrically. The choice is an enumeration field,
 * AS_IS by default, which doAction() checks before it sets the element.
 */
#include <Tessaro/properties/PoMesh1DHints.h>

#include "internal/EnumFields.h"

#include <Tessaro/elements/PoMesh1DHintsElement.h>
#include <Inventor/actions/SoAction.h>

PO_NODE_SOURCE(PoMesh1DHints);

void PoMesh1DHints::initClass()
{
  PO_NODE_INIT_CLASS(PoMesh1DHints, PoNode, "PoNode");
}

PoMesh1DHints::PoMesh1DHints()
{
  PO_NODE_CONSTRUCTOR(PoMesh1DHints);
  PO_ADD_FIELD(geomInterpretation, (AS_IS));
  // The names are registered so that the field can be read and written by name; a value added to
  // the enumeration needs a line here too.
  PO_DEFINE_ENUM_VALUE(GeomInterpretation, AS_IS);
  PO_DEFINE_ENUM_VALUE(GeomInterpretation, SMOOTH);
  PO_DEFINE_ENUM_VALUE(GeomInterpretation, STAIRS_X);
  PO_DEFINE_ENUM_VALUE(GeomInterpretation, STAIRS_Y);
  PO_DEFINE_ENUM_VALUE(GeomInterpretation, HISTO_X);
  PO_DEFINE_ENUM_VALUE(GeomInterpretation, HISTO_Y);
  PO_DEFINE_ENUM_VALUE(GeomInterpretation, STAIRS_2X);
  PO_DEFINE_ENUM_VALUE(GeomInterpretation, STAIRS_2Y);
  PO_SET_ENUM_TYPE(geomInterpretation, GeomInterpretation);
}

PoMesh1DHints::~PoMesh1DHints() = default;

void PoMesh1DHints::doAction(SoAction* action)
{
  // A value outside the enumeration counts as ignored (checked at every traversal: no message).
  if (geomInterpretation.isIgnored() || !tessaro::enumfields::has(geomInterpretation, geomInterpretation.getValue()))
    return;
  // The cast relies on the check above, which has already turned away numbers outside the
  // enumeration.
  PoMesh1DHintsElement::set(action->getState(), this, (GeomInterpretation)geomInterpretation.getValue());
}
