/*
 * Supplies the common frame of the legend classes: background, margins, title and a grid of
 * entries with their texts. A derived class first resolves the fonts with setDefaultAttr, then
 * calls layoutFrame, sizes the grid, measures the columns and settles the value font size, and
 * only then draws. The steps share m_legendAttr for fonts and sizes, and a limit rectangle from
 * which drawTitleA cuts the title's strip before the entries are placed. Boxes and texts are
 * positioned by separate methods that must use the same steps, or they no longer line up.
 */
#include <Tessaro/legends/PoLegend.h>

#include "internal/EnumFields.h"
#include "internal/GeneratedParts.h"
#include "internal/RebuildContext.h"
#include "internal/NodeLabel.h"

#include <Tessaro/elements/PoMiscTextAttrElement.h>
#include <Tessaro/helpers/PiText.h>

#include <Inventor/SbBox2f.h>
#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>

#include <algorithm>
#include <initializer_list>
#include <cmath>

PO_KIT_SOURCE(PoLegend);

namespace {

// The horizontal step from the cell of column c to that of column c + 1 (step 6 of the grid),
// with `gap` between graphic and text.
float columnStep(int position, float graphicWidth, float gap, float fs, const float* widths, int c, float gapX)
{
  // With text on the right, the text of column c lies between the two graphics; on the left it is
  // the text of column c + 1. Otherwise cells are centred, so the step is half of each cell plus
  // the gap. On the right, a graphic of 0.975, a gap of 0.65, size 2, text 3 wide and gapX 1 give
  // 1.625 * 2 + 3 + 1 = 7.25. As widths[c + 1] may be read, c must not be the last column.
  switch (position) {
  case PoLegend::POS_RIGHT: return (graphicWidth + gap) * fs + widths[c] + gapX;
  case PoLegend::POS_LEFT: return (graphicWidth + gap) * fs + widths[c + 1] + gapX;
  default:
    return std::max(graphicWidth * fs, widths[c]) / 2.0f + std::max(graphicWidth * fs, widths[c + 1]) / 2.0f + gapX;
  }
}

// Four edges of a rectangle as 2-vertex lines, in the order of `corners` (the first edge from
// corner 0 to corner 1).
void addOutline(SoGroup* group, const SbVec3f (&corners)[4])
{
  auto* coords = new SoCoordinate3;
  coords->point.setNum(8);
  for (int i = 0; i < 4; ++i) {
    coords->point.set1Value(2 * i, corners[i]);
    // The modulo closes the outline: the last edge runs from corner 3 back to corner 0.
    coords->point.set1Value(2 * i + 1, corners[(i + 1) % 4]);
  }
  auto* lines = new SoLineSet;
  lines->numVertices.setNum(4);
  for (int i = 0; i < 4; ++i)
    lines->numVertices.set1Value(i, 2);
  group->addChild(coords);
  group->addChild(lines);
}

} // namespace

void PoLegend::initClass()
{
  PO_KIT_INIT_CLASS(PoLegend, PoPloxan, "PoPloxan");
}

// The attribute pointer starts at the embedded member, and that address later tells an own
// attribute from one set by a caller.
PoLegend::PoLegend() : m_textAttr(&m_embeddedTextAttr)
{
  PO_KIT_CONSTRUCTOR(PoLegend);
  PO_ADD_FIELD(titleVisibility, (VISIBILITY_OFF));
  PO_ADD_FIELD(titlePosition, (POS_BOTTOM));
  PO_ADD_FIELD(titlePath, (PATH_RIGHT));
  PO_ADD_FIELD(titleFontSize, (0.0f));
  PO_ADD_FIELD(titleFontName, (""));
  PO_ADD_FIELD(titleString, (""));
  PO_ADD_FIELD(valueVisibility, (VISIBILITY_ON));
  PO_ADD_FIELD(valuePosition, (POS_RIGHT));
  PO_ADD_FIELD(valueFontName, (""));
  PO_ADD_FIELD(valueAddStringVisibility, (FALSE));
  PO_ADD_FIELD(valueAddString, (""));
  PO_ADD_FIELD(marginType, (REL_MARGIN));
  PO_ADD_FIELD(marginLeft, (0.05f));
  PO_ADD_FIELD(marginRight, (0.05f));
  PO_ADD_FIELD(marginBottom, (0.05f));
  PO_ADD_FIELD(marginTop, (0.05f));
  PO_ADD_FIELD(incrementType, (VERTICAL_INCREMENT));
  PO_ADD_FIELD(numColumns, (1));
  PO_ADD_FIELD(boxRatio, (1.0f));
  PO_DEFINE_ENUM_VALUE(Visibility, VISIBILITY_OFF);
  PO_DEFINE_ENUM_VALUE(Visibility, VISIBILITY_ON);
  PO_DEFINE_ENUM_VALUE(Position, POS_BOTTOM);
  PO_DEFINE_ENUM_VALUE(Position, POS_TOP);
  PO_DEFINE_ENUM_VALUE(Position, POS_RIGHT);
  PO_DEFINE_ENUM_VALUE(Position, POS_LEFT);
  PO_DEFINE_ENUM_VALUE(TextPath, PATH_RIGHT);
  PO_DEFINE_ENUM_VALUE(TextPath, PATH_LEFT);
  PO_DEFINE_ENUM_VALUE(TextPath, PATH_UP);
  PO_DEFINE_ENUM_VALUE(TextPath, PATH_DOWN);
  PO_DEFINE_ENUM_VALUE(MarginType, REL_MARGIN);
  PO_DEFINE_ENUM_VALUE(MarginType, FIXED_MARGIN);
  PO_DEFINE_ENUM_VALUE(IncrementType, VERTICAL_INCREMENT);
  PO_DEFINE_ENUM_VALUE(IncrementType, HORIZONTAL_INCREMENT);
  PO_SET_ENUM_TYPE(titleVisibility, Visibility);
  PO_SET_ENUM_TYPE(titlePosition, Position);
  PO_SET_ENUM_TYPE(titlePath, TextPath);
  PO_SET_ENUM_TYPE(valueVisibility, Visibility);
  PO_SET_ENUM_TYPE(valuePosition, Position);
  PO_SET_ENUM_TYPE(marginType, MarginType);
  PO_SET_ENUM_TYPE(incrementType, IncrementType);
  // Each element gets a separator of its own with an appearance kit and a geometry group, so its
  // material, font or draw style does not spill over to the others.
  PO_ADD_HIDDEN_PART(backgroundSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(backgroundApp, SoAppearanceKit, "backgroundSep", "");
  PO_ADD_PART(background, SoGroup, "backgroundSep", "");
  PO_ADD_HIDDEN_PART(backgroundBorderSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(backgroundBorderApp, SoAppearanceKit, "backgroundBorderSep", "");
  PO_ADD_PART(backgroundBorder, SoGroup, "backgroundBorderSep", "");
  PO_ADD_HIDDEN_PART(boxSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(boxApp, SoAppearanceKit, "boxSep", "");
  PO_ADD_PART(box, SoGroup, "boxSep", "");
  PO_ADD_HIDDEN_PART(boxBorderSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(boxBorderApp, SoAppearanceKit, "boxBorderSep", "");
  PO_ADD_PART(boxBorder, SoGroup, "boxBorderSep", "");
  PO_ADD_HIDDEN_PART(titleSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(titleApp, SoAppearanceKit, "titleSep", "");
  PO_ADD_PART(title, SoGroup, "titleSep", "");
  PO_ADD_HIDDEN_PART(valueTextSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(valueTextApp, SoAppearanceKit, "valueTextSep", "");
  PO_ADD_PART(valueText, SoGroup, "valueTextSep", "");
  PO_KIT_INIT_INSTANCE();
  watchFields({&titleVisibility, &titlePosition, &titlePath, &titleFontSize, &titleFontName, &titleString,
               &valueVisibility, &valuePosition, &valueFontName, &valueAddStringVisibility, &valueAddString,
               &marginType, &marginLeft, &marginRight, &marginBottom, &marginTop, &incrementType, &numColumns,
               &boxRatio});
  // The text attribute can come from the traversal state through this element, as getMiscTextAttr
  // shows, so the kit depends on it as well as on its fields.
  dependsOn({PoMiscTextAttrElement::getClassStackIndex()});
  setLightModel(SoLightModel::BASE_COLOR);
  setDomainUsedForRebuild(FALSE);
  storeFieldsChanged(FALSE);
  // The background starts out black; with base colour lighting the diffuse colour is shown
  // unshaded.
  auto* material = new SoMaterial;
  material->diffuseColor.setValue(0.0f, 0.0f, 0.0f);
  setAnyPart("backgroundApp.material", material);
}

PoLegend::~PoLegend()
{
  releaseAttribute(m_textAttr, &m_embeddedTextAttr);
}

// ---------------------------------------------------------------------------------------------
// Attributes and dependencies

void PoLegend::setMiscTextAttr(PbMiscTextAttr* attr)
{
  setAttribute(m_textAttr, &m_embeddedTextAttr, attr);
  // The attribute is not one of the watched fields, so the kit is touched explicitly.
  touchKit();
}

// The callers here allow for a null result: setDefaultAttr falls back to a fixed font name and
// setMultiLines leaves the text as it is.
const PbMiscTextAttr* PoLegend::getMiscTextAttr() const
{
  return currentAttribute<PoMiscTextAttrElement>(m_textAttr, &m_embeddedTextAttr);
}

void PoLegend::basicObjectChange(PbBase* obj)
{
  inherited::basicObjectChange(obj);
  attributeChanged(obj, m_textAttr, &m_embeddedTextAttr);
}

void PoLegend::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  // The parts of the legend classes follow PoPloxan's in the catalog; all are generated.
  setPartsDefaultAfter(PoPloxan::getClassNodekitCatalog());
}

// Hook called once per entry by drawBoxesLegendBoxesA; the base class draws nothing.
void PoLegend::drawBoxLegendBoxesA(SoGroup*, SoGroup*, const SbVec2f&, float, float, int) {}

// Hook for the size of one graphic in font sizes. Left as it is, the caller keeps its starting
// values: no width, no height and a gap of 0.65.
void PoLegend::computeGraphicSizeForValues(float&, float&, float&) {}

// Takes the raw y values of start and end: going down from start to end sets the flag, equal
// values do not. PoItemLegend uses the opposite test.
void PoLegend::setRevertOrder(float startY, float endY)
{
  m_revertOrder = startY > endY ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Fonts, margins, title, background

void PoLegend::setDefaultAttr()
{
  // A font name is taken from the field if it is not empty, then from the text attribute, then
  // from the fixed name. Measuring and drawing both read the result, so this has to run before
  // either.
  const PbMiscTextAttr* attr = getMiscTextAttr();
  auto resolve = [attr](const SoSFString& field) {
    if (field.getValue().getLength() > 0)
      return field.getValue();
    return attr ? attr->getFontName() : SbString("defaultFont");
  };
  m_legendAttr.valueFontName = resolve(valueFontName);
  m_legendAttr.titleFontName = resolve(titleFontName);
}

SbString PoLegend::label() const
{
  return SbString(tessaro::nodelabel::of(this));
}

// The box hangs down from topLeft. Width and height are final sizes, already multiplied by the
// font size.
void PoLegend::addEntryBox(SoGroup* borderGroup, SoGroup* boxGroup, const SbVec2f& topLeft, float width, float height,
                           bool withFace)
{
  const float x = topLeft[0], y = topLeft[1];
  if (withFace) {
    const SbVec3f face[4] = {{x, y, 0}, {x + width, y, 0}, {x + width, y - height, 0}, {x, y - height, 0}};
    auto* coords = new SoCoordinate3;
    coords->point.setValues(0, 4, face);
    auto* faces = new SoFaceSet;
    faces->numVertices.setValue(4);
    boxGroup->addChild(coords);
    boxGroup->addChild(faces);
  }
  // In VRML2 mode the outline is lifted by 1% of the width, so that it does not lie in the same
  // plane as the face: a box 2 wide gets z = 0.02.
  const float z = isVRML2Mode() ? 0.01f * width : 0.0f;
  addOutline(borderGroup, {{x, y, z}, {x + width, y, z}, {x + width, y - height, z}, {x, y - height, z}});
}

void PoLegend::setMultiLines(PiText& text) const
{
  if (const PbMiscTextAttr* attr = getMiscTextAttr()) {
    char endLine = '\n';
    int length = 0;
    attr->getLineLength(endLine, length);
    text.setMultiLines(endLine, length);
  }
}

void PoLegend::computeMarginA(const SbVec2f& origin, float width, float height, SbVec2f& innerOrigin, float& innerWidth,
                              float& innerHeight)
{
  float left = marginLeft.getValue(), right = marginRight.getValue();
  float bottom = marginBottom.getValue(), top = marginTop.getValue();
  if (marginType.getValue() == REL_MARGIN) {
    // One negative relative margin replaces all four by 5% of the shorter side: 0.1 for a 4 by 2
    // rectangle.
    if (left < 0.0f || right < 0.0f || bottom < 0.0f || top < 0.0f) {
      left = right = bottom = top = 0.05f * std::min(width, height);
    } else {
      // Each axis is judged alone. Margins of 0.05 on a width of 4 take 0.2 per side and leave
      // 3.6; left and right of 0.5 each add up to 1, would leave nothing, and both drop to zero.
      const bool horizontal = left + right < 1.0f, vertical = bottom + top < 1.0f;
      left = horizontal ? left * width : 0.0f;
      right = horizontal ? right * width : 0.0f;
      bottom = vertical ? bottom * height : 0.0f;
      top = vertical ? top * height : 0.0f;
    }
  } else {
    // Fixed margins are lengths in the units of the rectangle. The negated comparison also catches
    // NaN, which compares false.
    if (!(left + right < width))
      left = right = 0.0f;
    if (!(bottom + top < height))
      bottom = top = 0.0f;
  }
  innerOrigin.setValue(origin[0] + left, origin[1] + bottom);
  innerWidth = width - left - right;
  innerHeight = height - bottom - top;
}

void PoLegend::computeTitleSizeA(float availWidth, float availHeight, float& titleWidth, float& titleHeight)
{
  const int path = titlePath.getValue();
  const bool upright = path == PATH_UP || path == PATH_DOWN;
  const bool acrossTopOrBottom = titlePosition.getValue() == POS_TOP || titlePosition.getValue() == POS_BOTTOM;
  PiText text;
  text.setString(titleString.getValue().getString());
  text.setFontName(m_legendAttr.titleFontName.getString());
  // For the up and down paths the characters are turned a quarter, so the length of the string is
  // measured as height.
  if (upright)
    text.setCharUpVec(-1.0f, 0.0f);
  setMultiLines(text);
  auto measure = [&](float size) {
    text.setFontSize(size);
    SbBox2f box;
    int lines = 0;
    text.getLimit(box, lines);
    if (box.isEmpty()) {
      titleWidth = titleHeight = 0.0f;
    } else {
      box.getSize(titleWidth, titleHeight);
    }
  };
  const float requested = titleFontSize.getValue();
  measure(requested);
  // Above or below the entries a title may take 95% of the width and half of the height; beside
  // them it is the other way round.
  const float allowedW = (acrossTopOrBottom ? 0.95f : 0.5f) * availWidth;
  const float allowedH = (acrossTopOrBottom ? 0.5f : 0.95f) * availHeight;
  float size = requested;
  // An empty measurement cannot be scaled (it would divide by zero): the size stays.
  if (!(titleWidth < allowedW && titleHeight < allowedH) && titleWidth > 0.0f && titleHeight > 0.0f) {
    // The size shrinks in proportion along the text and is never raised above the requested one:
    // size 2 measured 10 wide with 5 allowed becomes 1. The other allowance caps the font size
    // directly.
    if (upright)
      size = std::min({requested * allowedH / titleHeight, requested, allowedW});
    else
      size = std::min({requested * allowedW / titleWidth, requested, allowedH});
    size = std::max(size, 0.0f);
    measure(size);
  }
  m_legendAttr.titleFontSize = size;
  // The space between title and entries is added after the fit, so it is not part of the allowance
  // checked above.
  if (acrossTopOrBottom)
    titleHeight += 0.65f * size;
  else
    titleWidth += 0.65f * size;
}

void PoLegend::drawTitleA(float titleHeight, float titleWidth, Plimit& limit)
{
  // A title of no size has nothing to show, nor one whose fields hold values outside their
  // enumerations (with a warning).
  bool known = true;
  // The call stands left of the && so that it still runs after an earlier field has failed, and
  // each bad field gets its warning.
  for (const SoSFEnum* field : {&titleVisibility, &titlePosition, &titlePath})
    known = tessaro::enumfields::checked(*field, "PoLegend::rebuild").has_value() && known;
  if (!known || titleVisibility.getValue() != VISIBILITY_ON || !(m_legendAttr.titleFontSize > 0.0f)) {
    setAnyPart("title", nullptr);
    tessaro::generatedparts::clearAppearancePart(*this, "titleApp", "font");
    return;
  }
  // The alignment makes the title grow inwards from the edge it is anchored to. At the bottom with
  // a path to the right it is centred and stands on its base line; at the top it hangs from its
  // cap line.
  static const struct {
    PiText::HorAlignment h;
    PiText::VertAlignment v;
  } kAlign[4][4] = {
    // by position (bottom, top, right, left) and path (right, left, up, down)
    {{PiText::CENTER, PiText::BASE},
     {PiText::CENTER, PiText::CAP},
     {PiText::LEFT, PiText::HALF},
     {PiText::RIGHT, PiText::HALF}},
    {{PiText::CENTER, PiText::CAP},
     {PiText::CENTER, PiText::BASE},
     {PiText::RIGHT, PiText::HALF},
     {PiText::LEFT, PiText::HALF}},
    {{PiText::RIGHT, PiText::HALF},
     {PiText::LEFT, PiText::HALF},
     {PiText::CENTER, PiText::BASE},
     {PiText::CENTER, PiText::CAP}},
    {{PiText::LEFT, PiText::HALF},
     {PiText::RIGHT, PiText::HALF},
     {PiText::CENTER, PiText::CAP},
     {PiText::CENTER, PiText::BASE}},
  };
  const int position = std::clamp(int(titlePosition.getValue()), 0, 3);
  const int path = std::clamp(int(titlePath.getValue()), 0, 3);
  SbVec2f origin;
  // The origin is read before limit moves: it is the middle of the edge, and the title's strip is
  // then cut off. With ymin 0 and a title height of 1 at the bottom, the entries start at 1.
  switch (position) {
  case POS_BOTTOM:
    origin.setValue((limit.xmin + limit.xmax) / 2.0f, limit.ymin);
    limit.ymin += titleHeight;
    break;
  case POS_TOP:
    origin.setValue((limit.xmin + limit.xmax) / 2.0f, limit.ymax);
    limit.ymax -= titleHeight;
    break;
  case POS_RIGHT:
    origin.setValue(limit.xmax, (limit.ymin + limit.ymax) / 2.0f);
    limit.xmax -= titleWidth;
    break;
  default:
    origin.setValue(limit.xmin, (limit.ymin + limit.ymax) / 2.0f);
    limit.xmin += titleWidth;
    break;
  }
  auto* group = new SoGroup;
  PiText text;
  text.setString(titleString.getValue().getString());
  text.setFont(m_legendAttr.titleFontName.getString(), m_legendAttr.titleFontSize);
  setMultiLines(text);
  // The cast carries the number over unchanged, so PiText::Path has to number its directions as
  // titlePath does.
  text.setPath(PiText::Path(path));
  text.setAlignment(kAlign[position][path].h, kAlign[position][path].v);
  text.setOrigin(origin[0], origin[1], 0.0f);
  text.setGroup(group);
  text.build();
  setAnyPart("title", group);
  auto* font = new SoFont;
  font->name.setValue(tessaro::rebuildcontext::fontNameForCoin(m_legendAttr.titleFontName));
  font->size.setValue(m_legendAttr.titleFontSize);
  setAnyPart("titleApp.font", font);
}

void PoLegend::drawBackgroundA(const SbVec2f& origin, float width, float height)
{
  const float x = origin[0], y = origin[1];
  // In VRML2 mode the face is set back by 1% of the width, which leaves the border at z = 0 in
  // front of it.
  const float z = isVRML2Mode() ? -0.01f * width : 0.0f;
  auto* group = new SoGroup;
  auto* coords = new SoCoordinate3;
  const SbVec3f face[4] = {{x, y, z}, {x, y + height, z}, {x + width, y + height, z}, {x + width, y, z}};
  coords->point.setValues(0, 4, face);
  auto* faces = new SoFaceSet;
  faces->numVertices.setValue(4);
  group->addChild(coords);
  group->addChild(faces);
  setAnyPart("background", group);
  // Left, top, right and bottom edges.
  auto* border = new SoGroup;
  addOutline(border, {{x, y, 0}, {x, y + height, 0}, {x + width, y + height, 0}, {x + width, y, 0}});
  setAnyPart("backgroundBorder", border);
}

// ---------------------------------------------------------------------------------------------
// The entry grid

void PoLegend::rectangleOf(const SbVec2f& start, const SbVec2f& end, SbVec2f& origin, float& width, float& height)
{
  // The corners may come in either order: start (1, 1) and end (0, 0) give the origin (0, 0) and a
  // size of 1 by 1.
  origin.setValue(std::min(start[0], end[0]), std::min(start[1], end[1]));
  width = std::fabs(end[0] - start[0]);
  height = std::fabs(end[1] - start[1]);
}

void PoLegend::layoutFrame(const SbVec2f& start, const SbVec2f& end, SbVec2f& origin, float& width, float& height,
                           float& innerWidth, float& innerHeight, float& titleWidth, float& titleHeight, Plimit& limit)
{
  rectangleOf(start, end, origin, width, height);
  // The order needs the original y values, as origin and height no longer tell which corner came
  // first.
  setRevertOrder(start[1], end[1]);
  SbVec2f inner;
  computeMarginA(origin, width, height, inner, innerWidth, innerHeight);
  // limit still includes the title here, while innerWidth and innerHeight lose it below.
  // drawTitleA later takes the same title size out of limit, so both must run for the two to
  // agree.
  limit = {inner[0], inner[0] + innerWidth, inner[1], inner[1] + innerHeight};
  titleWidth = titleHeight = 0.0f;
  // A title with an unknown position or path is not drawn by drawTitleA, so no room is reserved
  // for it either.
  if (titleVisibility.getValue() == VISIBILITY_ON &&
      tessaro::enumfields::has(titlePosition, titlePosition.getValue()) &&
      tessaro::enumfields::has(titlePath, titlePath.getValue())) {
    computeTitleSizeA(innerWidth, innerHeight, titleWidth, titleHeight);
    if (titlePosition.getValue() == POS_TOP || titlePosition.getValue() == POS_BOTTOM)
      innerHeight -= titleHeight;
    else
      innerWidth -= titleWidth;
  }
  // A rectangle too small for its title leaves no room, never a negative one.
  innerWidth = std::max(innerWidth, 0.0f);
  innerHeight = std::max(innerHeight, 0.0f);
}

void PoLegend::gridSize(int n, int& numRows, int& numCols) const
{
  // Fewer than one column counts as one. Seven entries in three columns give (7 + 2) / 3 = 3 rows;
  // two entries in three columns give one row of two columns, so no empty columns are measured.
  const int columns = std::max(1, int(numColumns.getValue()));
  if (n < columns) {
    numCols = n;
    numRows = n > 0 ? 1 : 0;
  } else {
    numCols = columns;
    numRows = (n + columns - 1) / columns;
  }
}

// Maps a cell to its entry. With 2 rows and 3 columns, row 1 and column 0 is entry 3 when counting
// along rows and entry 1 when counting down columns. Cells of an incomplete grid can give an index
// past the last entry, so callers must check it.
int PoLegend::entryIndex(int row, int col, int numRows, int numCols) const
{
  return incrementType.getValue() == HORIZONTAL_INCREMENT ? col + row * numCols : row + col * numRows;
}

// Measuring and drawing both go through here, so the column widths include the added string.
SbString PoLegend::entryText(const SbString& text) const
{
  // SbString: an entry with its added string is never cut at a buffer size.
  if (!valueAddStringVisibility.getValue())
    return text;
  return text + valueAddString.getValue();
}

// Returns the widest text of each column at font size 1, so that a later step can scale the widths
// to the size it chooses.
std::vector<float> PoLegend::measureColumns(const SbString* texts, int n, int numRows, int numCols) const
{
  std::vector<float> widths(size_t(std::max(numCols, 0)), 0.0f);
  PiText text;
  text.setFont(m_legendAttr.valueFontName.getString(), 1.0f);
  text.setPath(PiText::PATH_RIGHT);
  for (int c = 0; c < numCols; ++c)
    for (int r = 0; r < numRows; ++r) {
      const int entry = entryIndex(r, c, numRows, numCols);
      // Five entries in three columns make two rows and six cells; the sixth has no text to
      // measure.
      if (entry >= n)
        continue;
      float w = 0.0f, h = 0.0f;
      text.getStringSizes(entryText(texts[entry]).getString(), w, h);
      widths[size_t(c)] = std::max(widths[size_t(c)], w);
    }
  return widths;
}

void PoLegend::drawBoxesLegendBoxesA(int boxVisible, float boxWidth, float boxHeight, int numRows, int numCols,
                                     int numEntries, const float* columnWidths, const SbVec2f& gaps,
                                     const Plimit& limit)
{
  if (!boxVisible) {
    // Clearing the parts removes boxes left by an earlier build, along with the draw style set
    // below.
    setAnyPart("boxBorder", nullptr);
    setAnyPart("box", nullptr);
    tessaro::generatedparts::clearAppearancePart(*this, "boxBorderApp", "drawStyle");
    return;
  }
  auto* borders = new SoGroup;
  auto* faces = new SoGroup;
  const float fs = m_legendAttr.valueFontSize;
  const std::vector<SbVec2f> corners =
    graphicCorners(boxWidth, boxHeight, numRows, numCols, numEntries, columnWidths, gaps, limit);
  // Corners are indexed by entry, not by cell, which lets the hook pick the colour of the entry
  // directly.
  for (int entry = 0; entry < int(corners.size()); ++entry)
    drawBoxLegendBoxesA(borders, faces, corners[size_t(entry)], boxWidth * fs, boxHeight * fs, entry);
  auto* style = new SoDrawStyle;
  style->style = SoDrawStyle::LINES;
  setAnyPart("boxBorderApp.drawStyle", style);
  setAnyPart("boxBorder", borders);
  setAnyPart("box", faces);
}

// Returns the upper left corner of each entry's graphic, indexed by entry. Graphic sizes are in
// font sizes, but columnWidths and gaps are already in final units and must not be scaled again.
// At least one column is needed, since columnWidths[0] may be read.
std::vector<SbVec2f> PoLegend::graphicCorners(float graphicWidth, float graphicHeight, int numRows, int numCols,
                                              int numEntries, const float* columnWidths, const SbVec2f& gaps,
                                              const Plimit& limit) const
{
  std::vector<SbVec2f> corners(size_t(std::max(numEntries, 0)));
  const float fs = m_legendAttr.valueFontSize;
  const int position = valuePosition.getValue();
  const bool textAcross = position == POS_TOP || position == POS_BOTTOM;
  // Text above or below adds 1.3 font sizes to a row: 0.65 for the text and 0.65 for the gap to
  // the graphic.
  const float rowHeight = (textAcross ? graphicHeight + 1.3f : graphicHeight) * fs;
  // With one column or row the gap holds all the spare space, and half of it in front centres the
  // grid.
  const float offsetX = numCols == 1 ? gaps[0] / 2.0f : 0.0f, offsetY = numRows == 1 ? gaps[1] / 2.0f : 0.0f;
  float firstX = limit.xmin + offsetX;
  // Text on the left comes first, so the graphic starts after the first column's text and a gap of
  // 0.65.
  if (position == POS_LEFT)
    firstX += 0.65f * fs + columnWidths[0];
  else if (textAcross && columnWidths[0] > fs)
    firstX += columnWidths[0] / 2.0f - graphicWidth * fs / 2.0f;
  // Row 0 lies at the top in reverted order and at the bottom otherwise. For a row height of 2 and
  // a gap of 1, the upper edges are 10 and 7 below ymax = 10, or 2 and 5 above ymin = 0.
  for (int r = 0; r < numRows; ++r) {
    // The row's upper edge; the graphic hangs 1.3 font sizes lower when its text is above it.
    const float top = isRevertOrder() ? limit.ymax - offsetY - r * (rowHeight + gaps[1])
                                      : limit.ymin + offsetY + r * (rowHeight + gaps[1]) + rowHeight;
    const float graphicTop = position == POS_TOP ? top - 1.3f * fs : top;
    float x = firstX;
    for (int c = 0; c < numCols; ++c) {
      const int entry = entryIndex(r, c, numRows, numCols);
      if (entry < numEntries)
        corners[size_t(entry)].setValue(x, graphicTop);
      if (c + 1 < numCols)
        x += columnStep(position, graphicWidth, 0.65f, fs, columnWidths, c, gaps[0]);
    }
  }
  return corners;
}

void PoLegend::drawValuesLegendBoxesA(int numRows, int numCols, int numEntries, const SbString* texts,
                                      const float* columnWidths, const SbVec2f& gaps, const Plimit& limit, PiText& text)
{
  // No value texts either for fields outside their enumerations (with a warning).
  const bool known = tessaro::enumfields::checked(valueVisibility, "PoLegend::rebuild").has_value() &&
                     tessaro::enumfields::checked(valuePosition, "PoLegend::rebuild").has_value();
  if (!known || valueVisibility.getValue() == VISIBILITY_OFF) {
    setAnyPart("valueText", nullptr);
    tessaro::generatedparts::clearAppearancePart(*this, "valueTextApp", "font");
    return;
  }
  auto* group = new SoGroup;
  const float fs = m_legendAttr.valueFontSize;
  // The caller has already set the font name on text; group and size are added here.
  text.setGroup(group);
  text.setFontSize(fs);
  // The gap starts at 0.65, the value graphicCorners uses, and the hook may change it when there
  // is no graphic.
  float gw = 0.0f, gh = 0.0f, gap = 0.65f;
  computeGraphicSizeForValues(gw, gh, gap);
  const int position = valuePosition.getValue();
  const bool reverted = isRevertOrder();
  const bool beside = position == POS_RIGHT || position == POS_LEFT;
  // Text beside a graphic is anchored on the side facing it, at half height. Above or below it is
  // centred, and y is its upper edge when rows run down and its base line when they run up.
  if (position == POS_RIGHT)
    text.setAlignment(PiText::LEFT, PiText::HALF);
  else if (position == POS_LEFT)
    text.setAlignment(PiText::RIGHT, PiText::HALF);
  else
    text.setAlignment(PiText::CENTER, reverted ? PiText::CAP : PiText::BASE);
  const float offsetX = numCols == 1 ? gaps[0] / 2.0f : 0.0f, offsetY = numRows == 1 ? gaps[1] / 2.0f : 0.0f;
  const float direction = reverted ? -1.0f : 1.0f;
  float y = reverted ? limit.ymax - offsetY : limit.ymin + offsetY;
  // Beside, y moves to the middle of the graphic. Otherwise it skips the graphic and the gap when
  // the graphic comes first in the direction of the rows: text below with rows running down, or
  // text above with rows running up.
  if (beside)
    y += direction * gh * fs / 2.0f;
  else if ((reverted && position == POS_BOTTOM) || (!reverted && position == POS_TOP))
    y += direction * (gh + gap) * fs;
  // This step equals the row height plus gap in graphicCorners, which keeps each text level with
  // its graphic in every row.
  const float rowStep = beside ? gh * fs + gaps[1] : (gh + gap + 0.65f) * fs + gaps[1];
  float firstX = limit.xmin + offsetX;
  // Text on the right starts after the graphic and the gap. Text on the left is right-aligned, so
  // its anchor is the far end of the first column's width.
  if (position == POS_RIGHT)
    firstX += (gw + gap) * fs;
  else if (position == POS_LEFT)
    firstX += columnWidths[0];
  else
    firstX += columnWidths[0] > fs ? columnWidths[0] / 2.0f : gw * fs / 2.0f;
  for (int r = 0; r < numRows; ++r, y += direction * rowStep) {
    float x = firstX;
    for (int c = 0; c < numCols; ++c) {
      const int entry = entryIndex(r, c, numRows, numCols);
      if (entry < numEntries) {
        text.setString(entryText(texts[entry]).getString());
        text.setOrigin(x, y, 0.0f);
        text.build();
      }
      // The same columnStep as for the graphics keeps both in step. The last column is left out
      // because the step may read the width of the next one.
      if (c + 1 < numCols)
        x += columnStep(position, gw, gap, fs, columnWidths, c, gaps[0]);
    }
  }
  setAnyPart("valueText", group);
  // The font part has to carry the size used for the layout, or the texts would not fit the
  // measured columns.
  auto* font = new SoFont;
  font->name.setValue(tessaro::rebuildcontext::fontNameForCoin(m_legendAttr.valueFontName));
  font->size.setValue(fs);
  setAnyPart("valueTextApp.font", font);
}
