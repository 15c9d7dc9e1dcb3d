/*
 * Draws a text at each point of a list, made of a string, a number or both. buildParts lays all
 * texts into one group with a single PiText, and composeText joins the two parts of each. In
 * domain mode a transform undoes the stretching of the positions; the kit remembers the one it
 * made so that it never removes one set by the application. The number format is either an object
 * set from outside, whose changes and destruction are followed through a connection, or the one
 * found in the traversal state.
 */
#include <Tessaro/charts/PoLabelField.h>

#include "internal/FiniteFields.h"
#include "internal/NodeLabel.h"
#include "ChartShapes.h"

#include <Tessaro/attributes/PbDomain.h>
#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/elements/PoNumericDisplayFormatElement.h>
#include <Tessaro/helpers/PiNumericFormat.h>
#include <Tessaro/helpers/PiText.h>

#include <Inventor/SbMatrix.h>
#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMatrixTransform.h>

PO_KIT_SOURCE(PoLabelField);

namespace {

const char* const kRebuild = "PoLabelField::rebuild";

// The value of an enum field, or `fallback` (with a warning) when a scene file set a number the
// enumeration does not have.
int checkedEnum(const PoLabelField* kit, const SoSFEnum& field, const char* name, int last, int fallback)
{
  // The test assumes an enumeration numbered from 0 without gaps, so `last` must be its highest
  // member.
  const int value = field.getValue();
  if (value >= 0 && value <= last)
    return value;
  PoDebugError::postWarning(kRebuild, "%s: %s %d is not in [0, %d]; %d is used", tessaro::nodelabel::of(kit), name,
                            value, last, fallback);
  return fallback;
}

} // namespace

void PoLabelField::initClass()
{
  PO_KIT_INIT_CLASS(PoLabelField, PoPloxan, "PoPloxan");
}

// m_format is never null: pointing at the embedded format is what marks that no format has been
// set.
PoLabelField::PoLabelField() : m_embeddedFormat(PbNumericDisplayFormat::AUTO_FORMAT, 0, 0), m_format(&m_embeddedFormat)
{
  PO_KIT_CONSTRUCTOR(PoLabelField);
  PO_ADD_FIELD(point, (SbVec2f(0.0f, 0.0f)));
  PO_ADD_FIELD(string, (""));
  PO_ADD_FIELD(value, (0.0f));
  PO_ADD_FIELD(concatType, (STRING_BEFORE_VALUE));
  PO_ADD_FIELD(fontSize, (1.0f));
  PO_ADD_FIELD(justification, (LEFT));
  PO_ADD_FIELD(verticalJustification, (BASE));
  PO_ADD_FIELD(coordinateType, (COORDINATE_IN_CURRENT_UNIT));
  PO_DEFINE_ENUM_VALUE(Justification, LEFT);
  PO_DEFINE_ENUM_VALUE(Justification, RIGHT);
  PO_DEFINE_ENUM_VALUE(Justification, CENTER);
  PO_DEFINE_ENUM_VALUE(VerticalJustification, TOP);
  PO_DEFINE_ENUM_VALUE(VerticalJustification, CAP);
  PO_DEFINE_ENUM_VALUE(VerticalJustification, HALF);
  PO_DEFINE_ENUM_VALUE(VerticalJustification, BASE);
  PO_DEFINE_ENUM_VALUE(VerticalJustification, BOTTOM);
  PO_DEFINE_ENUM_VALUE(ConcatType, STRING_BEFORE_VALUE);
  PO_DEFINE_ENUM_VALUE(ConcatType, VALUE_BEFORE_STRING);
  PO_DEFINE_ENUM_VALUE(ConcatType, STRING_ABOVE_VALUE);
  PO_DEFINE_ENUM_VALUE(ConcatType, VALUE_ABOVE_STRING);
  PO_DEFINE_ENUM_VALUE(CoordinateType, COORDINATE_IN_DOMAIN);
  PO_DEFINE_ENUM_VALUE(CoordinateType, COORDINATE_IN_CURRENT_UNIT);
  PO_SET_ENUM_TYPE(concatType, ConcatType);
  PO_SET_ENUM_TYPE(justification, Justification);
  PO_SET_ENUM_TYPE(verticalJustification, VerticalJustification);
  PO_SET_ENUM_TYPE(coordinateType, CoordinateType);
  PO_ADD_PART(transform, SoMatrixTransform, "alternateRep", "");
  PO_ADD_PART(labelField, SoGroup, "alternateRep", "");
  PO_KIT_INIT_INSTANCE();
  dependsOn({PoNumericDisplayFormatElement::getClassStackIndex()});

  watchFields(
    {&point, &string, &value, &concatType, &fontSize, &justification, &verticalJustification, &coordinateType});
  storeFieldsChanged(FALSE);
  setLightModel(SoLightModel::BASE_COLOR);
  setDomainUsedForRebuild(FALSE);
}

PoLabelField::~PoLabelField()
{
  // A format set from outside may outlive the kit and must not go on notifying it. The embedded
  // one was never connected.
  if (m_format != &m_embeddedFormat)
    m_format->removeConnection(this);
  if (m_domainScale)
    m_domainScale->unref();
}

// The old format is passed as null when it is the embedded one, since there is no connection to
// undo. A null argument goes back to the embedded format.
void PoLabelField::setFormat(PbNumericDisplayFormat* format)
{
  changeConnection(m_format == &m_embeddedFormat ? nullptr : m_format, format);
  m_format = format ? format : &m_embeddedFormat;
  touchKit();
}

const PbNumericDisplayFormat* PoLabelField::getFormat() const
{
  // With no format set, the one of the traversal state applies; outside a traversal the embedded
  // format is all there is.
  if (m_format == &m_embeddedFormat && isStateValid())
    return PoNumericDisplayFormatElement::get(getState());
  return m_format;
}

void PoLabelField::basicObjectChange(PbBase* obj)
{
  inherited::basicObjectChange(obj);
  if (!obj || obj != m_format || m_format == &m_embeddedFormat)
    return;
  // Taken before m_format is reset, so that the call below still receives the object that changed.
  PbBase* held = m_format;
  if (obj->getChangeType() == PbBase::OBJECT_DESTROYED)
    m_format = &m_embeddedFormat; // before any rebuild reads the dying object
  manageBasicObjectChange(obj, &held);
}

void PoLabelField::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  // The transform is written like any part set: the application may have set it.
  setPartsDefault({&labelField});
}

// With "T" and "12" the result is "T 12" for STRING_BEFORE_VALUE and "12", a line break and "T"
// for VALUE_ABOVE_STRING. If the first part is missing, the second stands alone without a
// separator.
SbString PoLabelField::composeText(int i, int numPoints, const SbString& numberText, int kind) const
{
  // Strings count only when there is exactly one per point, and numbers likewise: two strings for
  // three points leave all three labels without a string.
  const bool hasString = string.getNum() == numPoints && string[i].getLength() > 0;
  const bool hasNumber = value.getNum() == numPoints;
  const SbString stringPart = hasString ? string[i] : SbString();
  const SbString numberPart = hasNumber ? numberText : SbString();
  const bool stringFirst = kind == STRING_BEFORE_VALUE || kind == STRING_ABOVE_VALUE;
  const bool above = kind == STRING_ABOVE_VALUE || kind == VALUE_ABOVE_STRING;
  const bool firstPresent = stringFirst ? hasString : hasNumber;
  const bool secondPresent = stringFirst ? hasNumber : hasString;
  SbString text = stringFirst ? stringPart : numberPart;
  // A side-by-side space only between two parts; a line break after any first part.
  if (firstPresent && (above || secondPresent))
    text += above ? "\n" : " ";
  text += stringFirst ? numberPart : stringPart;
  return text;
}

PoBase::RebuildEnd PoLabelField::buildParts()
{
  const int n = point.getNum();
  if (n < 1 || !tessaro::finitefields::fieldsAreFinite(kRebuild, this, {&point, &value, &fontSize},
                                                       "the labels are not drawn")) {
    // Removes the texts of an earlier rebuild, which would otherwise stay on display.
    setAnyPart("labelField", nullptr);
    return REBUILT;
  }
  auto* group = new SoGroup;
  PiText text;
  text.setGroup(group);

  float f = fontSize.getValue();
  SbVec2f stretch(1.0f, 1.0f);
  const bool inDomain = coordinateType.getValue() == COORDINATE_IN_DOMAIN;
  auto* current = static_cast<SoMatrixTransform*>(getAnyPart("transform", FALSE));
  // In a domain 20 wide and 5 high, a font size of 0.1 becomes 2, the scale is 0.25 in y and the
  // stretch is 4 in y. A point at y = 3 is placed at 12 and scaled back to 3, while the letters
  // keep their proportions.
  if (inDomain) {
    const PbDomain* domain = getDomain();
    const float dx = domain->getDeltaX(), dy = domain->getDeltaY();
    SbVec3f scale(1.0f, 1.0f, 1.0f);
    if (dx > dy) {
      scale[1] = dy / dx;
      stretch[1] = dx / dy;
      f = fontSize.getValue() * dx;
    } else {
      scale[0] = dx / dy;
      stretch[0] = dy / dx;
      f = fontSize.getValue() * dy;
    }
    auto* made = new SoMatrixTransform;
    SbMatrix matrix;
    matrix.setScale(scale);
    made->matrix = matrix;
    // The kit's own reference keeps the node alive even if the application replaces the part, so
    // the later comparison with the current transform never meets a freed node.
    made->ref();
    if (m_domainScale)
      m_domainScale->unref();
    m_domainScale = made;
    setAnyPart("transform", made);
  } else if (m_domainScale) {
    // The scale of an earlier domain mode would squeeze texts given in current units; a
    // transform of the application's stays.
    if (current == m_domainScale)
      setAnyPart("transform", nullptr);
    m_domainScale->unref();
    m_domainScale = nullptr;
  }

  text.setFontSize(f);
  // The number is cast straight to PiText's enumeration, so both must number their members alike;
  // the same holds for the vertical alignment.
  text.setHorAlignment(PiText::HorAlignment(checkedEnum(this, justification, "justification", CENTER, LEFT)));
  text.setVertAlignment(
    PiText::VertAlignment(checkedEnum(this, verticalJustification, "verticalJustification", BOTTOM, BASE)));
  text.setPath(PiText::PATH_RIGHT);
  // The line break character must be the one that composeText and the power suffix put into the
  // texts.
  text.setMultiLines('\n', 5);
  text.setMultiLinesEnable(TRUE);

  PiNumericFormat format;
  SbString suffix;
  const bool numbers = value.getNum() > 0;
  if (numbers) {
    // The format is chosen over all values together, so every label shares one power of ten and
    // the suffix is made once.
    format.setFormat(getFormat(), value.getNum(), value.getValues(0), TRUE);
    if (format.getTenPower() != 0)
      suffix.sprintf("E%d\n", format.getTenPower());
  }
  const int kind = checkedEnum(this, concatType, "concatType", VALUE_ABOVE_STRING, STRING_BEFORE_VALUE);
  char buffer[PiNumericFormat::MAX_STRING_SIZE];
  chartshapes::Skipped skipped;
  for (int i = 0; i < n; ++i) {
    SbString number;
    if (numbers && i < value.getNum()) {
      format.getString(value[i], buffer);
      number = buffer;
      number += suffix;
    }
    const SbVec3f origin(point[i][0] * stretch[0], point[i][1] * stretch[1], 0.0f);
    // A coordinate near the float limit stretched by the domain ratio overflows.
    if (!chartshapes::isFinite(origin)) {
      ++skipped.nonFinite;
      continue;
    }
    text.setString(composeText(i, n, number, kind).getString());
    text.setOrigin(origin);
    text.build();
  }
  skipped.report(kRebuild, this);
  setAnyPart("labelField", group);
  // TRUE creates the font if the part does not exist yet, so the pointer can be used at once.
  auto* font = static_cast<SoFont*>(getAnyPart("appearance.font", TRUE));
  // Setting a field notifies even when the value is the same; the test avoids a needless change.
  if (font->size.getValue() != f)
    font->size = f;
  return REBUILT;
}
