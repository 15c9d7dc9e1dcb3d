#include <Tessaro/axes/PoLogAxis.h>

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

namespace {

// Texts smaller than this fraction of the along scale are not drawn by the automatic choices.
constexpr float kSmallestAutoSize = 0.007f;

} // namespace

void PoLogAxis::initClass()
{
  PO_KIT_INIT_CLASS(PoLogAxis, PoCartesianAxis, "PoCartesianAxis");
}

PoLogAxis::PoLogAxis()
{
  constructP();
}

PoLogAxis::PoLogAxis(const SbVec3f &startPoint, float endValue, Type axisType,
                     DecadeListDef listDef, const unsigned short *list, int num)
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
  watchFields({&decadeList, &decadeListDef, &tenPowerRep, &decadeRep, &decadeFontName,
               &decadeFontSize, &multFactorPosition, &multFactorDistAxis});
}

PoLogAxis::~PoLogAxis() = default;

// ---------------------------------------------------------------------------------------------
// Attributes

void PoLogAxis::getLogGrad(unsigned short &num, unsigned short *list, TenPowGradRep &tenPower,
                           DecadeRep &decade, SbString &fontName, float &fontSize) const
{
  if (isBuilt()) {
    const LogAxisAttr &l = m_logAttr;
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

void PoLogAxis::getMultFactor(MultFactorPosition &position, float &distance) const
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
  LogAxisAttr &l = m_logAttr;
  l.multFactorPosition = multFactorPosition.getValue();
  l.multFactorDistAxis = multFactorDistAxis.getValue();
  l.tenPowerRep = tenPowerRep.getValue();
  l.decadeRep = decadeRep.getValue();
  l.decadeListDef = decadeListDef.getValue();
  l.decadeFontName = decadeFontName.getValue();
  if (l.decadeFontName.getLength() == 0)
    l.decadeFontName = getMiscTextAttr()->getFontName();
  l.decadeFontSize = decadeFontSize.getValue();
  l.decadeListNum = 0;
  if (l.decadeListDef == DECADE_LIST_NON_AUTO) {
    std::vector<int> list, refused;
    PiLogGraduation::usableDecadeList(decadeList.getValues(0), decadeList.getNum(), list,
                                      &refused);
    for (int i : refused)
      PoDebugError::post("PoLogAxis::saveAxisAttr",
                         "%s: decadeList entry %d is %d; must be in 2..9, the entry is ignored",
                         labelP(), i, int(decadeList[i]));
    l.decadeListNum = int(list.size());
    std::copy(list.begin(), list.end(), l.decadeList);
  }
}

void PoLogAxis::setDefaultOnNonWritingFields()
{
  PoCartesianAxis::setDefaultOnNonWritingFields();
  if (getNodeWriteFormat() == FIELDS_WRITE_FORMAT) {
    SoSFNode *parts[] = {&multFactorSep, &multFactorApp, &multFactor,
                         &decadeTextSep, &decadeTextApp, &decadeText};
    for (SoSFNode *p : parts)
      p->setDefault(TRUE);
  }
}

// ---------------------------------------------------------------------------------------------
// Rebuild

void PoLogAxis::rebuild()
{
  preRebuild();
  saveAxisAttr();
  setDefaultAttr(Plane(type.getValue()));

  auto *transfo = new SoMatrixTransform;
  float along = 1, across = 1;
  computeTransfo(start.getValue(), transfo, along, across);
  setPartP("transform", transfo);

  const float s = getStartAlong();
  const float e = end.getValue();
  if (!std::isfinite(s) || !std::isfinite(e)) {
    PoDebugError::post("PoLogAxis::rebuild",
                       "%s: start %g and end %g must be finite; the axis keeps its parts",
                       labelP(), double(s), double(e));
    return;
  }
  // Nothing to graduate: the parts of the previous rebuild stay.
  if (s == e)
    return;

  float gradStart, gradEnd;
  computeGradLimit(s, e, gradStart, gradEnd);
  const float lo = std::min(gradStart, gradEnd);
  const float hi = std::max(gradStart, gradEnd);

  LogAxisAttr &l = m_logAttr;
  PiLogGraduation::Grads g;
  std::vector<int> listInUse;
  if (l.decadeListDef == DECADE_LIST_NON_AUTO) {
    const std::vector<int> given(l.decadeList, l.decadeList + l.decadeListNum);
    PiLogGraduation::grads(lo, hi, &given, g, listInUse);
  } else {
    PiLogGraduation::grads(lo, hi, nullptr, g, listInUse);
    l.decadeListNum = int(listInUse.size());
    std::copy(listInUse.begin(), listInUse.end(), l.decadeList);
  }
  if (g.capped)
    PoDebugError::postWarning("PoLogAxis::rebuild",
                              "%s: the range %g to %g spans more than %d decades; only the "
                              "first %d are graduated",
                              labelP(), double(lo), double(hi),
                              PiLogGraduation::MAX_DECADES, int(g.mainCoords.size()));
  const int numMain = int(g.mainCoords.size());
  const int numSub = int(g.subCoords.size());
  setGradCoordsP(numMain, g.mainCoords.data(), numMain, g.subCoords.data(), numSub);

  buildBodyAndArrowP(s, e);
  float mainLength = 0, subLength = 0;
  computeTickLen(numMain, mainLength, subLength);
  if (m_axisAttr.gradAttr.gradVisibility == VISIBILITY_ON && l.decadeRep == DECADE_AS_TEN_POWER)
    subLength = m_axisAttr.tickSubLength = mainLength;
  buildTicksAndGridsP(mainLength, subLength);

  auto *mainGroup = new SoGroup;
  auto *decadeGroup = new SoGroup;
  buildLogGrad(numMain, g.mainCoords.data(), numSub, g.subCoords.data(), g.subMantissas.data(),
               g.subPowers.data(), g.firstPower, mainGroup, decadeGroup);
  setPartP("mainGradText", mainGroup);
  setPartP("decadeText", decadeGroup);

  // Both fonts whatever the visibility: the application may show the texts later.
  SoFont *gradFont = newGradFontP();
  gradFont->name.setValue(m_axisAttr.gradAttr.gradFontName);
  gradFont->size.setValue(m_axisAttr.gradAttr.gradFontSize * m_axisAttr.alongScale);
  setPartP("mainGradTextApp.font", gradFont);
  auto *decadeFont = new SoFont;
  decadeFont->name.setValue(l.decadeFontName);
  decadeFont->size.setValue(l.decadeFontSize * m_axisAttr.alongScale);
  setPartP("decadeTextApp.font", decadeFont);

  buildMultFactorP(numMain, numSub, lo, s, e);
  finishRebuildP(s, e);
}

void PoLogAxis::buildMultFactorP(int numMain, int numSub, float lo, float startAlong,
                                 float endAlong)
{
  const LogAxisAttr &l = m_logAttr;
  const GradAttr &g = m_axisAttr.gradAttr;
  auto *group = new SoGroup;
  // Only an axis without decades whose sub-graduation texts do not tell the decade.
  const bool textsTellDecade =
    numSub > 0 && (l.decadeRep == DECADE_AS_TEN_POWER || l.decadeRep == DECADE_DECIMAL);
  if (numMain == 0 && !textsTellDecade) {
    const double p = std::floor(double(lo));
    if (p != 0.0 && std::fabs(p) < 2e9 && g.gradFontSize != 0.0f &&
        g.gradVisibility == VISIBILITY_ON) {
      const int tenPower = int(p);
      float &distance = m_logAttr.multFactorDistAxis;
      switch (l.multFactorPosition) {
      case MULT_FACTOR_START:
        buildMultFactorAtExtr(tenPower, endAlong, startAlong, distance, group);
        break;
      case MULT_FACTOR_END:
        buildMultFactorAtExtr(tenPower, startAlong, endAlong, distance, group);
        break;
      case MULT_FACTOR_EXTR:
        buildMultFactorAtExtr(tenPower, startAlong, endAlong, distance, group);
        buildMultFactorAtExtr(tenPower, endAlong, startAlong, distance, group);
        break;
      default:
        break;
      }
    }
  }
  setPartP("multFactor", group);
  setPartP("multFactorApp.font", getGradFontP());
}

// ---------------------------------------------------------------------------------------------
// Graduation texts

void PoLogAxis::buildLogGrad(int numMain, const float *mainCoords, int numSub,
                             const float *subCoords, const int *subMantissas,
                             const int *subPowers, int firstPower, SoGroup *mainGroup,
                             SoGroup *decadeGroup)
{
  AxisAttr &a = m_axisAttr;
  GradAttr &g = a.gradAttr;
  LogAxisAttr &l = m_logAttr;
  const bool tenPowerAuto = l.tenPowerRep == TEN_POWER_AUTO;
  const bool decadeAuto = l.decadeRep == DECADE_AUTO;
  if (decadeAuto && numSub == 0)
    l.decadeRep = DECADE_NONE; // draws no decade text

  if (g.gradVisibility != VISIBILITY_ON ||
      (numMain == 0 && (numSub == 0 || l.decadeRep == DECADE_NONE))) {
    if (g.gradFontSize <= 0.0f)
      g.gradFontSize = 0.04f;
    return;
  }

  // The shared builder lives for this step only.
  PiText text;
  struct Scope {
    explicit Scope(PiText *t) { PLogGradText = t; }
    ~Scope()
    {
      PLogGradText = nullptr;
      PStringToConcat = nullptr;
    }
  } scope(&text);

  float subMin = 0, subMax = 0;
  if (numSub > 0) {
    subMin = *std::min_element(subCoords, subCoords + numSub);
    subMax = *std::max_element(subCoords, subCoords + numSub);
  }

  // Decades: "10" with an exponent, or decimal when the range stays near 1.
  LogGradType mainType = LOG_GRAD_TEN_POWER;
  switch (l.tenPowerRep) {
  case TEN_POWER_POW10: mainType = LOG_GRAD_TEN_POWER; break;
  case TEN_POWER_DECIMAL: mainType = LOG_GRAD_DECIMAL; break;
  default: {
    bool nearOne;
    if (numMain > 0)
      nearOne = mainCoords[0] >= -4.0f && mainCoords[numMain - 1] <= 4.0f;
    else
      nearOne = subMin > -4.0f && subMax < 4.0f;
    mainType = nearOne ? LOG_GRAD_DECIMAL : LOG_GRAD_TEN_POWER;
    l.tenPowerRep = nearOne ? TEN_POWER_DECIMAL : TEN_POWER_POW10;
    break;
  }
  }

  // Sub-graduations: -1 for no text.
  int subType = -1;
  switch (l.decadeRep) {
  case DECADE_AS_TEN_POWER: subType = mainType; break;
  case DECADE_DECIMAL: subType = LOG_GRAD_DECIMAL; break;
  case DECADE_DIGIT: subType = LOG_GRAD_DIGIT; break;
  case DECADE_AUTO: {
    const bool decimal = subMin > -4.0f && subMax < 4.0f && numMain < 4;
    subType = decimal ? LOG_GRAD_DECIMAL : LOG_GRAD_DIGIT;
    l.decadeRep = decimal ? DECADE_DECIMAL : DECADE_DIGIT;
    break;
  }
  default: break;
  }
  if (numSub == 0)
    subType = -1;

  // Pool: main texts, main exponents, sub texts, sub exponents.
  const int mainBufs = numMain * (mainType == LOG_GRAD_TEN_POWER ? 2 : 1);
  const int subBufs = subType < 0 ? 0 : numSub * (subType == LOG_GRAD_TEN_POWER ? 2 : 1);
  char **pool = allocGradString(std::max(mainBufs + subBufs, 1));
  if (!pool)
    return;
  char **mainTexts = pool;
  char **mainExps = mainType == LOG_GRAD_TEN_POWER ? pool + numMain : nullptr;
  char **subTexts = pool + mainBufs;
  char **subExps = subType == LOG_GRAD_TEN_POWER ? subTexts + numSub : nullptr;
  const SbString addString = gradAddString.getValue();
  PStringToConcat = gradAddStringVisibility.getValue() ? addString.getString() : nullptr;

  for (int i = 0; i < numMain; ++i)
    convertLogGradToStr(1, mainType, firstPower + i, firstPower + i, mainTexts[i],
                        mainExps ? mainExps[i] : nullptr);
  for (int i = 0; subType >= 0 && i < numSub; ++i)
    convertLogGradToStr(0, LogGradType(subType), subMantissas[i], subPowers[i], subTexts[i],
                        subExps ? subExps[i] : nullptr);

  float minDist = 1.0f;
  computeLogGradMinDist(numMain, mainCoords, numSub, subCoords, minDist);

  setupTextP(text, g.gradFontName.getString(), 0.04f * a.alongScale);
  float mainSize = 0, decadeSize = 0;
  computeLogGradFontSize(numMain, const_cast<const char **>(mainTexts),
                         const_cast<const char **>(mainExps), subType < 0 ? 0 : numSub,
                         const_cast<const char **>(subTexts), const_cast<const char **>(subExps),
                         minDist, tenPowerAuto, mainSize, decadeSize);

  const float along = a.alongScale;
  const bool above = g.gradPosition != GRAD_BELOW;
  bool decadeTextsDrawn = false;
  if (subType >= 0 && l.decadeRep != DECADE_AS_TEN_POWER) {
    float up, down;
    if (g.gradDistAxis != 0.0f) {
      up = g.gradDistAxis * along;
      down = -up;
    } else {
      up = 0.65f * decadeSize;
      down = -up;
      if (a.tickVisibility == VISIBILITY_ON) {
        const float tick = a.tickSubLength * along;
        const float shift = a.tickPosition == TICK_GRAD_SIDE     ? tick
                            : a.tickPosition == TICK_ACROSS_AXIS ? tick / 2
                                                                 : 0.0f;
        up += shift;
        down -= shift;
      }
    }
    if (!decadeAuto || decadeSize > kSmallestAutoSize * along) {
      text.setFontName(l.decadeFontName.getString());
      drawLogGrad(up, down, decadeSize, LogGradType(subType), subCoords, numSub,
                  const_cast<const char **>(subTexts), const_cast<const char **>(subExps),
                  decadeGroup);
      decadeTextsDrawn = true;
    }
  }

  const bool subsAsDecades = subType >= 0 && l.decadeRep == DECADE_AS_TEN_POWER;
  if (numMain > 0 || subsAsDecades) {
    float up, down;
    if (g.gradDistAxis == 0.0f || decadeTextsDrawn) {
      up = a.limit.ymax + 0.65f * mainSize;
      down = a.limit.ymin - 0.65f * mainSize;
      if (g.gradDistAxis == 0.0f && along != 0.0f)
        g.gradDistAxis = std::fabs(above ? up : down) / along;
    } else {
      up = g.gradDistAxis * along;
      down = -up;
    }
    text.setFontName(g.gradFontName.getString());
    if (subsAsDecades && (!tenPowerAuto || decadeSize > kSmallestAutoSize * along))
      drawLogGrad(up, down, decadeSize, LogGradType(subType), subCoords, numSub,
                  const_cast<const char **>(subTexts), const_cast<const char **>(subExps),
                  decadeGroup);
    if (numMain > 0)
      drawLogGrad(up, down, mainSize, mainType, mainCoords, numMain,
                  const_cast<const char **>(mainTexts), const_cast<const char **>(mainExps),
                  mainGroup);
  }
}

void PoLogAxis::computeLogGradFontSize(int numMain, const char **mainTexts,
                                       const char **mainExps, int numSub, const char **subTexts,
                                       const char **subExps, float minDist, bool tenPowerAuto,
                                       float &mainSize, float &decadeSize)
{
  AxisAttr &a = m_axisAttr;
  GradAttr &g = a.gradAttr;
  LogAxisAttr &l = m_logAttr;
  const float along = a.alongScale;
  const float s0 = 0.04f * along;
  const float shrinkStep = 0.00125f * along;
  // Widths are measured once at s0; text widths grow with the size.
  auto widest = [&](const char **texts, const char **exps, int n) {
    float w = 0.0f;
    int index = 0;
    computeLogGradsMaxWidth(texts, exps, n, s0, w, index);
    return w;
  };
  auto shrinkToFit = [&](float widthAtS0, float room) {
    float s = s0;
    while (s0 > 0.0f && widthAtS0 * s / s0 > room && s > 1.5f * shrinkStep)
      s -= shrinkStep;
    return s;
  };

  const bool mainAuto = g.gradFontSize <= 0.0f;
  mainSize = mainAuto ? s0 : g.gradFontSize * along;
  if (l.decadeRep == DECADE_AS_TEN_POWER) {
    l.decadeFontName = g.gradFontName;
    decadeSize = mainSize;
    if (mainAuto) {
      const float w = std::max(widest(mainTexts, mainExps, numMain),
                               widest(subTexts, subExps, numSub));
      mainSize = decadeSize = shrinkToFit(w, 0.8f * minDist);
      if (tenPowerAuto && mainSize < kSmallestAutoSize * along) {
        mainSize = shrinkToFit(widest(mainTexts, mainExps, numMain), 0.8f);
        decadeSize = 0.0f;
      }
    }
  } else {
    if (mainAuto)
      mainSize = shrinkToFit(widest(mainTexts, mainExps, numMain), 0.8f);
    if (l.decadeFontSize > 0.0f) {
      decadeSize = l.decadeFontSize * along;
    } else {
      PLogGradText->setFontName(l.decadeFontName.getString());
      decadeSize = shrinkToFit(widest(subTexts, subExps, numSub), 0.8f * minDist);
      PLogGradText->setFontName(g.gradFontName.getString());
    }
  }
  if (along != 0.0f) {
    g.gradFontSize = mainSize / along;
    l.decadeFontSize = decadeSize / along;
  }
}
