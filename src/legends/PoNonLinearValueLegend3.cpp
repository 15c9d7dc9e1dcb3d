/*
 * Draws a legend through drawOneBoxLegend with the distribution fixed to ALL_VALUES, so only the
 * label size and the lower and upper boxes can be set by field. Both constructors share init, and
 * buildParts reads the two fields at each rebuild.
 */
#include <Tessaro/legends/PoNonLinearValueLegend3.h>

#include <algorithm>

PO_KIT_SOURCE(PoNonLinearValueLegend3);

void PoNonLinearValueLegend3::initClass()
{
  PO_KIT_INIT_CLASS(PoNonLinearValueLegend3, PoAutoValueLegend, "PoAutoValueLegend");
}

PoNonLinearValueLegend3::PoNonLinearValueLegend3()
{
  init();
}

PoNonLinearValueLegend3::PoNonLinearValueLegend3(const SbVec2f& startValue, const SbVec2f& endValue)
  : PoAutoValueLegend(startValue, endValue)
{
  init();
}

PoNonLinearValueLegend3::~PoNonLinearValueLegend3() = default;

void PoNonLinearValueLegend3::init()
{
  PO_KIT_CONSTRUCTOR(PoNonLinearValueLegend3);
  PO_ADD_FIELD(maxValueSize, (0.6f));
  PO_ADD_FIELD(lowerUpperBoxes, (TRUE));
  PO_KIT_INIT_INSTANCE();
  watchFields({&maxValueSize, &lowerUpperBoxes});
}

PoBase::RebuildEnd PoNonLinearValueLegend3::buildParts()
{
  // Values outside 0 to 1 are pulled to the nearer end: -0.2 becomes 0.
  m_labelShare = std::clamp(maxValueSize.getValue(), 0.0f, 1.0f);
  drawOneBoxLegend(ALL_VALUES, FALSE, lowerUpperBoxes.getValue());
  return REBUILT;
}
