/*
 * Lays out one bar per value, upright along x or lying along y, with a value text and a name text
 * for each. Both constructors pass through init, which sets up the kit and copies the given arrays
 * into the fields. buildParts checks the enumerations and the values before buildHistog turns the
 * values into quads, and these same quads place the bars and both texts. colorBars pairs the bars
 * with a colour list or a data mapping.
 */
#include <Tessaro/charts/PoSingleHistogram.h>

#include "internal/EnumFields.h"

#include <Inventor/nodes/SoGroup.h>

#include <numeric>
#include <optional>

PO_KIT_SOURCE(PoSingleHistogram);

void PoSingleHistogram::initClass()
{
  PO_KIT_INIT_CLASS(PoSingleHistogram, PoHistogram, "PoHistogram");
}

PoSingleHistogram::PoSingleHistogram()
{
  init(TRUE, SbVec2f(0.0f, 0.0f), 1.0f, X, 0, nullptr, nullptr);
}

PoSingleHistogram::PoSingleHistogram(const SbVec2f& start, float end, Type type, int numValues, const float* values,
                                     const char** names)
{
  init(FALSE, start, end, type, numValues, values, names);
}

PoSingleHistogram::~PoSingleHistogram() = default;

void PoSingleHistogram::init(int isDefault, const SbVec2f& startValue, float endValue, Type typeValue, int numValues,
                             const float* values, const char** names)
{
  PO_KIT_CONSTRUCTOR(PoSingleHistogram);
  PO_ADD_FIELD(value, (0.0f));
  PO_ADD_FIELD(name, (""));
  if (!isDefault) {
    // Assigning a field marks it as no longer default, even with an equal value, and it would then
    // be written out; hence the comparison.
    if (start.getValue() != startValue)
      start = startValue;
    if (end.getValue() != endValue)
      end = endValue;
    if (type.getValue() != typeValue)
      type = typeValue;
    const int count = numValues > 0 ? numValues : 0;
    if (count > 0 && values)
      value.setValues(0, count, values);
    // A negative count or a null array leaves the field empty, without the one default entry it
    // was created with.
    value.setNum(count > 0 && values ? count : 0);
    if (count > 0 && names)
      name.setValues(0, count, names);
    name.setNum(count > 0 && names ? count : 0);
  }
  PO_KIT_INIT_INSTANCE();
  watchFields({&value, &name});
}

PoBase::RebuildEnd PoSingleHistogram::buildParts()
{
  const char* const method = "PoSingleHistogram::rebuild";
  // An orientation or a spacing the enumerations do not have lays out nothing.
  const bool typeKnown = tessaro::enumfields::checked(type, method).has_value();
  // Both checks are made before the condition, so an unknown type does not keep the spacing from
  // being checked.
  const bool spaceKnown = tessaro::enumfields::checked(barSpaceType, method).has_value();
  if (typeKnown && spaceKnown && value.getNum() > 0 && isDrawable(method, value.getValues(0), value.getNum())) {
    setDefaultAttr();
    buildHistog();
  } else {
    // Nothing of an earlier build may remain when the values are missing or cannot be drawn.
    clearBuiltParts({"valueText", "nameText"});
  }
  return REBUILT;
}

// Bars along x (type X) or y (type Y): the two differ only in which coordinate runs along the
// axis, which box() handles.
void PoSingleHistogram::buildHistog()
{
  const Frame f = barFrame();
  const int n = value.getNum();
  const float* v = value.getValues(0);
  const float pitch = f.length / float(n);
  const float width = drawnWidth(pitch, f);
  const bool alongY = type.getValue() == Y;
  // Along x the axis runs in domain units from sx; along y in frame units from the base at 0.
  const float origin = alongY ? 0.0f : f.sx;

  setBarFrame();
  std::vector<Quad> bars;
  bars.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    // Each bar is centred in its pitch. With length 10, five values, width 1, s 1 and origin 0 the
    // pitch is 2, and bar 1 runs from 0.5 + 2 = 2.5 to 3.5.
    const float a0 = origin + f.s * ((pitch - width) / 2.0f + float(i) * pitch);
    const float a1 = a0 + f.s * width;
    // Along y the value is used as it is, from f.sx on. Along x it is converted first: value 5
    // with sy 1 and r 2 gives a height of 8.
    if (alongY)
      bars.push_back(box(a0, a1, f.sx, v[i]));
    else
      bars.push_back(box(a0, a1, 0.0f, (v[i] - f.sy) * f.r));
  }
  setBarPart(bars, isVRML2Mode() ? -0.01f * width : 0.0f);

  HistogAttr& attr = m_histogAttr;
  const std::vector<float> values(v, v + n);
  setTextPart("valueText", attr.valueAttr, alongY ? POS_RIGHT_OUT : POS_TOP_OUT,
              valueVisibility.getValue() == VISIBILITY_ON, bars, numberTexts(values));
  // Names are shown for all bars or for none: if their number differs from n, the list stays empty
  // and the text is switched off.
  std::vector<SbString> names;
  if (nameVisibility.getValue() == VISIBILITY_ON && name.getNum() == n)
    names.assign(name.getValues(0), name.getValues(0) + n);
  setTextPart("nameText", attr.nameAttr, alongY ? POS_LEFT_OUT : POS_BOTTOM_OUT, !names.empty(), bars, names);
}

void PoSingleHistogram::colorBars(SoGroup* group)
{
  const int n = value.getNum();
  // A colouring the enumeration does not have colours nothing.
  const std::optional<Coloring> kind =
    tessaro::enumfields::checkedAs<Coloring>(coloring, "PoSingleHistogram::colorBars");
  // A colour list needs exactly one colour per value; the other colourings need a data mapping.
  // Otherwise the bars get no colours of their own.
  if (!kind || (*kind == COLOR_LIST ? color.getNum() != n : !getDataMapping()))
    return;
  // Bar i takes entry i of the list.
  std::vector<int> listIndex(static_cast<size_t>(n));
  std::iota(listIndex.begin(), listIndex.end(), 0);
  paintBars(group, std::vector<float>(value.getValues(0), value.getValues(0) + n), listIndex);
}
