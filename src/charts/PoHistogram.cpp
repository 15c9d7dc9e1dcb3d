#include <Tessaro/charts/PoHistogram.h>

#include "internal/EnumFields.h"
#include "internal/NodeLabel.h"
#include "internal/GeneratedParts.h"
#include "internal/RebuildContext.h"

#include <Tessaro/attributes/PbDataMapping.h>
#include <Tessaro/attributes/PbDomain.h>
#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/elements/PoDataMappingElement.h>
#include <Tessaro/elements/PoMiscTextAttrElement.h>
#include <Tessaro/elements/PoNumericDisplayFormatElement.h>
#include <Tessaro/helpers/PiNumericFormat.h>
#include <Tessaro/helpers/PiText.h>

#include <Inventor/SbMatrix.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSeparator.h>

#include <algorithm>
#include <cmath>
#include <optional>

PO_KIT_SOURCE(PoHistogram);

namespace {

const float kDefaultFontFraction = 0.04f;

// The diffuse colour of a new material.
const SbColor kMaterialDiffuse(0.8f, 0.8f, 0.8f);

// Horizontal / vertical alignment by position row and path column.
struct Alignment {
  PiText::HorAlignment horizontal;
  PiText::VertAlignment vertical;
};

const Alignment kAlignments[5][4] = {
  // top out, bottom in: the text stands on the anchor, or leans away from the box
  {{PiText::CENTER, PiText::BASE},
   {PiText::CENTER, PiText::CAP},
   {PiText::LEFT, PiText::HALF},
   {PiText::RIGHT, PiText::HALF}},
  // top in, bottom out
  {{PiText::CENTER, PiText::CAP},
   {PiText::CENTER, PiText::BASE},
   {PiText::RIGHT, PiText::HALF},
   {PiText::LEFT, PiText::HALF}},
  // right out, left in
  {{PiText::LEFT, PiText::HALF},
   {PiText::RIGHT, PiText::HALF},
   {PiText::CENTER, PiText::CAP},
   {PiText::CENTER, PiText::BASE}},
  // right in, left out
  {{PiText::RIGHT, PiText::HALF},
   {PiText::LEFT, PiText::HALF},
   {PiText::CENTER, PiText::BASE},
   {PiText::CENTER, PiText::CAP}},
  // centre
  {{PiText::CENTER, PiText::HALF},
   {PiText::CENTER, PiText::HALF},
   {PiText::CENTER, PiText::HALF},
   {PiText::CENTER, PiText::HALF}},
};

// One field of the bar material as the colouring sees it: the application's values (what the
// field held before the kit first coloured the bars, and every value the application set since),
// and the values the colouring last left in it. A value that differs from what the colouring
// left was set by the application.
template <class Field, class Value>
struct PaintedField {
  std::vector<Value> own;
  SbBool ownDefault = TRUE;
  std::vector<Value> painted;

  static std::vector<Value> valuesOf(const Field& field)
  {
    return std::vector<Value>(field.getValues(0), field.getValues(0) + field.getNum());
  }

  static void setField(Field& field, const std::vector<Value>& values, SbBool isDefault)
  {
    field.setValues(0, int(values.size()), values.data());
    field.setNum(int(values.size()));
    field.setDefault(isDefault);
  }

  // Before the first colouring: everything the field holds is the application's.
  void keep(const Field& field)
  {
    own = valuesOf(field);
    ownDefault = field.isDefault();
    painted = own;
  }

  // Values the application set since the last colouring become its own; an index beyond its
  // own values takes the first of them (`fallback` when there is none) in between.
  void takeEdits(const Field& field, const Value& fallback)
  {
    for (int i = 0; i < field.getNum(); ++i) {
      if (size_t(i) < painted.size() && field[i] == painted[i])
        continue;
      if (own.size() <= size_t(i)) {
        const Value fill = own.empty() ? fallback : own[0];
        own.resize(size_t(i) + 1, fill);
      }
      own[size_t(i)] = field[i];
      ownDefault = FALSE;
    }
  }

  void notePainted(const Field& field) { painted = valuesOf(field); }
};

int alignmentRow(PoHistogram::Position position)
{
  switch (position) {
  case PoHistogram::POS_TOP_OUT:
  case PoHistogram::POS_BOTTOM_IN: return 0;
  case PoHistogram::POS_TOP_IN:
  case PoHistogram::POS_BOTTOM_OUT: return 1;
  case PoHistogram::POS_RIGHT_OUT:
  case PoHistogram::POS_LEFT_IN: return 2;
  case PoHistogram::POS_RIGHT_IN:
  case PoHistogram::POS_LEFT_OUT: return 3;
  case PoHistogram::POS_CENTER: return 4;
  default: return -1;
  }
}

// Grows a material field to `count` values, the new ones a copy of the first (`fallback` when
// the field is empty), so that a bar the colouring skips never reads an undefined value.
template <class Field, class Value>
void growWithFirst(Field& field, int count, const Value& fallback)
{
  const int old = field.getNum();
  if (old >= count)
    return;
  const Value fill = old > 0 ? Value(field[0]) : fallback;
  field.setNum(count);
  auto* values = field.startEditing();
  std::fill(values + old, values + count, fill);
  field.finishEditing();
}

// Every histogram alive, to find the ones that draw with a given bar material. Never freed: a
// kit may go after the statics at exit.
std::vector<PoHistogram*>& liveHistograms()
{
  static auto* all = new std::vector<PoHistogram*>;
  return *all;
}

// The material an appearance kit holds, read from its part field: cheap enough to ask of every
// histogram at each colouring.
SoNode* materialOf(SoNode* appearance)
{
  static const SbName name("material");
  auto* field = appearance ? static_cast<SoSFNode*>(appearance->getField(name)) : nullptr;
  return field ? field->getValue() : nullptr;
}

} // namespace

struct PoHistogram::PaintedMaterial {
  // What the material holds is the application's, unless a kit coloured it last: then that
  // kit's memory tells its values from the kit's colours.
  PaintedMaterial(SoMaterial* m, bool part) : material(m), wasPart(part)
  {
    material->ref();
    if (PaintedMaterial* last = lastOn(material)) {
      last->takeEdits();
      diffuse.own = last->diffuse.own;
      diffuse.ownDefault = last->diffuse.ownDefault;
      transparency.own = last->transparency.own;
      transparency.ownDefault = last->transparency.ownDefault;
      notePainted();
    } else {
      diffuse.keep(material->diffuseColor);
      transparency.keep(material->transparency);
    }
    live().push_back(this);
  }
  PaintedMaterial(const PaintedMaterial& other, SoMaterial* m)
    : material(m), wasPart(other.wasPart), diffuse(other.diffuse), transparency(other.transparency)
  {
    material->ref();
    live().push_back(this);
  }
  ~PaintedMaterial()
  {
    live().erase(std::find(live().begin(), live().end(), this));
    material->unref();
  }
  PaintedMaterial(const PaintedMaterial&) = delete;
  PaintedMaterial& operator=(const PaintedMaterial&) = delete;

  // Every memory of a coloured material, oldest first (never freed, as liveHistograms). Each
  // holds its material, so no entry outlives the material it names.
  static std::vector<PaintedMaterial*>& live()
  {
    static auto* all = new std::vector<PaintedMaterial*>;
    return *all;
  }
  static PaintedMaterial* lastOn(const SoMaterial* material)
  {
    for (auto it = live().rbegin(); it != live().rend(); ++it)
      if ((*it)->material == material)
        return *it;
    return nullptr;
  }

  void takeEdits()
  {
    diffuse.takeEdits(material->diffuseColor, kMaterialDiffuse);
    transparency.takeEdits(material->transparency, 0.0f);
  }
  void notePainted()
  {
    diffuse.notePainted(material->diffuseColor);
    transparency.notePainted(material->transparency);
  }
  // The material holds the application's values only.
  void giveBack()
  {
    takeEdits();
    diffuse.setField(material->diffuseColor, diffuse.own, diffuse.ownDefault);
    transparency.setField(material->transparency, transparency.own, transparency.ownDefault);
  }
  // Whether the material, given back, holds nothing of the application's: the kit made it, and
  // the application set none of its fields.
  bool isKitsOwn() const
  {
    if (wasPart)
      return false;
    const SoFieldData* fields = static_cast<const SoFieldContainer*>(material)->getFieldData();
    for (int i = 0; fields && i < fields->getNumFields(); ++i)
      if (!fields->getField(material, i)->isDefault())
        return false;
    return true;
  }

  SoMaterial* material; // referenced
  bool wasPart;         // a part before the first colouring, else made by it
  PaintedField<SoMFColor, SbColor> diffuse;
  PaintedField<SoMFFloat, float> transparency;

  // For the time of a write: the colouring's values, given back afterwards.
  bool heldForWrite = false;
  std::vector<SbColor> heldDiffuse;
  std::vector<float> heldTransparency;
  SbBool heldDiffuseDefault = FALSE;
  SbBool heldTransparencyDefault = FALSE;
  // The appearance kit's material field, marked default for the write.
  SoField* leftOut = nullptr;
};

void PoHistogram::initClass()
{
  PO_KIT_INIT_CLASS(PoHistogram, PoPloxan, "PoPloxan");
}

PoHistogram::PoHistogram()
  : m_textAttr(&m_embeddedTextAttr), m_embeddedFormat(PbNumericDisplayFormat::AUTO_FORMAT, 0, 0),
    m_format(&m_embeddedFormat)
{
  PO_KIT_CONSTRUCTOR(PoHistogram);
  PO_ADD_FIELD(start, (0.0f, 0.0f));
  PO_ADD_FIELD(end, (1.0f));
  PO_ADD_FIELD(type, (X));
  PO_ADD_FIELD(color, (0.0f, 0.0f, 0.0f));
  PO_ADD_FIELD(coloring, (COLOR_LIST));
  PO_ADD_FIELD(valueVisibility, (VISIBILITY_ON));
  PO_ADD_FIELD(valuePosition, (POS_DEPEND));
  PO_ADD_FIELD(valuePath, (PATH_DEPEND));
  PO_ADD_FIELD(valueFontSize, (0.0f));
  PO_ADD_FIELD(valueFontName, (""));
  PO_ADD_FIELD(valueAddStringVisibility, (FALSE));
  PO_ADD_FIELD(valueAddString, (""));
  PO_ADD_FIELD(nameVisibility, (VISIBILITY_ON));
  PO_ADD_FIELD(namePosition, (POS_DEPEND));
  PO_ADD_FIELD(namePath, (PATH_DEPEND));
  PO_ADD_FIELD(nameFontSize, (0.0f));
  PO_ADD_FIELD(nameFontName, (""));
  PO_ADD_FIELD(barSpaceType, (REL_SPACE));
  PO_ADD_FIELD(barSpaceValue, (0.25f));

  PO_ADD_PART(transform, SoMatrixTransform, "alternateRep", "");
  PO_ADD_HIDDEN_PART(barSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(barApp, SoAppearanceKit, "barSep", "");
  PO_ADD_PART(bar, SoGroup, "barSep", "");
  PO_ADD_HIDDEN_PART(valueTextSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(valueTextApp, SoAppearanceKit, "valueTextSep", "");
  PO_ADD_PART(valueText, SoGroup, "valueTextSep", "");
  PO_ADD_HIDDEN_PART(nameTextSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(nameTextApp, SoAppearanceKit, "nameTextSep", "");
  PO_ADD_PART(nameText, SoGroup, "nameTextSep", "");

  PO_DEFINE_ENUM_VALUE(Type, X);
  PO_DEFINE_ENUM_VALUE(Type, Y);
  PO_DEFINE_ENUM_VALUE(Coloring, COLOR_LIST);
  PO_DEFINE_ENUM_VALUE(Coloring, DATA_MAPPING);
  PO_DEFINE_ENUM_VALUE(Visibility, VISIBILITY_OFF);
  PO_DEFINE_ENUM_VALUE(Visibility, VISIBILITY_ON);
  PO_DEFINE_ENUM_VALUE(Position, POS_TOP_OUT);
  PO_DEFINE_ENUM_VALUE(Position, POS_TOP_IN);
  PO_DEFINE_ENUM_VALUE(Position, POS_BOTTOM_OUT);
  PO_DEFINE_ENUM_VALUE(Position, POS_BOTTOM_IN);
  PO_DEFINE_ENUM_VALUE(Position, POS_RIGHT_OUT);
  PO_DEFINE_ENUM_VALUE(Position, POS_RIGHT_IN);
  PO_DEFINE_ENUM_VALUE(Position, POS_LEFT_OUT);
  PO_DEFINE_ENUM_VALUE(Position, POS_LEFT_IN);
  PO_DEFINE_ENUM_VALUE(Position, POS_CENTER);
  PO_DEFINE_ENUM_VALUE(Position, POS_DEPEND);
  PO_DEFINE_ENUM_VALUE(TextPath, PATH_RIGHT);
  PO_DEFINE_ENUM_VALUE(TextPath, PATH_LEFT);
  PO_DEFINE_ENUM_VALUE(TextPath, PATH_UP);
  PO_DEFINE_ENUM_VALUE(TextPath, PATH_DOWN);
  PO_DEFINE_ENUM_VALUE(TextPath, PATH_DEPEND);
  PO_DEFINE_ENUM_VALUE(BarSpaceType, REL_SPACE);
  PO_DEFINE_ENUM_VALUE(BarSpaceType, FIXED_SPACE);
  PO_SET_ENUM_TYPE(type, Type);
  PO_SET_ENUM_TYPE(coloring, Coloring);
  PO_SET_ENUM_TYPE(valueVisibility, Visibility);
  PO_SET_ENUM_TYPE(valuePosition, Position);
  PO_SET_ENUM_TYPE(valuePath, TextPath);
  PO_SET_ENUM_TYPE(nameVisibility, Visibility);
  PO_SET_ENUM_TYPE(namePosition, Position);
  PO_SET_ENUM_TYPE(namePath, TextPath);
  PO_SET_ENUM_TYPE(barSpaceType, BarSpaceType);
  PO_KIT_INIT_INSTANCE();

  setLightModel(SoLightModel::BASE_COLOR);
  watchFields({&start, &end, &type, &color, &coloring, &valueVisibility, &valuePosition, &valuePath, &valueFontSize,
               &valueFontName, &valueAddStringVisibility, &valueAddString, &nameVisibility, &namePosition, &namePath,
               &nameFontSize, &nameFontName, &barSpaceType, &barSpaceValue});
  dependsOn({PoDataMappingElement::getClassStackIndex(), PoNumericDisplayFormatElement::getClassStackIndex(),
             PoMiscTextAttrElement::getClassStackIndex()});
  liveHistograms().push_back(this);
}

PoHistogram::~PoHistogram()
{
  liveHistograms().erase(std::find(liveHistograms().begin(), liveHistograms().end(), this));
  releaseAttribute(m_dataMapping, static_cast<PbDataMapping*>(nullptr));
  releaseAttribute(m_textAttr, &m_embeddedTextAttr);
  releaseAttribute(m_format, &m_embeddedFormat);
}

// ---------------------------------------------------------------------------------------------
// Attribute objects

void PoHistogram::setDataMapping(PbDataMapping* mapping)
{
  setAttribute(m_dataMapping, static_cast<PbDataMapping*>(nullptr), mapping);
  // The list colouring does not read the mapping: no rebuild for it.
  if (coloring.getValue() == DATA_MAPPING)
    touchKit();
}

const PbDataMapping* PoHistogram::getDataMapping() const
{
  return currentAttribute<PoDataMappingElement>(m_dataMapping, static_cast<PbDataMapping*>(nullptr));
}

void PoHistogram::setMiscTextAttr(PbMiscTextAttr* attr)
{
  setAttribute(m_textAttr, &m_embeddedTextAttr, attr);
  touchKit();
}

const PbMiscTextAttr* PoHistogram::getMiscTextAttr() const
{
  return currentAttribute<PoMiscTextAttrElement>(m_textAttr, &m_embeddedTextAttr);
}

void PoHistogram::setFormat(PbNumericDisplayFormat* format)
{
  setAttribute(m_format, &m_embeddedFormat, format);
  touchKit();
}

const PbNumericDisplayFormat* PoHistogram::getFormat() const
{
  return currentAttribute<PoNumericDisplayFormatElement>(m_format, &m_embeddedFormat);
}

void PoHistogram::basicObjectChange(PbBase* obj)
{
  inherited::basicObjectChange(obj);
  attributeChanged(obj, m_dataMapping, static_cast<PbDataMapping*>(nullptr));
  attributeChanged(obj, m_textAttr, &m_embeddedTextAttr);
  attributeChanged(obj, m_format, &m_embeddedFormat);
}

// ---------------------------------------------------------------------------------------------
// Copy and write: the kit's colours in the bar material are not the application's

void PoHistogram::copyContents(const SoFieldContainer* from, SbBool copyConnections)
{
  inherited::copyContents(from, copyConnections);
  m_painted.reset();
  auto* source = const_cast<PoHistogram*>(static_cast<const PoHistogram*>(from));
  if (!source->m_painted || source->getAnyPart("barApp.material", FALSE) != source->m_painted->material)
    return;
  SoNode* material = getAnyPart("barApp.material", FALSE);
  if (material && material->isOfType(SoMaterial::getClassTypeId()))
    m_painted = std::make_unique<PaintedMaterial>(*source->m_painted, static_cast<SoMaterial*>(material));
}

void PoHistogram::setDefaultOnNonWritingFields()
{
  // A file written with the parts stands for the picture, colours included. Held first, so that
  // a bar appearance left with nothing else to write stays out.
  if (getNodeWriteFormat() == FIELDS_WRITE_FORMAT)
    holdPaintedForWrite();
  inherited::setDefaultOnNonWritingFields();
  setPartsDefault(
    {&barSep, &barApp, &bar, &valueTextSep, &valueTextApp, &valueText, &nameTextSep, &nameTextApp, &nameText});
}

void PoHistogram::addWriteReference(SoOutput* out, SbBool isFromField)
{
  inherited::addWriteReference(out, isFromField);
  putBackPaintedAfterWrite();
}

void PoHistogram::write(SoWriteAction* action)
{
  // Held again for the writing stage, as the count held it; a USE of the kit from inside its own
  // write leaves the values to the outer write.
  const bool held = action->getOutput()->getStage() == SoOutput::WRITE && getNodeWriteFormat() == FIELDS_WRITE_FORMAT &&
                    holdPaintedForWrite();
  inherited::write(action);
  if (held)
    putBackPaintedAfterWrite();
}

// The fields are set without notifying: nothing is to be drawn or rebuilt anew, and the write
// puts the values back as they were.
bool PoHistogram::holdPaintedForWrite()
{
  if (!m_painted || m_painted->heldForWrite || getAnyPart("barApp.material", FALSE) != m_painted->material)
    return false;
  PaintedMaterial& painted = *m_painted;
  SoMaterial* material = painted.material;
  painted.takeEdits();
  painted.heldForWrite = true;
  painted.heldDiffuse = painted.diffuse.valuesOf(material->diffuseColor);
  painted.heldDiffuseDefault = material->diffuseColor.isDefault();
  painted.heldTransparency = painted.transparency.valuesOf(material->transparency);
  painted.heldTransparencyDefault = material->transparency.isDefault();
  const SbBool diffuseNotifies = material->diffuseColor.enableNotify(FALSE);
  const SbBool transparencyNotifies = material->transparency.enableNotify(FALSE);
  painted.diffuse.setField(material->diffuseColor, painted.diffuse.own, painted.diffuse.ownDefault);
  painted.transparency.setField(material->transparency, painted.transparency.own, painted.transparency.ownDefault);
  material->diffuseColor.enableNotify(diffuseNotifies);
  material->transparency.enableNotify(transparencyNotifies);
  // A material the kit made and the application never set is left out, as it was before.
  SoNode* appearance = getAnyPart("barApp", FALSE);
  SoField* part = appearance ? appearance->getField("material") : nullptr;
  if (part && painted.isKitsOwn() && !part->isDefault()) {
    part->setDefault(TRUE);
    painted.leftOut = part;
  }
  return true;
}

void PoHistogram::putBackPaintedAfterWrite()
{
  if (!m_painted || !m_painted->heldForWrite)
    return;
  PaintedMaterial& painted = *m_painted;
  SoMaterial* material = painted.material;
  const SbBool diffuseNotifies = material->diffuseColor.enableNotify(FALSE);
  const SbBool transparencyNotifies = material->transparency.enableNotify(FALSE);
  painted.diffuse.setField(material->diffuseColor, painted.heldDiffuse, painted.heldDiffuseDefault);
  painted.transparency.setField(material->transparency, painted.heldTransparency, painted.heldTransparencyDefault);
  material->diffuseColor.enableNotify(diffuseNotifies);
  material->transparency.enableNotify(transparencyNotifies);
  // Only the mark this kit made, on the appearance kit it made it on.
  SoNode* appearance = getAnyPart("barApp", FALSE);
  SoField* part = appearance ? appearance->getField("material") : nullptr;
  if (part && part == painted.leftOut)
    part->setDefault(FALSE);
  painted.leftOut = nullptr;
  painted.heldForWrite = false;
}

// ---------------------------------------------------------------------------------------------
// Attribute snapshot and text placement

void PoHistogram::textAttrFrom(TextAttr& attr, const SoSFEnum& position, const SoSFEnum& path,
                               const SoSFFloat& fontSize, const SoSFString& fontName) const
{
  const char* const method = "PoHistogram::setDefaultAttr";
  const std::optional<Position> knownPosition = tessaro::enumfields::checkedAs<Position>(position, method);
  const std::optional<TextPath> knownPath = tessaro::enumfields::checkedAs<TextPath>(path, method);
  attr.known = knownPosition && knownPath;
  attr.position = knownPosition.value_or(POS_DEPEND);
  attr.path = knownPath.value_or(PATH_DEPEND) == PATH_DEPEND ? PATH_RIGHT : *knownPath;
  const float fraction = fontSize.getValue() > 0.0f ? fontSize.getValue() : kDefaultFontFraction;
  attr.fontSize = fraction * getDomain()->getDeltaX();
  if (fontName.getValue().getLength() > 0)
    attr.fontName = fontName.getValue();
  else if (const PbMiscTextAttr* textAttr = getMiscTextAttr())
    attr.fontName = textAttr->getFontName();
  else
    attr.fontName = "defaultFont";
}

void PoHistogram::setDefaultAttr()
{
  textAttrFrom(m_histogAttr.valueAttr, valuePosition, valuePath, valueFontSize, valueFontName);
  textAttrFrom(m_histogAttr.nameAttr, namePosition, namePath, nameFontSize, nameFontName);
  const PbDomain* domain = getDomain();
  m_histogAttr.aspectRatio = domain->getDeltaX() / domain->getDeltaY();
}

void PoHistogram::colorBars(SoGroup*) {}

void PoHistogram::computeTextPos(const SbVec2f* corners, Position position, float fontSize, SbVec2f& anchor)
{
  const float h = 0.65f * fontSize / 2.0f;
  float xmin = corners[0][0], xmax = xmin, ymin = corners[0][1], ymax = ymin;
  for (int i = 1; i < 3; ++i) {
    xmin = std::min(xmin, corners[i][0]);
    xmax = std::max(xmax, corners[i][0]);
    ymin = std::min(ymin, corners[i][1]);
    ymax = std::max(ymax, corners[i][1]);
  }
  const float cx = (xmin + xmax) / 2.0f, cy = (ymin + ymax) / 2.0f;
  switch (position) {
  case POS_TOP_OUT: anchor.setValue(cx, ymax + h); break;
  case POS_TOP_IN: anchor.setValue(cx, ymax - h); break;
  case POS_BOTTOM_OUT: anchor.setValue(cx, ymin - h); break;
  case POS_BOTTOM_IN: anchor.setValue(cx, ymin + h); break;
  case POS_RIGHT_OUT: anchor.setValue(xmax + h, cy); break;
  case POS_RIGHT_IN: anchor.setValue(xmax - h, cy); break;
  case POS_LEFT_OUT: anchor.setValue(xmin - h, cy); break;
  case POS_LEFT_IN: anchor.setValue(xmin + h, cy); break;
  case POS_CENTER: anchor.setValue(cx, cy); break;
  default: break;
  }
}

void PoHistogram::computeTextAlignPath(Position position, TextPath path, PiText* text)
{
  if (!text || path < PATH_RIGHT || path > PATH_DOWN)
    return;
  const int row = alignmentRow(position);
  if (row >= 0)
    text->setAlignment(kAlignments[row][path].horizontal, kAlignments[row][path].vertical);
  text->setPath(PiText::Path(path));
}

// ---------------------------------------------------------------------------------------------
// Shared build steps

PoHistogram::Frame PoHistogram::barFrame() const
{
  Frame f;
  f.sx = start.getValue()[0];
  f.sy = start.getValue()[1];
  f.e = end.getValue();
  f.r = m_histogAttr.aspectRatio;
  const bool alongY = type.getValue() == Y;
  f.a = alongY ? f.sy : f.sx;
  f.c = alongY ? f.sx : f.sy;
  f.s = f.e - f.a > 0.0f ? 1.0f : -1.0f;
  f.length = std::fabs(f.e - f.a) * (alongY ? f.r : 1.0f);
  return f;
}

void PoHistogram::setBarFrame()
{
  const PbDomain* domain = getDomain();
  SbMatrix scale, translation;
  scale.setScale(SbVec3f(1.0f, domain->getDeltaY() / domain->getDeltaX(), 1.0f));
  translation.setTranslate(SbVec3f(0.0f, start.getValue()[1], 0.0f));
  auto* frame = new SoMatrixTransform;
  frame->matrix.setValue(scale * translation); // row vectors: the scale applies first
  setAnyPart("transform", frame);
}

float PoHistogram::drawnWidth(float pitch, const Frame& frame) const
{
  const float space = barSpaceValue.getValue();
  if (barSpaceType.getValue() == REL_SPACE)
    return (1.0f - space) * pitch;
  if (space <= 0.0f)
    return pitch;
  const float v = type.getValue() == Y ? space * frame.r : space;
  return std::max(0.0f, pitch - v);
}

PoHistogram::Quad PoHistogram::box(float a0, float a1, float c0, float c1) const
{
  if (type.getValue() == Y)
    return {SbVec2f(c0, a0), SbVec2f(c0, a1), SbVec2f(c1, a1), SbVec2f(c1, a0)};
  return {SbVec2f(a0, c0), SbVec2f(a1, c0), SbVec2f(a1, c1), SbVec2f(a0, c1)};
}

void PoHistogram::setBarPart(const std::vector<Quad>& bars, float z)
{
  auto* group = new SoGroup;
  m_paintedThisBuild = false;
  colorBars(group);
  // Bars left uncoloured show what they showed before the kit coloured them, not the colours of
  // the last colouring that did (a mapping's black under the default colour list).
  if (!m_paintedThisBuild)
    restoreUncolouredMaterial();
  auto* coords = new SoCoordinate3;
  coords->point.setNum(int(bars.size() * 4));
  SbVec3f* points = coords->point.startEditing();
  for (const Quad& quad : bars)
    for (const SbVec2f& corner : quad)
      *points++ = SbVec3f(corner[0], corner[1], z);
  coords->point.finishEditing();
  auto* faces = new SoFaceSet;
  faces->numVertices.setNum(int(bars.size()));
  int32_t* counts = faces->numVertices.startEditing();
  std::fill(counts, counts + bars.size(), 4);
  faces->numVertices.finishEditing();
  group->addChild(coords);
  group->addChild(faces);
  setAnyPart("bar", group);
}

void PoHistogram::setTextPart(const char* part, TextAttr& attr, Position defaultPosition, bool visible,
                              const std::vector<Quad>& boxes, const std::vector<SbString>& texts)
{
  auto* group = new SoGroup;
  if (visible && attr.known) {
    if (attr.position == POS_DEPEND)
      attr.position = defaultPosition;
    PiText text;
    computeTextAlignPath(attr.position, attr.path, &text);
    text.setFontSize(attr.fontSize);
    text.setFontName(attr.fontName.getString());
    text.setGroup(group);
    const size_t count = std::min(boxes.size(), texts.size());
    for (size_t i = 0; i < count; ++i) {
      SbVec2f anchor(0.0f, 0.0f);
      computeTextPos(boxes[i].data(), attr.position, attr.fontSize, anchor);
      text.setString(texts[i].getString());
      text.setOrigin(anchor[0], anchor[1], 0.0f);
      text.build();
    }
    auto* font = new SoFont;
    font->name.setValue(tessaro::rebuildcontext::fontNameForCoin(attr.fontName));
    font->size.setValue(attr.fontSize);
    setAnyPart((SbString(part) + "App.font").getString(), font);
  } else {
    tessaro::generatedparts::clearAppearancePart(*this, (SbString(part) + "App").getString(), "font");
  }
  setAnyPart(part, group);
}

void PoHistogram::clearBuiltParts(std::initializer_list<const char*> textParts)
{
  restoreUncolouredMaterial();
  setAnyPart("bar", nullptr);
  setAnyPart("transform", nullptr);
  for (const char* part : textParts) {
    setAnyPart(part, nullptr);
    tessaro::generatedparts::clearAppearancePart(*this, (SbString(part) + "App").getString(), "font");
  }
}

bool PoHistogram::isDrawable(const char* method, const float* values, int count, const float* extra) const
{
  const char* bad = nullptr;
  int index = -1;
  const float axis[] = {start.getValue()[0], start.getValue()[1], end.getValue(), barSpaceValue.getValue(),
                        extra ? *extra : 0.0f};
  const char* axisNames[] = {"start", "start", "end", "barSpaceValue", "barHeight"};
  for (int i = 0; i < 5 && !bad; ++i)
    if (!std::isfinite(axis[i]))
      bad = axisNames[i];
  for (int i = 0; i < count && !bad; ++i)
    if (!std::isfinite(values[i])) {
      bad = "value";
      index = i;
    }
  if (!bad)
    return true;
  const char* label = tessaro::nodelabel::of(this);
  if (index >= 0)
    PoDebugError::post(method, "%s: value %d is not finite; the histogram is not drawn", label, index);
  else
    PoDebugError::post(method, "%s: %s is not finite; the histogram is not drawn", label, bad);
  return false;
}

std::vector<SbString> PoHistogram::numberTexts(const std::vector<float>& numbers) const
{
  PiNumericFormat format;
  format.setFormat(getFormat(), int(numbers.size()), numbers.data(), TRUE);
  const bool addString = valueAddStringVisibility.getValue();
  std::vector<SbString> texts;
  texts.reserve(numbers.size());
  char buffer[PiNumericFormat::MAX_STRING_SIZE];
  for (float number : numbers) {
    format.getString(number, buffer);
    SbString text(buffer);
    if (addString)
      text += valueAddString.getValue();
    texts.push_back(text);
  }
  return texts;
}

void PoHistogram::restoreUncolouredMaterial()
{
  if (!m_painted)
    return;
  putBackPaintedAfterWrite();
  // A material the application put in since is its own: left as it is.
  if (getAnyPart("barApp.material", FALSE) == m_painted->material) {
    m_painted->giveBack();
    if (m_painted->isKitsOwn())
      tessaro::generatedparts::clearAppearancePart(*this, "barApp", "material");
  }
  m_painted.reset();
}

bool PoHistogram::isBarMaterialOfAnother(const SoMaterial* material) const
{
  for (PoHistogram* kit : liveHistograms())
    if (kit != this && materialOf(kit->barApp.getValue()) == material)
      return true;
  return false;
}

bool PoHistogram::isBarAppearanceOfAnother(const SoBaseKit* appearance) const
{
  for (PoHistogram* kit : liveHistograms())
    if (kit != this && kit->barApp.getValue() == appearance)
      return true;
  return false;
}

// The kit's own appearance kit holds the same nodes as the shared one: only the material is
// then to be its own (takeOwnCopy).
void PoHistogram::takeOwnAppearance(SoBaseKit* shared)
{
  const SoType type = shared->getTypeId();
  auto* own = type.canCreateInstance() ? static_cast<SoBaseKit*>(type.createInstance()) : new SoAppearanceKit;
  own->ref();
  const SoNodekitCatalog* catalog = shared->getNodekitCatalog();
  for (int i = 0; i < catalog->getNumEntries(); ++i)
    if (catalog->isLeaf(i) && catalog->isPublic(i))
      if (SoNode* part = shared->getPart(catalog->getName(i), FALSE))
        own->setPart(catalog->getName(i), part);
  setAnyPart("barApp", own);
  own->unref();
}

// The copy holds the application's values: what the shared material holds, unless a kit coloured
// it last, whose memory then tells them.
SoMaterial* PoHistogram::takeOwnCopy(SoMaterial* shared)
{
  auto* copy = new SoMaterial;
  copy->ref();
  copy->copyFieldValues(shared);
  bool wasPart = true;
  if (PaintedMaterial* last = PaintedMaterial::lastOn(shared)) {
    last->takeEdits();
    last->diffuse.setField(copy->diffuseColor, last->diffuse.own, last->diffuse.ownDefault);
    last->transparency.setField(copy->transparency, last->transparency.own, last->transparency.ownDefault);
  }
  // This kit's colours leave the shared material to the others.
  if (m_painted && m_painted->material == shared) {
    wasPart = m_painted->wasPart;
    m_painted->giveBack();
  }
  setAnyPart("barApp.material", copy);
  m_painted = std::make_unique<PaintedMaterial>(copy, wasPart);
  copy->unref();
  return copy;
}

void PoHistogram::paintBars(SoGroup* group, const std::vector<float>& values, const std::vector<int>& listIndex)
{
  putBackPaintedAfterWrite();
  // One material cannot hold the colours of two kits, nor this kit's colours and what another
  // kit draws uncoloured: the kit colours a material only it draws with.
  if (auto* appearance = static_cast<SoBaseKit*>(getAnyPart("barApp", FALSE)))
    if (isBarAppearanceOfAnother(appearance))
      takeOwnAppearance(appearance);
  SoNode* current = getAnyPart("barApp.material", FALSE);
  auto* material = static_cast<SoMaterial*>(getAnyPart("barApp.material", TRUE));
  if (!material)
    return;
  m_paintedThisBuild = true;
  if (isBarMaterialOfAnother(material)) {
    material = takeOwnCopy(material);
    current = material;
  }
  // First colouring into this material: keep what it held for a build that leaves the bars
  // uncoloured. Later ones keep what the application set in it since.
  if (!m_painted || m_painted->material != material)
    m_painted = std::make_unique<PaintedMaterial>(material, current == material);
  else
    m_painted->takeEdits();
  const int count = int(std::max(values.size(), listIndex.size()));
  growWithFirst(material->diffuseColor, count, kMaterialDiffuse);
  // Both colourings write the transparency of every bar they colour, not only the mapping with
  // transparency: what one colouring wrote must not outlive a switch to the other (bars left
  // invisible by a colour list after a transparent mapping).
  growWithFirst(material->transparency, count, 0.0f);
  if (coloring.getValue() == COLOR_LIST) {
    for (size_t i = 0; i < listIndex.size(); ++i) {
      material->diffuseColor.set1Value(int(i), color[listIndex[i]]);
      material->transparency.set1Value(int(i), 0.0f);
    }
  } else if (const PbDataMapping* mapping = getDataMapping()) {
    const bool transparent = mapping->isTransparencyEnabled();
    for (size_t i = 0; i < values.size(); ++i) {
      float transparency = 0.0f;
      const SbColor* rgb =
        transparent ? mapping->getRGBColor(values[i], transparency) : mapping->getRGBColor(values[i]);
      // A threshold without colour: the bar keeps the colour the material has there.
      if (!rgb)
        continue;
      material->diffuseColor.set1Value(int(i), *rgb);
      material->transparency.set1Value(int(i), transparent ? transparency : 0.0f);
    }
  }
  m_painted->notePainted();
  setAnyPart("barApp.material", material);
  auto* binding = new SoMaterialBinding;
  binding->value.setValue(SoMaterialBinding::PER_FACE);
  group->addChild(binding);
}
