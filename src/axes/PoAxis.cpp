/*
 * Draws a graduated axis along x of its own frame as generated kit parts: body, arrow, ticks, grid
 * lines, graduation texts and title. A rebuild needs a fixed order: saveAxisAttr copies the fields
 * into the snapshot m_axisAttr, setDefaultAttr replaces the DEPEND values for a plane, the
 * graduations are chosen, and then the parts are built. The builders share m_axisAttr.limit, a box
 * that grows as geometry is added, so later texts can be placed just beyond earlier elements; the
 * body starts it and the title comes last. Automatic sizes are written back into the snapshot,
 * which the getters read once the kit is built.
 */
#include <Tessaro/axes/PoAxis.h>

#include "internal/EnumFields.h"
#include "internal/GeneratedParts.h"
#include "internal/RebuildContext.h"
#include "internal/NodeLabel.h"

#include "AxisLines.h"

#include <Tessaro/attributes/PbDomain.h>
#include <Tessaro/axes/PiAxisGraduation.h>
#include <Tessaro/elements/PoMiscTextAttrElement.h>
#include <Tessaro/helpers/PiText.h>

#include <Inventor/SbBox2f.h>
#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSeparator.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <vector>

PO_KIT_SOURCE(PoAxis);

thread_local PiText* PoAxis::PLogGradText = nullptr;
thread_local const char* PoAxis::PStringToConcat = nullptr;

namespace enumfields = tessaro::enumfields;

namespace {

// PiText alignments.
enum { H_LEFT = 0, H_RIGHT = 1, H_CENTER = 2 };
// These numbers are cast straight to PiText::HorAlignment and PiText::VertAlignment, so their
// values, and not just their names, must agree with those enumerations.
enum { V_TOP = 0, V_CAP = 1, V_HALF = 2, V_BASE = 3 };

// A reversed axis turns its texts; up and down exchange so they still point away from the axis.
int effectivePath(int path, int reverse)
{
  // Left and right stay as they are, because the mirroring of the characters is switched on
  // separately in setupTextP. A reverse flag still at AXIS_REVERSE_DEPEND counts as not reversed.
  if (reverse == PoAxis::AXIS_REVERSE) {
    if (path == PoAxis::PATH_UP)
      return PoAxis::PATH_DOWN;
    if (path == PoAxis::PATH_DOWN)
      return PoAxis::PATH_UP;
  }
  return path;
}

// The path is cast without a check. Callers pass 0 for right, 1 for left, 2 for up and 3 for down.
void setTextPath(PiText& text, int path, int h, int v)
{
  text.setPath(PiText::Path(path));
  text.setAlignment(PiText::HorAlignment(h), PiText::VertAlignment(v));
}

} // namespace

void PoAxis::initClass()
{
  PO_KIT_INIT_CLASS(PoAxis, PoBaseAxis, "PoBaseAxis");
}

// The text attribute pointer starts at the embedded object, so there is one to fall back on before
// setMiscTextAttr is called.
PoAxis::PoAxis() : PoBaseAxis(nullptr), m_textAttr(&m_embeddedTextAttr)
{
  PO_KIT_CONSTRUCTOR(PoAxis);

  // The DEPEND defaults are placeholders that setDefaultAttr turns into real choices for a plane.
  // The builders compare with VISIBILITY_ON, so an element left at VISIBILITY_DEPEND is not drawn.
  PO_ADD_FIELD(gradVisibility, (VISIBILITY_DEPEND));
  PO_ADD_FIELD(gradPosition, (GRAD_DEPEND));
  PO_ADD_FIELD(gradPath, (PATH_DEPEND));
  PO_ADD_FIELD(gradFontName, (""));
  // Zero asks for an automatic size, and zero in gradDistAxis for an automatic distance;
  // buildGrads works both out. An empty font name is replaced by the one of the text attribute.
  PO_ADD_FIELD(gradFontSize, (0.0f));
  PO_ADD_FIELD(gradDistAxis, (0.0f));
  PO_ADD_FIELD(gradAddStringVisibility, (FALSE));
  PO_ADD_FIELD(gradAddString, (""));
  PO_ADD_FIELD(marginType, (REL_MARGIN));
  PO_ADD_FIELD(marginStart, (0.0f));
  PO_ADD_FIELD(marginEnd, (0.0f));
  PO_ADD_FIELD(titleVisibility, (VISIBILITY_DEPEND));
  PO_ADD_FIELD(titlePosition, (TITLE_DEPEND));
  PO_ADD_FIELD(titlePath, (PATH_DEPEND));
  PO_ADD_FIELD(titleFontName, (""));
  // Zero here is replaced by 0.055 of the along scale in buildTitleP.
  PO_ADD_FIELD(titleFontSize, (0.0f));
  PO_ADD_FIELD(titleDistAxis, (0.0f));
  PO_ADD_FIELD(titleString, (""));
  PO_ADD_FIELD(gridVisibility, (VISIBILITY_DEPEND));
  PO_ADD_FIELD(gridLengthGradSide, (0.0f));
  PO_ADD_FIELD(gridLengthGradOtherSide, (1.0f));
  PO_ADD_FIELD(arrowVisibility, (VISIBILITY_DEPEND));
  PO_ADD_FIELD(arrowHeight, (0.0f));
  PO_ADD_FIELD(arrowLength, (0.0f));
  PO_ADD_FIELD(tickVisibility, (VISIBILITY_DEPEND));
  PO_ADD_FIELD(tickPosition, (TICK_GRAD_SIDE));
  PO_ADD_FIELD(tickMainLength, (0.0f));
  PO_ADD_FIELD(tickSubLength, (0.0f));
  PO_ADD_FIELD(tickSubDef, (PERIOD_MAIN_TICK));
  PO_ADD_FIELD(tickNumOrPeriod, (1));
  PO_ADD_FIELD(tickFirstGrad, (1));
  PO_ADD_FIELD(tickLastGrad, (1));
  PO_ADD_FIELD(reverseFlag, (AXIS_REVERSE_DEPEND));

  // The transform is the first child of alternateRep, ahead of the separators, so it applies to
  // all of them. Each separator holds an appearance kit followed by its geometry group: the
  // appearance acts on that group and, being inside a separator, does not leak into the next
  // element.
  PO_ADD_PART(transform, SoMatrixTransform, "alternateRep", "");
  PO_ADD_HIDDEN_PART(bodySep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(bodyApp, SoAppearanceKit, "bodySep", "");
  PO_ADD_PART(body, SoGroup, "bodySep", "");
  PO_ADD_HIDDEN_PART(arrowSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(arrowApp, SoAppearanceKit, "arrowSep", "");
  PO_ADD_PART(arrow, SoGroup, "arrowSep", "");
  PO_ADD_HIDDEN_PART(titleSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(titleApp, SoAppearanceKit, "titleSep", "");
  PO_ADD_PART(title, SoGroup, "titleSep", "");
  PO_ADD_HIDDEN_PART(subGradTickSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(subGradTickApp, SoAppearanceKit, "subGradTickSep", "");
  PO_ADD_PART(subGradTick, SoGroup, "subGradTickSep", "");
  PO_ADD_HIDDEN_PART(subGradGridSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(subGradGridApp, SoAppearanceKit, "subGradGridSep", "");
  PO_ADD_PART(subGradGrid, SoGroup, "subGradGridSep", "");
  PO_ADD_HIDDEN_PART(mainGradTickSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(mainGradTickApp, SoAppearanceKit, "mainGradTickSep", "");
  PO_ADD_PART(mainGradTick, SoGroup, "mainGradTickSep", "");
  PO_ADD_HIDDEN_PART(mainGradGridSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(mainGradGridApp, SoAppearanceKit, "mainGradGridSep", "");
  PO_ADD_PART(mainGradGrid, SoGroup, "mainGradGridSep", "");
  PO_ADD_HIDDEN_PART(mainGradTextSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(mainGradTextApp, SoAppearanceKit, "mainGradTextSep", "");
  PO_ADD_PART(mainGradText, SoGroup, "mainGradTextSep", "");

  // The enumeration values have to be defined before the fields are tied to them by the
  // PO_SET_ENUM_TYPE lines below.
  PO_DEFINE_ENUM_VALUE(Visibility, VISIBILITY_OFF);
  PO_DEFINE_ENUM_VALUE(Visibility, VISIBILITY_ON);
  PO_DEFINE_ENUM_VALUE(Visibility, VISIBILITY_DEPEND);
  PO_DEFINE_ENUM_VALUE(TextPath, PATH_RIGHT);
  PO_DEFINE_ENUM_VALUE(TextPath, PATH_LEFT);
  PO_DEFINE_ENUM_VALUE(TextPath, PATH_UP);
  PO_DEFINE_ENUM_VALUE(TextPath, PATH_DOWN);
  PO_DEFINE_ENUM_VALUE(TextPath, PATH_DEPEND);
  PO_DEFINE_ENUM_VALUE(GradPosition, GRAD_ABOVE);
  PO_DEFINE_ENUM_VALUE(GradPosition, GRAD_BELOW);
  PO_DEFINE_ENUM_VALUE(GradPosition, GRAD_DEPEND);
  PO_DEFINE_ENUM_VALUE(MarginType, REL_MARGIN);
  PO_DEFINE_ENUM_VALUE(MarginType, FIXED_MARGIN);
  PO_DEFINE_ENUM_VALUE(TickPosition, TICK_GRAD_SIDE);
  PO_DEFINE_ENUM_VALUE(TickPosition, TICK_GRAD_OTHER_SIDE);
  PO_DEFINE_ENUM_VALUE(TickPosition, TICK_ACROSS_AXIS);
  PO_DEFINE_ENUM_VALUE(TitlePosition, TITLE_MIDDLE);
  PO_DEFINE_ENUM_VALUE(TitlePosition, TITLE_END);
  PO_DEFINE_ENUM_VALUE(TitlePosition, TITLE_DEPEND);
  PO_DEFINE_ENUM_VALUE(TickSubDef, NUM_SUB_TICK);
  PO_DEFINE_ENUM_VALUE(TickSubDef, PERIOD_MAIN_TICK);
  PO_DEFINE_ENUM_VALUE(AxisReverse, AXIS_NO_REVERSE);
  PO_DEFINE_ENUM_VALUE(AxisReverse, AXIS_REVERSE);
  PO_DEFINE_ENUM_VALUE(AxisReverse, AXIS_REVERSE_DEPEND);
  PO_SET_ENUM_TYPE(gradVisibility, Visibility);
  PO_SET_ENUM_TYPE(titleVisibility, Visibility);
  PO_SET_ENUM_TYPE(gridVisibility, Visibility);
  PO_SET_ENUM_TYPE(arrowVisibility, Visibility);
  PO_SET_ENUM_TYPE(tickVisibility, Visibility);
  PO_SET_ENUM_TYPE(gradPath, TextPath);
  PO_SET_ENUM_TYPE(titlePath, TextPath);
  PO_SET_ENUM_TYPE(gradPosition, GradPosition);
  PO_SET_ENUM_TYPE(marginType, MarginType);
  PO_SET_ENUM_TYPE(tickPosition, TickPosition);
  PO_SET_ENUM_TYPE(titlePosition, TitlePosition);
  PO_SET_ENUM_TYPE(tickSubDef, TickSubDef);
  PO_SET_ENUM_TYPE(reverseFlag, AxisReverse);

  PO_KIT_INIT_INSTANCE();

  m_axisAttr = AxisAttr();
  // The list repeats all the fields added above. A new field has to be entered here as well to be
  // watched.
  watchFields({
    &gradVisibility,
    &gradPosition,
    &gradPath,
    &gradFontName,
    &gradFontSize,
    &gradDistAxis,
    &gradAddStringVisibility,
    &gradAddString,
    &marginType,
    &marginStart,
    &marginEnd,
    &titleVisibility,
    &titlePosition,
    &titlePath,
    &titleFontName,
    &titleFontSize,
    &titleDistAxis,
    &titleString,
    &gridVisibility,
    &gridLengthGradSide,
    &gridLengthGradOtherSide,
    &arrowVisibility,
    &arrowHeight,
    &arrowLength,
    &tickVisibility,
    &tickPosition,
    &tickMainLength,
    &tickSubLength,
    &tickSubDef,
    &tickNumOrPeriod,
    &tickFirstGrad,
    &tickLastGrad,
    &reverseFlag,
  });
  // This is the element that getMiscTextAttr consults. Default font names, line splitting and the
  // profile settings come from that attribute, so a change in it affects the built texts.
  dependsOn({PoMiscTextAttrElement::getClassStackIndex()});
  // With BASE_COLOR the geometry shows its plain colour without lighting; the lines and the arrow
  // are given no normals here.
  setLightModel(SoLightModel::BASE_COLOR);
}

PoAxis::~PoAxis()
{
  // Gives back what the object holds: the text attribute, the two coordinate arrays and the
  // reference that newGradFontP took on the font.
  releaseAttribute(m_textAttr, &m_embeddedTextAttr);
  freeGradCoordsP();
  if (m_gradFont)
    m_gradFont->unref();
}

// ---------------------------------------------------------------------------------------------
// Text attributes and notification

void PoAxis::setMiscTextAttr(PbMiscTextAttr* attr)
{
  setAttribute(m_textAttr, &m_embeddedTextAttr, attr);
  touchKit();
}

const PbMiscTextAttr* PoAxis::getMiscTextAttr() const
{
  return currentAttribute<PoMiscTextAttrElement>(m_textAttr, &m_embeddedTextAttr);
}

void PoAxis::basicObjectChange(PbBase* obj)
{
  PoBaseAxis::basicObjectChange(obj);
  attributeChanged(obj, m_textAttr, &m_embeddedTextAttr);
}

void PoAxis::setDefaultOnNonWritingFields()
{
  PoBaseAxis::setDefaultOnNonWritingFields();
  // The generated parts can be rebuilt from the fields. All parts added in the constructor appear
  // in this list, so a new part needs an entry here too.
  setPartsDefault({&transform,    &bodySep,         &bodyApp,         &body,         &arrowSep,        &arrowApp,
                   &arrow,        &titleSep,        &titleApp,        &title,        &subGradTickSep,  &subGradTickApp,
                   &subGradTick,  &subGradGridSep,  &subGradGridApp,  &subGradGrid,  &mainGradTickSep, &mainGradTickApp,
                   &mainGradTick, &mainGradGridSep, &mainGradGridApp, &mainGradGrid, &mainGradTextSep, &mainGradTextApp,
                   &mainGradText});
}

// ---------------------------------------------------------------------------------------------
// Getters

void PoAxis::getGrad(Visibility& visibility, GradPosition& position, TextPath& path, SbString& fontName,
                     float& fontSize, float& distAxis, int& addStringVisibility, SbString& addString) const
{
  // Once built, the answer is what was really drawn: DEPEND values resolved for the plane, and
  // font size and distance as settled by buildGrads. Before that the raw fields are returned,
  // where DEPEND and a zero size can still appear and an unknown visibility reads as off.
  if (isBuilt()) {
    const GradAttr& g = m_axisAttr.gradAttr;
    visibility = Visibility(g.gradVisibility);
    position = GradPosition(g.gradPosition);
    path = TextPath(g.gradPath);
    fontName = g.gradFontName;
    fontSize = g.gradFontSize;
    distAxis = g.gradDistAxis;
  } else {
    visibility = enumfields::valueOr(gradVisibility, VISIBILITY_OFF);
    position = enumfields::valueOr(gradPosition, GRAD_DEPEND);
    path = enumfields::valueOr(gradPath, PATH_DEPEND);
    fontName = gradFontName.getValue();
    // Same replacement as in saveAxisAttr, so the caller gets the text attribute's font name
    // instead of an empty one in both states.
    if (fontName.getLength() == 0)
      fontName = getMiscTextAttr()->getFontName();
    fontSize = gradFontSize.getValue();
    distAxis = gradDistAxis.getValue();
  }
  // The added string is not part of the snapshot, so these two values come from the fields whether
  // or not the axis is built.
  addStringVisibility = gradAddStringVisibility.getValue();
  addString = gradAddString.getValue();
}

void PoAxis::getMargin(MarginType& type, float& start, float& end) const
{
  if (isBuilt()) {
    type = MarginType(m_axisAttr.marginType);
    start = m_axisAttr.marginStart;
    end = m_axisAttr.marginEnd;
  } else {
    type = enumfields::valueOr(marginType, REL_MARGIN);
    start = marginStart.getValue();
    end = marginEnd.getValue();
  }
}

void PoAxis::getTitle(Visibility& visibility, TitlePosition& position, TextPath& path, SbString& fontName,
                      float& fontSize, float& distAxis, SbString& text) const
{
  if (isBuilt()) {
    const TitleAttr& t = m_axisAttr.titleAttr;
    visibility = Visibility(t.titleVisibility);
    position = TitlePosition(t.titlePosition);
    path = TextPath(t.titlePath);
    fontName = t.titleFontName;
    fontSize = t.titleFontSize;
    distAxis = t.titleDistAxis;
  } else {
    visibility = enumfields::valueOr(titleVisibility, VISIBILITY_OFF);
    position = enumfields::valueOr(titlePosition, TITLE_DEPEND);
    path = enumfields::valueOr(titlePath, PATH_DEPEND);
    fontName = titleFontName.getValue();
    if (fontName.getLength() == 0)
      fontName = getMiscTextAttr()->getFontName();
    fontSize = titleFontSize.getValue();
    distAxis = titleDistAxis.getValue();
  }
  // The title text is not copied into the snapshot; buildTitleP reads the same field.
  text = titleString.getValue();
}

void PoAxis::getGrid(Visibility& visibility, float& lengthGradSide, float& lengthOtherSide) const
{
  if (isBuilt()) {
    visibility = Visibility(m_axisAttr.gridVisibility);
    lengthGradSide = m_axisAttr.gridLengthGradSide;
    lengthOtherSide = m_axisAttr.gridLengthGradOtherSide;
  } else {
    visibility = enumfields::valueOr(gridVisibility, VISIBILITY_OFF);
    lengthGradSide = gridLengthGradSide.getValue();
    lengthOtherSide = gridLengthGradOtherSide.getValue();
  }
}

void PoAxis::getArrow(Visibility& visibility, float& height, float& length) const
{
  if (isBuilt()) {
    visibility = Visibility(m_axisAttr.arrowVisibility);
    height = m_axisAttr.arrowHeight;
    length = m_axisAttr.arrowLength;
  } else {
    visibility = enumfields::valueOr(arrowVisibility, VISIBILITY_OFF);
    height = arrowHeight.getValue();
    length = arrowLength.getValue();
  }
}

void PoAxis::getTick(Visibility& visibility, TickPosition& position, float& mainLength, float& subLength,
                     TickSubDef& subDef, unsigned short& numOrPeriod, unsigned short& firstGrad,
                     unsigned short& lastGrad) const
{
  // After a build the two lengths are those left in the snapshot by computeTickLen, not
  // necessarily the field values.
  if (isBuilt()) {
    const AxisAttr& a = m_axisAttr;
    visibility = Visibility(a.tickVisibility);
    position = TickPosition(a.tickPosition);
    mainLength = a.tickMainLength;
    subLength = a.tickSubLength;
    subDef = TickSubDef(a.tickSubDef);
    numOrPeriod = (unsigned short)a.tickNumOrPeriod;
    firstGrad = (unsigned short)a.tickFirstGrad;
    lastGrad = (unsigned short)a.tickLastGrad;
  } else {
    visibility = enumfields::valueOr(tickVisibility, VISIBILITY_OFF);
    position = enumfields::valueOr(tickPosition, TICK_GRAD_SIDE);
    mainLength = tickMainLength.getValue();
    subLength = tickSubLength.getValue();
    // An unknown value falls back to NUM_SUB_TICK, as in saveAxisAttr, although the field's
    // default is PERIOD_MAIN_TICK.
    subDef = enumfields::valueOr(tickSubDef, NUM_SUB_TICK);
    numOrPeriod = tickNumOrPeriod.getValue();
    firstGrad = tickFirstGrad.getValue();
    lastGrad = tickLastGrad.getValue();
  }
}

PoAxis::AxisReverse PoAxis::getReverseFlag() const
{
  return isBuilt() ? AxisReverse(m_axisAttr.reverseFlag) : enumfields::valueOr(reverseFlag, AXIS_REVERSE_DEPEND);
}

int PoAxis::getMainGradCoords(const float*& coords) const
{
  // The caller gets a pointer into the object's own array and must not delete it. It stays valid
  // until the next selectGradsP, setGradCoordsP or destruction frees the array. An axis that is
  // not built gives null and a count of 0.
  coords = isBuilt() ? m_mainGradCoords : nullptr;
  return coords ? m_numMainGrads : 0;
}

int PoAxis::getSubGradCoords(const float*& coords) const
{
  coords = isBuilt() ? m_subGradCoords : nullptr;
  return coords ? m_numSubGrads : 0;
}

// ---------------------------------------------------------------------------------------------
// Resolved attributes

void PoAxis::saveAxisAttr()
{
  // Refreshes the snapshot from the fields. This also wipes the sizes and distances the builders
  // wrote back in the previous rebuild, so a zero field means automatic again and is worked out
  // anew instead of keeping an old result.
  AxisAttr& a = m_axisAttr;
  const PbMiscTextAttr* textAttr = getMiscTextAttr();
  // A value outside its enumeration hides what it describes (graduations, title, ticks, grid,
  // arrow), with a warning; the snapshot then holds only values of the enumerations.
  const char* const method = "PoAxis::rebuild";
  // Gives the visibility to store for an element: its own value if that and all its layout fields
  // are known, otherwise off. For example, an unknown gradPath stores VISIBILITY_OFF for the
  // graduations even when gradVisibility is on.
  auto shown = [method](const SoSFEnum& visibility, std::initializer_list<const SoSFEnum*> layout) {
    bool known = true;
    for (const SoSFEnum* field : layout)
      known = enumfields::checked(*field, method).has_value() && known;
    const std::optional<int> value = enumfields::checked(visibility, method);
    return known && value ? *value : int(VISIBILITY_OFF);
  };
  a.gradAttr.gradVisibility = shown(gradVisibility, {&gradPosition, &gradPath});
  // The layout fields were already checked by the call above, so valueOr is enough here and avoids
  // a second check of the same field.
  a.gradAttr.gradPosition = enumfields::valueOr(gradPosition, GRAD_DEPEND);
  a.gradAttr.gradPath = enumfields::valueOr(gradPath, PATH_DEPEND);
  a.gradAttr.gradFontSize = gradFontSize.getValue();
  a.gradAttr.gradFontName = gradFontName.getValue();
  a.gradAttr.gradDistAxis = gradDistAxis.getValue();
  // The margin type belongs to no element that could be hidden, so an unknown value is replaced by
  // the relative margin. The reverse flag below is treated the same way.
  a.marginType = enumfields::checkedOr(marginType, REL_MARGIN, method);
  a.marginStart = marginStart.getValue();
  a.marginEnd = marginEnd.getValue();
  a.titleAttr.titleVisibility = shown(titleVisibility, {&titlePosition, &titlePath});
  a.titleAttr.titlePosition = enumfields::valueOr(titlePosition, TITLE_DEPEND);
  a.titleAttr.titlePath = enumfields::valueOr(titlePath, PATH_DEPEND);
  a.titleAttr.titleFontSize = titleFontSize.getValue();
  a.titleAttr.titleFontName = titleFontName.getValue();
  a.titleAttr.titleDistAxis = titleDistAxis.getValue();
  a.gridVisibility = shown(gridVisibility, {});
  a.gridLengthGradSide = gridLengthGradSide.getValue();
  a.gridLengthGradOtherSide = gridLengthGradOtherSide.getValue();
  a.arrowVisibility = shown(arrowVisibility, {});
  a.arrowHeight = arrowHeight.getValue();
  a.arrowLength = arrowLength.getValue();
  a.tickVisibility = shown(tickVisibility, {&tickPosition, &tickSubDef});
  a.tickPosition = enumfields::valueOr(tickPosition, TICK_GRAD_SIDE);
  a.tickMainLength = tickMainLength.getValue();
  a.tickSubLength = tickSubLength.getValue();
  a.tickSubDef = enumfields::valueOr(tickSubDef, NUM_SUB_TICK);
  a.tickNumOrPeriod = tickNumOrPeriod.getValue();
  a.tickFirstGrad = tickFirstGrad.getValue();
  a.tickLastGrad = tickLastGrad.getValue();
  a.reverseFlag = enumfields::checkedOr(reverseFlag, AXIS_REVERSE_DEPEND, method);
  // Resolved here once, so the builders can use the stored names without asking the text
  // attribute.
  if (a.gradAttr.gradFontName.getLength() == 0)
    a.gradAttr.gradFontName = textAttr->getFontName();
  if (a.titleAttr.titleFontName.getLength() == 0)
    a.titleAttr.titleFontName = textAttr->getFontName();
  textAttr->getLineLength(a.lineSeparator, a.lineLength);
  const PbDomain* domain = getDomain();
  // alongScale turns the relative sizes of texts, ticks and arrow into frame units; acrossScale
  // serves the grid lengths. Without a domain both are 1, and relative sizes are then frame units
  // as they stand.
  a.alongScale = domain ? domain->getDeltaX() : 1.0f;
  a.acrossScale = domain ? domain->getDeltaY() : 1.0f;
  // Only a starting value: buildBodyAndArrowP replaces it by the extent of the body before
  // anything is added.
  a.limit = Plimit{0, 0, 0, 0};
}

void PoAxis::setDefaultAttr(Plane plane)
{
  // For a plane outside the range, the DEPEND values stay in the snapshot and the elements whose
  // visibility depends on them are not drawn.
  if (plane < PLANE_XY || plane > PLANE_ZY)
    return;
  const bool horizontal = plane == PLANE_XY;
  AxisAttr& a = m_axisAttr;
  // Replaces a value only if it is still the DEPEND one, so explicit choices in the fields win
  // over the plane's defaults.
  auto settle = [](int& value, int depend, int chosen) {
    if (value == depend)
      value = chosen;
  };
  settle(a.gradAttr.gradVisibility, VISIBILITY_DEPEND, VISIBILITY_ON);
  // With PLANE_XY the graduations go below and read to the right; with the other planes they go
  // above and read downwards.
  settle(a.gradAttr.gradPosition, GRAD_DEPEND, horizontal ? GRAD_BELOW : GRAD_ABOVE);
  settle(a.gradAttr.gradPath, PATH_DEPEND, horizontal ? PATH_RIGHT : PATH_DOWN);
  // Title and grid are hidden unless asked for, while graduations, arrow and ticks are shown
  // unless switched off.
  settle(a.titleAttr.titleVisibility, VISIBILITY_DEPEND, VISIBILITY_OFF);
  settle(a.titleAttr.titlePosition, TITLE_DEPEND, horizontal ? TITLE_MIDDLE : TITLE_END);
  settle(a.titleAttr.titlePath, PATH_DEPEND, horizontal ? PATH_RIGHT : PATH_DOWN);
  settle(a.arrowVisibility, VISIBILITY_DEPEND, VISIBILITY_ON);
  settle(a.gridVisibility, VISIBILITY_DEPEND, VISIBILITY_OFF);
  settle(a.tickVisibility, VISIBILITY_DEPEND, VISIBILITY_ON);
  settle(a.reverseFlag, AXIS_REVERSE_DEPEND, AXIS_NO_REVERSE);
}

// ---------------------------------------------------------------------------------------------
// Graduations

void PoAxis::computeGradLimit(float start, float end, float& gradStart, float& gradEnd)
{
  PiAxisGraduation::gradLimit(m_axisAttr.marginType, m_axisAttr.marginStart, m_axisAttr.marginEnd, start, end,
                              gradStart, gradEnd);
}

char** PoAxis::allocGradString(int count)
{
  return PiAxisGraduation::allocTextPool(count);
}

// Fills arrays owned by the caller. mainCoords needs room for n values, and mainTexts, if given,
// needs one buffer per main graduation because the texts are copied into it. Either text argument
// may be null, in which case only coordinates are produced.
void PoAxis::computeGradList(float gradStart, float gradEnd, float step, int n, const char** texts, const float* values,
                             int& numMain, int& numSub, char** mainTexts, float* mainCoords, float* subCoords)
{
  PiAxisGraduation::Selection sel;
  PiAxisGraduation::selectGrads(m_axisAttr.tickSubDef, m_axisAttr.tickNumOrPeriod, m_axisAttr.tickFirstGrad,
                                m_axisAttr.tickLastGrad, gradStart, gradEnd, step, n, values, sel);
  // Cut to the number of candidates, the size the caller has allocated for. A negative n counts as
  // zero.
  numMain = std::min(int(sel.mainCoords.size()), std::max(n, 0));
  for (int i = 0; i < numMain; ++i) {
    mainCoords[i] = sel.mainCoords[i];
    // texts is indexed by candidate, mainTexts by selected graduation. If the selection kept
    // candidates 0, 2 and 4, mainTexts[1] receives texts[2].
    if (mainTexts && texts)
      PiAxisGraduation::copyText(mainTexts[i], texts[sel.mainIndex[i]]);
  }
  // The caller's array holds n + (n + 1) * k values; the selection never makes more than that
  // for regular candidates, and is cut there for any other.
  const long room = long(std::max(n, 0)) + long(std::max(n, 0) + 1) * std::max(m_axisAttr.tickNumOrPeriod, 0);
  numSub = int(std::min<long>(long(sel.subCoords.size()), room));
  std::copy(sel.subCoords.begin(), sel.subCoords.begin() + numSub, subCoords);
}

void PoAxis::computeTickLen(int numGrads, float& mainLength, float& subLength)
{
  // The snapshot's own lengths are passed in and read back afterwards, so getTick later reports
  // the lengths the ticks are drawn with.
  PiAxisGraduation::tickLengths(numGrads, m_axisAttr.tickMainLength, m_axisAttr.tickSubLength);
  mainLength = m_axisAttr.tickMainLength;
  subLength = m_axisAttr.tickSubLength;
}

void PoAxis::freeGradCoordsP()
{
  // Deleting null is allowed, so this can be called before anything is allocated. Pointers and
  // counts are reset together; a stale count beside a null array would mislead code that loops
  // over it.
  delete[] m_mainGradCoords;
  delete[] m_subGradCoords;
  m_mainGradCoords = nullptr;
  m_subGradCoords = nullptr;
  m_numMainGrads = m_numSubGrads = 0;
}

// Chooses the graduations from n candidates and keeps them for the tick, grid and text builders.
// The old arrays are freed before values is read, so values must not point into them, as a pointer
// from getMainGradCoords would.
void PoAxis::selectGradsP(float gradStart, float gradEnd, float step, int n, const char** texts, const float* values,
                          char** mainTexts)
{
  // The graduated range is kept because buildGrads needs it to size the text when there is a
  // single graduation.
  m_gradStart = gradStart;
  m_gradEnd = gradEnd;
  m_numGrads = std::max(n, 0);
  freeGradCoordsP();
  // Computed in size_t because the product can pass a 32-bit int: 40000 candidates with 60000 per
  // gap give 40000 + 40001 * 60000 = 2,400,100,000.
  const size_t subRoom = size_t(m_numGrads) + size_t(m_numGrads + 1) * size_t(std::max(m_axisAttr.tickNumOrPeriod, 0));
  // At least one element is allocated, so the pointer is not null even without graduations; the
  // count says how many values are valid.
  m_mainGradCoords = new float[std::max(m_numGrads, 1)];
  // The selection never makes more than MAX_SUB_GRADS sub-graduations.
  m_subGradCoords = new float[std::max<size_t>(std::min<size_t>(subRoom, PiAxisGraduation::MAX_SUB_GRADS), 1)];
  computeGradList(gradStart, gradEnd, step, m_numGrads, texts, values, m_numMainGrads, m_numSubGrads, mainTexts,
                  m_mainGradCoords, m_subGradCoords);
}

// ---------------------------------------------------------------------------------------------
// Building steps

void PoAxis::growLimitP(float x0, float x1, float y0, float y1)
{
  // Both corners go through min and max, so they may come in any order; a tick below the axis
  // passes y0 = 0 and a negative y1. The box can grow here but not shrink.
  Plimit& l = m_axisAttr.limit;
  l.xmin = std::min({l.xmin, x0, x1});
  l.xmax = std::max({l.xmax, x0, x1});
  l.ymin = std::min({l.ymin, y0, y1});
  l.ymax = std::max({l.ymax, y0, y1});
}

int PoAxis::effectiveGradPath() const
{
  return effectivePath(m_axisAttr.gradAttr.gradPath, m_axisAttr.reverseFlag);
}

const char* PoAxis::labelP() const
{
  return tessaro::nodelabel::of(this);
}

void PoAxis::setPartP(const char* name, SoNode* node)
{
  setAnyPart(name, node);
}

// Zero or negative sizes become the defaults, relative to the along scale. With alongScale 10 the
// arrow is 0.3 high and 0.5 long in the frame.
void PoAxis::settleArrowSizeP()
{
  AxisAttr& a = m_axisAttr;
  if (a.arrowHeight <= 0.0f)
    a.arrowHeight = 0.03f;
  if (a.arrowLength <= 0.0f)
    a.arrowLength = 0.05f;
}

void PoAxis::buildArrow(float start, float end, SoGroup* group)
{
  AxisAttr& a = m_axisAttr;
  // Returning here leaves the limit at the body, so a hidden arrow takes no room from the texts.
  if (a.arrowVisibility != VISIBILITY_ON)
    return;
  settleArrowSizeP();
  const float h = a.arrowHeight * a.alongScale;
  const float lg = a.arrowLength * a.alongScale;
  // The tip lies beyond the end, in the direction the axis runs. For lg = 0.5, an axis from 0 to
  // 10 has its tip at 10.5, and one from 10 to 0 has it at -0.5.
  const float tip = start < end ? end + lg : end - lg;
  auto* coords = new SoCoordinate3;
  // A flat triangle in the plane of the axis: two base corners at the axis end, then the tip.
  const SbVec3f points[3] = {SbVec3f(end, h / 2, 0), SbVec3f(end, -h / 2, 0), SbVec3f(tip, 0, 0)};
  coords->point.setValues(0, 3, points);
  auto* face = new SoFaceSet;
  face->numVertices.setValue(3);
  group->addChild(coords);
  group->addChild(face);
  // Entering the tip in the limit makes a title or multiplying factor at this end start after the
  // arrow.
  growLimitP(tip, tip, -h / 2, h / 2);
}

void PoAxis::buildTick(int count, const float* coords, float length, SoGroup* group)
{
  const AxisAttr& a = m_axisAttr;
  if (a.tickVisibility != VISIBILITY_ON || count <= 0 || coords == nullptr)
    return;
  // Side of the axis on which the graduation texts stand. Tick and grid directions are expressed
  // relative to it.
  const float side = a.gradAttr.gradPosition == GRAD_ABOVE ? 1.0f : -1.0f;
  const float len = length * a.alongScale;
  // By default a tick goes from the axis towards the texts. Across the axis, the length is the
  // whole tick and not each half: a length of 1 runs from -0.5 to 0.5.
  float y0 = 0, y1 = side * len;
  if (a.tickPosition == TICK_GRAD_OTHER_SIDE) {
    y1 = -side * len;
  } else if (a.tickPosition == TICK_ACROSS_AXIS) {
    y0 = -0.5f * len;
    y1 = 0.5f * len;
  }
  // Points go in pairs, one pair per tick, and addSegmentLines receives them in that form.
  std::vector<SbVec3f> points;
  points.reserve(2 * size_t(count));
  for (int i = 0; i < count; ++i) {
    points.emplace_back(coords[i], y0, 0);
    points.emplace_back(coords[i], y1, 0);
  }
  addSegmentLines(group, points);
  // Passing xmin twice leaves the x range as it is, since ticks add extent only across the axis.
  // The new y range is what later pushes the automatic graduation texts clear of the ticks.
  growLimitP(m_axisAttr.limit.xmin, m_axisAttr.limit.xmin, y0, y1);
}

void PoAxis::buildGridLines(int count, const float* coords, SoGroup* group)
{
  const AxisAttr& a = m_axisAttr;
  if (a.gridVisibility != VISIBILITY_ON || count <= 0 || coords == nullptr)
    return;
  const float side = a.gradAttr.gradPosition == GRAD_ABOVE ? 1.0f : -1.0f;
  // Lengths are in data units across the axis; the placement stretches y by across / along.
  const float r = a.acrossScale != 0.0f ? a.alongScale / a.acrossScale : 1.0f;
  std::vector<SbVec3f> points;
  // The sign of a length is dropped, since the side already gives the direction. A zero length
  // draws nothing on that side; with the field defaults the grid runs only on the side away from
  // the texts.
  if (a.gridLengthGradOtherSide != 0.0f) {
    const float y = -side * r * std::fabs(a.gridLengthGradOtherSide);
    for (int i = 0; i < count; ++i) {
      points.emplace_back(coords[i], 0, 0);
      points.emplace_back(coords[i], y, 0);
    }
  }
  if (a.gridLengthGradSide != 0.0f) {
    const float y = side * r * std::fabs(a.gridLengthGradSide);
    for (int i = 0; i < count; ++i) {
      points.emplace_back(coords[i], 0, 0);
      points.emplace_back(coords[i], y, 0);
    }
  }
  // Unlike the ticks, the grid does not grow the limit. Otherwise texts and title with automatic
  // distances would be pushed out beyond the far end of the grid lines.
  if (!points.empty())
    addSegmentLines(group, points);
}

// Applies the settings common to graduations, multiplying factor and title. The size is in frame
// units, already multiplied by alongScale. Path, alignment, origin and group are left to the
// caller.
void PoAxis::setupTextP(PiText& text, const char* fontName, float size) const
{
  const PbMiscTextAttr* attr = getMiscTextAttr();
  text.enableProfile(attr->isProfileEnabled());
  text.enablePredefinedProfile(attr->isPredefinedProfileEnabled());
  text.setMirrorEnable(m_axisAttr.reverseFlag == AXIS_REVERSE);
  text.setMultiLines(m_axisAttr.lineSeparator, m_axisAttr.lineLength);
  text.setFontName(fontName);
  text.setFontSize(size);
}

// Picks the alignment that makes the text extend away from the axis. Above the axis, a text
// reading right stands on its baseline, but one reading left is upside down, so its cap line faces
// the axis. One reading up starts at the placement point, and one reading down ends there.
void PoAxis::setGradTextPath(PiText& text, int path, bool above)
{
  switch (path) {
  case PATH_RIGHT: setTextPath(text, 0, H_CENTER, above ? V_BASE : V_CAP); break;
  case PATH_LEFT: setTextPath(text, 1, H_CENTER, above ? V_CAP : V_BASE); break;
  case PATH_UP: setTextPath(text, 2, above ? H_LEFT : H_RIGHT, V_HALF); break;
  case PATH_DOWN: setTextPath(text, 3, above ? H_RIGHT : H_LEFT, V_HALF); break;
  default: break; // no path, no alignment
  }
}

void PoAxis::buildGrads(int count, const float* coords, const char** texts, SoGroup* group)
{
  AxisAttr& a = m_axisAttr;
  GradAttr& g = a.gradAttr;
  // Without texts the snapshot's font size becomes zero, which is then what getGrad reports and
  // what a multiplying factor would be sized with.
  if (g.gradVisibility != VISIBILITY_ON || texts == nullptr || coords == nullptr || count <= 0) {
    g.gradFontSize = 0.0f;
    return;
  }
  const bool above = g.gradPosition == GRAD_ABOVE;
  const int path = effectivePath(g.gradPath, a.reverseFlag);

  PiText text;
  setGradTextPath(text, path, above);

  // Font size: the one asked for, or 0.04 of the along scale shrunk to the room between two
  // graduations (a single graduation has the whole graduated range).
  float c;
  if (g.gradFontSize > 0.0f) {
    c = g.gradFontSize * a.alongScale;
    setupTextP(text, g.gradFontName.getString(), c);
  } else {
    const float c0 = 0.04f * a.alongScale;
    // Only the first two coordinates are measured, and 80 percent of their distance is used to
    // leave a gap. Graduations at 0 and 2 give 1.6; a single one in a range from 0 to 10 gives 8.
    const float room = 0.8f * (count >= 2 ? std::fabs(coords[1] - coords[0]) : std::fabs(m_gradEnd - m_gradStart));
    // The strings are measured next, so the font and the trial size c0 have to be set first;
    // autoFontSize gets the same c0 with the measures.
    setupTextP(text, g.gradFontName.getString(), c0);
    // Texts running up or down are limited along the axis by their number of lines, the others by
    // the widest text. Only the measure that matters is computed, and the other stays zero.
    const bool across = path == PATH_UP || path == PATH_DOWN;
    int maxLines = 0;
    float maxWidth = 0.0f;
    if (across) {
      for (int i = 0; i < count; ++i)
        maxLines = std::max(maxLines, text.getSubStringNum(texts[i]));
    } else {
      int widest = 0, highest = 0;
      float maxHeight = 0.0f;
      text.getStringsSizes(texts, count, widest, highest, maxWidth, maxHeight);
    }
    c = PiAxisGraduation::autoFontSize(across, c0, room, maxLines, maxWidth);
    // Stored back relative to the along scale, because setGradFontP, buildMultFactorAtExtr and
    // getGrad expect it in that form.
    g.gradFontSize = a.alongScale != 0.0f ? c / a.alongScale : 0.0f;
    text.setFontSize(c);
  }

  // Distance from the axis: asked for, or just beyond what is built so far (ticks included).
  float y;
  if (g.gradDistAxis != 0.0f) {
    y = (above ? 1.0f : -1.0f) * g.gradDistAxis * a.alongScale;
  } else {
    // For example, with ymax 0.2 and c = 0.4 the texts stand at 0.2 + 0.26 = 0.46, and alongScale
    // 10 gives a stored distance of 0.046. The ticks must therefore be built before the texts.
    y = above ? a.limit.ymax + 0.65f * c : a.limit.ymin - 0.65f * c;
    g.gradDistAxis = a.alongScale != 0.0f ? std::fabs(y) / a.alongScale : 0.0f;
  }

  // One PiText serves all graduations; only origin and string change in the loop.
  text.setGroup(group);
  for (int i = 0; i < count; ++i) {
    text.setOrigin(coords[i], y, 0.0f);
    text.setString(texts[i]);
    SbBox2f box;
    int lines = 0;
    text.build(box, lines);
    // An empty SbBox2f has inverted, extreme bounds. Passing them on would blow the limit up and
    // throw off whatever is placed after it.
    if (!box.isEmpty())
      growLimitP(box.getMin()[0], box.getMax()[0], box.getMin()[1], box.getMax()[1]);
  }
}

// Writes "x 10" with a raised exponent beyond the axis end "at"; "other" is the opposite end and
// tells which way is outwards. It has to follow buildGrads, which settles the font size used here.
// distance is relative to the along scale; zero asks for an automatic one and is replaced by the
// distance found.
void PoAxis::buildMultFactorAtExtr(int tenPower, float other, float at, float& distance, SoGroup* group)
{
  const AxisAttr& a = m_axisAttr;
  const GradAttr& g = a.gradAttr;
  const float c = g.gradFontSize * a.alongScale;
  const bool after = at > other;
  float p;
  if (distance != 0.0f) {
    p = after ? at + distance * a.alongScale : at - distance * a.alongScale;
  } else {
    // With at = 10, xmax 10.5 after the arrow and c = 0.4, the text starts at 10.76; with
    // alongScale 10 the distance returned is 0.076.
    p = after ? a.limit.xmax + 0.65f * c : a.limit.xmin - 0.65f * c;
    if (a.alongScale != 0.0f)
      distance = std::fabs(p - at) / a.alongScale;
  }

  // Sixteen characters hold any 32-bit int: the longest, -2147483648, takes 11 and the terminating
  // zero.
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "%d", tenPower);
  const char* times = "x 10";

  PiText text;
  setupTextP(text, g.gradFontName.getString(), c);
  text.setGroup(group);
  float wTimes = 0, wExp = 0, h = 0;
  // Both widths are measured at size c, so setupTextP must come first. They are needed to set the
  // two texts side by side.
  text.getStringSizes(times, wTimes, h);
  text.getStringSizes(exponent, wExp, h);

  const int path = effectivePath(g.gradPath, a.reverseFlag);
  const bool mirrored = a.reverseFlag == AXIS_REVERSE;
  std::vector<SbBox2f> boxes;
  // Places and builds one of the two texts and remembers its box. A text with an empty box leaves
  // no entry, which is why the code below checks boxes before using the last one.
  auto buildAt = [&](const char* s, float x, float y, int h, int v) {
    text.setAlignment(PiText::HorAlignment(h), PiText::VertAlignment(v));
    text.setOrigin(x, y, 0.0f);
    text.setString(s);
    SbBox2f box;
    int lines = 0;
    text.build(box, lines);
    if (!box.isEmpty())
      boxes.push_back(box);
  };

  if (path == PATH_RIGHT || path == PATH_LEFT) {
    text.setPath(PiText::Path(path));
    // e: the frame direction in which a left-aligned text runs; v: the direction in which the
    // reader reads (mirrored texts are read from the other side).
    const float e = path == PATH_RIGHT ? 1.0f : -1.0f;
    const float v = mirrored ? -e : e;
    const float expY = e * c / 2; // raised along the characters' up direction
    // The text nearer the axis stands at the placement point, the other beyond it.
    const bool timesNear = after ? v > 0 : v < 0;
    const int hAway = (after == (e > 0)) ? H_LEFT : H_RIGHT; // runs away from the axis
    const char* nearText = timesNear ? times : exponent;
    const char* farText = timesNear ? exponent : times;
    const float nearY = timesNear ? 0.0f : expY;
    const float farY = timesNear ? expY : 0.0f;
    const float nearW = timesNear ? wTimes : wExp;
    buildAt(nearText, p, nearY, hAway, V_HALF);
    float next = after ? p + nearW : p - nearW;
    // The edge of the text really built is preferred to its measured width, so the second text
    // joins the first without gap or overlap; the width serves when no box came back.
    if (!boxes.empty())
      next = after ? boxes.back().getMax()[0] : boxes.back().getMin()[0];
    buildAt(farText, next, farY, hAway, V_HALF);
  } else if (path == PATH_UP || path == PATH_DOWN) {
    text.setPath(PiText::Path(path));
    // Up is -x for PATH_UP and +x for PATH_DOWN; the body of the texts turns away from the axis.
    const bool up = path == PATH_UP;
    // The characters' up direction lies along x here, so the vertical alignment decides on which
    // side of p the text lies. At the right end, texts reading up hang from their cap line and
    // texts reading down stand on their baseline.
    const int v = up ? (after ? V_CAP : V_BASE) : (after ? V_BASE : V_CAP);
    const float expX = p + (up ? -c / 2 : c / 2);
    // e: the frame direction (along y) of a left-aligned text; r: the direction read.
    const float e = up ? 1.0f : -1.0f;
    const float r = mirrored ? -e : e;
    const float total = wTimes + wExp;
    // Centres the pair on the axis. With widths 1.2 and 0.4 reading up, "x 10" starts at -0.8 and
    // the exponent at 0.4, ending at 0.8.
    const float y0 = -e * total / 2;
    // True when the texts are not mirrored. Mirrored ones are read against the frame direction, so
    // the exponent is placed first in the frame in order to be read last.
    const bool timesFirst = r == e;
    if (timesFirst) {
      buildAt(times, p, y0, H_LEFT, v);
      buildAt(exponent, expX, y0 + e * wTimes, H_LEFT, v);
    } else {
      buildAt(exponent, expX, y0, H_LEFT, v);
      buildAt(times, p, y0 + e * wExp, H_LEFT, v);
    }
  }
  // The limit grows once both texts are built, so a later title at this end clears the whole
  // factor.
  for (const SbBox2f& box : boxes)
    growLimitP(box.getMin()[0], box.getMax()[0], box.getMin()[1], box.getMax()[1]);
}

void PoAxis::buildTitle(float start, float end, SoGroup* group)
{
  Plimit box{0, 0, 0, 0};
  if (m_axisAttr.titleAttr.titleVisibility != VISIBILITY_ON)
    return;
  buildTitleP(TRUE, start, end, group, box);
  // buildTitleP marks an empty box by xmin 1 and xmax -1; growing the limit with that would add
  // points where nothing is drawn.
  if (box.xmin <= box.xmax)
    growLimitP(box.xmin, box.xmax, box.ymin, box.ymax);
}

// Places the title and returns its extent in box. With build false, or without a group, it only
// measures. Either way it writes the default font size and, for a title at the end, the automatic
// distance into the snapshot. A measuring call thus fixes the place for a building call after it,
// even if the limit has grown in between.
void PoAxis::buildTitleP(int build, float start, float end, SoGroup* group, Plimit& box)
{
  box = Plimit{1, -1, 1, -1}; // empty
  AxisAttr& a = m_axisAttr;
  TitleAttr& t = a.titleAttr;
  if (t.titleVisibility != VISIBILITY_ON)
    return;
  const bool above = a.gradAttr.gradPosition == GRAD_ABOVE;
  const bool middle = t.titlePosition == TITLE_MIDDLE;
  const bool growing = start < end;
  const int path = effectivePath(t.titlePath, a.reverseFlag);

  PiText text;
  // In the middle the alignments are those of setGradTextPath, turning the text away from the axis
  // line. At the end the text has to extend along x instead: for an axis running towards larger x,
  // a title reading right is left-aligned at its origin and one reading up hangs from its cap
  // line.
  switch (path) {
  case PATH_RIGHT:
    if (middle)
      setTextPath(text, 0, H_CENTER, above ? V_BASE : V_CAP);
    else
      setTextPath(text, 0, growing ? H_LEFT : H_RIGHT, V_HALF);
    break;
  case PATH_LEFT:
    if (middle)
      setTextPath(text, 1, H_CENTER, above ? V_CAP : V_BASE);
    else
      setTextPath(text, 1, growing ? H_RIGHT : H_LEFT, V_HALF);
    break;
  case PATH_UP:
    if (middle)
      setTextPath(text, 2, above ? H_LEFT : H_RIGHT, V_HALF);
    else
      setTextPath(text, 2, H_CENTER, growing ? V_CAP : V_BASE);
    break;
  case PATH_DOWN:
    if (middle)
      setTextPath(text, 3, above ? H_RIGHT : H_LEFT, V_HALF);
    else
      setTextPath(text, 3, H_CENTER, growing ? V_BASE : V_CAP);
    break;
  default: break;
  }

  if (t.titleFontSize <= 0.0f)
    t.titleFontSize = 0.055f;
  const float size = t.titleFontSize * a.alongScale;
  float x, y;
  if (middle) {
    // Half way between the ends of the body, so the arrow does not shift the title. The automatic
    // distance is one full font size beyond the graduation texts, which must be built already.
    x = (start + end) / 2;
    if (t.titleDistAxis != 0.0f)
      y = (above ? 1.0f : -1.0f) * t.titleDistAxis * a.alongScale;
    else
      y = above ? a.limit.ymax + size : a.limit.ymin - size;
  } else {
    y = 0.0f;
    if (growing) {
      if (t.titleDistAxis != 0.0f) {
        x = end + t.titleDistAxis * a.alongScale;
      } else {
        // xmax includes the arrow and the texts built so far. With xmax 10.5 and size 0.55 the
        // title starts at 10.8575; for an axis ending at 10 with alongScale 10, the stored
        // distance is 0.08575.
        x = a.limit.xmax + 0.65f * size;
        if (a.alongScale != 0.0f)
          t.titleDistAxis = (x - end) / a.alongScale;
      }
    } else {
      if (t.titleDistAxis != 0.0f) {
        x = start - t.titleDistAxis * a.alongScale;
      } else {
        x = a.limit.xmin - 0.65f * size;
        if (a.alongScale != 0.0f)
          t.titleDistAxis = (start - x) / a.alongScale;
      }
    }
  }

  setupTextP(text, t.titleFontName.getString(), size);
  text.setOrigin(x, y, 0.0f);
  text.setString(titleString.getValue().getString());
  SbBox2f b;
  int lines = 0;
  // getLimit gives the extent without a group to put nodes in, so a null group is accepted.
  if (build && group) {
    text.setGroup(group);
    text.build(b, lines);
  } else {
    text.getLimit(b, lines);
  }
  // A title with an empty extent leaves the box in its empty state, which the caller can recognise
  // by xmin being greater than xmax.
  if (!b.isEmpty())
    box = Plimit{b.getMin()[0], b.getMax()[0], b.getMin()[1], b.getMax()[1]};
}

// ---------------------------------------------------------------------------------------------
// Shared rebuild steps

void PoAxis::buildAxisElementsP(float start, float end, const char** mainTexts)
{
  // Needs the graduations from selectGradsP or setGradCoordsP. The body resets the limit, ticks
  // extend it, and the graduation texts are then placed beyond them; another order would make
  // texts overlap ticks or lose extents already gathered.
  buildBodyAndArrowP(start, end);
  float mainLength = 0, subLength = 0;
  computeTickLen(m_numGrads, mainLength, subLength);
  buildTicksAndGridsP(mainLength, subLength);

  auto* group = new SoGroup;
  buildGrads(m_numMainGrads, m_mainGradCoords, mainTexts, group);
  setPartP("mainGradText", group);

  // Comes after buildGrads because the font node takes its size from the value settled there.
  setVisibleGradFontP(newGradFontP());
}

// With hidden graduations the font part is cleared so that none remains from an earlier rebuild.
// The font passed in is then not installed, but the object's own reference, taken in newGradFontP,
// still holds it.
void PoAxis::setVisibleGradFontP(SoFont* font)
{
  if (m_axisAttr.gradAttr.gradVisibility == VISIBILITY_ON)
    setGradFontP(font);
  else
    tessaro::generatedparts::clearAppearancePart(*this, "mainGradTextApp", "font");
}

void PoAxis::setGradFontP(SoFont* font)
{
  font->name.setValue(tessaro::rebuildcontext::fontNameForCoin(m_axisAttr.gradAttr.gradFontName));
  // Back from relative to frame units, the same size as the texts were built with.
  font->size.setValue(m_axisAttr.gradAttr.gradFontSize * m_axisAttr.alongScale);
  setPartP("mainGradTextApp.font", font);
}

// Has to follow buildTitle, since a zero title size is replaced only while the title is being
// placed.
void PoAxis::setTitleFontP()
{
  const TitleAttr& t = m_axisAttr.titleAttr;
  if (t.titleVisibility != VISIBILITY_ON) {
    tessaro::generatedparts::clearAppearancePart(*this, "titleApp", "font");
    return;
  }
  auto* font = new SoFont;
  font->name.setValue(tessaro::rebuildcontext::fontNameForCoin(t.titleFontName));
  font->size.setValue(t.titleFontSize * m_axisAttr.alongScale);
  setPartP("titleApp.font", font);
}

void PoAxis::buildBodyAndArrowP(float start, float end)
{
  // Starts the limit at the body and drops extents of an earlier build. Keeping the zero box would
  // take in the origin: for an axis from 5 to 10, xmin would be 0 and texts at that end would
  // stand too far away.
  m_axisAttr.limit = Plimit{std::min(start, end), std::max(start, end), 0.0f, 0.0f};

  auto* bodyGroup = new SoGroup;
  addSegmentLines(bodyGroup, {SbVec3f(start, 0, 0), SbVec3f(end, 0, 0)});
  setPartP("body", bodyGroup);

  auto* arrowGroup = new SoGroup;
  buildArrow(start, end, arrowGroup);
  setPartP("arrow", arrowGroup);
}

void PoAxis::buildTicksAndGridsP(float mainLength, float subLength)
{
  // A group is set even if the builder adds nothing to it, so that ticks or grid lines of the
  // previous rebuild disappear when they are hidden or there are none.
  auto* group = new SoGroup;
  buildTick(m_numSubGrads, m_subGradCoords, subLength, group);
  setPartP("subGradTick", group);
  group = new SoGroup;
  buildGridLines(m_numSubGrads, m_subGradCoords, group);
  setPartP("subGradGrid", group);
  group = new SoGroup;
  buildTick(m_numMainGrads, m_mainGradCoords, mainLength, group);
  setPartP("mainGradTick", group);
  group = new SoGroup;
  buildGridLines(m_numMainGrads, m_mainGradCoords, group);
  setPartP("mainGradGrid", group);
}

// Makes the font node and keeps a reference in m_gradFont, releasing the one on the previous font.
// The reference belongs to the object, so callers must not release it.
SoFont* PoAxis::newGradFontP()
{
  auto* font = new SoFont;
  font->ref();
  if (m_gradFont)
    m_gradFont->unref();
  m_gradFont = font;
  return font;
}

// Takes graduations that are already worked out, in place of selectGradsP. The old arrays are
// freed before the new values are copied, so the arguments must not point into them. m_gradStart
// and m_gradEnd are left alone, although buildGrads uses them when there is a single graduation.
void PoAxis::setGradCoordsP(int numCandidates, const float* mainCoords, int numMain, const float* subCoords, int numSub)
{
  freeGradCoordsP();
  // The number of candidates can differ from the number of main graduations; it is what
  // computeTickLen is given in buildAxisElementsP.
  m_numGrads = std::max(numCandidates, 0);
  m_numMainGrads = std::max(numMain, 0);
  m_numSubGrads = std::max(numSub, 0);
  m_mainGradCoords = new float[std::max(m_numMainGrads, 1)];
  m_subGradCoords = new float[std::max(m_numSubGrads, 1)];
  if (m_numMainGrads > 0)
    std::copy(mainCoords, mainCoords + m_numMainGrads, m_mainGradCoords);
  if (m_numSubGrads > 0)
    std::copy(subCoords, subCoords + m_numSubGrads, m_subGradCoords);
}

// Last step of a rebuild, since the automatic place of the title depends on the limit of
// everything built before it. The group is set even for a hidden title, which removes an older
// one.
void PoAxis::finishRebuildP(float start, float end)
{
  auto* group = new SoGroup;
  buildTitle(start, end, group);
  setPartP("title", group);
  setTitleFontP();
}
