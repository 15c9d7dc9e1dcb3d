/*
 * Builds a polar axis with evenly spaced graduations. After startRebuildP has accepted the fields,
 * buildParts settles the step, finds the first graduation and their number, formats one label for
 * each, and passes them on to have the main ones selected and drawn. The step actually used is
 * written back to m_linAttr, where getStep finds it. The number format is either the embedded one
 * or one given through setFormat, and the attribute helpers tell the two apart by comparing with
 * the address of the embedded member.
 */
#include <Tessaro/axes/PoPolarLinAxis.h>

#include "EqualLabels.h"
#include "LegibleStep.h"
#include "internal/EnumFields.h"
#include "internal/RebuildContext.h"

#include <Tessaro/axes/PiAxisGraduation.h>
#include <Tessaro/axes/PoLinearAxis.h>
#include <Tessaro/elements/PoNumericDisplayFormatElement.h>

#include <Inventor/nodes/SoFont.h>

#include <cmath>
#include <optional>
#include <cstdio>
#include <vector>

PO_KIT_SOURCE(PoPolarLinAxis);

namespace enumfields = tessaro::enumfields;

void PoPolarLinAxis::initClass()
{
  PO_KIT_INIT_CLASS(PoPolarLinAxis, PoPolarAxis, "PoPolarAxis");
}

PoPolarLinAxis::PoPolarLinAxis()
  : m_embeddedFormat(PbNumericDisplayFormat::AUTO_FORMAT, 0, 0), m_format(&m_embeddedFormat)
{
  // m_format already points at the embedded format when the kit is declared, so there is a format
  // from the start.
  constructP();
}

PoPolarLinAxis::PoPolarLinAxis(float offsetValue, float startRadiusValue, float endRadiusValue, float thetaValue,
                               float stepValue)
  : PoPolarAxis(offsetValue, startRadiusValue, endRadiusValue, thetaValue),
    m_embeddedFormat(PbNumericDisplayFormat::AUTO_FORMAT, 0, 0), m_format(&m_embeddedFormat)
{
  constructP();
  // Written only when it differs from the default of 0, so that an unchanged step keeps its
  // default flag.
  if (step.getValue() != stepValue)
    step.setValue(stepValue);
}

void PoPolarLinAxis::constructP()
{
  PO_KIT_CONSTRUCTOR(PoPolarLinAxis);
  PO_ADD_FIELD(step, (0.0f));
  PO_ADD_FIELD(gradFit, (GRAD_UNFIT));
  PO_DEFINE_ENUM_VALUE(GradFit, GRAD_FIT);
  PO_DEFINE_ENUM_VALUE(GradFit, GRAD_UNFIT);
  PO_SET_ENUM_TYPE(gradFit, GradFit);
  PO_KIT_INIT_INSTANCE();
  m_linAttr.step = 0.0f;
  m_linAttr.first = 0.0f;
  watchFields({&step, &gradFit});
  // The format can also come from the traversal state, so the kit declares that it depends on that
  // element.
  dependsOn({PoNumericDisplayFormatElement::getClassStackIndex()});
}

PoPolarLinAxis::~PoPolarLinAxis()
{
  // The embedded format is a member and goes away with the object; its address is passed so that
  // the helper can tell it from a format set from outside.
  releaseAttribute(m_format, &m_embeddedFormat);
}

void PoPolarLinAxis::setFormat(PbNumericDisplayFormat* format)
{
  setAttribute(m_format, &m_embeddedFormat, format);
  // Changing the attribute does not edit a field, so the kit has to be touched explicitly for the
  // new format to lead to a rebuild.
  touchKit();
}

const PbNumericDisplayFormat* PoPolarLinAxis::getFormat() const
{
  return currentAttribute<PoNumericDisplayFormatElement>(m_format, &m_embeddedFormat);
}

float PoPolarLinAxis::getStep() const
{
  // Before a build this is the requested step, which may be 0; afterwards it is the step the
  // graduations were drawn with.
  return isBuilt() ? m_linAttr.step : step.getValue();
}

void PoPolarLinAxis::basicObjectChange(PbBase* obj)
{
  PoPolarAxis::basicObjectChange(obj);
  attributeChanged(obj, m_format, &m_embeddedFormat);
}

void PoPolarLinAxis::saveAxisAttr()
{
  PoPolarAxis::saveAxisAttr();
  // buildParts overwrites this value with the step it settles on, so the request has to be read
  // from the field again for each rebuild.
  m_linAttr.step = step.getValue();
  m_linAttr.first = 0.0f;
}

PoBase::RebuildEnd PoPolarLinAxis::buildParts()
{
  RebuildEnd ending = REBUILT;
  if (!startRebuildP("PoPolarLinAxis::rebuild", ending))
    return ending;
  const float r0 = startRadius.getValue();
  const float r1 = endRadius.getValue();

  float g0, g1;
  computeGradLimit(r0, r1, g0, g1);
  // A step that is zero, negative or NaN is passed on as 0; linearStep and then legibleAxisStep
  // determine the value used.
  float stepValue = m_linAttr.step > 0.0f ? m_linAttr.step : 0.0f;
  float first = g0;
  int n = 0;
  stepValue = PiAxisGraduation::linearStep(double(g1) - double(g0), stepValue);
  stepValue = legibleAxisStep("PoPolarLinAxis::rebuild", this, double(g1) - double(g0), stepValue);
  // A fit outside its enumeration places no graduation.
  if (const std::optional<PoLinearAxis::GradFit> fit =
        enumfields::checkedAs<PoLinearAxis::GradFit>(gradFit, "PoPolarLinAxis::rebuild"))
    PoLinearAxis::getLinGradFirstGrad(*fit, g0, g1, stepValue, first, n);
  m_linAttr.step = stepValue;
  m_linAttr.first = first;

  int tenPower = 0;
  if (n > 0) {
    // The format is set for the whole range before a label is made, so that the labels share one
    // power of ten, which is taken out as tenPower.
    m_linAttr.format.setFormat(getFormat(), first, first + n * stepValue, stepValue, 0);
    tenPower = m_linAttr.format.getTenPower();
  }
  // One pool holds two halves. With n = 5, entries 0 to 4 take the text of each graduation and
  // entries 5 to 9 are left for the texts of the main ones, filled through mainTexts.
  char** pool = n > 0 ? allocGradString(2 * n) : nullptr;
  // Without a pool the axis is still drawn, only without graduations.
  if (pool == nullptr)
    n = 0;
  std::vector<float> values(static_cast<size_t>(n));
  char suffix[16] = "";
  // For tenPower 3 the suffix is "E3". It is used only when the factor belongs on the labels; the
  // other positions are handled by buildPolarMultFactorP.
  if (tenPower != 0 && m_multFactorPosition == MULT_FACTOR_GRAD)
    std::snprintf(suffix, sizeof suffix, "E%d", tenPower);
  const SbBool addString = gradAddStringVisibility.getValue();
  for (int i = 0; i < n; ++i) {
    // Computed from the index and not by repeated addition, so rounding errors do not pile up.
    // With first -0.3 and step 0.1, the fourth value comes out near -7e-9; that is within 1e-6, a
    // hundred-thousandth of the step, and becomes 0.
    double v = double(first) + double(i) * double(stepValue);
    if (std::fabs(v) <= 1e-5 * std::fabs(double(stepValue)))
      v = 0.0; // no "-0" from rounding
    values[i] = float(v);
    char number[PiNumericFormat::MAX_STRING_SIZE];
    m_linAttr.format.getString(values[i], number);
    // The order of the text is number, power suffix, then the user's added string.
    PiAxisGraduation::copyText(pool[i], number);
    PiAxisGraduation::appendText(pool[i], suffix);
    if (addString)
      PiAxisGraduation::appendText(pool[i], gradAddString.getValue().getString());
  }
  char** mainTexts = pool ? pool + n : nullptr;
  selectGradsP(g0, g1, stepValue, n, const_cast<const char**>(pool), values.data(), mainTexts);
  // Neighbouring labels that read the same matter only when the labels are shown, so the check is
  // skipped for hidden ones.
  if (m_axisAttr.gradAttr.gradVisibility == VISIBILITY_ON)
    warnEqualNeighbourLabels("PoPolarLinAxis::rebuild", this, getNumMainGradsP(), mainTexts, stepValue);
  buildAxisElementsP(r0, r1, const_cast<const char**>(mainTexts));
  // The graduation font serves the factor whatever the visibility of the texts.
  auto* font = static_cast<SoFont*>(getGradFontP());
  font->name.setValue(tessaro::rebuildcontext::fontNameForCoin(m_axisAttr.gradAttr.gradFontName));
  font->size.setValue(m_axisAttr.gradAttr.gradFontSize * m_axisAttr.alongScale);
  // Comes after the label loop's tenPower is known and uses the same font node for the factor as
  // was just set up for the graduations.
  buildPolarMultFactorP(tenPower, font);
  dropGradCoordsP();
  finishRebuildP(r0, r1);
  return REBUILT;
}
