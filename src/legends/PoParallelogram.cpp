/*
 * Builds a flat parallelogram at z = 0 from three consecutive corners, p, q and r, and derives the
 * fourth. The constructors store the corners through init; buildParts checks them and replaces the
 * part with a new face.
 */
#include <Tessaro/legends/PoParallelogram.h>

#include "ShapeKitSupport.h"

#include <Inventor/nodes/SoGroup.h>

PO_KIT_SOURCE(PoParallelogram);

void PoParallelogram::initClass()
{
  PO_KIT_INIT_CLASS(PoParallelogram, PoPloxan, "PoPloxan");
}

PoParallelogram::PoParallelogram()
{
  init(SbVec2f(0.0f, 0.0f), SbVec2f(1.0f, 0.0f), SbVec2f(1.0f, 1.0f));
}

PoParallelogram::PoParallelogram(const SbVec2f& pValue, const SbVec2f& qValue, const SbVec2f& rValue)
{
  init(pValue, qValue, rValue);
}

PoParallelogram::~PoParallelogram() = default;

void PoParallelogram::init(const SbVec2f& pValue, const SbVec2f& qValue, const SbVec2f& rValue)
{
  PO_KIT_CONSTRUCTOR(PoParallelogram);
  PO_ADD_FIELD(p, (0.0f, 0.0f));
  PO_ADD_FIELD(q, (1.0f, 0.0f));
  PO_ADD_FIELD(r, (1.0f, 1.0f));
  PO_ADD_PART(parallelogram, SoGroup, "alternateRep", "");
  // Corners equal to the declared defaults are not assigned, so those fields keep their default
  // state and stay out of written files.
  if (p.getValue() != pValue)
    p = pValue;
  if (q.getValue() != qValue)
    q = qValue;
  if (r.getValue() != rValue)
    r = rValue;
  PO_KIT_INIT_INSTANCE();
  storeFieldsChanged(FALSE);
  setLightModel(SoLightModel::BASE_COLOR);
  setDomainUsedForRebuild(FALSE);
  watchFields({&p, &q, &r});
}

void PoParallelogram::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  // The part can be rebuilt from p, q and r, so it is reset to default along with the inherited
  // ones.
  setPartsDefault({&parallelogram});
}

PoBase::RebuildEnd PoParallelogram::buildParts()
{
  if (shapekit::allFinite("PoParallelogram::rebuild", this, {&p, &q, &r})) {
    const SbVec2f a = p.getValue(), b = q.getValue(), c = r.getValue();
    // The fourth corner is p + r - q: (0,0), (1,0), (1,1) give (0,1). The order runs round the
    // outline; swapping two corners would make the face cross itself.
    const SbVec3f corners[4] = {
      {a[0], a[1], 0}, {b[0], b[1], 0}, {c[0], c[1], 0}, {a[0] + c[0] - b[0], a[1] + c[1] - b[1], 0}};
    setAnyPart("parallelogram", shapekit::quadGroup(corners));
  }
  return REBUILT;
}
