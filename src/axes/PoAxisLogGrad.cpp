/*
 * Builds the texts of a logarithmic axis and drives the rest of its layout. buildLogAxisP turns
 * the range into decades and sub-graduations, has ticks and grids built, then passes the
 * coordinates to buildLogGrad, which chooses representations, fills string buffers, sizes the
 * fonts and draws. The LogGradAttr argument is both input and result: automatic choices are
 * replaced in it by the values used, so later steps see resolved settings. The measuring and
 * drawing helpers share PLogGradText and PStringToConcat, which are set only while buildLogGrad
 * runs. The multiplication factor comes last because it depends on what the earlier steps
 * resolved.
 */
#include <Tessaro/axes/PoAxis.h>

#include "internal/RebuildContext.h"

#include <Tessaro/axes/PiAxisGraduation.h>
#include <Tessaro/axes/PiLogGraduation.h>
#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/helpers/PiText.h>

#include <Inventor/SbBox2f.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoGroup.h>

#include <algorithm>
#include <cmath>
#include <vector>

// The logarithmic graduations shared by the logarithmic and polar logarithmic axes: decades,
// sub-graduations, their texts in the four representations, and the factor of a decade-less
// range.

namespace {

// PiText alignments.
enum { H_LEFT = 0, H_RIGHT = 1, H_CENTER = 2 };
enum { V_TOP = 0, V_CAP = 1, V_HALF = 2, V_BASE = 3 };

// Texts smaller than this fraction of the along scale are not drawn by the automatic choices.
constexpr float kSmallestAutoSize = 0.007f;

// Enumerations as the logarithmic axes number them.
enum { DECADE_LIST_AUTO = 0, DECADE_LIST_NON_AUTO = 1 };
enum { TEN_POWER_POW10 = 0, TEN_POWER_DECIMAL = 1, TEN_POWER_AUTO = 2 };
// DECADE_AUTO does not outlive a buildLogGrad call that draws: it becomes DECADE_NONE without
// sub-graduations, otherwise DECADE_DECIMAL or DECADE_DIGIT.
enum { DECADE_NONE = 0, DECADE_AS_TEN_POWER = 1, DECADE_DECIMAL = 2, DECADE_DIGIT = 3, DECADE_AUTO = 4 };
enum { MULT_FACTOR_START = 0, MULT_FACTOR_END = 1, MULT_FACTOR_EXTR = 2, MULT_FACTOR_GRAD = 3 };

// Widths of the pieces of one graduation text (mantissa, exponent, then the add string when
// there is one) and their sum; returns the number of pieces.
int measurePieces(PiText& text, const char* const pieces[3], float widths[3], float& total)
{
  // A null third piece means that no add string is shown. The sum is added to total without
  // clearing it, so the caller must pass it in as zero.
  const int numPieces = pieces[2] ? 3 : 2;
  for (int j = 0; j < numPieces; ++j) {
    float h = 0;
    text.getStringSizes(pieces[j], widths[j], h);
    total += widths[j];
  }
  return numPieces;
}

} // namespace

// The returned pointer refers to storage held per thread: the caller must not free it, and the
// next call on the same thread overwrites its contents. count is set even when list is null.
void PoAxis::computeDecadeGradList(int numDecades, int** list, int& count)
{
  static thread_local int storage[PiLogGraduation::MAX_DECADE_LIST];
  std::vector<int> l;
  PiLogGraduation::autoDecadeList(numDecades, l);
  count = int(l.size());
  std::copy(l.begin(), l.end(), storage);
  if (list)
    *list = storage;
}

// Both buffers are written under the one limit PiAxisGraduation::TEXT_SIZE, so each must have that
// capacity. The current PStringToConcat is passed along, so it has to be set before the texts are
// converted.
void PoAxis::convertLogGradToStr(int isDecade, LogGradType type, int mantissa, int power, char* text, char* exponent)
{
  PiLogGraduation::text(isDecade != 0, type, mantissa, power, PStringToConcat, text, exponent,
                        PiAxisGraduation::TEXT_SIZE);
}

void PoAxis::computeLogGradMinDist(int n, const float* a, int m, const float* b, float& dist)
{
  dist = PiLogGraduation::minDistance(a, n, b, m);
}

// Gives the room one text takes along the axis. Horizontal paths measure the pieces and add them
// up; for the other paths the extent across the characters is estimated from the number of lines.
// Without a builder or a text the width is zero.
void PoAxis::computeLogGradWidth(const char* text, const char* exponent, float size, float& width)
{
  width = 0.0f;
  if (!PLogGradText || !text)
    return;
  const int path = m_axisAttr.gradAttr.gradPath;
  if (path == PATH_RIGHT || path == PATH_LEFT) {
    PLogGradText->setFontSize(size);
    float w = 0, h = 0;
    PLogGradText->getStringSizes(text, w, h);
    width = w;
    if (exponent) {
      PLogGradText->getStringSizes(exponent, w, h);
      width += w;
      if (PStringToConcat) {
        PLogGradText->getStringSizes(PStringToConcat, w, h);
        width += w;
      }
    }
  } else if (exponent) {
    const int lines = PStringToConcat ? PLogGradText->getSubStringNum(PStringToConcat) : 1;
    // The first line counts 1.3 sizes, because the exponent is raised, and each further line of
    // the add string one size. A two-line add string at size 0.04 gives 0.052 + 0.04 = 0.092.
    width = 1.3f * size + float(std::max(lines, 1) - 1) * size;
  } else {
    const int lines = PLogGradText->getSubStringNum(text);
    width = float(std::max(lines, 1) - 1) * size + 0.65f * size;
  }
}

void PoAxis::computeLogGradsMaxWidth(const char** texts, const char** exponents, int count, float size, float& width,
                                     int& index)
{
  width = 0.0f;
  index = 0;
  for (int i = 0; texts && i < count; ++i) {
    float w = 0.0f;
    computeLogGradWidth(texts[i], exponents ? exponents[i] : nullptr, size, w);
    // The strict comparison keeps the first of equally wide texts. With no texts, or none wider
    // than zero, index stays 0 and width 0.
    if (w > width) {
      width = w;
      index = i;
    }
  }
}

// Draws one series of texts into group, at y = above or y = below according to the graduation
// position. PLogGradText must be set. Ten-power texts with exponents are laid out piece by piece;
// any other type is one string per graduation.
void PoAxis::drawLogGrad(float above, float below, float size, LogGradType type, const float* positions, int count,
                         const char** texts, const char** exponents, SoGroup* group)
{
  if (!PLogGradText || !positions || !texts || count <= 0 || size <= 0.0f)
    return;
  const AxisAttr& a = m_axisAttr;
  PiText& text = *PLogGradText;
  const PbMiscTextAttr* attr = getMiscTextAttr();
  text.enableProfile(attr->isProfileEnabled());
  text.enablePredefinedProfile(attr->isPredefinedProfileEnabled());
  text.setGroup(group);
  text.setFontSize(size);
  const int path = effectiveGradPath();
  const bool isAbove = a.gradAttr.gradPosition != GRAD_BELOW;
  const float y = isAbove ? above : below;

  auto buildAt = [&](const char* s, float x, float yy) {
    text.setOrigin(x, yy, 0.0f);
    text.setString(s);
    SbBox2f box;
    int lines = 0;
    // The builder reports the box it filled, and the axis limits grow by it. An empty box has no
    // usable corners and must not reach growLimitP.
    text.build(box, lines);
    if (!box.isEmpty())
      growLimitP(box.getMin()[0], box.getMax()[0], box.getMin()[1], box.getMax()[1]);
  };

  if (type != LOG_GRAD_TEN_POWER || !exponents) {
    setGradTextPath(text, path, isAbove);
    for (int i = 0; i < count; ++i)
      buildAt(texts[i], positions[i], y);
    return;
  }

  // "10" (or "m.10"), the raised exponent, then the add string, read in that order; mirrored
  // texts cover the same place, so a reversed axis lays them out in the opposite order.
  const bool mirrored = a.reverseFlag == AXIS_REVERSE;
  const float away = isAbove ? 1.0f : -1.0f;
  // Counted as at least 1, so that the (addLines - 1) offset below is zero for a single line or no
  // add string.
  const int addLines = PStringToConcat ? std::max(text.getSubStringNum(PStringToConcat), 1) : 1;
  if (path == PATH_RIGHT || path == PATH_LEFT) {
    text.setPath(PiText::Path(path));
    const float run = path == PATH_RIGHT ? 1.0f : -1.0f; // frame x of the reading direction
    const float up = run;                                // frame y of the characters' up
    for (int i = 0; i < count; ++i) {
      const char* pieces[3] = {texts[i], exponents[i], PStringToConcat};
      float widths[3] = {0, 0, 0};
      float total = 0.0f;
      const int numPieces = measurePieces(text, pieces, widths, total);
      // Body away from the axis: on the side the characters' up points to, stand on the base
      // line; on the other side, hang from the top of the capitals.
      float yMant, yExp, yAdd;
      int vMant;
      if (up == away) {
        // Further lines of the add string run back towards the axis, so the mantissa is moved out
        // by one size for each of them. With two lines it stands at y + size on the upper side,
        // leaving y for the second line.
        yMant = y + up * float(addLines - 1) * size;
        yExp = yMant + up * 0.5f * size;
        yAdd = yMant + up * 0.65f * size;
        vMant = V_BASE;
      } else {
        // Here the raised exponent is the piece nearest the axis, so its top is put at y and the
        // mantissa hangs half a size further out.
        yMant = y - up * 0.5f * size;
        yExp = y;
        yAdd = yMant;
        vMant = V_CAP;
      }
      const float ys[3] = {yMant, yExp, yAdd};
      const int vs[3] = {vMant, vMant, V_CAP};
      // Starting half the total width before the graduation centres the whole run on it. With
      // widths 2 and 1, position 10 and run 1, the pieces start at 8.5 and 10.5.
      float x = positions[i] - run * total / 2;
      for (int k = 0; k < numPieces; ++k) {
        // Only the order of placing is reversed; each piece keeps its own width, height and
        // alignment through j.
        const int j = mirrored ? numPieces - 1 - k : k;
        text.setAlignment(PiText::HorAlignment(H_LEFT), PiText::VertAlignment(vs[j]));
        buildAt(pieces[j], x, ys[j]);
        x += run * widths[j];
      }
    }
  } else if (path == PATH_UP || path == PATH_DOWN) {
    text.setPath(PiText::Path(path));
    const float run = path == PATH_UP ? 1.0f : -1.0f; // frame y of the reading direction
    const float up = path == PATH_UP ? -1.0f : 1.0f;  // frame x of the characters' up
    for (int i = 0; i < count; ++i) {
      const char* pieces[3] = {texts[i], exponents[i], PStringToConcat};
      float widths[3] = {0, 0, 0};
      float total = 0.0f;
      const int numPieces = measurePieces(text, pieces, widths, total);
      // Centred on the graduation across the characters, stacked away from the axis.
      const float xMant = positions[i] - up * 0.325f * size;
      const float xs[3] = {xMant, xMant + up * 0.5f * size, xMant + up * 0.65f * size};
      const int vs[3] = {V_BASE, V_BASE, V_CAP};
      // Text reading away from the axis starts at y. Text reading towards it starts a full length
      // out and ends at y: with PATH_UP below the axis, it begins at y - total and runs up.
      float yy = run == away ? y : y + away * total;
      for (int k = 0; k < numPieces; ++k) {
        const int j = mirrored ? numPieces - 1 - k : k;
        text.setAlignment(PiText::HorAlignment(H_LEFT), PiText::VertAlignment(vs[j]));
        buildAt(pieces[j], xs[j], yy);
        yy += run * widths[j];
      }
    }
  }
}

// Lays out the whole logarithmic axis between start and end. The order matters: texts are placed
// from tick lengths and axis limits, and the fonts and factor at the end use sizes that
// buildLogGrad may have filled in.
void PoAxis::buildLogAxisP(LogGradAttr& l, float start, float end)
{
  float gradStart, gradEnd;
  computeGradLimit(start, end, gradStart, gradEnd);
  // The limits may come in descending order on a reversed range, while the graduations are
  // requested from low to high.
  const float lo = std::min(gradStart, gradEnd);
  const float hi = std::max(gradStart, gradEnd);

  PiLogGraduation::Grads g;
  std::vector<int> listInUse;
  if (l.decadeListDef == DECADE_LIST_NON_AUTO) {
    const std::vector<int> given(l.decadeList, l.decadeList + l.decadeListNum);
    PiLogGraduation::grads(lo, hi, &given, g, listInUse);
  } else {
    PiLogGraduation::grads(lo, hi, nullptr, g, listInUse);
    // The automatically chosen list is stored back in l, so that the attributes describe the list
    // really used.
    l.decadeListNum = int(listInUse.size());
    std::copy(listInUse.begin(), listInUse.end(), l.decadeList);
  }
  if (g.capped)
    PoDebugError::postWarning("PoAxis::buildLogAxisP",
                              "%s: the range %g to %g spans more than %d decades; only the "
                              "first %d are graduated",
                              labelP(), double(lo), double(hi), PiLogGraduation::MAX_DECADES, int(g.mainCoords.size()));
  const int numMain = int(g.mainCoords.size());
  const int numSub = int(g.subCoords.size());
  setGradCoordsP(numMain, g.mainCoords.data(), numMain, g.subCoords.data(), numSub);

  float mainLength = 0, subLength = 0;
  computeTickLen(numMain, mainLength, subLength);
  // Sub-graduations labelled like decades also get ticks as long as those of decades. The stored
  // length is changed together with the local one to keep both equal.
  if (m_axisAttr.gradAttr.gradVisibility == VISIBILITY_ON && l.decadeRep == DECADE_AS_TEN_POWER)
    subLength = m_axisAttr.tickSubLength = mainLength;
  buildTicksAndGridsP(mainLength, subLength);

  auto* mainGroup = new SoGroup;
  auto* decadeGroup = new SoGroup;
  buildLogGrad(l, numMain, g.mainCoords.data(), numSub, g.subCoords.data(), g.subMantissas.data(), g.subPowers.data(),
               g.firstPower, mainGroup, decadeGroup);
  setPartP("mainGradText", mainGroup);
  setPartP("decadeText", decadeGroup);

  // Both fonts whatever the visibility: the application may show the texts later.
  setGradFontP(newGradFontP());
  auto* decadeFont = new SoFont;
  decadeFont->name.setValue(tessaro::rebuildcontext::fontNameForCoin(l.decadeFontName));
  // Font sizes are kept as fractions of the along scale, so the scale is applied here. This has to
  // follow buildLogGrad, which replaces an automatic size with the computed one.
  decadeFont->size.setValue(l.decadeFontSize * m_axisAttr.alongScale);
  setPartP("decadeTextApp.font", decadeFont);

  buildLogMultFactorP(l, numMain, numSub, lo, start, end);
}

// Adds the power of ten that digit texts leave out when no decade is in range. The two parts are
// set on every call, so an empty group replaces a factor from an earlier rebuild that no longer
// applies.
void PoAxis::buildLogMultFactorP(LogGradAttr& l, int numMain, int numSub, float lo, float startAlong, float endAlong)
{
  const GradAttr& g = m_axisAttr.gradAttr;
  auto* group = new SoGroup;
  // Only an axis without decades whose sub-graduation texts do not tell the decade.
  const bool textsTellDecade = numSub > 0 && (l.decadeRep == DECADE_AS_TEN_POWER || l.decadeRep == DECADE_DECIMAL);
  if (numMain == 0 && !textsTellDecade) {
    // The floor gives the power of the decade containing lo: 2.3 gives 2 and -1.4 gives -2. Power
    // 0 is a factor of one and is not drawn. The 2e9 bound keeps the conversion to int defined.
    const double p = std::floor(double(lo));
    if (p != 0.0 && std::fabs(p) < 2e9 && g.gradFontSize != 0.0f && g.gradVisibility == VISIBILITY_ON) {
      const int tenPower = int(p);
      float& distance = l.multFactorDistAxis;
      switch (l.multFactorPosition) {
      // The end that gets the factor is passed last, the opposite end first; MULT_FACTOR_EXTR
      // therefore makes both calls.
      case MULT_FACTOR_START: buildMultFactorAtExtr(tenPower, endAlong, startAlong, distance, group); break;
      case MULT_FACTOR_END: buildMultFactorAtExtr(tenPower, startAlong, endAlong, distance, group); break;
      case MULT_FACTOR_EXTR:
        buildMultFactorAtExtr(tenPower, startAlong, endAlong, distance, group);
        buildMultFactorAtExtr(tenPower, endAlong, startAlong, distance, group);
        break;
      default: break;
      }
    }
  }
  setPartP("multFactor", group);
  setPartP("multFactorApp.font", getGradFontP());
}

void PoAxis::buildLogGrad(LogGradAttr& l, int numMain, const float* mainCoords, int numSub, const float* subCoords,
                          const int* subMantissas, const int* subPowers, int firstPower, SoGroup* mainGroup,
                          SoGroup* decadeGroup)
{
  AxisAttr& a = m_axisAttr;
  GradAttr& g = a.gradAttr;
  // Remembered now because l.tenPowerRep and l.decadeRep are overwritten with the resolved choice
  // below. Later tests need to know whether the choice was automatic, since only then may texts
  // too small to read be dropped.
  const bool tenPowerAuto = l.tenPowerRep == TEN_POWER_AUTO;
  const bool decadeAuto = l.decadeRep == DECADE_AUTO;
  if (decadeAuto && numSub == 0)
    l.decadeRep = DECADE_NONE; // draws no decade text

  if (g.gradVisibility != VISIBILITY_ON || (numMain == 0 && (numSub == 0 || l.decadeRep == DECADE_NONE))) {
    // A size is still needed when no text is drawn: buildLogMultFactorP skips the factor if
    // gradFontSize is zero, and an axis without decades can reach it through this exit.
    if (g.gradFontSize <= 0.0f)
      g.gradFontSize = 0.04f;
    return;
  }

  // The shared builder lives for this step only.
  PiText text;
  // Publishes the local builder to the helper methods and clears both shared pointers on every
  // return. It is declared after text, so it is destroyed first and PLogGradText never points to a
  // dead object.
  struct Scope {
    explicit Scope(PiText* t) { PLogGradText = t; }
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
    // Relies on mainCoords being in ascending order. Decades -2 to 3 are written as decimals, -5
    // to 3 as powers of ten. Without decades the sub-graduations decide, and a value of exactly 4
    // or -4 already means powers of ten.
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
    // Decimals need values strictly within -4 and 4 and at most three decades. The same range with
    // four decades falls back to single digits, which take less room.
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
  char** pool = allocGradString(std::max(mainBufs + subBufs, 1));
  if (!pool)
    return;
  char** mainTexts = pool;
  char** mainExps = mainType == LOG_GRAD_TEN_POWER ? pool + numMain : nullptr;
  char** subTexts = pool + mainBufs;
  char** subExps = subType == LOG_GRAD_TEN_POWER ? subTexts + numSub : nullptr;
  // Kept in a named local because PStringToConcat points into its characters for the rest of this
  // method. It must be set before the texts are converted, measured and drawn.
  const SbString addString = gradAddString.getValue();
  PStringToConcat = gradAddStringVisibility.getValue() ? addString.getString() : nullptr;

  for (int i = 0; i < numMain; ++i)
    convertLogGradToStr(1, mainType, firstPower + i, firstPower + i, mainTexts[i], mainExps ? mainExps[i] : nullptr);
  for (int i = 0; subType >= 0 && i < numSub; ++i)
    convertLogGradToStr(0, LogGradType(subType), subMantissas[i], subPowers[i], subTexts[i],
                        subExps ? subExps[i] : nullptr);

  float minDist = 1.0f;
  computeLogGradMinDist(numMain, mainCoords, numSub, subCoords, minDist);

  // The builder starts at 0.04 of the along scale, the same reference size at which
  // computeLogGradFontSize measures widths.
  setupTextP(text, g.gradFontName.getString(), 0.04f * a.alongScale);
  float mainSize = 0, decadeSize = 0;
  computeLogGradFontSize(l, numMain, const_cast<const char**>(mainTexts), const_cast<const char**>(mainExps),
                         subType < 0 ? 0 : numSub, const_cast<const char**>(subTexts),
                         const_cast<const char**>(subExps), minDist, tenPowerAuto, mainSize, decadeSize);

  const float along = a.alongScale;
  const bool above = g.gradPosition != GRAD_BELOW;
  bool decadeTextsDrawn = false;
  // Sub-graduation texts in decimal or digit form are drawn first, next to the axis. Whether they
  // were drawn decides below where the decade texts go.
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
        // Texts clear the part of the tick on their side: its whole length, half of it when the
        // tick straddles the axis, or nothing. A tick of 0.02 across the axis shifts them by 0.01.
        const float shift = a.tickPosition == TICK_GRAD_SIDE     ? tick
                            : a.tickPosition == TICK_ACROSS_AXIS ? tick / 2
                                                                 : 0.0f;
        up += shift;
        down -= shift;
      }
    }
    if (!decadeAuto || decadeSize > kSmallestAutoSize * along) {
      text.setFontName(l.decadeFontName.getString());
      drawLogGrad(up, down, decadeSize, LogGradType(subType), subCoords, numSub, const_cast<const char**>(subTexts),
                  const_cast<const char**>(subExps), decadeGroup);
      decadeTextsDrawn = true;
    }
  }

  const bool subsAsDecades = subType >= 0 && l.decadeRep == DECADE_AS_TEN_POWER;
  if (numMain > 0 || subsAsDecades) {
    float up, down;
    // Once sub-graduation texts are drawn, decades go outside the axis limits even if a distance
    // was given, since that distance placed the sub-graduation texts. A zero distance is replaced
    // by the one used: ymax 0.05 and mainSize 0.04 give 0.076, stored as 0.038 for a scale of 2.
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
    // decadeSize is 0 when computeLogGradFontSize found no readable common size, so this test
    // drops the sub-graduation texts and leaves the decades.
    if (subsAsDecades && (!tenPowerAuto || decadeSize > kSmallestAutoSize * along))
      drawLogGrad(up, down, decadeSize, LogGradType(subType), subCoords, numSub, const_cast<const char**>(subTexts),
                  const_cast<const char**>(subExps), decadeGroup);
    if (numMain > 0)
      drawLogGrad(up, down, mainSize, mainType, mainCoords, numMain, const_cast<const char**>(mainTexts),
                  const_cast<const char**>(mainExps), mainGroup);
  }
}

// Chooses both text sizes and stores them back as fractions of the along scale. A positive size in
// the attributes is taken as given; otherwise the size starts at 0.04 of the scale and shrinks
// until the widest text fits. PLogGradText must be set, as widths are measured through it.
void PoAxis::computeLogGradFontSize(LogGradAttr& l, int numMain, const char** mainTexts, const char** mainExps,
                                    int numSub, const char** subTexts, const char** subExps, float minDist,
                                    bool tenPowerAuto, float& mainSize, float& decadeSize)
{
  AxisAttr& a = m_axisAttr;
  GradAttr& g = a.gradAttr;
  const float along = a.alongScale;
  const float s0 = 0.04f * along;
  // One thirty-second of the starting size.
  const float shrinkStep = 0.00125f * along;
  // Widths are measured once at s0; text widths grow with the size.
  auto widest = [&](const char** texts, const char** exps, int n) {
    float w = 0.0f;
    int index = 0;
    computeLogGradsMaxWidth(texts, exps, n, s0, w, index);
    return w;
  };
  auto shrinkToFit = [&](float widthAtS0, float room) {
    float s = s0;
    // Stopping at 1.5 steps leaves at least one step, so the size cannot reach zero however little
    // room there is. With scale 1, width 0.1 and room 0.08, the size must fall to 0.8 of 0.04 or
    // less, and the first step that does is 0.03125.
    while (s0 > 0.0f && widthAtS0 * s / s0 > room && s > 1.5f * shrinkStep)
      s -= shrinkStep;
    return s;
  };

  const bool mainAuto = g.gradFontSize <= 0.0f;
  mainSize = mainAuto ? s0 : g.gradFontSize * along;
  if (l.decadeRep == DECADE_AS_TEN_POWER) {
    // Sub-graduations written like decades share their font and size, so any decade font set in l
    // is replaced.
    l.decadeFontName = g.gradFontName;
    decadeSize = mainSize;
    if (mainAuto) {
      const float w = std::max(widest(mainTexts, mainExps, numMain), widest(subTexts, subExps, numSub));
      mainSize = decadeSize = shrinkToFit(w, 0.8f * minDist);
      // If the common size is unreadable, the decades are sized again alone, against 0.8 of a unit
      // instead of 0.8 of the smallest gap, and the sub-graduations get size 0. In steps of
      // 0.00125, 0.0075 is still kept and 0.00625 is not.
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
      // Widths depend on the font, so the sub-graduation font is set for measuring and the
      // graduation font put back afterwards.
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

// Copies the application's decade list into l when the list is not automatic; otherwise the count
// stays 0 and buildLogAxisP fills in the list. Unusable entries are reported by index and dropped:
// 2, 5, 12 reports entry 2 and leaves 2 and 5.
void PoAxis::resolveDecadeListP(LogGradAttr& l, const SoMFUShort& decadeList, const char* method)
{
  l.decadeListNum = 0;
  if (l.decadeListDef != DECADE_LIST_NON_AUTO)
    return;
  std::vector<int> list, refused;
  PiLogGraduation::usableDecadeList(decadeList.getValues(0), decadeList.getNum(), list, &refused);
  for (int i : refused)
    PoDebugError::post(method, "%s: decadeList entry %d is %d; must be in 2..9, the entry is ignored", labelP(), i,
                       int(decadeList[i]));
  l.decadeListNum = int(list.size());
  std::copy(list.begin(), list.end(), l.decadeList);
}
