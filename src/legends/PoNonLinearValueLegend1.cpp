/*
 * Builds a legend whose boxes stand for intervals between neighbouring values, with one open-ended
 * box before them and one after. buildParts selects the values, counts the boxes, opens the grid,
 * fills the boxes in rising index order and closes the grid. The three string fields supply the
 * text around the formatted numbers.
 */
#include <Tessaro/legends/PoNonLinearValueLegend1.h>

PO_KIT_SOURCE(PoNonLinearValueLegend1);

void PoNonLinearValueLegend1::initClass()
{
  PO_KIT_INIT_CLASS(PoNonLinearValueLegend1, PoAutoValueLegend, "PoAutoValueLegend");
}

PoNonLinearValueLegend1::PoNonLinearValueLegend1()
{
  init();
}

PoNonLinearValueLegend1::PoNonLinearValueLegend1(const SbVec2f& startValue, const SbVec2f& endValue)
  : PoAutoValueLegend(startValue, endValue)
{
  init();
}

PoNonLinearValueLegend1::~PoNonLinearValueLegend1() = default;

void PoNonLinearValueLegend1::init()
{
  PO_KIT_CONSTRUCTOR(PoNonLinearValueLegend1);
  PO_ADD_FIELD(lessLevelString, ("<"));
  PO_ADD_FIELD(greaterLevelString, (">"));
  PO_ADD_FIELD(valueSeparatorString, (" _ "));
  PO_KIT_INIT_INSTANCE();
  watchFields({&lessLevelString, &greaterLevelString, &valueSeparatorString});
}

PoBase::RebuildEnd PoNonLinearValueLegend1::buildParts()
{
  int first = 0, last = 0, period = 1;
  if (!selectValues(first, last, period))
    return REBUILT; // background and title only
  const int n = int(m_values.size());
  // The list holds exactly the boxes the loop below fills.
  int intervals = 0;
  for (int i = first; i <= last - 1; i += period)
    ++intervals;
  PiNumericFormat format;
  // The 2 extra boxes are the open ends. Values 10, 20, 30 with period 1 give two intervals and
  // four boxes: "<10", "10 _ 20", "20 _ 30" and ">30".
  int box = startGridBoxes(intervals + 2, format);
  const std::vector<float>& v = m_values;
  // An open end has only one real value, so t supplies the distance to its second one: 20/3 for
  // 10, 20, 30, or 5 for the single value 5.
  const float t = n < 2 ? v[0] : (v.back() - v.front()) / float(n);
  auto setBox = [&](float a, float b, const SbString& text) {
    BoxRepresentation& d = m_boxes[size_t(box)];
    d.value1 = a;
    d.value2 = b;
    d.text = text;
    // Both values must be in the box by now, since the colours are computed from them.
    computeBoxColors(box, TRUE);
    ++box;
  };
  setBox(v[0] - t, v[0], lessLevelString.getValue() + formatted(format, v[0]));
  for (int i = first; i <= last - 1; i += period)
    setBox(v[size_t(i)], v[size_t(i + 1)],
           formatted(format, v[size_t(i)]) + valueSeparatorString.getValue() + formatted(format, v[size_t(i + 1)]));
  setBox(v[size_t(last)], v[size_t(last)] + t, greaterLevelString.getValue() + formatted(format, v[size_t(last)]));
  finishGridBoxes();
  return REBUILT;
}
