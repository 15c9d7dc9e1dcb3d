/*
 * Supplies what value legends share: the attribute objects, the list of values, and the boxes with
 * their colours and texts. computeValuesList takes values from an isovalues list or else from the
 * data mapping, and records the source, thresholds and mapping class for the later steps.
 * newBoxRepresentationList then sizes the boxes, and computeBoxColors and
 * computeUndefBoxRepresentation fill them by index. Colouring must follow computeValuesList,
 * because it uses the recorded mapping class.
 */
#include <Tessaro/legends/PoValueLegend.h>

#include <Tessaro/attributes/PbDataMapping.h>
#include <Tessaro/attributes/PbIsovaluesList.h>
#include <Tessaro/attributes/PbLinearDataMapping.h>
#include <Tessaro/attributes/PbNonLinearDataMapping2.h>
#include <Tessaro/axes/PoLinearAxis.h>
#include <Tessaro/elements/PoDataMappingElement.h>
#include <Tessaro/elements/PoIsovaluesListElement.h>
#include <Tessaro/elements/PoNumericDisplayFormatElement.h>

#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>

#include <algorithm>

PO_KIT_SOURCE(PoValueLegend);

void PoValueLegend::initClass()
{
  PO_KIT_INIT_CLASS(PoValueLegend, PoLegend, "PoLegend");
}

// The format pointer starts at the embedded format, so there is one to use before setFormat is
// called.
PoValueLegend::PoValueLegend()
  : m_embeddedFormat(PbNumericDisplayFormat::AUTO_FORMAT, 0, 0), m_format(&m_embeddedFormat)
{
  PO_KIT_CONSTRUCTOR(PoValueLegend);
  PO_ADD_FIELD(upperUndefString, ("UNDEF>"));
  PO_ADD_FIELD(lowerUndefString, ("UNDEF<"));
  PO_ADD_FIELD(periodValue, (1));
  PO_ADD_FIELD(firstValue, (1));
  PO_ADD_FIELD(lastValue, (32767));
  // Declared before multFactorApp and multFactor, which name it as their parent.
  PO_ADD_HIDDEN_PART(multFactorSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(multFactorApp, SoAppearanceKit, "multFactorSep", "");
  PO_ADD_PART(multFactor, SoGroup, "multFactorSep", "");
  PO_KIT_INIT_INSTANCE();
  watchFields({&upperUndefString, &lowerUndefString, &periodValue, &firstValue, &lastValue});
  // These are the elements through which the three getters look up their current attribute.
  dependsOn({PoDataMappingElement::getClassStackIndex(), PoNumericDisplayFormatElement::getClassStackIndex(),
             PoIsovaluesListElement::getClassStackIndex()});
}

PoValueLegend::~PoValueLegend()
{
  // Runs while m_embeddedFormat still exists, since members are destroyed after this body. Each
  // attribute is released with the same default that its setter uses.
  releaseAttribute(m_dataMapping, static_cast<PbDataMapping*>(nullptr));
  releaseAttribute(m_isovaluesList, static_cast<PbIsovaluesList*>(nullptr));
  releaseAttribute(m_format, &m_embeddedFormat);
}

// ---------------------------------------------------------------------------------------------
// Attribute objects

void PoValueLegend::setDataMapping(PbDataMapping* mapping)
{
  setAttribute(m_dataMapping, static_cast<PbDataMapping*>(nullptr), mapping);
  touchKit();
}

void PoValueLegend::setIsovaluesList(PbIsovaluesList* list)
{
  setAttribute(m_isovaluesList, static_cast<PbIsovaluesList*>(nullptr), list);
  touchKit();
}

void PoValueLegend::setFormat(PbNumericDisplayFormat* format)
{
  setAttribute(m_format, &m_embeddedFormat, format);
  touchKit();
}

const PbDataMapping* PoValueLegend::getDataMapping() const
{
  return currentAttribute<PoDataMappingElement>(m_dataMapping, static_cast<PbDataMapping*>(nullptr));
}

const PbIsovaluesList* PoValueLegend::getIsovaluesList() const
{
  return currentAttribute<PoIsovaluesListElement>(m_isovaluesList, static_cast<PbIsovaluesList*>(nullptr));
}

const PbNumericDisplayFormat* PoValueLegend::getFormat() const
{
  return currentAttribute<PoNumericDisplayFormatElement>(m_format, &m_embeddedFormat);
}

void PoValueLegend::basicObjectChange(PbBase* obj)
{
  inherited::basicObjectChange(obj);
  attributeChanged(obj, m_dataMapping, static_cast<PbDataMapping*>(nullptr));
  attributeChanged(obj, m_isovaluesList, static_cast<PbIsovaluesList*>(nullptr));
  attributeChanged(obj, m_format, &m_embeddedFormat);
}

// ---------------------------------------------------------------------------------------------
// Values and boxes

void PoValueLegend::computeValuesList()
{
  m_values.clear();
  const PbDataMapping* mapping = getDataMapping();
  float minValue = 0.0f, maxValue = 0.0f;
  // Cleared first, so that without a mapping no threshold from an earlier call filters the new
  // values.
  m_minThresholdEnabled = m_maxThresholdEnabled = 0;
  m_mappingClassType = 0;
  if (mapping) {
    mapping->thresholdsEnabled(m_minThresholdEnabled, m_maxThresholdEnabled);
    mapping->getMinRGBThreshold(minValue);
    mapping->getMaxRGBThreshold(maxValue);
    m_mappingClassType = mapping->getClassType();
  }
  // Values beyond an enabled threshold go; a value repeating the one kept before it goes too.
  auto filter = [&](const float* values, int count) {
    for (int i = 0; i < count; ++i) {
      const float v = values[i];
      if ((m_minThresholdEnabled && v < minValue) || (m_maxThresholdEnabled && v > maxValue))
        continue;
      // Compares with the last value kept, not the last one read: with a minimum of 2, the input
      // 3, 1, 3 keeps a single 3. Repeats further apart stay, as in 3, 4, 3.
      if (!m_values.empty() && m_values.back() == v)
        continue;
      m_values.push_back(v);
    }
  };
  // An isovalues list takes precedence over the mapping, though the mapping's thresholds still
  // filter it. The source stays SOURCE_ISOVALUES even if nothing is kept.
  if (const PbIsovaluesList* list = getIsovaluesList()) {
    m_valueSource = SOURCE_ISOVALUES;
    int count = 0, regular = 0;
    float lo = 0, hi = 0, step = 0;
    const float* values = list->getIsoList(count, lo, hi, step, regular);
    if (values)
      filter(values, count);
    return;
  }
  if (!mapping) {
    m_valueSource = SOURCE_NONE;
    return;
  }
  m_valueSource = SOURCE_DATA_MAPPING;
  switch (m_mappingClassType) {
  case PbDataMapping::LINEAR_MAPPING: {
    float v1 = 0, v2 = 0;
    SbColor c1, c2;
    static_cast<const PbLinearDataMapping*>(mapping)->getValues(v1, c1, v2, c2);
    // The ends are moved to the thresholds rather than dropped, so the graduations cover what
    // remains: 0 to 100 with a minimum of 20 becomes 20 to 100.
    auto clampToThresholds = [&](float v) {
      if (m_minThresholdEnabled && v < minValue)
        return minValue;
      if (m_maxThresholdEnabled && v > maxValue)
        return maxValue;
      return v;
    };
    v1 = clampToThresholds(v1);
    v2 = clampToThresholds(v2);
    float step = 0.0f, first = 0.0f;
    int count = 0;
    PoLinearAxis::getLinGrads(PoLinearAxis::GRAD_UNFIT, v1, v2, step, first, count);
    // Each value is computed from first, so rounding errors do not add up: first 20, step 20 and
    // count 5 give 20, 40, 60, 80, 100.
    for (int i = 0; i < count; ++i)
      m_values.push_back(first + float(i) * step);
    break;
  }
  case PbDataMapping::NON_LINEAR_MAPPING2: {
    int count = 0;
    const float* values = static_cast<const PbNonLinearDataMapping2*>(mapping)->getValuesList(count);
    if (values)
      filter(values, count);
    break;
  }
  // No values are read from this mapping class. SOURCE_NONE also makes
  // computeUndefBoxRepresentation leave the boxes alone.
  case PbDataMapping::NON_LINEAR_MAPPING: m_valueSource = SOURCE_NONE; break;
  default: break;
  }
}

void PoValueLegend::newBoxRepresentationList(int n)
{
  // Every box starts from a fresh state, and a negative n gives an empty list.
  m_boxes.assign(size_t(std::max(n, 0)), BoxRepresentation());
  if (const PbDataMapping* mapping = getDataMapping())
    m_transparencyValueDeletedParts = mapping->getTransparencyValueDeletedParts();
}

void PoValueLegend::deleteBoxRepresentationList()
{
  m_boxes.clear();
}

// Fills the colours of one box from its value1, and from value2 when twoColours is set, so the
// caller must store those first. An index out of range is ignored. In kind, -1 means no mapping, 1
// one colour and 2 two colours.
void PoValueLegend::computeBoxColors(int boxIndex, int twoColours)
{
  if (boxIndex < 0 || boxIndex >= int(m_boxes.size()))
    return;
  BoxRepresentation& b = m_boxes[size_t(boxIndex)];
  const PbDataMapping* mapping = getDataMapping();
  if (!mapping) {
    b.kind = -1;
    b.transparencyFlag = 0;
    return;
  }
  // For other mapping classes a two-colour box keeps its state. The range test relies on the order
  // of the enumerators.
  if (twoColours &&
      (m_mappingClassType < PbDataMapping::LINEAR_MAPPING || m_mappingClassType > PbDataMapping::NON_LINEAR_MAPPING2))
    return;
  // The mapping's colour lives in its own storage until its next call: copy it at once.
  auto colourOf = [mapping](float value, SbColor& colour, float& transparency) {
    // Reset for each lookup; if the mapping returns no colour, the box keeps the one it had.
    transparency = 0.0f;
    if (const SbColor* c = mapping->getRGBColor(value, transparency))
      colour = *c;
  };
  colourOf(b.value1, b.color1, b.transparency1);
  b.kind = 1;
  if (twoColours) {
    colourOf(b.value2, b.color2, b.transparency2);
    b.kind = 2;
  }
  b.transparencyFlag = mapping->isTransparencyEnabled();
}

// Fills the boxes for values beyond the lower and upper thresholds. The two sides are independent,
// so an index such as -1 skips one and still fills the other.
void PoValueLegend::computeUndefBoxRepresentation(int lowerBox, int upperBox)
{
  if (m_valueSource == SOURCE_NONE)
    return;
  const PbDataMapping* mapping = getDataMapping();
  for (int side = 0; side < 2; ++side) {
    const int index = side == 0 ? lowerBox : upperBox;
    if (index < 0 || index >= int(m_boxes.size()))
      continue;
    BoxRepresentation& b = m_boxes[size_t(index)];
    b.text = (side == 0 ? lowerUndefString : upperUndefString).getValue();
    if (!mapping) {
      b.kind = -1;
      b.transparencyFlag = 0;
      continue;
    }
    float value = 0.0f, transparency = 0.0f;
    const SbColor* colour =
      side == 0 ? mapping->getMinRGBThreshold(value, transparency) : mapping->getMaxRGBThreshold(value, transparency);
    // Unlike in computeBoxColors, a missing colour is recorded here as kind 0; the text and
    // threshold value are still stored.
    b.kind = colour ? 1 : 0;
    if (colour)
      b.color1 = *colour;
    b.value1 = value;
    b.transparency1 = transparency;
    b.transparencyFlag = mapping->isTransparencyEnabled();
  }
}

// Turns the 1-based firstValue and lastValue into 0-based inclusive indices for n values. With n =
// 5, fields 2 and 4 give 1 and 3, and the default 32767 is cut to 4. When n is 0, last is -1, so a
// loop from first to last does nothing.
void PoValueLegend::selection(int n, int& first, int& last, int& period) const
{
  first = firstValue.getValue() < 2 ? 0 : firstValue.getValue() - 1;
  last = int(lastValue.getValue()) - 1;
  if (last < 0 || last > n - 1)
    last = n - 1;
  // A first index past the end falls back to the start: n = 5 and firstValue 8 give 0 to 4.
  if (last < first)
    first = 0;
  // A period below 1 would keep the callers' loops from advancing.
  period = std::max(1, int(periodValue.getValue()));
}
