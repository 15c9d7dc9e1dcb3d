/*
 * Builds a rectangle at z = 0 with sides parallel to the axes, from two opposite corners, p and q.
 * The constructors store them through init, and buildParts makes a new face from them whenever
 * both are finite.
 */
#include <Tessaro/legends/PoRectangle.h>

#include "ShapeKitSupport.h"

#include <Inventor/nodes/SoGroup.h>

PO_KIT_SOURCE(PoRectangle);

void PoRectangle::initClass()
{
  PO_KIT_INIT_CLASS(PoRectangle, PoPloxan, "PoPloxan");
}

PoRectangle::PoRectangle()
{
  init(SbVec2f(0.0f, 0.0f), SbVec2f(1.0f, 1.0f));
}

PoRectangle::PoRectangle(const SbVec2f& pValue, const SbVec2f& qValue)
{
  init(pValue, qValue);
}

PoRectangle::~PoRectangle() = default;

void PoRectangle::init(const SbVec2f& pValue, const SbVec2f& qValue)
{
  PO_KIT_CONSTRUCTOR(PoRectangle);
  PO_ADD_FIELD(p, (0.0f, 0.0f));
  PO_ADD_FIELD(q, (1.0f, 1.0f));
  PO_ADD_PART(rectangle, SoGroup, "alternateRep", "");
  // A corner equal to its declared default is left unassigned, so the field still counts as
  // default.
  if (p.getValue() != pValue)
    p = pValue;
  if (q.getValue() != qValue)
    q = qValue;
  PO_KIT_INIT_INSTANCE();
  storeFieldsChanged(FALSE);
  setLightModel(SoLightModel::BASE_COLOR);
  setDomainUsedForRebuild(FALSE);
  watchFields({&p, &q});
}

void PoRectangle::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  setPartsDefault({&rectangle});
}

PoBase::RebuildEnd PoRectangle::buildParts()
{
  if (shapekit::allFinite("PoRectangle::rebuild", this, {&p, &q})) {
    const SbVec2f a = p.getValue(), b = q.getValue();
    // The other two corners mix the coordinates: (1,2) and (4,6) add (4,2) and (1,6). If q is left
    // of p or below it, but not both, the corners run the other way round.
    const SbVec3f corners[4] = {{a[0], a[1], 0}, {b[0], a[1], 0}, {b[0], b[1], 0}, {a[0], b[1], 0}};
    setAnyPart("rectangle", shapekit::quadGroup(corners));
  }
  return REBUILT;
}
