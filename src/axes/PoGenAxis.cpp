/*
 * Builds an axis whose graduations carry the application's own strings instead of computed
 * numbers. A rebuild opens with beginRebuildP, spaces the strings evenly over the graduated range,
 * has selectGradsP fill the text pool, and draws the axis from that pool before finishRebuildP
 * closes it.
 */
#include <Tessaro/axes/PoGenAxis.h>

#include "AxisGroupSupport.h"

#include <Tessaro/axes/PiAxisGraduation.h>
#include <Tessaro/base/PoDebugError.h>

#include <Inventor/nodes/SoMatrixTransform.h>

#include <cmath>
#include <vector>

PO_KIT_SOURCE(PoGenAxis);

void PoGenAxis::initClass()
{
  PO_KIT_INIT_CLASS(PoGenAxis, PoCartesianAxis, "PoCartesianAxis");
}

PoGenAxis::PoGenAxis()
{
  constructP();
}

PoGenAxis::PoGenAxis(const SbVec3f& startPoint, float endValue, Type axisType, const char** strings, int num)
{
  constructP();
  AxisGroupSupport::placeAxis(*this, startPoint, endValue, axisType);
  // The new field already holds one entry, so it is emptied first; with null strings or a num of
  // zero or less the list stays empty.
  gradList.setNum(0);
  if (strings && num > 0)
    gradList.setValues(0, num, strings);
}

void PoGenAxis::constructP()
{
  PO_KIT_CONSTRUCTOR(PoGenAxis);
  PO_ADD_FIELD(gradList, (""));
  PO_KIT_INIT_INSTANCE();
  watchFields({&gradList});
}

PoGenAxis::~PoGenAxis() = default;

PoBase::RebuildEnd PoGenAxis::buildParts()
{
  const int n = gradList.getNum();
  float s = 0, e = 0;
  RebuildEnd ending = REBUILT;
  if (!beginRebuildP("PoGenAxis::rebuild", true, s, e, ending))
    return ending;

  float gradStart = s, gradEnd = e;
  // The strings in order, spread from the start of the graduated range to its end.
  std::vector<const char*> texts;
  std::vector<float> values;
  char** pool = nullptr;
  if (n > 0) {
    computeGradLimit(s, e, gradStart, gradEnd);
    pool = allocGradString(n);
  }
  // Without strings or without a pool the count is 0, and the steps below run on empty lists.
  const int count = pool ? n : 0;
  texts.reserve(size_t(count));
  values.reserve(size_t(count));
  // Three strings from 0 to 10 give a spacing of 5 and the values 0, 5 and 10. A single string
  // stands at gradStart, and the test keeps the divisor from being zero.
  const double spacing = count > 1 ? (double(gradEnd) - double(gradStart)) / (count - 1) : 0.0;
  for (int i = 0; i < count; ++i) {
    texts.push_back(gradList[i].getString());
    values.push_back(float(double(gradStart) + i * spacing));
  }
  selectGradsP(gradStart, gradEnd, 0.0f, count, texts.data(), values.data(), pool);
  const int numMain = getNumMainGradsP();
  if (gradAddStringVisibility.getValue() && pool) {
    const SbString add = gradAddString.getValue();
    for (int i = 0; i < numMain; ++i)
      PiAxisGraduation::appendText(pool[i], add.getString());
  }
  buildAxisElementsP(s, e, const_cast<const char**>(pool));
  finishRebuildP(s, e);
  return REBUILT;
}
