// The internal and external annotations of the pie charts: a box per displayed slice with up to
// three lines (slice text, value, percentage), over the slice or outside the pie at the end of
// a leader arrow.

#include <Tessaro/charts/PoPieChart.h>

#include <Tessaro/helpers/PiArrow.h>
#include <Tessaro/helpers/PiText.h>

#include "internal/GeneratedParts.h"
#include "internal/RebuildContext.h"
#include <Tessaro/meshalgo/PiGeometry.h>

#include <Inventor/nodes/SoAnnotation.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLineSet.h>

#include <algorithm>
#include <cmath>

namespace {

const double kHalfPi = 1.570796327;
const double kPi = 3.141592654;
const double kThreeHalfPi = 4.712388981;
const double kQuarterPi = 0.785398163;
const double kThreeQuarterPi = 2.356194489;
const double kFiveQuarterPi = 3.926990815;
const double kSevenQuarterPi = 5.497787141;
// Gap between two lines of a box, as a fraction of a line height.
const float kLineSpacing = 0.75f;
const float kOutlineLift = 1.0025f;

// The parts and fields of one annotation kind; index 0 internal, 1 external.
struct KindParts {
  const char* text;
  const char* value;
  const char* percent;
  const char* box;
  const char* border;
};
// The strings are the part names themselves. The matching appearance part is found by adding
// "App", so a renamed part must be renamed here too.
const KindParts kParts[2] = {
  {"intAnnotText", "intAnnotValue", "intAnnotPercent", "intAnnotBox", "intAnnotBoxBorder"},
  {"extAnnotText", "extAnnotValue", "extAnnotPercent", "extAnnotBox", "extAnnotBoxBorder"},
};

// A side and the angle the text turns by, for the radial placements: the text always reads
// left to right along the radius.
void radialSide(double mid, PoPieChart::AnnotPosPieChart& side, float& angle)
{
  // On the left half the text is turned by half a turn less, or it would stand upside down. At 135
  // degrees the side is left and the text turns by -45 degrees. The lower bound belongs to the
  // left half, the upper one to the right.
  if (mid >= kHalfPi && mid < kThreeHalfPi) {
    side = PoPieChart::LEFT_SIDE;
    angle = float(mid - kPi);
  } else {
    side = PoPieChart::RIGHT_SIDE;
    angle = float(mid);
  }
}

} // namespace

// Sizes of one annotation box, handed from measureAnnot to emitAnnot. The arrays are indexed text,
// value, percentage, and a hidden line keeps size 0, so sums and maxima need no test for
// visibility.
struct PoPieChart::AnnotLayout {
  bool visible[3] = {false, false, false};
  SbString strings[3];
  float width[3] = {0, 0, 0};
  float height[3] = {0, 0, 0};
  float lineHeight[2] = {0, 0}; // slice text, value
  float margin = 0.0f;
  float boxW = 0.0f, boxH = 0.0f;
  float gap1 = 0.0f, gap2 = 0.0f; // between text and value, value and percentage (three lines)
  int numLines = 0;
};

// Measures with the same builders that later draw, so their fonts and line breaking must be set
// before. It also needs the number strings, which finishRebuild prepares ahead of the drawing.
PoPieChart::AnnotLayout PoPieChart::measureAnnot(int displayCode, bool external, PiText* text, PiText* value,
                                                 PiText* percent) const
{
  AnnotLayout l;
  const PieChartAttr& a = m_pieChartAttr;
  const SliceAttr& slice = displayCode < 0 ? a.grouped : a.slices[size_t(displayCode - 1)];
  l.visible[0] = (external ? extAnnotTextVisibility : intAnnotTextVisibility).getValue();
  l.visible[1] = (external ? extAnnotValueVisibility : intAnnotValueVisibility).getValue();
  l.visible[2] = (external ? extAnnotPercentVisibility : intAnnotPercentVisibility).getValue();
  // Strings are SbStrings: a long slice text is shown whole rather than cut at a buffer size.
  l.strings[0] = displayCode < 0 ? sliceGroupString.getValue() : sliceText[displayCode - 1];
  l.strings[1] = slice.valueText;
  // The extra string is joined to the value before measuring, so the box is wide enough for both.
  if ((external ? extAnnotAddStringVisibility : intAnnotAddStringVisibility).getValue())
    l.strings[1] += (external ? extAnnotAddString : intAnnotAddString).getValue();
  l.strings[2] = slice.percentText + "%";
  PiText* builders[3] = {text, value, percent};
  for (int i = 0; i < 3; ++i) {
    if (!l.visible[i])
      continue;
    ++l.numLines;
    builders[i]->getStringSizes(l.strings[i].getString(), l.width[i], l.height[i]);
    if (i < 2) {
      // An empty text splits into no line: its line height stays 0 and the box finite.
      const int lines = builders[i]->getSubStringNum(l.strings[i].getString());
      l.lineHeight[i] = lines > 0 ? l.height[i] / float(lines) : 0.0f;
      // The tallest single line sets the margin around the whole box. A text broken into several
      // lines counts with the height of one line, so long texts do not widen the margin.
      l.margin = std::max(l.margin, l.lineHeight[i]);
    } else {
      // The percentage is not split into lines, so its full height is one line height.
      l.margin = std::max(l.margin, l.height[i]);
    }
  }
  l.boxW = std::max({0.0f, l.width[0], l.width[1], l.width[2]}) + 2.0f * l.margin;
  l.boxH = 2.0f * l.margin + l.height[0] + l.height[1] + l.height[2];
  // Two single lines of height 0.4 give a margin of 0.4 and a gap of 0.3, so the box is 0.8 + 0.8
  // + 0.3 = 1.9 high. This holds for whichever two lines are shown.
  if (l.numLines == 2) {
    l.gap1 = kLineSpacing * l.margin;
    l.boxH += l.gap1;
  } else if (l.numLines == 3) {
    // With three lines each gap follows the taller of its two neighbours, so a small percentage
    // font brings its line closer only where the value line is small as well.
    l.gap1 = kLineSpacing * std::max(l.lineHeight[0], l.lineHeight[1]);
    l.gap2 = kLineSpacing * std::max(l.lineHeight[1], l.height[2]);
    l.boxH += l.gap1 + l.gap2;
  }
  return l;
}

void PoPieChart::emitAnnot(const AnnotLayout& l, int displayCode, float x0, float x1, float yc, float lineX,
                           int horAlignment, float angle, const SbVec2f& pivot, float zBox, float zText, PiText* text,
                           PiText* value, PiText* percent, SoGroup* boxGroup, SoGroup* borderGroup)
{
  // Draws a measured box, its outline and its text lines. The box spans x0 to x1, where x1 may be
  // the smaller one, and is centred on yc; everything is laid out upright first and then turned
  // around pivot.
  const float top = yc + l.boxH / 2.0f, bottom = yc - l.boxH / 2.0f;
  // Line heights from top to bottom, of the visible lines only.
  float lineY[3] = {yc, yc, yc};
  // Each height is the middle of its line, matching the HALF alignment set on the builders below.
  // A single line needs no work, since it keeps the middle of the box.
  if (l.numLines == 2) {
    bool upperDone = false;
    for (int i = 0; i < 3; ++i) {
      if (!l.visible[i])
        continue;
      // The first visible line is placed from the top and the second from the bottom; the gap
      // between them follows from the box height. With a height of 1.9 around 0, margin 0.4 and
      // lines of 0.4, they lie at 0.35 and -0.35.
      lineY[i] = upperDone ? bottom + l.margin + l.height[i] / 2.0f : top - l.margin - l.height[i] / 2.0f;
      upperDone = true;
    }
  } else if (l.numLines == 3) {
    lineY[0] = top - l.margin - l.height[0] / 2.0f;
    lineY[1] = lineY[0] - l.height[0] / 2.0f - l.gap1 - l.height[1] / 2.0f;
    lineY[2] = lineY[1] - l.height[1] / 2.0f - l.gap2 - l.height[2] / 2.0f;
  }

  SbVec3f corners[5] = {{x0, bottom, zBox}, {x1, bottom, zBox}, {x1, top, zBox}, {x0, top, zBox}, {}};
  SbVec3f origins[3] = {{lineX, lineY[0], zText}, {lineX, lineY[1], zText}, {lineX, lineY[2], zText}};
  SbVec2f up(0.0f, 1.0f);
  // Corners and text origins turn together, and the up vector is (0, 1) turned by the same angle,
  // so the letters stay parallel to the box. The fifth corner is still empty and left out.
  if (angle != 0.0f) {
    const float c = std::cos(angle), s = std::sin(angle);
    protatePointsAroundPoint2D(pivot, c, s, 4, corners);
    protatePointsAroundPoint2D(pivot, c, s, 3, origins);
    up.setValue(-s, c);
  }
  const SbString& name = sliceOf(displayCode).name;

  auto* boxCoords = new SoCoordinate3;
  boxCoords->point.setValues(0, 4, corners);
  auto* face = new SoFaceSet;
  face->numVertices.setValue(4);
  face->setName(name.getString());
  boxGroup->addChild(boxCoords);
  boxGroup->addChild(face);

  // The box coordinates were copied by setValues, so the same array can be shifted and reused for
  // the outline. The first corner is repeated to close the line.
  for (int i = 0; i < 4; ++i)
    corners[i][2] = zBox * kOutlineLift;
  corners[4] = corners[0];
  auto* borderCoords = new SoCoordinate3;
  borderCoords->point.setValues(0, 5, corners);
  auto* outline = new SoLineSet;
  outline->numVertices.setValue(5);
  outline->setName(name.getString());
  borderGroup->addChild(borderCoords);
  borderGroup->addChild(outline);

  PiText* builders[3] = {text, value, percent};
  for (int i = 0; i < 3; ++i) {
    PiText* b = builders[i];
    b->setVertAlignment(PiText::HALF);
    b->setHorAlignment(PiText::HorAlignment(horAlignment));
    b->setCharUpVec(up);
    b->setString(l.strings[i].getString());
    b->setName(name);
    b->setOrigin(origins[i]);
    // Hidden lines are set up but not built, so their groups stay empty.
    if (l.visible[i])
      b->build();
  }
}

void PoPieChart::drawInternalAnnot(int displayCode, const SbVec2f& position, const SbVec2f& zRange,
                                   AnnotPosPieChart side, int, float angle, PiText* text, PiText* value,
                                   PiText* percent, SoGroup* boxGroup, SoGroup* borderGroup)
{
  const AnnotLayout l = measureAnnot(displayCode, false, text, value, percent);
  const int alignment = intAnnotAlignment.getValue();
  // Inwards and outwards depend on the side: left of the centre, inwards means to the right. Plain
  // left and right alignment mean the same on both sides.
  const bool towardsRight = side == LEFT_SIDE ? (alignment == RIGHT_ALIGN || alignment == INWARDS_ALIGN)
                                              : (alignment == RIGHT_ALIGN || alignment == OUTWARDS_ALIGN);
  float lineX = position[0];
  int horAlignment = PiText::CENTER;
  if (alignment != CENTER_ALIGN) {
    // Aligned text starts one margin inside the edge of the box, while centred text keeps the
    // position itself.
    lineX = towardsRight ? position[0] + l.boxW / 2.0f - l.margin : position[0] - l.boxW / 2.0f + l.margin;
    horAlignment = towardsRight ? PiText::RIGHT : PiText::LEFT;
  }
  const float d = std::fabs(zRange[1] - zRange[0]);
  // The box floats above the slices by a tenth of the thickness, and the text a further thirtieth
  // above the box. For a pie from z 0 to 1 that is 1.1 and about 1.133.
  const float zBox = zRange[1] + 0.1f * d;
  emitAnnot(l, displayCode, position[0] - l.boxW / 2.0f, position[0] + l.boxW / 2.0f, position[1], lineX, horAlignment,
            intAnnotPosition.getValue() == RADIAL_INT_POS ? angle : 0.0f, position, zBox, zBox + d / 30.0f, text, value,
            percent, boxGroup, borderGroup);
}

void PoPieChart::drawExternalAnnot(int displayCode, const SbVec3f& anchor, const SbVec2f& zRange, AnnotPosPieChart side,
                                   int, float angle, PiText* text, PiText* value, PiText* percent, SoGroup* boxGroup,
                                   SoGroup* borderGroup)
{
  const AnnotLayout l = measureAnnot(displayCode, true, text, value, percent);
  const int alignment = extAnnotAlignment.getValue();
  const float ax = anchor[0], ay = anchor[1];
  float x0 = ax, x1 = ax, yc = ay, lineX = ax;
  int horAlignment = PiText::CENTER;
  // The box grows away from the anchor, which is the outer end of the leader, so it does not cover
  // the leader or the pie. The side also decides which edge counts as inwards.
  switch (side) {
  case RIGHT_SIDE:
    x1 = ax + l.boxW;
    if (alignment == CENTER_ALIGN) {
      lineX = ax + l.boxW / 2.0f;
    } else if (alignment == RIGHT_ALIGN || alignment == OUTWARDS_ALIGN) {
      lineX = ax + l.boxW - l.margin;
      horAlignment = PiText::RIGHT;
    } else {
      // Left and inwards fall together here, as the left edge is the one next to the pie; on the
      // left side, right and inwards do.
      lineX = ax + l.margin;
      horAlignment = PiText::LEFT;
    }
    break;
  case LEFT_SIDE:
    // x1 lies left of x0 in this case. The anchor has to stay at x0, because the rotation below
    // uses that edge as its pivot.
    x1 = ax - l.boxW;
    if (alignment == CENTER_ALIGN) {
      lineX = ax - l.boxW / 2.0f;
    } else if (alignment == LEFT_ALIGN || alignment == OUTWARDS_ALIGN) {
      lineX = ax - l.boxW + l.margin;
      horAlignment = PiText::LEFT;
    } else {
      lineX = ax - l.margin;
      horAlignment = PiText::RIGHT;
    }
    break;
  case ABOVE_SIDE:
  case BELOW_SIDE:
    // Above and below, the box is centred on the anchor horizontally. Inwards and outwards have no
    // meaning across the box there, so they leave the text centred.
    x0 = ax - l.boxW / 2.0f;
    x1 = ax + l.boxW / 2.0f;
    yc = side == ABOVE_SIDE ? ay + l.boxH / 2.0f : ay - l.boxH / 2.0f;
    if (alignment == LEFT_ALIGN) {
      lineX = x0 + l.margin;
      horAlignment = PiText::LEFT;
    } else if (alignment == RIGHT_ALIGN) {
      lineX = x1 - l.margin;
      horAlignment = PiText::RIGHT;
    }
    break;
  }
  const float mid = (zRange[0] + zRange[1]) / 2.0f, d = std::fabs(zRange[1] - zRange[0]);
  // For the radial placement the box turns around the middle of the edge that touches the leader,
  // so the two stay joined. Box and text lie a sixtieth of the thickness to either side of the
  // middle height, which keeps the text in front.
  emitAnnot(l, displayCode, x0, x1, yc, lineX, horAlignment,
            extAnnotPosition.getValue() == RADIAL_EXT_POS ? angle : 0.0f, SbVec2f(x0, yc), mid - d / 60.0f,
            mid + d / 60.0f, text, value, percent, boxGroup, borderGroup);
}

namespace {

// The three line builders of one annotation kind, each filling its own group.
struct LineBuilders {
  PiText text, value, percent;
  SoNode* groups[5]; // text, value, percent, box, border (SoAnnotation)

  LineBuilders(const PoPieChart::PieChartAttr& a, bool external)
  {
    // The first three groups are filled by the builders, the last two by emitAnnot. All five are
    // handed over to the chart's parts in setAnnotParts.
    for (SoNode*& g : groups)
      g = new SoAnnotation;
    // Internal and external fonts alternate in the cache, so adding 1 to the internal index
    // selects the external one.
    const int offset = external ? 1 : 0;
    const PoPieChart::FontAttr* f = a.fonts;
    text.setFont(f[PoPieChart::PieChartAttr::INT_TEXT + offset].name.getString(),
                 f[PoPieChart::PieChartAttr::INT_TEXT + offset].size);
    value.setFont(f[PoPieChart::PieChartAttr::INT_VALUE + offset].name.getString(),
                  f[PoPieChart::PieChartAttr::INT_VALUE + offset].size);
    percent.setFont(f[PoPieChart::PieChartAttr::INT_PERCENT + offset].name.getString(),
                    f[PoPieChart::PieChartAttr::INT_PERCENT + offset].size);
    // Only the slice text and the value can be broken into lines; the percentage is left on one
    // line, as measureAnnot expects.
    text.setMultiLines(a.endLineChar, a.lineLength);
    value.setMultiLines(a.endLineChar, a.lineLength);
    text.setGroup(static_cast<SoGroup*>(groups[0]));
    value.setGroup(static_cast<SoGroup*>(groups[1]));
    percent.setGroup(static_cast<SoGroup*>(groups[2]));
  }
};

// A text kind hidden keeps no font of an earlier build.
void clearFont(SoBaseKit& kit, const char* part)
{
  tessaro::generatedparts::clearAppearancePart(kit, (SbString(part) + "App").getString(), "font");
}

void clearAnnotFonts(SoBaseKit& kit, const KindParts& parts)
{
  for (const char* part : {parts.text, parts.value, parts.percent})
    clearFont(kit, part);
}

} // namespace

void PoPieChart::setAnnotParts(bool external, SoNode* const (&groups)[5], const bool (&visible)[3])
{
  const KindParts& parts = kParts[external ? 1 : 0];
  // The names must stand in the same order as the groups of LineBuilders, as they are paired by
  // index.
  const char* names[5] = {parts.text, parts.value, parts.percent, parts.box, parts.border};
  for (int i = 0; i < 5; ++i)
    setAnyPart(names[i], groups[i]);
  const int offset = external ? 1 : 0;
  const int fontIndex[3] = {PieChartAttr::INT_TEXT + offset, PieChartAttr::INT_VALUE + offset,
                            PieChartAttr::INT_PERCENT + offset};
  for (int i = 0; i < 3; ++i) {
    if (!visible[i]) {
      clearFont(*this, names[i]);
      continue;
    }
    // The appearance part gets the font name and size from the same cache entry that the builders
    // measured with, so the drawn text fits its box.
    auto* font = new SoFont;
    font->name.setValue(tessaro::rebuildcontext::fontNameForCoin(m_pieChartAttr.fonts[fontIndex[i]].name));
    font->size.setValue(m_pieChartAttr.fonts[fontIndex[i]].size);
    setAnyPart((SbString(names[i]) + "App.font").getString(), font);
  }
}

void PoPieChart::drawInternalAnnotations(const SbVec2f& center, const SbVec2f& zRange)
{
  const bool visible[3] = {bool(intAnnotTextVisibility.getValue()), bool(intAnnotValueVisibility.getValue()),
                           bool(intAnnotPercentVisibility.getValue())};
  const KindParts& parts = kParts[0];
  // With all lines hidden the boxes and outlines go too, or those of an earlier build would remain
  // without text.
  if (!visible[0] && !visible[1] && !visible[2]) {
    for (const char* part : {parts.text, parts.value, parts.percent, parts.box, parts.border})
      setAnyPart(part, nullptr);
    clearAnnotFonts(*this, parts);
    return;
  }
  const PieChartAttr& a = m_pieChartAttr;
  LineBuilders b(a, false);
  const int numLines = int(visible[0]) + int(visible[1]) + int(visible[2]);
  const std::vector<float> ends = sliceEnds();
  const float r = radius.getValue();
  for (size_t i = 0; i < a.display.size(); ++i) {
    const double start = i == 0 ? 0.0 : ends[i - 1];
    // This is the bisector that slicePoints uses as well, so the annotation follows its slice when
    // that one is translated.
    const double mid = (start + ends[i]) / 2.0;
    AnnotPosPieChart side = RIGHT_SIDE;
    float angle = 0.0f;
    if (intAnnotPosition.getValue() == HOR_INT_POS)
      side = mid > kHalfPi && mid < kThreeHalfPi ? LEFT_SIDE : RIGHT_SIDE;
    else
      radialSide(mid, side, angle);
    // A set distance is an absolute length, while the default is a share of the radius: with a
    // radius of 3 the annotation sits at about 2.0 from the centre.
    float distance = intAnnotDistance.getValue() > 0.0f ? a.intDistance : r * a.intDistance;
    const float translation = sliceOf(a.display[i]).translation;
    if (translation > 0.0f)
      distance += translation;
    const SbVec2f position = center + distance * SbVec2f(float(std::cos(mid)), float(std::sin(mid)));
    drawInternalAnnot(a.display[i], position, zRange, side, numLines, angle, &b.text, &b.value, &b.percent,
                      static_cast<SoGroup*>(b.groups[3]), static_cast<SoGroup*>(b.groups[4]));
  }
  setAnnotParts(false, b.groups, visible);
}

void PoPieChart::drawExternalAnnotations(const SbVec2f& center, const SbVec2f& zRange)
{
  const bool visible[3] = {bool(extAnnotTextVisibility.getValue()), bool(extAnnotValueVisibility.getValue()),
                           bool(extAnnotPercentVisibility.getValue())};
  const KindParts& parts = kParts[1];
  if (!visible[0] && !visible[1] && !visible[2]) {
    // The arrows lead to the external boxes, so they are removed along with them, whatever
    // arrowVisibility says.
    for (const char* part : {parts.text, parts.value, parts.percent, parts.box, parts.border, "arrow"})
      setAnyPart(part, nullptr);
    clearAnnotFonts(*this, parts);
    return;
  }
  const PieChartAttr& a = m_pieChartAttr;
  LineBuilders b(a, true);
  auto* arrows = new SoGroup;
  PiArrow leader;
  const bool withArrows = arrowVisibility.getValue();
  if (withArrows) {
    leader.setEndPattern(PiArrow::TRIANGLE);
    leader.setSizes(a.arrowWidth, a.arrowHeight);
    leader.setDomain(getDomain());
  }
  const int numLines = int(visible[0]) + int(visible[1]) + int(visible[2]);
  const float r = radius.getValue();
  // The leader is built from three lengths: from the centre to its inner end, on to the bend, and
  // from there to the box. Unset ones scale with the radius: for a radius of 2 they are 2.1, 0.2
  // and 0.4, so the leader starts just outside the rim.
  const float d1 = extAnnotDistance1.getValue() > 0.0f ? a.extDistance1 : r * a.extDistance1;
  const float d2 = extAnnotDistance2.getValue() > 0.0f ? a.extDistance2 : r * a.extDistance2;
  const float d3 = extAnnotDistance3.getValue() > 0.0f ? a.extDistance3 : r * a.extDistance3;
  const float zMid = (zRange[0] + zRange[1]) / 2.0f;
  const std::vector<float> ends = sliceEnds();
  for (size_t i = 0; i < a.display.size(); ++i) {
    const int code = a.display[i];
    const double start = i == 0 ? 0.0 : ends[i - 1];
    const double mid = (start + ends[i]) / 2.0;
    const SbVec2f u(float(std::cos(mid)), float(std::sin(mid)));
    // All points are measured from the centre of the slice, shifted if it is translated, so the
    // leader keeps its length.
    SbVec2f v = center;
    if (sliceOf(code).translation > 0.0f)
      v += sliceOf(code).translation * u;
    const SbVec2f p1 = v + d1 * u;
    SbVec2f p2 = v + (d1 + d2) * u;
    SbVec2f p3;
    AnnotPosPieChart side = RIGHT_SIDE;
    float angle = 0.0f;
    const bool right = mid <= kHalfPi || mid >= kThreeHalfPi;
    switch (extAnnotPosition.getValue()) {
    case RADIAL_EXT_POS:
      p3 = v + (d1 + d2 + d3) * u;
      radialSide(mid, side, angle);
      break;
    // Boxes of the upper half line up at one height above the pie and those of the lower half at
    // one height below; the second leg of the leader is vertical.
    case HOR_ALIGNED_EXT_POS:
      side = mid > 0.0 && mid < kPi ? ABOVE_SIDE : BELOW_SIDE;
      p3.setValue(p2[0], side == ABOVE_SIDE ? v[1] + d1 + d2 + d3 : v[1] - d1 - d2 - d3);
      break;
    // The counterpart with boxes in a column on each side: x is fixed, and the height is that of
    // the bend.
    case VERT_ALIGNED_EXT_POS:
      side = right ? RIGHT_SIDE : LEFT_SIDE;
      p3.setValue(right ? v[0] + d1 + d2 + d3 : v[0] - d1 - d2 - d3, p2[1]);
      break;
    case SQUARE_ALIGNED_EXT_POS: {
      // The bend lies on a square around the slice's centre with half side d1 + d2. With a half
      // side of 2.3 and an angle of 30 degrees it lies at (2.3, 1.33) from that centre.
      const float half = d1 + d2;
      const float t = float(std::tan(mid));
      // The right quarter wraps around angle 0, hence the two conditions. The split at the
      // diagonals also keeps the tangent at 1 or more in size wherever it is a divisor, so there
      // is no division by zero.
      if (mid < kQuarterPi || mid >= kSevenQuarterPi) {
        p2.setValue(v[0] + half, v[1] + half * t);
        p3.setValue(v[0] + half + d3, p2[1]);
        side = RIGHT_SIDE;
      } else if (mid < kThreeQuarterPi) {
        p2.setValue(v[0] + half / t, v[1] + half);
        p3.setValue(p2[0], v[1] + half + d3);
        side = ABOVE_SIDE;
      } else if (mid < kFiveQuarterPi) {
        p2.setValue(v[0] - half, v[1] - half * t);
        p3.setValue(v[0] - half - d3, p2[1]);
        side = LEFT_SIDE;
      } else {
        p2.setValue(v[0] - half / t, v[1] - half);
        p3.setValue(p2[0], v[1] - half - d3);
        side = BELOW_SIDE;
      }
      break;
    }
    default: // HOR_EXT_POS
      side = right ? RIGHT_SIDE : LEFT_SIDE;
      // The second leg is horizontal from the bend, so each box sits at the height of its own
      // slice.
      p3 = right ? p2 + SbVec2f(d3, 0.0f) : p2 - SbVec2f(d3, 0.0f);
      break;
    }
    drawExternalAnnot(code, SbVec3f(p3[0], p3[1], zMid), zRange, side, numLines, angle, &b.text, &b.value, &b.percent,
                      static_cast<SoGroup*>(b.groups[3]), static_cast<SoGroup*>(b.groups[4]));
    if (withArrows) {
      // The points run from the box to the pie, so the end pattern, a triangle, falls on the last
      // point and points at the slice.
      const SbVec3f line[3] = {{p3[0], p3[1], zMid}, {p2[0], p2[1], zMid}, {p1[0], p1[1], zMid}};
      leader.setCoordinates(3, line);
      leader.setName(sliceOf(code).name);
      leader.buildBody(arrows, nullptr);
      leader.buildEnd(arrows, nullptr);
    }
  }
  setAnnotParts(true, b.groups, visible);
  // When arrows are switched off this group is empty, and installing it removes the arrows of an
  // earlier build.
  setAnyPart("arrow", arrows);
}
