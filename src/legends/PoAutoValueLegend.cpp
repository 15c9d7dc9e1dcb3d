/*
 * Lays out and draws a legend of coloured boxes with value texts inside the frame given by start
 * and end. The box list is filled between startGridBoxes and finishGridBoxes, which goes on to
 * drawBoxesLegend. There the texts are measured at font size 1, computeStrFtSizeLegendBoxes
 * derives the font size at which the grid fits, and the drawing steps use that size. The format's
 * power of ten is drawn apart as a factor, whose room drawMultFactor takes off the limits before
 * the boxes and values are placed.
 */
#include <Tessaro/legends/PoAutoValueLegend.h>

#include "internal/GeneratedParts.h"
#include "internal/RebuildContext.h"

#include <Tessaro/helpers/PiText.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>

#include <algorithm>
#include <cstdio>
#include <numeric>

PO_KIT_SOURCE(PoAutoValueLegend);

namespace {

// In units of the value font size, as are the two factor constants below.
const float kBoxHeight = 0.975f;
// The factor's band; 0.97499996 is the single-precision value the layout has always used.
const float kFactorLine = 1.115f;
const float kFactorGap = 0.97499996f;

} // namespace

void PoAutoValueLegend::initClass()
{
  PO_KIT_INIT_CLASS(PoAutoValueLegend, PoValueLegend, "PoValueLegend");
}

PoAutoValueLegend::PoAutoValueLegend()
{
  init(SbVec2f(0, 0), SbVec2f(1, 1));
}

PoAutoValueLegend::PoAutoValueLegend(const SbVec2f& startValue, const SbVec2f& endValue)
{
  init(startValue, endValue);
}

PoAutoValueLegend::~PoAutoValueLegend() = default;

void PoAutoValueLegend::init(const SbVec2f& startValue, const SbVec2f& endValue)
{
  PO_KIT_CONSTRUCTOR(PoAutoValueLegend);
  PO_ADD_FIELD(start, (0.0f, 0.0f));
  PO_ADD_FIELD(end, (1.0f, 1.0f));
  // Assigned only when different, since an assignment would mark the field as no longer default
  // and it would then be written to file.
  if (start.getValue() != startValue)
    start = startValue;
  if (end.getValue() != endValue)
    end = endValue;
  PO_KIT_INIT_INSTANCE();
  watchFields({&start, &end});
}

void PoAutoValueLegend::computeGraphicSizeForValues(float& width, float& height, float&)
{
  width = m_boxWidth;
  height = kBoxHeight;
}

void PoAutoValueLegend::drawBoxLegendBoxesA(SoGroup* borderGroup, SoGroup* boxGroup, const SbVec2f& topLeft,
                                            float width, float height, int entry)
{
  if (entry < 0 || entry >= int(m_boxes.size()))
    return;
  const BoxRepresentation& d = m_boxes[size_t(entry)];
  // Without a mapping (kind -1) or a threshold colour (kind 0) the box takes the state's colour.
  if (d.kind == 1 || d.kind == 2) {
    auto* binding = new SoMaterialBinding;
    auto* material = new SoMaterial;
    if (d.kind == 1) {
      binding->value = SoMaterialBinding::PER_FACE;
      material->diffuseColor.setValue(d.color1);
    } else {
      // Corners top-left, top-right, bottom-right, bottom-left: shaded from left to right.
      binding->value = SoMaterialBinding::PER_VERTEX;
      const SbColor colours[4] = {d.color1, d.color2, d.color2, d.color1};
      material->diffuseColor.setValues(0, 4, colours);
    }
    boxGroup->addChild(binding);
    boxGroup->addChild(material);
  }
  const float deleted = m_transparencyValueDeletedParts;
  // A shaded box is left out only when both its ends reach the limit: with a limit of 0.9,
  // transparencies 0.95 and 0.5 keep it.
  const bool leftOut =
    d.transparencyFlag && d.transparency1 >= deleted && (d.kind == 1 || (d.kind == 2 && d.transparency2 >= deleted));
  addEntryBox(borderGroup, boxGroup, topLeft, width, height, !leftOut);
}

void PoAutoValueLegend::setMultFactor(const PiNumericFormat& format)
{
  m_hasMultFactor = format.getTenPower() != 0;
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "%d", format.getTenPower());
  m_exponent = exponent;
}

// ---------------------------------------------------------------------------------------------
// The grid of boxes

void PoAutoValueLegend::computeStrFtSizeLegendBoxes(float availWidth, float availHeight, int numRows, int numCols,
                                                    float fontSize, float* columnWidths, SbVec2f& gaps)
{
  // columnWidths holds text widths at fontSize, while d and t count boxes, margins and gaps in
  // font sizes. For 2 rows and 2 columns with the values beside, bw = 1 and no factor, d = 1.3 +
  // 1.3 + 2 = 4.6 and t = 1.95 + 0.975 = 2.925.
  const float m = float(numCols), r = float(numRows), bw = m_boxWidth;
  const bool beside = valuePosition.getValue() == POS_RIGHT || valuePosition.getValue() == POS_LEFT;
  float d = 0.0f, t = 0.0f;
  if (beside) {
    d = m * 0.65f + (m - 1.0f) * 1.3f + m * bw;
    t = r * kBoxHeight;
  } else {
    for (int c = 0; c < numCols; ++c)
      if (columnWidths[c] < bw * fontSize) {
        // The box is wider than the text here and sets the column's width, so it counts in d and
        // the text not at all.
        columnWidths[c] = 0.0f;
        d += bw;
      }
    d += (m - 1.0f) * 1.3f;
    t = r * 2.275f;
  }
  t += (r - 1.0f) * 0.975f;
  const bool factor = m_hasMultFactor;
  // The 2.09 is kFactorLine + kFactorGap, the height drawMultFactor takes off for a factor above;
  // for one on the right it takes kFactorGap and the factor's width.
  if (factor) {
    if (m_isVertical)
      t += 2.09f;
    else
      d += kFactorGap;
  }
  float needed = std::accumulate(columnWidths, columnWidths + numCols, 0.0f) + fontSize * d;
  if (factor)
    needed = m_isVertical ? std::max(needed, m_multFactorWidth) : needed + m_multFactorWidth;
  if (factor)
    t = std::max(t, kFactorLine);
  // The tighter direction decides. In the example, with text widths of 1 each, needed = 2 + 4.6 =
  // 6.6; an area 3.3 wide and 2.925 high allows 0.5 by width and 1 by height, so fs = 0.5.
  float fs = std::min(needed > 0.0f ? fontSize * availWidth / needed : 0.0f, t > 0.0f ? availHeight / t : 0.0f);
  fs = std::max(fs, 0.0f); // a degenerate rectangle gives no text, never a mirrored one
  const float scale = fontSize > 0.0f ? fs / fontSize : 0.0f;
  float scaledWidths = 0.0f;
  for (int c = 0; c < numCols; ++c) {
    columnWidths[c] *= scale;
    scaledWidths += columnWidths[c];
  }
  // Measured at the old size like the columns, these must follow the new one before drawMultFactor
  // uses them.
  m_multFactorWidth *= scale;
  m_timesTenWidth *= scale;
  gaps[0] = numCols > 1 ? 1.3f * fs : 0.0f;
  float leftWidth = availWidth - (scaledWidths + d * fs);
  if (factor && !m_isVertical && (numCols > 1 || leftWidth / 2.0f < m_multFactorWidth))
    leftWidth -= m_multFactorWidth;
  if (leftWidth > 0.0f)
    gaps[0] += numCols > 1 ? leftWidth / (m - 1.0f) : leftWidth;
  gaps[1] = numRows > 1 ? 0.975f * fs : 0.0f;
  // Spare height widens the gaps between rows: in the example 2.925 - 1.4625 = 1.4625 is left, and
  // the single gap becomes 0.4875 + 1.4625 = 1.95.
  const float leftHeight = availHeight - t * fs;
  if (leftHeight > 0.0f)
    gaps[1] += numRows > 1 ? leftHeight / (r - 1.0f) : leftHeight;
  m_legendAttr.valueFontSize = fs;
}

// Also shrinks limit, so what is placed afterwards keeps clear of the factor: with ymax = 1 and fs
// = 0.1, a factor above has its origin at 0.8885 and leaves ymax = 0.791. It needs the font size
// and widths that computeStrFtSizeLegendBoxes sets.
void PoAutoValueLegend::drawMultFactor(MultFactorPosition position, Plimit& limit)
{
  if (!m_hasMultFactor) {
    setAnyPart("multFactor", nullptr);
    tessaro::generatedparts::clearAppearancePart(*this, "multFactorApp", "font");
    return;
  }
  const float fs = m_legendAttr.valueFontSize, w = m_multFactorWidth;
  SbVec2f origin;
  switch (position) {
  case MULT_FACTOR_ABOVE:
    origin.setValue((limit.xmin + limit.xmax) / 2.0f - w / 2.0f, limit.ymax - kFactorLine * fs);
    limit.ymax -= (kFactorLine + kFactorGap) * fs;
    break;
  case MULT_FACTOR_RIGHT:
    origin.setValue(limit.xmax - w, (limit.ymin + limit.ymax - kFactorLine * fs) / 2.0f);
    limit.xmax -= kFactorGap * fs + w;
    break;
  default:
    origin.setValue((limit.xmin + limit.xmax) / 2.0f - w / 2.0f, limit.ymin);
    limit.ymin += (kFactorLine + kFactorGap) * fs;
    break;
  }
  auto* group = new SoGroup;
  PiText text;
  text.setPath(PiText::PATH_RIGHT);
  text.setAlignment(PiText::LEFT, PiText::BASE);
  text.setFont(m_legendAttr.valueFontName.getString(), fs);
  text.setGroup(group);
  text.setString("x 10");
  text.setOrigin(origin[0], origin[1], 0.0f);
  text.build();
  text.setString(m_exponent.getString());
  // The exponent starts where the first string ends and is raised by half a font size.
  text.setOrigin(origin[0] + m_timesTenWidth, origin[1] + 0.5f * fs, 0.0f);
  text.build();
  setAnyPart("multFactor", group);
  auto* font = new SoFont;
  font->name.setValue(tessaro::rebuildcontext::fontNameForCoin(m_legendAttr.valueFontName));
  font->size.setValue(fs);
  setAnyPart("multFactorApp.font", font);
}

// On false the legend has already been drawn without boxes, and first, last and period are not set
// by this method.
bool PoAutoValueLegend::selectValues(int& first, int& last, int& period)
{
  computeValuesList();
  const int n = int(m_values.size());
  if (n == 0 || m_valueSource == SOURCE_NONE) {
    drawBoxesLegend(0, nullptr);
    return false;
  }
  selection(n, first, last, period);
  return true;
}

void PoAutoValueLegend::drawBoxesLegend(int n, const SbString* texts)
{
  setDefaultAttr();
  m_boxWidth = boxRatio.getValue() * kBoxHeight;
  SbVec2f origin;
  float width = 0, height = 0, innerWidth = 0, innerHeight = 0, titleWidth = 0, titleHeight = 0;
  Plimit limit;
  layoutFrame(start.getValue(), end.getValue(), origin, width, height, innerWidth, innerHeight, titleWidth, titleHeight,
              limit);
  m_isVertical = width < height;
  int numRows = 0, numCols = 0;
  std::vector<float> widths;
  SbVec2f gaps(0, 0);
  if (n > 0) {
    gridSize(n, numRows, numCols);
    widths = measureColumns(texts, n, numRows, numCols);
    if (m_hasMultFactor) {
      PiText text;
      // Measured at size 1, the fontSize passed below, so that one scale suits these widths and
      // the columns.
      text.setFont(m_legendAttr.valueFontName.getString(), 1.0f);
      float h = 0.0f, exponentWidth = 0.0f;
      text.getStringSizes("x 10", m_timesTenWidth, h);
      text.getStringSizes(m_exponent.getString(), exponentWidth, h);
      m_multFactorWidth = m_timesTenWidth + exponentWidth;
    }
    computeStrFtSizeLegendBoxes(innerWidth, innerHeight, numRows, numCols, 1.0f, widths.data(), gaps);
  }
  drawBackgroundA(origin, width, height);
  drawTitleA(titleHeight, titleWidth, limit);
  if (n > 0) {
    // This test must agree with m_isVertical, by which the room for the factor was computed.
    drawMultFactor(width >= height ? MULT_FACTOR_RIGHT : MULT_FACTOR_ABOVE, limit);
    drawBoxesLegendBoxesA(TRUE, m_boxWidth, kBoxHeight, numRows, numCols, n, widths.data(), gaps, limit);
    PiText text;
    text.setFontName(m_legendAttr.valueFontName.getString());
    drawValuesLegendBoxesA(numRows, numCols, n, texts, widths.data(), gaps, limit, text);
  } else {
    for (const char* part : {"multFactor", "valueText", "box", "boxBorder"})
      setAnyPart(part, nullptr);
    tessaro::generatedparts::clearAppearancePart(*this, "multFactorApp", "font");
    tessaro::generatedparts::clearAppearancePart(*this, "valueTextApp", "font");
    tessaro::generatedparts::clearAppearancePart(*this, "boxBorderApp", "drawStyle");
  }
}

// Boxes are ordered as the minimum threshold if enabled, the count boxes, then the maximum
// threshold if enabled. With count = 5 and both enabled there are 7: 0 and 6 are the thresholds,
// and 1 is returned as the first of the others. A disabled threshold is passed on as -1.
int PoAutoValueLegend::startGridBoxes(int count, PiNumericFormat& format)
{
  format.setFormat(getFormat(), int(m_values.size()), m_values.data(), TRUE);
  setMultFactor(format);
  const int first = m_minThresholdEnabled ? 1 : 0;
  newBoxRepresentationList(first + count + (m_maxThresholdEnabled ? 1 : 0));
  computeUndefBoxRepresentation(m_minThresholdEnabled ? 0 : -1, m_maxThresholdEnabled ? first + count : -1);
  return first;
}

void PoAutoValueLegend::finishGridBoxes()
{
  std::vector<SbString> texts;
  for (const BoxRepresentation& b : m_boxes)
    texts.push_back(b.text);
  drawBoxesLegend(int(texts.size()), texts.data());
  // Dropped last, since drawBoxLegendBoxesA reads the colours from m_boxes.
  deleteBoxRepresentationList();
}

SbString PoAutoValueLegend::formatted(const PiNumericFormat& format, float value)
{
  char buffer[PiNumericFormat::MAX_STRING_SIZE];
  format.getString(value, buffer);
  return SbString(buffer);
}
