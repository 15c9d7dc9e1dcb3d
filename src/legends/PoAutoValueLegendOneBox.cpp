// The one-box layout of the automatic value legends: one continuous box of sub-boxes, one per
// interval between consecutive values, shaded through the data mapping, labels along one side,
// optional end boxes and the undefined boxes at its two ends.

#include <Tessaro/legends/PoAutoValueLegend.h>

#include <Tessaro/attributes/PbDataMapping.h>
#include <Tessaro/axes/PoLinearAxis.h>
#include <Tessaro/base/PoBase.h>
#include <Tessaro/helpers/PiText.h>

#include "internal/GeneratedParts.h"
#include "internal/RebuildContext.h"

#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoQuadMesh.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

// Working state of one rebuild. drawOneBoxLegend fills it step by step, the two compute methods
// refine it, and the draw methods only read it. Lengths and positions are plain distances from the
// box's start; vertical and reverted turn them into coordinates only when something is drawn.
struct PoAutoValueLegend::OneBoxLayout {
  int n = 0;
  bool vertical = false;
  bool reverted = false;
  bool endBoxes = false;
  // Indices into m_boxes, or -1 when the legend has no such box.
  int lowerUndef = -1, upperUndef = -1;
  /// Index of the first value box in the box list, and their count.
  int firstBox = 0, numBoxes = 0;
  /// Along the main direction: the length of each undefined box and of the gap after it.
  float undefLength = 0.0f, undefGap = 0.0f;
  /// Sub-box boundaries, from the box's start.
  std::vector<float> boundaries;
  /// Labels: positions from the box's start, texts, widths at font size 1.
  std::vector<float> labelPos;
  // labels, labelPos and labelWidths run in parallel: entry i of each describes the same label.
  std::vector<SbString> labels;
  std::vector<float> labelWidths;
  // Stays 0 when the values are hidden.
  float fs = 0.0f;
  /// Thickness of the label band across the box.
  float labelBand = 0.0f;
};

namespace {

// A multiple of the font size, so the space between box and text grows and shrinks with the text.
const float kTextGap = 0.65f;

// The position along the box of a value between the first and the last value: the boundary of
// an exact value, else interpolated within its sub-box.
float positionOf(float value, const std::vector<float>& values, const std::vector<float>& boundaries, int offset)
{
  // The boundaries need at least values.size() + offset entries. With values 0, 10, 30, boundaries
  // 0, 50, 100 and offset 0, the value 15 falls in the second interval with t = 0.25 and lands at
  // 62.5. An offset of 1 steps over the leading end box.
  const int n = int(values.size());
  for (int i = 0; i + 1 < n; ++i) {
    const float a = values[size_t(i)], b = values[size_t(i + 1)];
    // Both orders are tested because the list may fall as well as rise.
    if ((value >= a && value <= b) || (value <= a && value >= b)) {
      // Two equal neighbours would divide by zero; the value then takes the first of their
      // boundaries.
      const float t = b != a ? (value - a) / (b - a) : 0.0f;
      return boundaries[size_t(i + offset)] + t * (boundaries[size_t(i + offset + 1)] - boundaries[size_t(i + offset)]);
    }
  }
  // Reached by a value in none of the intervals, and by a list of one value, which has no
  // interval: its boundary is the one between the two end boxes.
  return boundaries[size_t(offset)];
}

} // namespace

// Has to run before the font size is computed, since label positions are read from the boundaries
// scaled here.
void PoAutoValueLegend::computeUndefBoxOneBoxLegend(OneBoxLayout& l) const
{
  // With a main length of 100 and both undefined boxes, each is 8 long with a gap of 4, and the
  // value boxes are scaled by 0.76. They end at 76, and 76 + 2 * 12 fills the 100 again.
  const int k = int(l.lowerUndef >= 0) + int(l.upperUndef >= 0);
  const float mainLength = l.boundaries.empty() ? 0.0f : l.boundaries.back();
  l.undefLength = 0.08f * mainLength;
  l.undefGap = 0.04f * mainLength;
  // The value boxes share what the undefined boxes leave.
  const float keep = 1.0f - float(k) * (0.08f + 0.04f);
  // Comes last because both lengths above are shares of the unscaled total.
  for (float& b : l.boundaries)
    b *= keep;
}

// Picks the values to label, places and measures them at size 1, then takes the smallest of all
// the size limits. Needs at least one value and boundaries that are already final for the
// undefined boxes.
void PoAutoValueLegend::computeValFtSizeOneBoxLegend(OneBoxLayout& l, ValDistrib distribution)
{
  const std::vector<float>& v = m_values;
  std::vector<float> labelled;
  switch (distribution) {
  // Graduations need not match the legend's own values, which is why positionOf interpolates.
  case LINEAR_VALUES: {
    float step = 0.0f, first = 0.0f;
    int count = 0;
    PoLinearAxis::getLinGrads(PoLinearAxis::GRAD_UNFIT, v.front(), v.back(), step, first, count);
    for (int i = 0; i < count; ++i)
      labelled.push_back(first + float(i) * step);
    break;
  }
  case MIN_MAX_VALUES:
    // A single value is both minimum and maximum and gets one label, not two on the same spot.
    labelled.push_back(v.front());
    if (v.size() > 1)
      labelled.push_back(v.back());
    break;
  default: {
    // The fields count from 1 and are clamped into the list. With 6 values, first 2, last 9 and
    // period 3, the indices run from 1 to 5 and the values at 1 and 4 are labelled. A last value
    // before the first labels nothing.
    const int n = int(v.size());
    int firstIndex = std::max(0, int(firstValue.getValue()) - 1);
    firstIndex = std::min(firstIndex, n - 1);
    const int lastIndex = std::min(n - 1, std::max(0, int(lastValue.getValue()) - 1));
    // A period below 1 would keep the loop from advancing.
    const int period = std::max(1, int(periodValue.getValue()));
    for (int i = firstIndex; i <= lastIndex; i += period)
      labelled.push_back(v[size_t(i)]);
    break;
  }
  }
  // Measured at size 1, a text is its width times the font size wide, so each limit below is a
  // simple division.
  PiText measure;
  measure.setFont(m_legendAttr.valueFontName.getString(), 1.0f);
  char buffer[PiNumericFormat::MAX_STRING_SIZE];
  const int offset = l.endBoxes ? 1 : 0;
  for (float value : labelled) {
    m_labelFormat.getString(value, buffer);
    const SbString text = entryText(SbString(buffer));
    float w = 0.0f, h = 0.0f;
    measure.getStringSizes(text.getString(), w, h);
    l.labels.push_back(text);
    l.labelWidths.push_back(w);
    l.labelPos.push_back(positionOf(value, v, l.boundaries, offset));
  }
  // The largest size that keeps every label clear of its neighbours and within its share.
  float fs = FLT_MAX;
  const float boxLength = l.boundaries.back();
  const int k = int(l.labels.size());
  float widest = 0.0f;
  for (float w : l.labelWidths)
    widest = std::max(widest, w);
  const float innerW = m_innerWidth, innerH = m_innerHeight;
  if (l.vertical) {
    // Solves (widest + 0.8) * fs <= share of the inner width. The label band below is computed
    // from the same sum, so it stays within that share.
    fs = std::min(fs, m_labelShare * innerW / (widest + 0.8f));
    for (int i = 0; i + 1 < k; ++i) {
      const float distance = std::fabs(l.labelPos[size_t(i + 1)] - l.labelPos[size_t(i)]);
      // The factor is 1 / 1.3: a line of text is given 1.3 times its size. Labels 26 apart allow a
      // size of 20, and labels on the same spot force it to 0.
      fs = std::min(fs, distance * 0.7692308f);
    }
    if (l.lowerUndef >= 0 || l.upperUndef >= 0)
      fs = std::min(fs, l.undefLength * 0.7692308f);
  } else {
    // Horizontal labels are centred on their positions. Each may be as wide as the distance to its
    // nearer neighbour, so two adjacent ones reach at most halfway towards each other. A missing
    // neighbour counts as unlimited room.
    for (int i = 0; i < k; ++i) {
      const float previous = i > 0 ? l.labelPos[size_t(i)] - l.labelPos[size_t(i - 1)] : FLT_MAX;
      const float next = i + 1 < k ? l.labelPos[size_t(i + 1)] - l.labelPos[size_t(i)] : FLT_MAX;
      float room = std::min(previous, next);
      // The outer labels have a neighbour on one side only. With end boxes the label must also
      // stay inside the box, and being centred it may use twice its distance to the edge: edge 10
      // and neighbour 30 give 20, edge 10 and neighbour 15 give 15. Without end boxes the label
      // share of the width is the limit instead.
      if (i == 0 || i == k - 1) {
        const float edge = i == 0 ? l.labelPos[0] : boxLength - l.labelPos[size_t(k - 1)];
        const float neighbour = i == 0 ? next : previous;
        if (l.endBoxes)
          room = 2.0f * edge <= neighbour ? 2.0f * edge : neighbour;
        else
          room = std::min(neighbour, m_labelShare * innerW);
      }
      fs = std::min(fs, room / (l.labelWidths[size_t(i)] + 0.8f));
    }
    fs = std::min(fs, m_labelShare * innerH);
    PiText undef;
    undef.setFont(m_legendAttr.valueFontName.getString(), 1.0f);
    // The undefined boxes carry texts at the same font size, and each has to fit the length of its
    // own box.
    for (int index : {l.lowerUndef, l.upperUndef}) {
      if (index < 0)
        continue;
      float w = 0.0f, h = 0.0f;
      undef.getStringSizes(m_boxes[size_t(index)].text.getString(), w, h);
      fs = std::min(fs, l.undefLength / (w + 0.8f));
    }
  }
  l.fs = fs == FLT_MAX ? 0.0f : std::max(fs, 0.0f);
  // Across a vertical box the labels take their width, across a horizontal one the height of a
  // single line.
  l.labelBand = l.vertical ? (0.8f + widest) * l.fs : 1.3f * l.fs;
  m_legendAttr.valueFontSize = l.fs;
}

// The order matters: values, frame, box colours, boundaries, undefined share, font size,
// multiplication factor, and only then the parts. The entries of m_boxes are used from
// newBoxRepresentationList to deleteBoxRepresentationList, so whatever reads them has to stay
// between the two calls. Without values only the background and the title are drawn.
void PoAutoValueLegend::drawOneBoxLegend(ValDistrib distribution, int proportional, int endBoxes)
{
  setDefaultAttr();
  // Measured again below when there are values and texts; a build without keeps no size of an
  // earlier one.
  m_legendAttr.valueFontSize = 0.0f;
  computeValuesList();
  const int n = int(m_values.size());
  OneBoxLayout l;
  l.n = n;
  // Decided on this rebuild's list: a single value always gets its two end boxes.
  l.endBoxes = endBoxes || n == 1;
  SbVec2f origin;
  float width = 0, height = 0, titleWidth = 0, titleHeight = 0;
  Plimit limit;
  layoutFrame(start.getValue(), end.getValue(), origin, width, height, m_innerWidth, m_innerHeight, titleWidth,
              titleHeight, limit);
  // A square frame counts as horizontal.
  l.vertical = width < height;
  m_isVertical = l.vertical;
  l.reverted = isRevertOrder();
  const std::vector<float>& v = m_values;
  if (n > 0) {
    // Values that do not rise or fall steadily cannot share lengths by their differences.
    bool monotonic = n > 1;
    // Each step must have the sign of the whole range. For 0, 5, 3, 10 the step from 5 to 3 gives
    // -20, and the boxes fall back to equal lengths. Equal neighbours give 0 and do the same, so
    // proportional lengths never divide by a zero range.
    for (int i = 0; i + 1 < n && monotonic; ++i)
      monotonic = (v[size_t(i + 1)] - v[size_t(i)]) * (v.back() - v.front()) > 0.0f;
    if (!monotonic)
      proportional = 0;
    // Four values make 3 boxes, or 5 with the end boxes; a single value makes 2.
    l.numBoxes = l.endBoxes ? n + 1 : n - 1;
    // The list holds the lower undefined box, the value boxes, then the upper undefined box. With
    // 3 value boxes and both thresholds the indices are 0, 1 to 3, and 4.
    l.lowerUndef = m_minThresholdEnabled ? 0 : -1;
    l.firstBox = m_minThresholdEnabled ? 1 : 0;
    l.upperUndef = m_maxThresholdEnabled ? l.firstBox + l.numBoxes : -1;
    newBoxRepresentationList(l.firstBox + l.numBoxes + (m_maxThresholdEnabled ? 1 : 0));
    computeUndefBoxRepresentation(l.lowerUndef, l.upperUndef);
    // The end boxes reach one smallest step beyond the values. A single value has no step and uses
    // itself: 5 gives boxes from 0 to 5 and from 5 to 10.
    float minStep = n == 1 ? v[0] : FLT_MAX;
    for (int i = 0; i + 1 < n; ++i)
      minStep = std::min(minStep, std::fabs(v[size_t(i + 1)] - v[size_t(i)]));
    const PbDataMapping* mapping = getDataMapping();
    // With transparency enabled in the mapping, an end box gets the end value at both its ends
    // instead of reaching past it.
    const bool flatEnds = mapping && mapping->isTransparencyEnabled();
    int box = l.firstBox;
    // Fills the next box and moves on, so the calls have to follow the order of the boxes along
    // the legend.
    auto setBox = [&](float a, float b) {
      m_boxes[size_t(box)].value1 = a;
      m_boxes[size_t(box)].value2 = b;
      computeBoxColors(box, TRUE);
      ++box;
    };
    if (l.endBoxes)
      setBox(flatEnds ? v.front() : v.front() - minStep, v.front());
    for (int i = 0; i + 1 < n; ++i)
      setBox(v[size_t(i)], v[size_t(i + 1)]);
    if (l.endBoxes)
      setBox(v.back(), flatEnds ? v.back() : v.back() + minStep);

    // The labels are printed with this format when they are measured, so it has to be set before
    // the font size is computed.
    m_labelFormat.setFormat(getFormat(), n, v.data(), TRUE);
    setMultFactor(m_labelFormat);

    // Sub-box boundaries along the whole main length first; the undefined boxes take their share.
    const float mainLength = l.vertical ? m_innerHeight : m_innerWidth;
    // One more boundary than boxes; the first stays 0 and the others add up the lengths.
    l.boundaries.assign(size_t(l.numBoxes + 1), 0.0f);
    const float range = std::fabs(v.back() - v.front());
    for (int b = 0; b < l.numBoxes; ++b) {
      float length = mainLength / float(l.numBoxes);
      if (n == 1) {
        length = mainLength / 2.0f;
      } else if (proportional) {
        // End boxes count as one smallest step each. Values 0, 10, 30 on a length of 100 have
        // range 30 and smallest step 10, so the range gets 60 and the boxes are 20, 20, 40 and 20
        // long.
        const float rangeLength = l.endBoxes ? mainLength / (1.0f + 2.0f * minStep / range) : mainLength;
        // With end boxes, interval -1 is the leading one and n - 1 the trailing one; neither has a
        // difference of its own.
        const int interval = l.endBoxes ? b - 1 : b;
        const float difference =
          interval < 0 || interval >= n - 1 ? minStep : std::fabs(v[size_t(interval + 1)] - v[size_t(interval)]);
        length = rangeLength * difference / range;
      }
      l.boundaries[size_t(b + 1)] = l.boundaries[size_t(b)] + length;
    }
    computeUndefBoxOneBoxLegend(l);
    if (valueVisibility.getValue() == VISIBILITY_ON)
      computeValFtSizeOneBoxLegend(l, distribution);

    if (valueVisibility.getValue() == VISIBILITY_ON && m_hasMultFactor) {
      // The factor needs room of its own, so the size is lowered first: a height of 100 and a size
      // of 10 give about 8.5.
      const float fullHeight = l.vertical ? mainLength : m_innerHeight;
      float f = fullHeight * l.fs / (1.765f * l.fs + fullHeight);
      PiText measure;
      measure.setFont(m_legendAttr.valueFontName.getString(), f);
      float h = 0.0f, exponentWidth = 0.0f;
      measure.getStringSizes("x 10", m_timesTenWidth, h);
      measure.getStringSizes(m_exponent.getString(), exponentWidth, h);
      m_multFactorWidth = m_timesTenWidth + exponentWidth;
      // Text width is proportional to size, so the widths are scaled along with the font instead
      // of being measured again.
      if (m_multFactorWidth > m_innerWidth && m_multFactorWidth > 0.0f) {
        const float ratio = m_innerWidth / m_multFactorWidth;
        f *= ratio;
        m_timesTenWidth *= ratio;
        m_multFactorWidth *= ratio;
      }
      // Both copies must agree: the texts are laid out with l.fs, while the font node gets
      // valueFontSize.
      l.fs = f;
      m_legendAttr.valueFontSize = f;
      if (!l.vertical)
        l.labelBand = 1.3f * f;
      // In a vertical legend the factor stands above the box and takes its height from the main
      // direction. Boundaries, label positions and undefined boxes shrink by the same ratio, or
      // the labels would drift off their boundaries.
      if (l.vertical && fullHeight > 0.0f) {
        const float shrink = (fullHeight - 2.09f * f) / fullHeight;
        for (float& b : l.boundaries)
          b *= shrink;
        for (float& p : l.labelPos)
          p *= shrink;
        l.undefLength *= shrink;
        l.undefGap *= shrink;
      }
    }
  }

  // Removed first, so that a rebuild without values or texts does not keep those of an earlier
  // one.
  for (const char* part : {"valueText", "box", "boxBorder"})
    setAnyPart(part, nullptr);
  auto* style = new SoDrawStyle;
  style->style = SoDrawStyle::LINES;
  setAnyPart("boxBorderApp.drawStyle", style);
  const bool texts = valueVisibility.getValue() == VISIBILITY_ON;
  if (texts) {
    auto* font = new SoFont;
    font->name.setValue(tessaro::rebuildcontext::fontNameForCoin(m_legendAttr.valueFontName));
    font->size.setValue(m_legendAttr.valueFontSize);
    setAnyPart("valueTextApp.font", font);
  } else {
    tessaro::generatedparts::clearAppearancePart(*this, "valueTextApp", "font");
  }
  drawBackgroundA(origin, width, height);
  drawTitleA(titleHeight, titleWidth, limit);
  if (n > 0) {
    const int position = valuePosition.getValue();
    // Above a vertical box; with a horizontal one, on the side where the labels are.
    drawMultFactor(l.vertical || position == POS_TOP ? MULT_FACTOR_ABOVE : MULT_FACTOR_BELOW, limit);
    auto* boxes = new SoGroup;
    auto* borders = new SoGroup;
    // A null group tells drawUndefBoxesOneBoxLegend to leave out the texts.
    auto* labels = texts ? new SoGroup : nullptr;
    // The label band comes off the side the texts are on.
    Plimit boxLimit = limit;
    if (texts) {
      if (!l.vertical && position == POS_TOP)
        boxLimit.ymax -= l.labelBand;
      else if (!l.vertical)
        boxLimit.ymin += l.labelBand;
      else if (position == POS_LEFT)
        boxLimit.xmin += l.labelBand;
      else
        boxLimit.xmax -= l.labelBand;
    }
    // Cuts the undefined boxes off boxLimit, so it has to run before the labels and the shaded box
    // are placed in what is left.
    drawUndefBoxesOneBoxLegend(l, boxLimit, boxes, borders, labels);
    if (texts)
      drawValuesOneBoxLegend(l, boxLimit, labels);
    // The part must be in place before drawValuesRectOneBoxLegend, which fetches it and adds the
    // mesh to it.
    setAnyPart("box", boxes);
    setAnyPart("boxBorder", borders);
    if (labels)
      setAnyPart("valueText", labels);
    drawValuesRectOneBoxLegend(l, boxLimit);
  }
  deleteBoxRepresentationList();
}

// limit is both input and result: each undefined box takes its length and gap off one end, and the
// value boxes get the rest.
void PoAutoValueLegend::drawUndefBoxesOneBoxLegend(const OneBoxLayout& l, Plimit& limit, SoGroup* boxes,
                                                   SoGroup* borders, SoGroup* texts)
{
  const int position = valuePosition.getValue();
  PiText text;
  text.setFont(m_legendAttr.valueFontName.getString(), l.fs);
  if (texts)
    text.setGroup(texts);
  for (int side = 0; side < 2; ++side) {
    const int index = side == 0 ? l.lowerUndef : l.upperUndef;
    if (index < 0)
      continue;
    // The lower box at the box's start (bottom or left; top or right when reverted).
    const bool atStart = side == 0;
    // True when the box lies at the low coordinate: the lower box in normal order, the upper one
    // when reverted.
    const bool fromMin = atStart != l.reverted;
    SbVec2f topLeft;
    float w = 0.0f, h = 0.0f;
    if (l.vertical) {
      w = limit.xmax - limit.xmin;
      h = l.undefLength;
      // The corner is taken before the limit moves, since the box occupies the part about to be
      // cut off.
      topLeft.setValue(limit.xmin, fromMin ? limit.ymin + h : limit.ymax);
      if (fromMin)
        limit.ymin += l.undefLength + l.undefGap;
      else
        limit.ymax -= l.undefLength + l.undefGap;
    } else {
      w = l.undefLength;
      h = limit.ymax - limit.ymin;
      topLeft.setValue(fromMin ? limit.xmin : limit.xmax - w, limit.ymax);
      if (fromMin)
        limit.xmin += l.undefLength + l.undefGap;
      else
        limit.xmax -= l.undefLength + l.undefGap;
    }
    drawBoxLegendBoxesA(borders, boxes, topLeft, w, h, index);
    if (!texts)
      continue;
    SbVec2f at;
    if (l.vertical) {
      const bool left = position == POS_LEFT;
      text.setAlignment(left ? PiText::RIGHT : PiText::LEFT, PiText::HALF);
      at.setValue(left ? topLeft[0] - kTextGap * l.fs : topLeft[0] + w + kTextGap * l.fs, topLeft[1] - h / 2.0f);
    } else {
      const bool top = position == POS_TOP;
      text.setAlignment(PiText::CENTER, top ? PiText::BASE : PiText::CAP);
      at.setValue(topLeft[0] + w / 2.0f, top ? topLeft[1] + kTextGap * l.fs : topLeft[1] - h - kTextGap * l.fs);
    }
    text.setString(m_boxes[size_t(index)].text.getString());
    text.setOrigin(at[0], at[1], 0.0f);
    text.build();
  }
}

// Expects the limit left over by the undefined boxes, because the label positions count from the
// start of the value boxes.
void PoAutoValueLegend::drawValuesOneBoxLegend(const OneBoxLayout& l, const Plimit& limit, SoGroup* texts)
{
  const int position = valuePosition.getValue();
  PiText text;
  text.setFont(m_legendAttr.valueFontName.getString(), l.fs);
  text.setGroup(texts);
  const float direction = l.reverted ? -1.0f : 1.0f;
  for (size_t i = 0; i < l.labels.size(); ++i) {
    SbVec2f at;
    if (l.vertical) {
      const bool left = position == POS_LEFT;
      text.setAlignment(left ? PiText::RIGHT : PiText::LEFT, PiText::HALF);
      // Reverted legends measure down from the top: with ymax 76, a label at 20 is drawn at y 56.
      const float y = (l.reverted ? limit.ymax : limit.ymin) + direction * l.labelPos[i];
      at.setValue(left ? limit.xmin - kTextGap * l.fs : limit.xmax + kTextGap * l.fs, y);
    } else {
      const bool top = position == POS_TOP;
      text.setAlignment(PiText::CENTER, top ? PiText::BASE : PiText::CAP);
      const float x = (l.reverted ? limit.xmax : limit.xmin) + direction * l.labelPos[i];
      at.setValue(x, top ? limit.ymax + kTextGap * l.fs : limit.ymin - kTextGap * l.fs);
    }
    text.setString(l.labels[i].getString());
    text.setOrigin(at[0], at[1], 0.0f);
    text.build();
  }
}

// Draws the value boxes as one quad mesh of two rows, with a column at each boundary, and outlines
// it.
void PoAutoValueLegend::drawValuesRectOneBoxLegend(const OneBoxLayout& l, const Plimit& limit)
{
  auto* group = static_cast<SoGroup*>(getAnyPart("box", TRUE));
  const int columns = l.numBoxes + 1;
  const float direction = l.reverted ? -1.0f : 1.0f;
  auto* coords = new SoCoordinate3;
  coords->point.setNum(2 * columns);
  auto* material = new SoMaterial;
  bool transparent = false;
  for (int row = 0; row < 2; ++row)
    for (int j = 0; j < columns; ++j) {
      const float along = l.boundaries[size_t(j)];
      SbVec3f p;
      if (l.vertical)
        p.setValue(row == 0 ? limit.xmin : limit.xmax, (l.reverted ? limit.ymax : limit.ymin) + direction * along, 0);
      else
        p.setValue((l.reverted ? limit.xmax : limit.xmin) + direction * along, row == 0 ? limit.ymin : limit.ymax, 0);
      coords->point.set1Value(row * columns + j, p);
      // Neighbouring boxes share a column, so each column has one colour. The first takes the
      // start colour of the first box, column j the end colour of box j - 1: three boxes give four
      // columns.
      const BoxRepresentation& b = m_boxes[size_t(l.firstBox + std::max(0, j - 1))];
      material->diffuseColor.set1Value(row * columns + j, j == 0 ? b.color1 : b.color2);
      if (b.transparencyFlag) {
        transparent = true;
        material->transparency.set1Value(row * columns + j, j == 0 ? b.transparency1 : b.transparency2);
      }
    }
  auto* binding = new SoMaterialBinding;
  // One colour per mesh vertex, in the order of the coordinates, lets the shading run smoothly
  // between boundaries.
  binding->value = SoMaterialBinding::PER_VERTEX;
  auto* mesh = new SoQuadMesh;
  mesh->verticesPerRow = columns;
  mesh->verticesPerColumn = 2;
  // Inventor applies properties to the shapes that follow them, so the mesh goes last.
  group->addChild(binding);
  group->addChild(material);
  group->addChild(coords);
  group->addChild(mesh);
  if (transparent) {
    PoBase::deleteTransparencyParts(getDataMapping(), material, binding, group);
    // What is left is drawn opaque.
    material->transparency.setNum(0);
  }
  setAnyPart("box", group);
  // The outline of the whole box.
  addEntryBox(static_cast<SoGroup*>(getAnyPart("boxBorder", TRUE)), nullptr, SbVec2f(limit.xmin, limit.ymax),
              limit.xmax - limit.xmin, limit.ymax - limit.ymin, false);
}
