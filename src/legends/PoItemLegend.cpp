/*
 * Draws a legend whose entries pair a text with a box, a line, a marker or a mix of these, set out
 * as a grid in the rectangle spanned by start and end. buildParts drives the work: fonts and frame
 * first, then the grid and its column widths, then fitFont, and the drawing last. Graphic sizes
 * are multiples of the value font size, which fitFont stores in m_legendAttr for the drawing
 * methods to multiply by. The box width and line length are shared through members that buildParts
 * sets before use.
 */
#include <Tessaro/legends/PoItemLegend.h>

#include "internal/RebuildContext.h"

#include <Tessaro/helpers/PiMarker.h>
#include <Tessaro/helpers/PiText.h>

#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>

#include <algorithm>
#include <numeric>

PO_KIT_SOURCE(PoItemLegend);

namespace {

// Both are multiples of the value font size: at size 2 a box is 1.95 high and a marker cell 1.3.
const float kBoxHeight = 0.975f;
const float kMarkerCell = 0.65f;

} // namespace

void PoItemLegend::initClass()
{
  PO_KIT_INIT_CLASS(PoItemLegend, PoLegend, "PoLegend");
}

PoItemLegend::PoItemLegend()
{
  init(TRUE, SbVec2f(0, 0), SbVec2f(1, 1), 0, nullptr, nullptr);
}

PoItemLegend::~PoItemLegend() = default;

void PoItemLegend::init(int isDefault, const SbVec2f& startValue, const SbVec2f& endValue, int numItems,
                        const char** items, const SbColor* colors)
{
  PO_KIT_CONSTRUCTOR(PoItemLegend);
  PO_ADD_FIELD(start, (0.0f, 0.0f));
  PO_ADD_FIELD(end, (1.0f, 1.0f));
  PO_ADD_FIELD(item, (""));
  PO_ADD_FIELD(boxVisibility, (TRUE));
  PO_ADD_FIELD(boxColor, (0.0f, 0.0f, 0.0f));
  PO_ADD_FIELD(lineVisibility, (FALSE));
  PO_ADD_FIELD(lineColor, (0.0f, 0.0f, 0.0f));
  PO_ADD_FIELD(lineSize, (0.0f));
  PO_ADD_FIELD(linePattern, (0xffff));
  PO_ADD_FIELD(markerVisibility, (FALSE));
  PO_ADD_FIELD(markerColor, (0.0f, 0.0f, 0.0f));
  PO_ADD_FIELD(markerSize, (0.0f));
  PO_ADD_FIELD(markerString, ("."));
  PO_ADD_HIDDEN_PART(lineSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(lineApp, SoAppearanceKit, "lineSep", "");
  PO_ADD_PART(line, SoGroup, "lineSep", "");
  PO_ADD_HIDDEN_PART(markerSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(markerApp, SoAppearanceKit, "markerSep", "");
  PO_ADD_PART(marker, SoGroup, "markerSep", "");
  // A default legend skips the arguments and keeps the field defaults, so item holds one empty
  // string rather than none.
  if (!isDefault) {
    if (start.getValue() != startValue)
      start = startValue;
    if (end.getValue() != endValue)
      end = endValue;
    const int count = items && numItems > 0 ? numItems : 0;
    if (count > 0)
      item.setValues(0, count, items);
    // setValues can lengthen a field but does not shorten it, so setNum cuts it to count. Null
    // items or a count of zero or less leave the field empty.
    item.setNum(count);
    const int colorCount = colors && numItems > 0 ? numItems : 0;
    if (colorCount > 0)
      boxColor.setValues(0, colorCount, colors);
    // Without colours the field ends up empty, so drawBoxLegendBoxesA finds fewer colours than
    // items and adds no material.
    boxColor.setNum(colorCount);
  }
  PO_KIT_INIT_INSTANCE();
  watchFields({&start, &end, &item, &boxVisibility, &boxColor, &lineVisibility, &lineColor, &lineSize, &linePattern,
               &markerVisibility, &markerColor, &markerSize, &markerString});
}

// The test runs the other way from the one in PoLegend, and equal y values count as going up.
void PoItemLegend::setRevertOrder(float startY, float endY)
{
  // Items run from the top down when the rectangle goes up from start to end.
  setRevertFlag(startY <= endY ? 1 : 0);
}

// Gives the text layout the size of one graphic, in font sizes. A box outranks a marker, and a
// marker outranks a line. With no graphic at all the gap becomes zero too, but text set beside
// still gets a height of 0.65 so that rows keep their distance.
void PoItemLegend::computeGraphicSizeForValues(float& width, float& height, float& gap)
{
  const bool beside = valuePosition.getValue() == POS_RIGHT || valuePosition.getValue() == POS_LEFT;
  if (boxVisibility.getValue()) {
    width = m_boxWidth;
    height = kBoxHeight;
  } else if (markerVisibility.getValue()) {
    width = lineVisibility.getValue() ? m_lineLength : kMarkerCell;
    height = kMarkerCell;
  } else {
    width = lineVisibility.getValue() ? m_lineLength : 0.0f;
    if (!lineVisibility.getValue())
      gap = 0.0f;
    height = beside ? kMarkerCell : 0.0f;
  }
}

void PoItemLegend::drawBoxLegendBoxesA(SoGroup* borderGroup, SoGroup* boxGroup, const SbVec2f& topLeft, float width,
                                       float height, int entry)
{
  // Colours apply just when there is one for each item: three items with two colours get no
  // material.
  if (boxColor.getNum() >= item.getNum()) {
    auto* material = new SoMaterial;
    material->diffuseColor.setValue(boxColor[entry]);
    boxGroup->addChild(material);
  }
  addEntryBox(borderGroup, boxGroup, topLeft, width, height, true);
}

// Picks the largest font size at which the grid fits both ways. The widths come in measured at
// size 1, so everything scales linearly. One column and two rows with boxes 0.975 wide, text 2
// wide on the right and an inner area of 10 by 2.925 need 3.625 by 2.925 at size 1; the height
// decides and the size is 1.
void PoItemLegend::fitFont(float innerWidth, float innerHeight, int numRows, int numCols, std::vector<float>& widths,
                           SbVec2f& gaps)
{
  const bool box = boxVisibility.getValue(), lineOn = lineVisibility.getValue(), markerOn = markerVisibility.getValue();
  const bool beside = valuePosition.getValue() == POS_RIGHT || valuePosition.getValue() == POS_LEFT;
  const float m = float(numCols), r = float(numRows), bw = m_boxWidth;
  float d = 0.0f, t = 0.0f;
  if (beside) {
    d = (m - 1.0f) * 1.3f;
    if (box || lineOn || markerOn) {
      float g = kMarkerCell;
      if (box || lineOn)
        g = markerOn && bw < kMarkerCell ? kMarkerCell : bw;
      d += m * 0.65f + m * g;
    }
    t = r * (box ? kBoxHeight : kMarkerCell);
  } else {
    const float e = markerOn ? std::max(bw, kMarkerCell) : bw;
    float graphics = 0.0f;
    // Text above or below shares its column with the graphic, so the wider one counts. Where the
    // graphic wins, the text width becomes 0 and the graphic is added instead: a box of 0.975 over
    // text of 0.6 adds 0.975.
    for (float& w : widths) {
      if ((box || lineOn) && e > w) {
        w = 0.0f;
        graphics += e;
      } else if (markerOn && kMarkerCell > w) {
        w = 0.0f;
        graphics += kMarkerCell;
      }
    }
    d = graphics + (m - 1.0f) * 1.3f;
    // These row heights must agree with graphicCorners and drawValuesLegendBoxesA: 2.275 is a box
    // of 0.975 plus 1.3 for the text and its gap.
    t = r * (box ? 2.275f : markerOn ? 1.95f : lineOn ? 1.3f : 0.65f);
  }
  t += (r - 1.0f) * 0.975f;
  const float textWidth = std::accumulate(widths.begin(), widths.end(), 0.0f);
  float fs = std::min(textWidth + d > 0.0f ? innerWidth / (textWidth + d) : 0.0f, t > 0.0f ? innerHeight / t : 0.0f);
  fs = std::max(fs, 0.0f);
  // From here on the widths are in final units, as the drawing methods expect.
  for (float& w : widths)
    w *= fs;
  // Space left over is shared among the gaps between columns. A single column has none, so the
  // whole rest goes into gaps[0] and the drawing methods shift by half of it to centre the column;
  // rows work alike.
  const float leftWidth = innerWidth - (textWidth * fs + d * fs);
  gaps[0] = numCols > 1 ? 1.3f * fs : 0.0f;
  if (leftWidth > 0.0f)
    gaps[0] += numCols > 1 ? leftWidth / (m - 1.0f) : leftWidth;
  const float leftHeight = innerHeight - t * fs;
  gaps[1] = numRows > 1 ? 0.975f * fs : 0.0f;
  if (leftHeight > 0.0f)
    gaps[1] += numRows > 1 ? leftHeight / (r - 1.0f) : leftHeight;
  m_legendAttr.valueFontSize = fs;
}

PoBase::RebuildEnd PoItemLegend::buildParts()
{
  setDefaultAttr();
  // A line is as long as a box is wide, which lets fitFont use one width for both.
  m_boxWidth = m_lineLength = boxRatio.getValue() * kBoxHeight;
  SbVec2f origin;
  float width = 0, height = 0, innerWidth = 0, innerHeight = 0, titleWidth = 0, titleHeight = 0;
  Plimit limit;
  layoutFrame(start.getValue(), end.getValue(), origin, width, height, innerWidth, innerHeight, titleWidth, titleHeight,
              limit);
  const int n = item.getNum();
  int numRows = 0, numCols = 0;
  std::vector<float> widths;
  SbVec2f gaps(0, 0);
  std::vector<SbString> texts(item.getValues(0), item.getValues(0) + n);
  if (n > 0) {
    gridSize(n, numRows, numCols);
    widths = measureColumns(texts.data(), n, numRows, numCols);
    fitFont(innerWidth, innerHeight, numRows, numCols, widths, gaps);
  }
  drawBackgroundA(origin, width, height);
  // This must come before the entries are drawn, since it takes the title's strip out of limit.
  drawTitleA(titleHeight, titleWidth, limit);
  if (n > 0) {
    drawBoxesLegendBoxesA(boxVisibility.getValue(), m_boxWidth, kBoxHeight, numRows, numCols, n, widths.data(), gaps,
                          limit);
    drawLines(numRows, numCols, n, widths, gaps, limit);
    drawMarkers(numRows, numCols, n, widths, gaps, limit);
    PiText text;
    text.setFontName(m_legendAttr.valueFontName.getString());
    drawValuesLegendBoxesA(numRows, numCols, n, texts.data(), widths.data(), gaps, limit, text);
  } else {
    // Without items the entry parts are cleared, or graphics from an earlier build would stay.
    for (const char* part : {"valueText", "box", "boxBorder", "line", "marker"})
      setAnyPart(part, nullptr);
  }
  return REBUILT;
}

void PoItemLegend::drawLines(int numRows, int numCols, int n, const std::vector<float>& widths, const SbVec2f& gaps,
                             const Plimit& limit)
{
  if (!lineVisibility.getValue()) {
    setAnyPart("line", nullptr);
    return;
  }
  const bool beside = valuePosition.getValue() == POS_RIGHT || valuePosition.getValue() == POS_LEFT;
  // The height has to match computeGraphicSizeForValues, or the lines drift away from their texts.
  const float graphicHeight = boxVisibility.getValue()                ? kBoxHeight
                              : markerVisibility.getValue() || beside ? kMarkerCell
                                                                      : 0.0f;
  const float fs = m_legendAttr.valueFontSize;
  const std::vector<SbVec2f> corners =
    graphicCorners(m_lineLength, graphicHeight, numRows, numCols, n, widths.data(), gaps, limit);
  // Each attribute is used just when its field covers all n entries; otherwise that attribute is
  // not set here.
  const bool colors = lineColor.getNum() >= n, sizes = lineSize.getNum() >= n, patterns = linePattern.getNum() >= n;
  auto* group = new SoGroup;
  for (int i = 0; i < n; ++i) {
    if (colors) {
      auto* material = new SoMaterial;
      material->diffuseColor.setValue(lineColor[i]);
      group->addChild(material);
    }
    if (sizes || patterns) {
      auto* style = new SoDrawStyle;
      if (sizes)
        style->lineWidth = lineSize[i];
      if (patterns)
        style->linePattern = linePattern[i];
      group->addChild(style);
    }
    const SbVec2f& c = corners[size_t(i)];
    // Corners are upper left ones, so half the height down is the middle of the cell.
    const float y = c[1] - graphicHeight * fs / 2.0f;
    auto* coords = new SoCoordinate3;
    coords->point.set1Value(0, c[0], y, 0.0f);
    coords->point.set1Value(1, c[0] + m_lineLength * fs, y, 0.0f);
    group->addChild(coords);
    // A new SoLineSet uses all the vertices of the current coordinates, here the two just added.
    group->addChild(new SoLineSet);
  }
  setAnyPart("line", group);
}

void PoItemLegend::drawMarkers(int numRows, int numCols, int n, const std::vector<float>& widths, const SbVec2f& gaps,
                               const Plimit& limit)
{
  if (!markerVisibility.getValue()) {
    setAnyPart("marker", nullptr);
    return;
  }
  // The cell is that of the widest ranking graphic, box before line, so that a marker sits in the
  // middle of the box or line it shares an entry with.
  float gw = kMarkerCell, gh = kMarkerCell;
  if (boxVisibility.getValue()) {
    gw = m_boxWidth;
    gh = kBoxHeight;
  } else if (lineVisibility.getValue()) {
    gw = m_lineLength;
  }
  const float fs = m_legendAttr.valueFontSize;
  const std::vector<SbVec2f> corners = graphicCorners(gw, gh, numRows, numCols, n, widths.data(), gaps, limit);
  const bool colors = markerColor.getNum() >= n, sizes = markerSize.getNum() >= n, strings = markerString.getNum() >= n;
  auto* group = new SoGroup;
  for (int i = 0; i < n; ++i) {
    // An empty marker string has no first character: it is a point.
    SbString marker = strings ? markerString[i] : SbString(".");
    if (marker.getLength() == 0)
      marker = ".";
    const bool point = marker == ".";
    if (colors) {
      auto* material = new SoMaterial;
      material->diffuseColor.setValue(markerColor[i]);
      group->addChild(material);
    }
    if (sizes) {
      // A point gets its size from the draw style, another character from a font.
      if (point) {
        auto* style = new SoDrawStyle;
        style->pointSize = markerSize[i];
        group->addChild(style);
      } else {
        auto* font = new SoFont;
        font->name.setValue(tessaro::rebuildcontext::fontNameForCoin(m_legendAttr.valueFontName));
        font->size.setValue(markerSize[i]);
        group->addChild(font);
      }
    }
    PiMarker builder;
    builder.setOrigin(corners[size_t(i)][0] + gw * fs / 2.0f, corners[size_t(i)][1] - gh * fs / 2.0f, 0.0f);
    // Just the first character counts: "abc" draws an "a".
    builder.setMarkerType(point ? "." : marker.getSubString(0, 0).getString());
    builder.build(group);
  }
  setAnyPart("marker", group);
}
