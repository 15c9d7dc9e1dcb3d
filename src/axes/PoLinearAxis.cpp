/*
 * Builds an axis with evenly stepped numeric graduations. A rebuild settles the step, finds the
 * first graduation and their count, formats each value into a text pool, and lets selectGradsP
 * pick the main texts from which the axis is drawn. When the number format takes out a power of
 * ten, that factor is either appended to each label or drawn separately near the ends. m_linAttr
 * keeps the values the rebuild used, and the getters report those once the axis is built.
 */
#include <Tessaro/axes/PoLinearAxis.h>

#include "internal/EnumFields.h"

#include "AxisGroupSupport.h"
#include "EqualLabels.h"
#include "LegibleStep.h"

#include <Tessaro/axes/PiAxisGraduation.h>
#include <Tessaro/elements/PoNumericDisplayFormatElement.h>

#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cmath>
#include <optional>
#include <cstdio>
#include <vector>

PO_KIT_SOURCE(PoLinearAxis);

namespace enumfields = tessaro::enumfields;

void PoLinearAxis::initClass()
{
  PO_KIT_INIT_CLASS(PoLinearAxis, PoCartesianAxis, "PoCartesianAxis");
}

// The format points at the embedded one until setFormat supplies another; helpers receive the
// embedded address too, so that they can tell the two apart.
PoLinearAxis::PoLinearAxis() : m_embeddedFormat(PbNumericDisplayFormat::AUTO_FORMAT, 0, 0), m_format(&m_embeddedFormat)
{
  constructP();
}

PoLinearAxis::PoLinearAxis(const SbVec3f& startPoint, float endValue, Type axisType, float stepValue)
  : m_embeddedFormat(PbNumericDisplayFormat::AUTO_FORMAT, 0, 0), m_format(&m_embeddedFormat)
{
  constructP();
  AxisGroupSupport::placeAxis(*this, startPoint, endValue, axisType);
  if (step.getValue() != stepValue)
    step.setValue(stepValue);
}

void PoLinearAxis::constructP()
{
  PO_KIT_CONSTRUCTOR(PoLinearAxis);
  PO_ADD_FIELD(step, (0.0f));
  PO_ADD_FIELD(gradFit, (GRAD_UNFIT));
  PO_ADD_FIELD(multFactorPosition, (MULT_FACTOR_END));
  PO_ADD_FIELD(multFactorDistAxis, (0.0f));
  PO_ADD_HIDDEN_PART(multFactorSep, SoSeparator, "alternateRep", "");
  // The appearance comes before the factor's group under the same separator, so its font reaches
  // the factor text and stays inside the separator.
  PO_ADD_PART(multFactorApp, SoAppearanceKit, "multFactorSep", "");
  PO_ADD_PART(multFactor, SoGroup, "multFactorSep", "");
  PO_DEFINE_ENUM_VALUE(GradFit, GRAD_FIT);
  PO_DEFINE_ENUM_VALUE(GradFit, GRAD_UNFIT);
  PO_DEFINE_ENUM_VALUE(MultFactorPosition, MULT_FACTOR_START);
  PO_DEFINE_ENUM_VALUE(MultFactorPosition, MULT_FACTOR_END);
  PO_DEFINE_ENUM_VALUE(MultFactorPosition, MULT_FACTOR_EXTR);
  PO_DEFINE_ENUM_VALUE(MultFactorPosition, MULT_FACTOR_GRAD);
  PO_SET_ENUM_TYPE(gradFit, GradFit);
  PO_SET_ENUM_TYPE(multFactorPosition, MultFactorPosition);
  PO_KIT_INIT_INSTANCE();

  // Matches the field defaults, so the record is defined before the first rebuild fills it.
  m_linAttr.multFactorPosition = MULT_FACTOR_END;
  m_linAttr.multFactorDistAxis = 0.0f;
  m_linAttr.step = 0.0f;
  m_linAttr.first = 0.0f;
  watchFields({&step, &gradFit, &multFactorPosition, &multFactorDistAxis});
  // The format may come from the traversal state, as getFormat shows, so the built axis depends on
  // that element as well as on its fields.
  dependsOn({PoNumericDisplayFormatElement::getClassStackIndex()});
}

PoLinearAxis::~PoLinearAxis()
{
  releaseAttribute(m_format, &m_embeddedFormat);
}

// ---------------------------------------------------------------------------------------------
// Graduation rule

void PoLinearAxis::getLinGradStep(float range, float& stepValue)
{
  // The argument works both ways: the requested step goes in and the step to use comes out.
  stepValue = PiAxisGraduation::linearStep(range, stepValue);
}

void PoLinearAxis::getLinGradFirstGrad(GradFit fit, float startValue, float endValue, float stepValue, float& first,
                                       int& count)
{
  PiAxisGraduation::linearFirstGrad(fit, startValue, endValue, stepValue, first, count);
}

void PoLinearAxis::getLinGrads(GradFit fit, float startValue, float endValue, float& stepValue, float& first,
                               int& count)
{
  // The range in double, so that the widest float ranges stay finite.
  stepValue = PiAxisGraduation::linearStep(double(endValue) - double(startValue), stepValue);
  PiAxisGraduation::linearFirstGrad(fit, startValue, endValue, stepValue, first, count);
}

// ---------------------------------------------------------------------------------------------
// Attributes

void PoLinearAxis::setFormat(PbNumericDisplayFormat* format)
{
  setAttribute(m_format, &m_embeddedFormat, format);
  touchKit();
}

const PbNumericDisplayFormat* PoLinearAxis::getFormat() const
{
  return currentAttribute<PoNumericDisplayFormatElement>(m_format, &m_embeddedFormat);
}

float PoLinearAxis::getStep() const
{
  // After a rebuild this is the step actually used, which can differ from the request still held
  // in the field.
  return isBuilt() ? m_linAttr.step : step.getValue();
}

void PoLinearAxis::getMultFactor(MultFactorPosition& position, float& distance) const
{
  if (isBuilt()) {
    // A rebuild stores -1 for an invalid position; the caller gets MULT_FACTOR_END in its place.
    position = enumfields::has(multFactorPosition, m_linAttr.multFactorPosition)
                 ? MultFactorPosition(m_linAttr.multFactorPosition)
                 : MULT_FACTOR_END;
    distance = m_linAttr.multFactorDistAxis;
  } else {
    position = enumfields::valueOr(multFactorPosition, MULT_FACTOR_END);
    distance = multFactorDistAxis.getValue();
  }
}

void PoLinearAxis::basicObjectChange(PbBase* obj)
{
  PoCartesianAxis::basicObjectChange(obj);
  attributeChanged(obj, m_format, &m_embeddedFormat);
}

// Takes a fresh copy of the fields. The step saved here is only the request, and buildParts later
// overwrites it and first with the results, so this has to run before buildParts reads them.
void PoLinearAxis::saveAxisAttr()
{
  PoCartesianAxis::saveAxisAttr();
  // -1, a position no case draws, for a value outside the enumeration.
  m_linAttr.multFactorPosition = enumfields::checked(multFactorPosition, "PoLinearAxis::rebuild").value_or(-1);
  m_linAttr.multFactorDistAxis = multFactorDistAxis.getValue();
  m_linAttr.step = step.getValue();
  m_linAttr.first = 0.0f;
}

void PoLinearAxis::setDefaultOnNonWritingFields()
{
  PoCartesianAxis::setDefaultOnNonWritingFields();
  setPartsDefault({&multFactorSep, &multFactorApp, &multFactor});
}

// ---------------------------------------------------------------------------------------------
// Rebuild

PoBase::RebuildEnd PoLinearAxis::buildParts()
{
  float s = 0, e = 0;
  RebuildEnd ending = REBUILT;
  if (!beginRebuildP("PoLinearAxis::rebuild", false, s, e, ending))
    return ending;

  float gradStart, gradEnd;
  computeGradLimit(s, e, gradStart, gradEnd);
  // The step is settled in two stages, first by the graduation rule and then by the legibility
  // rule; the count below must use the final value.
  float stepValue = m_linAttr.step;
  getLinGradStep(gradEnd - gradStart, stepValue);
  stepValue = legibleAxisStep("PoLinearAxis::rebuild", this, double(gradEnd) - double(gradStart), stepValue);
  float first = gradStart;
  int n = 0;
  // A fit outside its enumeration places no graduation.
  if (const std::optional<GradFit> fit = enumfields::checkedAs<GradFit>(gradFit, "PoLinearAxis::rebuild"))
    getLinGradFirstGrad(*fit, gradStart, gradEnd, stepValue, first, n);
  // Recorded for getStep, which reports this value and not the field once the axis is built.
  m_linAttr.step = stepValue;
  m_linAttr.first = first;

  int tenPower = 0;
  // Without graduations there is nothing to format, and tenPower stays 0, which also suppresses
  // the separate factor below.
  if (n > 0) {
    m_linAttr.format.setFormat(getFormat(), first, first + n * stepValue, stepValue, 0);
    tenPower = m_linAttr.format.getTenPower();
  }

  // Candidate texts in the first n pool buffers, the main ones copied into the next n.
  char** pool = n > 0 ? allocGradString(2 * n) : nullptr;
  // A missing pool counts as no graduations, so the loop never writes through a null pointer.
  if (pool == nullptr)
    n = 0;
  std::vector<float> values(size_t(n > 0 ? n : 0));
  char suffix[16] = "";
  // With a power of 3 the label "1.5" becomes "1.5E3". The 16 bytes hold the E, the sign and
  // digits of a 32-bit int, and the terminator.
  if (tenPower != 0 && m_linAttr.multFactorPosition == MULT_FACTOR_GRAD)
    std::snprintf(suffix, sizeof suffix, "E%d", tenPower);
  const SbBool addString = gradAddStringVisibility.getValue();
  for (int i = 0; i < n; ++i) {
    // Each value is computed from its index, so rounding does not build up from one to the next.
    // With first -0.3 and step 0.1, i = 3 gives a tiny remainder below the limit of 1e-6, which
    // becomes exactly 0.
    double v = double(first) + double(i) * double(stepValue);
    // A graduation that should be zero must not print as "-0.0" from rounding.
    if (std::fabs(v) <= 1e-5 * std::fabs(double(stepValue)))
      v = 0.0;
    values[i] = float(v);
    char number[PiNumericFormat::MAX_STRING_SIZE];
    // The text is made from the stored float, so that label and position describe the same number.
    m_linAttr.format.getString(values[i], number);
    PiAxisGraduation::copyText(pool[i], number);
    // The power goes on before the application's string, so a unit ends up after the whole number,
    // as in "1.5E3 m".
    PiAxisGraduation::appendText(pool[i], suffix);
    if (addString)
      PiAxisGraduation::appendText(pool[i], gradAddString.getValue().getString());
  }
  const char** texts = const_cast<const char**>(pool);
  // With n = 5 the candidates fill buffers 0 to 4 and the main texts 5 to 9, so copying a main
  // text cannot overwrite a candidate not yet read.
  char** mainTexts = pool ? pool + n : nullptr;
  selectGradsP(gradStart, gradEnd, stepValue, n, texts, values.data(), mainTexts);
  // Equal labels matter only when they are drawn, so hidden graduations give no warning.
  if (m_axisAttr.gradAttr.gradVisibility == VISIBILITY_ON)
    warnEqualNeighbourLabels("PoLinearAxis::rebuild", this, getNumMainGradsP(), mainTexts, stepValue);
  buildAxisElementsP(s, e, const_cast<const char**>(mainTexts));

  // A new group is installed even when it stays empty, which removes the factor of an earlier
  // rebuild.
  auto* group = new SoGroup;
  // The separate factor is left out where the labels already carry it, or where they are hidden or
  // have a font size of zero.
  if (tenPower != 0 && m_axisAttr.gradAttr.gradFontSize != 0.0f &&
      m_axisAttr.gradAttr.gradVisibility == VISIBILITY_ON && m_linAttr.multFactorPosition != MULT_FACTOR_GRAD) {
    float& distance = m_linAttr.multFactorDistAxis;
    switch (m_linAttr.multFactorPosition) {
    // The start case is the end case with the two ends swapped, and MULT_FACTOR_EXTR makes both
    // calls into the same group. The stored -1 matches no case and draws nothing.
    case MULT_FACTOR_START: buildMultFactorAtExtr(tenPower, e, s, distance, group); break;
    case MULT_FACTOR_END: buildMultFactorAtExtr(tenPower, s, e, distance, group); break;
    case MULT_FACTOR_EXTR:
      buildMultFactorAtExtr(tenPower, s, e, distance, group);
      buildMultFactorAtExtr(tenPower, e, s, distance, group);
      break;
    default: break;
    }
  }
  setPartP("multFactor", group);
  // The factor shares the font of the graduations it belongs to.
  setPartP("multFactorApp.font", getGradFontP());

  finishRebuildP(s, e);
  return REBUILT;
}
