#include <Tessaro/legends/PoCircleThreePoints.h>

#include "ShapeKitSupport.h"

#include <cmath>

PO_KIT_SOURCE(PoCircleThreePoints);

void PoCircleThreePoints::initClass()
{
  PO_KIT_INIT_CLASS(PoCircleThreePoints, PoCircle, "PoCircle");
}

PoCircleThreePoints::PoCircleThreePoints()
{
  init(SbVec2f(1.0f, 0.0f), SbVec2f(0.0f, 1.0f), SbVec2f(-1.0f, 0.0f));
}

PoCircleThreePoints::PoCircleThreePoints(const SbVec2f& pValue, const SbVec2f& qValue, const SbVec2f& rValue)
{
  init(pValue, qValue, rValue);
}

PoCircleThreePoints::~PoCircleThreePoints() = default;

void PoCircleThreePoints::init(const SbVec2f& pValue, const SbVec2f& qValue, const SbVec2f& rValue)
{
  PO_KIT_CONSTRUCTOR(PoCircleThreePoints);
  PO_ADD_FIELD(p, (1.0f, 0.0f));
  PO_ADD_FIELD(q, (0.0f, 1.0f));
  PO_ADD_FIELD(r, (-1.0f, 0.0f));
  if (p.getValue() != pValue)
    p = pValue;
  if (q.getValue() != qValue)
    q = qValue;
  if (r.getValue() != rValue)
    r = rValue;
  PO_KIT_INIT_INSTANCE();
  watchFields({&p, &q, &r});
}

int PoCircleThreePoints::computeCircleCenter(const SbVec2f& p, const SbVec2f& q, const SbVec2f& r, SbVec2f& center)
{
  // The centre lies on the perpendicular bisectors of pq and qr; Cramer's rule on
  //   (q - p).c = (q - p).(p + q)/2,  (r - q).c = (r - q).(q + r)/2.
  const SbVec2f a = q - p, b = r - q;
  const double d = double(a[0]) * b[1] - double(a[1]) * b[0];
  if (std::fabs(d) <= 1e-20)
    return 0;
  const double e = double(a.dot(p + q)) / 2.0, f = double(b.dot(q + r)) / 2.0;
  center.setValue(float((e * b[1] - f * a[1]) / d), float((a[0] * f - b[0] * e) / d));
  return 1;
}

PoBase::RebuildEnd PoCircleThreePoints::buildParts()
{
  SbVec2f c;
  // Collinear points: the last circle stays and the kit is not marked built.
  if (!shapekit::allFinite("PoCircleThreePoints::rebuild", this, {&p, &q, &r}) ||
      !computeCircleCenter(p.getValue(), q.getValue(), r.getValue(), c))
    return REBUILD_EXIT;
  buildCircle(c, (p.getValue() - c).length());
  return REBUILT;
}
