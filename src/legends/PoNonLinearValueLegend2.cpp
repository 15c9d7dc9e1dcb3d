/*
 * Builds a legend with one box per selected value, each showing a single colour and its formatted
 * number. buildParts counts the boxes before opening the grid, then fills them and closes it; the
 * class adds no fields of its own.
 */
#include <Tessaro/legends/PoNonLinearValueLegend2.h>

PO_KIT_SOURCE(PoNonLinearValueLegend2);

void PoNonLinearValueLegend2::initClass()
{
  PO_KIT_INIT_CLASS(PoNonLinearValueLegend2, PoAutoValueLegend, "PoAutoValueLegend");
}

PoNonLinearValueLegend2::PoNonLinearValueLegend2()
{
  PO_KIT_CONSTRUCTOR(PoNonLinearValueLegend2);
  PO_KIT_INIT_INSTANCE();
}

PoNonLinearValueLegend2::PoNonLinearValueLegend2(const SbVec2f& startValue, const SbVec2f& endValue)
  : PoAutoValueLegend(startValue, endValue)
{
  PO_KIT_CONSTRUCTOR(PoNonLinearValueLegend2);
  PO_KIT_INIT_INSTANCE();
}

PoNonLinearValueLegend2::~PoNonLinearValueLegend2() = default;

PoBase::RebuildEnd PoNonLinearValueLegend2::buildParts()
{
  int first = 0, last = 0, period = 1;
  if (!selectValues(first, last, period))
    return REBUILT; // background and title only
  int count = 0;
  // Must step exactly as the filling loop does: first 0, last 4 and period 2 visit 0, 2 and 4,
  // giving three boxes.
  for (int i = first; i <= last; i += period)
    ++count;
  PiNumericFormat format;
  int box = startGridBoxes(count, format);
  for (int i = first; i <= last; i += period, ++box) {
    BoxRepresentation& d = m_boxes[size_t(box)];
    d.value1 = m_values[size_t(i)];
    d.text = formatted(format, d.value1);
    // FALSE asks for one colour, so value2 is left unset.
    computeBoxColors(box, FALSE);
  }
  finishGridBoxes();
  return REBUILT;
}
