#include <Tessaro/axes/PoLogAxis.h>

#include "AxisFiniteFields.h"

#include <Tessaro/axes/PiAxisGraduation.h>
#include <Tessaro/axes/PiLogGraduation.h>
#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/helpers/PiText.h>

#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSeparator.h>

#include <algorithm>
#include <cmath>
#include <vector>

PO_KIT_SOURCE(PoLogAxis);

void PoLogAxis::initClass()
{
  PO_KIT_INIT_CLASS(PoLogAxis, PoCartesianAxis, "PoCartesianAxis");
}

PoLogAxis::PoLogAxis()
{
  constructP();
}

PoLogAxis::PoLogAxis(const SbVec3f& startPoint, float endValue, Type axisType, DecadeListDef listDef,
                     const unsigned short* list, int num)
{
  constructP();
  if (start.getValue() != startPoint)
    start.setValue(startPoint);
  if (end.getValue() != endValue)
    end.setValue(endValue);
  if (type.getValue() != axisType)
    type.setValue(axisType);
  if (decadeListDef.getValue() != listDef)
    decadeListDef.setValue(listDef);
  if (list && num > 0)
    decadeList.setValues(0, num, list);
  else
    decadeList.setNum(0);
}

void PoLogAxis::constructP()
{
  PO_KIT_CONSTRUCTOR(PoLogAxis);
  PO_ADD_FIELD(decadeList, (2));
  PO_ADD_FIELD(decadeListDef, (DECADE_LIST_AUTO));
  PO_ADD_FIELD(tenPowerRep, (TEN_POWER_POW10));
  PO_ADD_FIELD(decadeRep, (DECADE_NONE));
  PO_ADD_FIELD(decadeFontName, (""));
  PO_ADD_FIELD(decadeFontSize, (0.0f));
  PO_ADD_FIELD(multFactorPosition, (MULT_FACTOR_END));
  PO_ADD_FIELD(multFactorDistAxis, (0.0f));
  PO_ADD_PART(multFactorSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(multFactorApp, SoAppearanceKit, "multFactorSep", "");
  PO_ADD_PART(multFactor, SoGroup, "multFactorSep", "");
  PO_ADD_PART(decadeTextSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(decadeTextApp, SoAppearanceKit, "decadeTextSep", "");
  PO_ADD_PART(decadeText, SoGroup, "decadeTextSep", "");
  PO_DEFINE_ENUM_VALUE(DecadeListDef, DECADE_LIST_AUTO);
  PO_DEFINE_ENUM_VALUE(DecadeListDef, DECADE_LIST_NON_AUTO);
  PO_DEFINE_ENUM_VALUE(TenPowGradRep, TEN_POWER_POW10);
  PO_DEFINE_ENUM_VALUE(TenPowGradRep, TEN_POWER_DECIMAL);
  PO_DEFINE_ENUM_VALUE(TenPowGradRep, TEN_POWER_AUTO);
  PO_DEFINE_ENUM_VALUE(DecadeRep, DECADE_NONE);
  PO_DEFINE_ENUM_VALUE(DecadeRep, DECADE_AS_TEN_POWER);
  PO_DEFINE_ENUM_VALUE(DecadeRep, DECADE_DECIMAL);
  PO_DEFINE_ENUM_VALUE(DecadeRep, DECADE_DIGIT);
  PO_DEFINE_ENUM_VALUE(DecadeRep, DECADE_AUTO);
  PO_DEFINE_ENUM_VALUE(MultFactorPosition, MULT_FACTOR_START);
  PO_DEFINE_ENUM_VALUE(MultFactorPosition, MULT_FACTOR_END);
  PO_DEFINE_ENUM_VALUE(MultFactorPosition, MULT_FACTOR_EXTR);
  PO_DEFINE_ENUM_VALUE(MultFactorPosition, MULT_FACTOR_GRAD);
  PO_SET_ENUM_TYPE(decadeListDef, DecadeListDef);
  PO_SET_ENUM_TYPE(tenPowerRep, TenPowGradRep);
  PO_SET_ENUM_TYPE(decadeRep, DecadeRep);
  PO_SET_ENUM_TYPE(multFactorPosition, MultFactorPosition);
  PO_KIT_INIT_INSTANCE();

  m_logAttr = LogAxisAttr();
  watchFields({&decadeList, &decadeListDef, &tenPowerRep, &decadeRep, &decadeFontName, &decadeFontSize,
               &multFactorPosition, &multFactorDistAxis});
}

PoLogAxis::~PoLogAxis() = default;

// ---------------------------------------------------------------------------------------------
// Attributes

void PoLogAxis::getLogGrad(unsigned short& num, unsigned short* list, TenPowGradRep& tenPower, DecadeRep& decade,
                           SbString& fontName, float& fontSize) const
{
  if (isBuilt()) {
    const LogAxisAttr& l = m_logAttr;
    num = (unsigned short)l.decadeListNum;
    for (int i = 0; list && i < l.decadeListNum; ++i)
      list[i] = (unsigned short)l.decadeList[i];
    tenPower = TenPowGradRep(l.tenPowerRep);
    decade = DecadeRep(l.decadeRep);
    fontName = l.decadeFontName;
    fontSize = l.decadeFontSize;
    return;
  }
  num = (unsigned short)std::min(decadeList.getNum(), PiLogGraduation::MAX_DECADE_LIST);
  for (int i = 0; list && i < num; ++i)
    list[i] = decadeList[i];
  tenPower = TenPowGradRep(tenPowerRep.getValue());
  decade = DecadeRep(decadeRep.getValue());
  fontName = decadeFontName.getValue();
  if (fontName.getLength() == 0)
    fontName = getMiscTextAttr()->getFontName();
  fontSize = decadeFontSize.getValue();
}

void PoLogAxis::getMultFactor(MultFactorPosition& position, float& distance) const
{
  if (isBuilt()) {
    position = MultFactorPosition(m_logAttr.multFactorPosition);
    distance = m_logAttr.multFactorDistAxis;
  } else {
    position = MultFactorPosition(multFactorPosition.getValue());
    distance = multFactorDistAxis.getValue();
  }
}

void PoLogAxis::saveAxisAttr()
{
  PoCartesianAxis::saveAxisAttr();
  LogAxisAttr& l = m_logAttr;
  l.multFactorPosition = multFactorPosition.getValue();
  l.multFactorDistAxis = multFactorDistAxis.getValue();
  l.tenPowerRep = tenPowerRep.getValue();
  l.decadeRep = decadeRep.getValue();
  l.decadeListDef = decadeListDef.getValue();
  l.decadeFontName = decadeFontName.getValue();
  if (l.decadeFontName.getLength() == 0)
    l.decadeFontName = getMiscTextAttr()->getFontName();
  l.decadeFontSize = decadeFontSize.getValue();
  resolveDecadeListP(l, decadeList, "PoLogAxis::saveAxisAttr");
}

void PoLogAxis::setDefaultOnNonWritingFields()
{
  PoCartesianAxis::setDefaultOnNonWritingFields();
  if (getNodeWriteFormat() == FIELDS_WRITE_FORMAT) {
    SoSFNode* parts[] = {&multFactorSep, &multFactorApp, &multFactor, &decadeTextSep, &decadeTextApp, &decadeText};
    for (SoSFNode* p : parts)
      p->setDefault(TRUE);
  }
}

// ---------------------------------------------------------------------------------------------
// Rebuild

void PoLogAxis::rebuild()
{
  preRebuild();
  if (!axisFieldsAreFinite("PoLogAxis::rebuild", this)) {
    return;
  }
  saveAxisAttr();
  setDefaultAttr(Plane(type.getValue()));

  auto* transfo = new SoMatrixTransform;
  float along = 1, across = 1;
  computeTransfo(start.getValue(), transfo, along, across);
  setPartP("transform", transfo);

  const float s = getStartAlong();
  const float e = end.getValue();
  if (!std::isfinite(s) || !std::isfinite(e)) {
    PoDebugError::post("PoLogAxis::rebuild", "%s: start %g and end %g must be finite; the axis keeps its parts",
                       labelP(), double(s), double(e));
    return;
  }
  // Nothing to graduate: the parts of the previous rebuild stay.
  if (s == e)
    return;

  buildBodyAndArrowP(s, e);
  buildLogAxisP(m_logAttr, s, e);
  finishRebuildP(s, e);
}
