/*
 * Builds a parallelogram in space from three consecutive corners, p, q and r, and derives the
 * fourth. The constructors declare and fill the fields through init; buildParts turns finite
 * corners into a new face and otherwise keeps the earlier shape.
 */
#include <Tessaro/legends/PoParallelogram3.h>

#include "ShapeKitSupport.h"

#include <Inventor/nodes/SoGroup.h>

PO_KIT_SOURCE(PoParallelogram3);

void PoParallelogram3::initClass()
{
  PO_KIT_INIT_CLASS(PoParallelogram3, PoPloxan, "PoPloxan");
}

PoParallelogram3::PoParallelogram3()
{
  init(TRUE, SbVec3f(0.0f, 0.0f, 0.0f), SbVec3f(1.0f, 0.0f, 0.0f), SbVec3f(1.0f, 1.0f, 0.0f));
}

PoParallelogram3::PoParallelogram3(const SbVec3f& pValue, const SbVec3f& qValue, const SbVec3f& rValue)
{
  init(FALSE, pValue, qValue, rValue);
}

PoParallelogram3::~PoParallelogram3() = default;

void PoParallelogram3::init(int isDefault, const SbVec3f& pValue, const SbVec3f& qValue, const SbVec3f& rValue)
{
  PO_KIT_CONSTRUCTOR(PoParallelogram3);
  PO_ADD_FIELD(p, (0.0f, 0.0f, 0.0f));
  PO_ADD_FIELD(q, (1.0f, 0.0f, 0.0f));
  PO_ADD_FIELD(r, (1.0f, 1.0f, 0.0f));
  PO_ADD_PART(parallelogram3, SoGroup, "alternateRep", "");
  // The default constructor passes TRUE and relies on the declared defaults. Otherwise only
  // corners that differ are assigned, so the rest keep their default state.
  if (!isDefault) {
    if (p.getValue() != pValue)
      p = pValue;
    if (q.getValue() != qValue)
      q = qValue;
    if (r.getValue() != rValue)
      r = rValue;
  }
  PO_KIT_INIT_INSTANCE();
  storeFieldsChanged(FALSE);
  setLightModel(SoLightModel::BASE_COLOR);
  setDomainUsedForRebuild(FALSE);
  watchFields({&p, &q, &r});
}

void PoParallelogram3::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  // The face is derived from the three corner fields, so the part is reset to default and need not
  // be saved.
  setPartsDefault({&parallelogram3});
}

PoBase::RebuildEnd PoParallelogram3::buildParts()
{
  if (shapekit::allFinite("PoParallelogram3::rebuild", this, {&p, &q, &r})) {
    // Taking p + r - q keeps all four corners in one plane: (0,0,0), (1,0,2), (1,1,2) give
    // (0,1,0).
    const SbVec3f corners[4] = {p.getValue(), q.getValue(), r.getValue(), p.getValue() + r.getValue() - q.getValue()};
    setAnyPart("parallelogram3", shapekit::quadGroup(corners));
  }
  return REBUILT;
}
