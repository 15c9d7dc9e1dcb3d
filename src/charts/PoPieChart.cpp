/*
 * Shared base of the flat and the solid pie chart: it turns the slice fields into a per-rebuild
 * cache and leaves the slice geometry to the derived classes. A derived buildParts first calls
 * prepareRebuild, which fills m_pieChartAttr with sizes, percentages, names and the list of slices
 * to display. It then takes the end angles from sliceEnds, asks slicePoints for one contour per
 * displayed slice, and ends with finishRebuild, which formats the numbers and draws the
 * annotations. That order matters, because each step reads what the one before left in the cache.
 */
#include <Tessaro/charts/PoPieChart.h>

#include "internal/FiniteFields.h"
#include "internal/PathAccess.h"
#include "PieSlices.h"

#include <Tessaro/attributes/PbDomain.h>
#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/elements/PoMiscTextAttrElement.h>
#include <Tessaro/elements/PoNumericDisplayFormatElement.h>
#include <Tessaro/helpers/PiNumericFormat.h>

#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodes/SoAnnotation.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>

#include <algorithm>
#include <cmath>

PO_KIT_SOURCE(PoPieChart);

namespace {

// Upper bound that savePieChartAttr puts on the slice count: with 400 texts and 400 values, the
// entries from index 360 on are not drawn and do not count in the total.
const int kMaxSlices = 360;
const double kTwoPi = 6.283185307;

} // namespace

void PoPieChart::initClass()
{
  PO_KIT_INIT_CLASS(PoPieChart, PoPloxan, "PoPloxan");
}

PoPieChart::PoPieChart() : PoPieChart(TRUE, 1.0f, 0, nullptr, nullptr, 0, nullptr) {}

// Fields and parts are declared first, then the arguments are written, and only then are the
// fields watched. With isDefault set, the remaining arguments are ignored and every field keeps
// the default declared here. With numSlices at 0 or below, only the radius is taken over.
PoPieChart::PoPieChart(int isDefault, float radiusValue, short numSlices, const char** texts, const float* values,
                       int numColors, const SbColor* colors)
  : m_textAttr(&m_embeddedTextAttr), m_embeddedFormat(PbNumericDisplayFormat::AUTO_FORMAT, 0, 0),
    m_format(&m_embeddedFormat)
{
  PO_KIT_CONSTRUCTOR(PoPieChart);
  PO_ADD_FIELD(radius, (1.0f));
  PO_ADD_FIELD(sliceText, (""));
  PO_ADD_FIELD(sliceValue, (0.0f));
  PO_ADD_FIELD(sliceColor, (0.0f, 0.0f, 0.0f));
  PO_ADD_FIELD(intAnnotPosition, (HOR_INT_POS));
  PO_ADD_FIELD(intAnnotAlignment, (CENTER_ALIGN));
  PO_ADD_FIELD(intAnnotTextVisibility, (FALSE));
  PO_ADD_FIELD(intAnnotValueVisibility, (TRUE));
  PO_ADD_FIELD(intAnnotPercentVisibility, (FALSE));
  PO_ADD_FIELD(intAnnotAddStringVisibility, (FALSE));
  PO_ADD_FIELD(intAnnotTextFontName, (""));
  PO_ADD_FIELD(intAnnotTextFontSize, (0.0f));
  PO_ADD_FIELD(intAnnotValueFontName, (""));
  PO_ADD_FIELD(intAnnotValueFontSize, (0.0f));
  PO_ADD_FIELD(intAnnotPercentFontName, (""));
  PO_ADD_FIELD(intAnnotPercentFontSize, (0.0f));
  PO_ADD_FIELD(intAnnotAddString, (""));
  PO_ADD_FIELD(intAnnotDistance, (0.0f));
  PO_ADD_FIELD(extAnnotPosition, (HOR_EXT_POS));
  PO_ADD_FIELD(extAnnotAlignment, (INWARDS_ALIGN));
  PO_ADD_FIELD(extAnnotTextVisibility, (TRUE));
  PO_ADD_FIELD(extAnnotValueVisibility, (FALSE));
  PO_ADD_FIELD(extAnnotPercentVisibility, (FALSE));
  PO_ADD_FIELD(extAnnotAddStringVisibility, (FALSE));
  PO_ADD_FIELD(extAnnotTextFontName, (""));
  PO_ADD_FIELD(extAnnotTextFontSize, (0.0f));
  PO_ADD_FIELD(extAnnotValueFontName, (""));
  PO_ADD_FIELD(extAnnotValueFontSize, (0.0f));
  PO_ADD_FIELD(extAnnotPercentFontName, (""));
  PO_ADD_FIELD(extAnnotPercentFontSize, (0.0f));
  PO_ADD_FIELD(extAnnotAddString, (""));
  PO_ADD_FIELD(extAnnotDistance1, (0.0f));
  PO_ADD_FIELD(extAnnotDistance2, (0.0f));
  PO_ADD_FIELD(extAnnotDistance3, (0.0f));
  PO_ADD_FIELD(arrowVisibility, (TRUE));
  PO_ADD_FIELD(arrowHeight, (0.0f));
  PO_ADD_FIELD(arrowWidth, (0.0f));
  PO_ADD_FIELD(sliceGroupActive, (TRUE));
  PO_ADD_FIELD(sliceGroupMinValue, (5.0f));
  PO_ADD_FIELD(sliceGroupFlagMin, (PERCENTAGE));
  PO_ADD_FIELD(sliceGroupString, ("Others"));
  PO_ADD_FIELD(sliceToTranslateNumber, (0));
  PO_ADD_FIELD(sliceToTranslateValue, (0.0f));
  PO_ADD_FIELD(sliceAngleStep, (0.034906585f));

  PO_DEFINE_ENUM_VALUE(IntAnnotPosition, RADIAL_INT_POS);
  PO_DEFINE_ENUM_VALUE(IntAnnotPosition, HOR_INT_POS);
  PO_DEFINE_ENUM_VALUE(ExtAnnotPosition, RADIAL_EXT_POS);
  PO_DEFINE_ENUM_VALUE(ExtAnnotPosition, HOR_EXT_POS);
  PO_DEFINE_ENUM_VALUE(ExtAnnotPosition, HOR_ALIGNED_EXT_POS);
  PO_DEFINE_ENUM_VALUE(ExtAnnotPosition, VERT_ALIGNED_EXT_POS);
  PO_DEFINE_ENUM_VALUE(ExtAnnotPosition, SQUARE_ALIGNED_EXT_POS);
  PO_DEFINE_ENUM_VALUE(Alignment, LEFT_ALIGN);
  PO_DEFINE_ENUM_VALUE(Alignment, CENTER_ALIGN);
  PO_DEFINE_ENUM_VALUE(Alignment, RIGHT_ALIGN);
  PO_DEFINE_ENUM_VALUE(Alignment, INWARDS_ALIGN);
  PO_DEFINE_ENUM_VALUE(Alignment, OUTWARDS_ALIGN);
  PO_DEFINE_ENUM_VALUE(PercentStatus, ABSOLUTE);
  PO_DEFINE_ENUM_VALUE(PercentStatus, PERCENTAGE);
  PO_SET_ENUM_TYPE(intAnnotPosition, IntAnnotPosition);
  PO_SET_ENUM_TYPE(intAnnotAlignment, Alignment);
  PO_SET_ENUM_TYPE(extAnnotPosition, ExtAnnotPosition);
  PO_SET_ENUM_TYPE(extAnnotAlignment, Alignment);
  PO_SET_ENUM_TYPE(sliceGroupFlagMin, PercentStatus);

  // Each drawable sits with its own appearance kit under a separator of its own, so a material or
  // font set for one part cannot leak into the next. The annotation drawing code builds the name
  // of the appearance part by adding "App" to the geometry part's name, so the two names must keep
  // that pattern.
  PO_ADD_HIDDEN_PART(sliceSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(sliceApp, SoAppearanceKit, "sliceSep", "");
  PO_ADD_PART(slice, SoGroup, "sliceSep", "");
  PO_ADD_HIDDEN_PART(sliceBorderSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(sliceBorderApp, SoAppearanceKit, "sliceBorderSep", "");
  PO_ADD_PART(sliceBorder, SoGroup, "sliceBorderSep", "");
  PO_ADD_HIDDEN_PART(extAnnotBoxSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(extAnnotBoxApp, SoAppearanceKit, "extAnnotBoxSep", "");
  PO_ADD_PART(extAnnotBox, SoAnnotation, "extAnnotBoxSep", "");
  PO_ADD_HIDDEN_PART(extAnnotBoxBorderSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(extAnnotBoxBorderApp, SoAppearanceKit, "extAnnotBoxBorderSep", "");
  PO_ADD_PART(extAnnotBoxBorder, SoAnnotation, "extAnnotBoxBorderSep", "");
  PO_ADD_HIDDEN_PART(extAnnotTextSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(extAnnotTextApp, SoAppearanceKit, "extAnnotTextSep", "");
  PO_ADD_PART(extAnnotText, SoAnnotation, "extAnnotTextSep", "");
  PO_ADD_HIDDEN_PART(extAnnotValueSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(extAnnotValueApp, SoAppearanceKit, "extAnnotValueSep", "");
  PO_ADD_PART(extAnnotValue, SoAnnotation, "extAnnotValueSep", "");
  PO_ADD_HIDDEN_PART(extAnnotPercentSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(extAnnotPercentApp, SoAppearanceKit, "extAnnotPercentSep", "");
  PO_ADD_PART(extAnnotPercent, SoAnnotation, "extAnnotPercentSep", "");
  PO_ADD_HIDDEN_PART(arrowSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(arrowApp, SoAppearanceKit, "arrowSep", "");
  PO_ADD_PART(arrow, SoGroup, "arrowSep", "");
  PO_ADD_HIDDEN_PART(intAnnotBoxSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(intAnnotBoxApp, SoAppearanceKit, "intAnnotBoxSep", "");
  PO_ADD_PART(intAnnotBox, SoAnnotation, "intAnnotBoxSep", "");
  PO_ADD_HIDDEN_PART(intAnnotBoxBorderSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(intAnnotBoxBorderApp, SoAppearanceKit, "intAnnotBoxBorderSep", "");
  PO_ADD_PART(intAnnotBoxBorder, SoAnnotation, "intAnnotBoxBorderSep", "");
  PO_ADD_HIDDEN_PART(intAnnotTextSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(intAnnotTextApp, SoAppearanceKit, "intAnnotTextSep", "");
  PO_ADD_PART(intAnnotText, SoAnnotation, "intAnnotTextSep", "");
  PO_ADD_HIDDEN_PART(intAnnotValueSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(intAnnotValueApp, SoAppearanceKit, "intAnnotValueSep", "");
  PO_ADD_PART(intAnnotValue, SoAnnotation, "intAnnotValueSep", "");
  PO_ADD_HIDDEN_PART(intAnnotPercentSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(intAnnotPercentApp, SoAppearanceKit, "intAnnotPercentSep", "");
  PO_ADD_PART(intAnnotPercent, SoAnnotation, "intAnnotPercentSep", "");

  if (!isDefault) {
    // Assigning a field clears its default flag, and a field without that flag is written to file;
    // comparing first keeps an unchanged radius at its default.
    if (radius.getValue() != radiusValue)
      radius = radiusValue;
    if (numSlices > 0) {
      if (texts)
        sliceText.setValues(0, numSlices, texts);
      // setValues never shortens a field, so setNum fixes the final length and also drops the
      // single default entry. A null texts array leaves sliceText empty, and since the slice count
      // is the smaller of the text and value counts, such a chart draws nothing until texts are
      // set.
      sliceText.setNum(texts ? numSlices : 0);
      if (values)
        sliceValue.setValues(0, numSlices, values);
      sliceValue.setNum(values ? numSlices : 0);
      // A negative colour count is treated as zero. An empty sliceColor makes slicePoints add no
      // material, so the slices then take the one in effect from the appearance part.
      const int count = colors ? std::max(numColors, 0) : 0;
      if (count > 0)
        sliceColor.setValues(0, count, colors);
      sliceColor.setNum(count);
    }
  }
  PO_KIT_INIT_INSTANCE();
  // The list names each field added above; keep the two in step when a field is added or removed.
  watchFields({&radius,
               &sliceText,
               &sliceValue,
               &sliceColor,
               &intAnnotPosition,
               &intAnnotAlignment,
               &intAnnotTextVisibility,
               &intAnnotValueVisibility,
               &intAnnotPercentVisibility,
               &intAnnotAddStringVisibility,
               &intAnnotTextFontName,
               &intAnnotTextFontSize,
               &intAnnotValueFontName,
               &intAnnotValueFontSize,
               &intAnnotPercentFontName,
               &intAnnotPercentFontSize,
               &intAnnotAddString,
               &intAnnotDistance,
               &extAnnotPosition,
               &extAnnotAlignment,
               &extAnnotTextVisibility,
               &extAnnotValueVisibility,
               &extAnnotPercentVisibility,
               &extAnnotAddStringVisibility,
               &extAnnotTextFontName,
               &extAnnotTextFontSize,
               &extAnnotValueFontName,
               &extAnnotValueFontSize,
               &extAnnotPercentFontName,
               &extAnnotPercentFontSize,
               &extAnnotAddString,
               &extAnnotDistance1,
               &extAnnotDistance2,
               &extAnnotDistance3,
               &arrowVisibility,
               &arrowHeight,
               &arrowWidth,
               &sliceGroupActive,
               &sliceGroupMinValue,
               &sliceGroupFlagMin,
               &sliceGroupString,
               &sliceToTranslateNumber,
               &sliceToTranslateValue,
               &sliceAngleStep});
  // These are the two elements that getMiscTextAttr and getFormat read through currentAttribute,
  // so the text attributes and the number format in effect can come from outside the chart.
  dependsOn({PoMiscTextAttrElement::getClassStackIndex(), PoNumericDisplayFormatElement::getClassStackIndex()});
  // Annotation boxes start out black. The material goes into the appearance kits and not into the
  // geometry parts, so it outlasts resetAllPart and later rebuilds.
  for (const char* box : {"intAnnotBoxApp.material", "extAnnotBoxApp.material"}) {
    auto* material = new SoMaterial;
    material->diffuseColor.setValue(0.0f, 0.0f, 0.0f);
    setAnyPart(box, material);
  }
}

PoPieChart::~PoPieChart()
{
  // Each pointer starts out at the member embedded in this object, so the embedded address is
  // passed along as the reference for the default case.
  releaseAttribute(m_textAttr, &m_embeddedTextAttr);
  releaseAttribute(m_format, &m_embeddedFormat);
}

// ---------------------------------------------------------------------------------------------
// Attributes, dependencies, writing

void PoPieChart::setMiscTextAttr(PbMiscTextAttr* attr)
{
  // m_textAttr is a plain pointer and not one of the watched fields, so the kit has to be touched
  // by hand after the switch; setFormat does the same for the number format.
  setAttribute(m_textAttr, &m_embeddedTextAttr, attr);
  touchKit();
}

const PbMiscTextAttr* PoPieChart::getMiscTextAttr() const
{
  return currentAttribute<PoMiscTextAttrElement>(m_textAttr, &m_embeddedTextAttr);
}

void PoPieChart::setFormat(PbNumericDisplayFormat* format)
{
  setAttribute(m_format, &m_embeddedFormat, format);
  touchKit();
}

const PbNumericDisplayFormat* PoPieChart::getFormat() const
{
  return currentAttribute<PoNumericDisplayFormatElement>(m_format, &m_embeddedFormat);
}

void PoPieChart::basicObjectChange(PbBase* obj)
{
  // The parent handles the notification first. Then obj is offered to both attributes, as the call
  // itself does not tell which of them it concerns.
  inherited::basicObjectChange(obj);
  attributeChanged(obj, m_textAttr, &m_embeddedTextAttr);
  attributeChanged(obj, m_format, &m_embeddedFormat);
}

void PoPieChart::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  // The parts this class adds come after those of its parent.
  setPartsDefaultAfter(PoPloxan::getClassNodekitCatalog());
}

// ---------------------------------------------------------------------------------------------
// Slices to translate and picking

void PoPieChart::setSliceToTranslate(int sliceNumber, float distance)
{
  // The pairs live in two parallel fields: entry i of the numbers belongs to entry i of the
  // distances. Slice numbers count from 0, and savePieChartAttr applies a negative number to the
  // grouped slice.
  pieslices::setTranslation(sliceToTranslateNumber, sliceToTranslateValue, sliceNumber, distance,
                            "PoPieChart::setSliceToTranslate");
}

float PoPieChart::getSliceToTranslate(int sliceNumber) const
{
  return pieslices::translation(sliceToTranslateNumber, sliceToTranslateValue, sliceNumber);
}

// The path must run through this very chart, or the result is FALSE and sliceNumber is left as it
// was; this keeps a pick on another chart from being answered here. The number itself is derived
// from the tail node of the path, and the shapes carry the names given by computeSliceNames.
int PoPieChart::getPickedSliceNumber(const SoPath* path, int& sliceNumber) const
{
  const int length = tessaro::pathaccess::fullLength(path);
  bool holdsChart = false;
  // The search runs from the tail towards the head and stops at the first match. A path of length
  // 0 never enters the loop and so gives FALSE.
  for (int i = 0; i < length && !holdsChart; ++i)
    holdsChart = tessaro::pathaccess::fromTail(path, i) == this;
  if (!holdsChart)
    return FALSE;
  return pieslices::sliceNumberOf(tessaro::pathaccess::fromTail(path, 0), sliceNumber) ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------------------------
// Per-rebuild computations

void PoPieChart::resetAllPart()
{
  // Only geometry is removed. The appearance kits stay, so colours and fonts set by the user
  // survive a rebuild that draws nothing.
  for (const char* part :
       {"intAnnotText", "intAnnotValue", "intAnnotPercent", "intAnnotBox", "intAnnotBoxBorder", "extAnnotText",
        "extAnnotValue", "extAnnotPercent", "extAnnotBox", "extAnnotBoxBorder", "slice", "sliceBorder", "arrow"})
    setAnyPart(part, nullptr);
}

void PoPieChart::savePieChartAttr()
{
  // Freezes the fields into plain numbers for one rebuild, with the defaults filled in. It must
  // run before the other computations, since it sizes the slice array and empties the display list
  // that they fill.
  PieChartAttr& a = m_pieChartAttr;
  const PbMiscTextAttr* textAttr = getMiscTextAttr();
  // These values stand when there is no text attribute: lines break at a newline and the line
  // length is 0.
  a.endLineChar = '\n';
  a.lineLength = 0;
  if (textAttr)
    textAttr->getLineLength(a.endLineChar, a.lineLength);
  const SbString defaultFont = textAttr ? textAttr->getFontName() : SbString("defaultFont");
  const float domainX = getDomain()->getDeltaX();
  // The entries alternate internal and external for text, value and percentage. The annotation
  // code finds a font by adding 1 to the internal index for the external kind, so this order is
  // fixed.
  const struct {
    const SoSFString& name;
    const SoSFFloat& size;
  } fonts[6] = {{intAnnotTextFontName, intAnnotTextFontSize},       {extAnnotTextFontName, extAnnotTextFontSize},
                {intAnnotValueFontName, intAnnotValueFontSize},     {extAnnotValueFontName, extAnnotValueFontSize},
                {intAnnotPercentFontName, intAnnotPercentFontSize}, {extAnnotPercentFontName, extAnnotPercentFontSize}};
  for (int i = 0; i < 6; ++i) {
    a.fonts[i].name = fonts[i].name.getValue().getLength() > 0 ? fonts[i].name.getValue() : defaultFont;
    // A font size is a fraction of the domain width, whether set or defaulted. On a domain 10
    // wide, an unset size gives 0.025 * 10 = 0.25 and a field value of 0.05 gives 0.5.
    a.fonts[i].size = (fonts[i].size.getValue() > 0.0f ? fonts[i].size.getValue() : 0.025f) * domainX;
  }
  // Zero, negative and NaN sizes all fail the comparison and yield the fallback. For the
  // annotation distances the fallback is a fraction of the radius: the drawing code tests the
  // field again and multiplies by the radius only if it was not set.
  auto orDefault = [](const SoSFFloat& field, float fallback) {
    return field.getValue() > 0.0f ? field.getValue() : fallback;
  };
  a.intDistance = orDefault(intAnnotDistance, 0.6667f);
  a.extDistance1 = orDefault(extAnnotDistance1, 1.05f);
  a.extDistance2 = orDefault(extAnnotDistance2, 0.1f);
  a.extDistance3 = orDefault(extAnnotDistance3, 0.2f);
  a.arrowWidth = orDefault(arrowWidth, 0.015f);
  a.arrowHeight = orDefault(arrowHeight, 0.015f);
  // A slice needs both a text and a value, so the shorter field decides: 5 texts and 4 values make
  // 4 slices.
  a.numSlices = std::min(std::min(sliceText.getNum(), sliceValue.getNum()), kMaxSlices);
  // Fresh objects replace the old ones, so no translation, name or string of an earlier rebuild
  // lingers on a slice that no longer has one.
  a.slices.assign(size_t(a.numSlices), SliceAttr());
  a.grouped = SliceAttr();
  a.display.clear();
  // Numbers of no drawn slice (numSlices and beyond) are ignored.
  const int count = std::min(sliceToTranslateNumber.getNum(), sliceToTranslateValue.getNum());
  // Later entries win over earlier ones. With numbers 2, -1, 2 and distances 0.1, 0.3, 0.5, slice
  // 2 moves by 0.5 and the grouped slice by 0.3.
  for (int i = 0; i < count; ++i) {
    const int number = sliceToTranslateNumber[i];
    if (number < 0)
      a.grouped.translation = sliceToTranslateValue[i];
    else if (number < a.numSlices)
      a.slices[size_t(number)].translation = sliceToTranslateValue[i];
  }
}

void PoPieChart::computeSlicePartValuesToDisplay()
{
  // Fills the display list with signed codes: slice k is stored as k + 1, the grouped slice as a
  // negative number. Counting from 1 lets the sign alone tell the two apart, even for slice 0.
  PieChartAttr& a = m_pieChartAttr;
  double total = 0.0;
  // Negative values count as zero here, so that they cannot shrink the total and push the
  // percentages of the drawn slices above 100.
  for (int k = 0; k < a.numSlices; ++k)
    total += std::max(sliceValue[k], 0.0f);
  // A total of zero would mean a division by zero; the factor 0 gives every slice 0 percent, and
  // the display list then stays empty.
  const float inverse = total > 0.0 ? float(1.0 / total) : 0.0f;
  for (int k = 0; k < a.numSlices; ++k) {
    SliceAttr& s = a.slices[size_t(k)];
    s.value = sliceValue[k];
    s.percent = inverse * s.value * 100.0f;
    // Zero and negative values get no slice, yet the others keep their own index. Values 4, 0, 6
    // give the codes 1 and 3, so texts, colours and names still match.
    if (s.value > 0.0f)
      a.display.push_back(k + 1);
  }
  if (a.display.empty() || !sliceGroupActive.getValue())
    return;
  // With PERCENTAGE the limit is a share of the total: 5 on a total of 200 gives 10. Otherwise the
  // field value is compared directly.
  const double threshold =
    sliceGroupMinValue.getValue() * (sliceGroupFlagMin.getValue() == PERCENTAGE ? total * 0.01 : 1.0);
  std::vector<int> kept;
  double groupedValue = 0.0;
  int small = 0;
  for (int code : a.display) {
    const float value = a.slices[size_t(code - 1)].value;
    // The comparison is strict, so a value exactly at the limit keeps its own slice.
    if (value < threshold) {
      ++small;
      groupedValue += value;
    } else {
      kept.push_back(code);
    }
  }
  // A single small slice stays a slice of its own.
  if (small < 2)
    return;
  // The grouped slice goes last. Values 50, 45, 3, 2 with a limit of 5 percent give the codes 1,
  // 2, -5, and the group holds the value 5 and 5 percent. If all slices are small, the group alone
  // fills the whole pie.
  kept.push_back(-(a.numSlices + 1));
  a.display = kept;
  a.grouped.value = float(groupedValue);
  // The total is above zero here, because a non-empty display list means at least one positive
  // value.
  a.grouped.percent = float(groupedValue / total * 100.0);
}

PoPieChart::SliceAttr& PoPieChart::sliceOf(int displayCode)
{
  // Expects a code from the display list. Zero never occurs there; it would turn into a huge
  // index.
  return displayCode < 0 ? m_pieChartAttr.grouped : m_pieChartAttr.slices[size_t(displayCode - 1)];
}

void PoPieChart::computeSliceNames()
{
  for (int code : m_pieChartAttr.display) {
    SbString name("Slice");
    // Names use the number counted from 0, so code 1 becomes "Slice0" and the grouped slice
    // "Slice-1", in line with the negative number that addresses it in sliceToTranslateNumber.
    name += SbString(code < 0 ? -1 : code - 1);
    sliceOf(code).name = name;
  }
}

// values[i] must belong to the i-th displayed slice and not to slice number i, as finishRebuild
// arranges. A nonzero isPercent stores the strings as percentages, without the percent sign, which
// measureAnnot appends.
void PoPieChart::computeStringsToDisplay(const float* values, int count, int isPercent)
{
  PiNumericFormat format;
  // The format is given the whole array before the first string is made, so one setting serves all
  // slices.
  format.setFormat(getFormat(), count, values, TRUE);
  char buffer[PiNumericFormat::MAX_STRING_SIZE];
  const std::vector<int>& display = m_pieChartAttr.display;
  for (int i = 0; i < count && i < int(display.size()); ++i) {
    format.getString(values[i], buffer);
    SliceAttr& s = sliceOf(display[size_t(i)]);
    (isPercent ? s.percentText : s.valueText) = buffer;
  }
}

std::vector<float> PoPieChart::sliceEnds() const
{
  // Returns the end angle of each displayed slice in radians, counted from the positive x axis.
  // Shares of 50, 25 and 25 percent give about 3.1416, 4.7124 and 6.2832. A slice starts where the
  // one before ends, so neighbours share the same edge.
  std::vector<float> ends;
  // The sum runs in double and is rounded only when stored, so rounding does not build up over
  // many slices.
  double angle = 0.0;
  for (int code : m_pieChartAttr.display) {
    const SliceAttr& s = code < 0 ? m_pieChartAttr.grouped : m_pieChartAttr.slices[size_t(code - 1)];
    angle += s.percent * kTwoPi * 0.01;
    ends.push_back(float(angle));
  }
  return ends;
}

// Returns true when there is something to draw; on false the caller must return the value left in
// ending. On true, ending still holds REBUILD_EXIT, so the caller has to return REBUILT by itself,
// as both derived charts do.
bool PoPieChart::prepareRebuild(const char* method, std::initializer_list<const SoField*> ownFields, RebuildEnd& ending)
{
  // Without slices the kit is left unbuilt; unusable fields draw nothing and end the rebuild.
  ending = REBUILD_EXIT;
  if (sliceValue.getNum() == 0) {
    resetAllPart();
    return false;
  }
  // A NaN or infinite radius, value or position would reach the geometry and the total.
  bool finite = tessaro::finitefields::fieldsAreFinite(method, this, {&radius, &sliceValue, &sliceAngleStep},
                                                       "the chart is not drawn");
  // The fields of the derived class, such as its centre, are tested only while everything before
  // was finite, so checking stops at the first failure.
  for (const SoField* field : ownFields)
    finite = finite && tessaro::finitefields::fieldsAreFinite(method, this, {field}, "the chart is not drawn");
  if (!finite) {
    resetAllPart();
    ending = REBUILT;
    return false;
  }
  // The order is fixed: the first call clears the display list, the second fills it, and the third
  // names the slices found in it.
  savePieChartAttr();
  computeSlicePartValuesToDisplay();
  computeSliceNames();
  // Reached when no value is positive or when there are no texts, although sliceValue itself has
  // entries.
  if (m_pieChartAttr.display.empty()) {
    resetAllPart();
    return false;
  }
  return true;
}

// Gives the contour of one displayed slice: count points along the arc, followed by the slice's
// centre at index count. The array belongs to m_arc, which the next call sets anew, so callers
// copy the points before they go on to the next slice.
const SbVec3f* PoPieChart::slicePoints(size_t index, const std::vector<float>& ends, const SbVec2f& center, int& count,
                                       SoGroup* group)
{
  const int code = m_pieChartAttr.display[index];
  const float start = index == 0 ? 0.0f : ends[index - 1], end = ends[index];
  const float mid = (start + end) / 2.0f;
  SbVec2f sliceCenter = center;
  // A translated slice moves along its bisector. One from 0 to a quarter turn with a translation
  // of 0.2 shifts by about (0.141, 0.141). Zero and negative distances leave it in place.
  if (sliceOf(code).translation > 0.0f)
    sliceCenter += sliceOf(code).translation * SbVec2f(std::cos(mid), std::sin(mid));
  m_arc.setValues(sliceCenter, radius.getValue(), start, end);
  m_arc.setAngleStep(sliceAngleStep.getValue());
  const int colors = sliceColor.getNum();
  if (colors > 0) {
    auto* material = new SoMaterial;
    // Colours repeat when there are fewer than slices: with 3 colours, slice 3 takes colour 0
    // again. The index comes from the slice number and not the display position, so hiding or
    // grouping others does not recolour a slice. The group takes the last colour.
    material->diffuseColor.setValue(sliceColor[code < 0 ? colors - 1 : (code - 1) % colors]);
    group->addChild(material);
  }
  return m_arc.getPoints(count);
}

void PoPieChart::finishRebuild(const SbVec2f& center, const SbVec2f& zRange)
{
  std::vector<float> values, percents;
  // Collected in display order, which is how computeStringsToDisplay assigns the strings.
  for (int code : m_pieChartAttr.display) {
    values.push_back(sliceOf(code).value);
    percents.push_back(sliceOf(code).percent);
  }
  // The strings must be ready before the drawing calls below, since the boxes are sized from them.
  // Both annotation kinds share them, so they are made once if either kind shows them.
  if (intAnnotValueVisibility.getValue() || extAnnotValueVisibility.getValue())
    computeStringsToDisplay(values.data(), int(values.size()), 0);
  if (intAnnotPercentVisibility.getValue() || extAnnotPercentVisibility.getValue())
    computeStringsToDisplay(percents.data(), int(percents.size()), 1);
  drawExternalAnnotations(center, zRange);
  drawInternalAnnotations(center, zRange);
}
