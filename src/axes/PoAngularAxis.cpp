/*
 * Builds an axis that follows an arc of a circle in the XY plane, with its arrow, ticks, grid
 * lines, texts and title. buildParts drives a rebuild: it saves the fields into m_axisAttr,
 * settles the values left to depend, works out the graduated arc and its candidates, then fills
 * the parts in turn. The building steps share a.limit, the radii and end angle covered so far:
 * arrow, ticks and texts move it, and texts and title read it to stay clear, so their order
 * counts. Angles are in radians and are written in whole degrees.
 */
#include <Tessaro/axes/PoAngularAxis.h>

#include "AxisFiniteFields.h"
#include "internal/Numeric.h"
#include "AxisLines.h"

#include <Tessaro/axes/PiAxisGraduation.h>
#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/helpers/PiCircleArc2.h>
#include <Tessaro/helpers/PiText.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLineSet.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

PO_KIT_SOURCE(PoAngularAxis);

namespace {

constexpr double kTwoPi = 2.0 * M_PI;
const float kDegree = 0.017453292f;
// Graduations within this of the end of the range still count (float angles).
constexpr float kAngleSlack = 1e-4f;

// Cast to PiText's HorAlignment and VertAlignment in drawAngularText, so these numbers have to
// match those enumerations.
enum { H_LEFT = 0, H_RIGHT = 1, H_CENTER = 2 };
enum { V_CAP = 1, V_HALF = 2, V_BASE = 3 };

float deg(float d)
{
  return d * kDegree;
}

// Whole turns taken off, keeping the sign (truncation toward zero).
float reduceTurns(float a)
{
  // -450 degrees becomes -90, where wrap would give 270; the sign decides how the texts read.
  return float(double(a) - kTwoPi * std::trunc(double(a) / kTwoPi));
}

// The angle taken in [0, 2pi).
float wrap(float a)
{
  double w = std::fmod(double(a), kTwoPi);
  if (w < 0)
    w += kTwoPi;
  return float(w);
}

// Length counter-clockwise from a to b, both in [0, 2pi): 2pi minus the difference when b < a.
float arcLength(float a, float b)
{
  // From 300 to 30 degrees the difference is 270, so the arc is 90. Equal angles give 0, not a
  // whole turn.
  const float d = std::fabs(b - a);
  return b < a ? float(kTwoPi) - d : d;
}

// Lines of two points each into one coordinate node and one line set.
void addSegments(SoGroup* group, const std::vector<SbVec3f>& points)
{
  if (points.size() >= 2)
    addSegmentLines(group, points);
}

SbVec3f onCircle(float r, float a)
{
  return SbVec3f(r * std::cos(a), r * std::sin(a), 0.0f);
}

} // namespace

void PoAngularAxis::initClass()
{
  PO_KIT_INIT_CLASS(PoAngularAxis, PoAxis, "PoAxis");
}

PoAngularAxis::PoAngularAxis()
{
  PO_KIT_CONSTRUCTOR(PoAngularAxis);
  PO_ADD_FIELD(offset, (0.0f));
  PO_ADD_FIELD(startAngle, (0.0f));
  PO_ADD_FIELD(endAngle, (float(M_PI)));
  PO_ADD_FIELD(radius, (1.0f));
  PO_ADD_FIELD(angleStep, (0.0f));
  PO_ADD_FIELD(gradFit, (GRAD_UNFIT));
  PO_DEFINE_ENUM_VALUE(GradFit, GRAD_FIT);
  PO_DEFINE_ENUM_VALUE(GradFit, GRAD_UNFIT);
  PO_SET_ENUM_TYPE(gradFit, GradFit);
  PO_KIT_INIT_INSTANCE();
  watchFields({&offset, &startAngle, &endAngle, &radius, &angleStep, &gradFit});
}

PoAngularAxis::~PoAngularAxis() = default;

// Once built, this is the step the graduations have, automatic or rounded to whole degrees by
// buildParts; before that it is the field as set, where 0 means automatic.
float PoAngularAxis::getAngleStep() const
{
  return isBuilt() ? m_angleStep : angleStep.getValue();
}

void PoAngularAxis::saveAxisAttr()
{
  PoAxis::saveAxisAttr();
  m_angleStep = angleStep.getValue();
  m_firstTextAngle = 0.0f;
}

void PoAngularAxis::setDefaultAttr(Plane)
{
  AxisAttr& a = m_axisAttr;
  // Only values still at their DEPEND setting change. The building steps compare with
  // VISIBILITY_ON and the like and do not handle DEPEND, so this has to run after saveAxisAttr and
  // before them.
  auto settle = [](int& value, int depend, int chosen) {
    if (value == depend)
      value = chosen;
  };
  settle(a.gradAttr.gradVisibility, VISIBILITY_DEPEND, VISIBILITY_ON);
  settle(a.gradAttr.gradPosition, GRAD_DEPEND, GRAD_ABOVE);
  settle(a.gradAttr.gradPath, PATH_DEPEND, PATH_RIGHT);
  settle(a.titleAttr.titleVisibility, VISIBILITY_DEPEND, VISIBILITY_OFF);
  settle(a.titleAttr.titlePosition, TITLE_DEPEND, TITLE_MIDDLE);
  settle(a.titleAttr.titlePath, PATH_DEPEND, PATH_RIGHT);
  settle(a.arrowVisibility, VISIBILITY_DEPEND, VISIBILITY_ON);
  settle(a.gridVisibility, VISIBILITY_DEPEND, VISIBILITY_OFF);
  settle(a.tickVisibility, VISIBILITY_DEPEND, VISIBILITY_ON);
  settle(a.reverseFlag, AXIS_REVERSE_DEPEND, AXIS_NO_REVERSE);
}

void PoAngularAxis::computeGradLimit(float start, float end, float& gradStart, float& gradEnd)
{
  const AxisAttr& a = m_axisAttr;
  float m0 = std::fabs(a.marginStart), m1 = std::fabs(a.marginEnd);
  // Relative margins are fractions of the arc: over 0 to 180 degrees, margins of 0.1 leave 18 to
  // 162. The results may be negative, and buildParts keeps the start that way for its texts.
  const float range = arcLength(wrap(start), wrap(end));
  if (a.marginType == REL_MARGIN) {
    m0 *= range;
    m1 *= range;
  }
  // A margin beyond the whole arc crosses it all the same; a huge one would leave the turn.
  m0 = std::min(m0, range);
  m1 = std::min(m1, range);
  gradStart = start + m0;
  gradEnd = end - m1;
  if (gradStart > float(kTwoPi))
    gradStart -= float(kTwoPi);
  if (gradEnd > float(kTwoPi))
    gradEnd -= float(kTwoPi);
}

// ---------------------------------------------------------------------------------------------
// Rebuild

PoBase::RebuildEnd PoAngularAxis::buildParts()
{
  if (!axisFieldsAreFinite("PoAngularAxis::rebuild", this))
    return REBUILT;
  saveAxisAttr();
  setDefaultAttr(PLANE_XY);
  AxisAttr& a = m_axisAttr;

  const float r = radius.getValue();
  const float turn = offset.getValue();
  float start = startAngle.getValue();
  float end = endAngle.getValue();
  if (!std::isfinite(start) || !std::isfinite(end) || !std::isfinite(turn) || !std::isfinite(m_angleStep) ||
      !std::isfinite(r) || r <= 0.0f) {
    PoDebugError::post("PoAngularAxis::rebuild",
                       "%s: radius %g must be positive and startAngle %g, endAngle %g, offset "
                       "%g and angleStep %g finite; the axis keeps its parts",
                       labelP(), double(r), double(start), double(end), double(turn), double(m_angleStep));
    return REBUILT;
  }
  start = reduceTurns(start);
  end = reduceTurns(end);
  float stepIn = m_angleStep != 0.0f ? reduceTurns(std::fabs(m_angleStep)) : 0.0f;

  float g0, g1;
  computeGradLimit(start, end, g0, g1);
  // The texts give the angles as set (an arc from -90 degrees reads -90 first); the
  // positions are taken in [0, 2pi).
  const float textG0 = g0;
  if (start < 0)
    start += float(kTwoPi);
  if (end < 0)
    end += float(kTwoPi);
  const float arcRange = arcLength(start, end);
  if (arcRange < kDegree)
    return REBUILD_EXIT; // nothing to draw: the parts of the previous rebuild stay
  m_arcRange = arcRange;

  if (g0 < 0)
    g0 += float(kTwoPi);
  if (g1 < 0)
    g1 += float(kTwoPi);
  float gradRange = arcLength(g0, g1);
  float textStart = textG0;
  // When the margins cross, g1 lies behind g0 and the way round from g0 to g1 is nearly the whole
  // circle. An arc of 0 to 90 degrees with margins of 60 gives g0 = 60, g1 = 30 and a gradRange of
  // 330.
  if (gradRange > arcRange + kAngleSlack) { // the margins crossed: one graduation at g1
    g0 = g1;
    textStart = g1;
    gradRange = 0.0f;
  }

  // A given step is rounded to whole degrees, the unit of the texts, and raised to 1 degree if it
  // rounds to 0, which also keeps the division below away from zero.
  float step = stepIn != 0.0f ? deg(std::round(stepIn / kDegree)) : computeGradStep(r, gradRange);
  if (step < kDegree)
    step = kDegree;
  // 180 degrees by 10 gives 18 intervals and so 19 graduations; the slack keeps the last one when
  // the quotient falls just short.
  int count = std::max(tessaro::numeric::toIntClamped(std::trunc(gradRange / step + kAngleSlack)), 0);
  count = count < PiAxisGraduation::MAX_GRADS ? count + 1 : count;
  // Never negative nor beyond the candidate room, whatever the margins (no overflow below).
  count = std::clamp(count, 0, PiAxisGraduation::MAX_GRADS);

  // Candidates (unwrapped from the first), their texts, and the main and sub selection.
  char** pool = allocGradString(std::max(2 * count, 1));
  // The pool holds two runs of strings: the candidates' texts first, then from pool + count those
  // of the selected main graduations. computeGradListStr can only lower count, so both runs still
  // fit in the room asked for.
  if (!pool)
    return REBUILT;
  std::vector<float> angles;
  count = computeGradListStr(gradRange, textStart, g0, step, count, angles, pool);
  m_angleStep = step;
  const int k = std::max(a.tickNumOrPeriod, 0);
  // Room for either way of selecting: up to count sub graduations when a period picks the mains,
  // or k in each interval and at both ends. 19 candidates with k = 4 reserve 19 + 20 * 4 = 99.
  const size_t subRoom =
    std::min<size_t>(size_t(count) + size_t(count + 1) * size_t(k), PiAxisGraduation::MAX_SUB_GRADS);
  std::vector<float> mainCoords(size_t(std::max(count, 1))), subCoords(std::max<size_t>(subRoom, 1));
  int numMain = 0, numSub = 0;
  const float first = angles.empty() ? g0 : angles[0];
  computeGradList(first, first + gradRange, step, count, const_cast<const char**>(pool), angles.data(), numMain, numSub,
                  pool + count, mainCoords.data(), subCoords.data());
  // The offset turns the drawing only: the texts are already written, so with an offset of 90
  // degrees the graduation marked 0 stands at 90.
  for (int i = 0; i < numMain; ++i)
    mainCoords[size_t(i)] = wrap(mainCoords[size_t(i)] + turn);
  for (int i = 0; i < numSub; ++i)
    subCoords[size_t(i)] = wrap(subCoords[size_t(i)] + turn);
  setGradCoordsP(count, mainCoords.data(), numMain, subCoords.data(), numSub);
  start += turn;
  end += turn;

  // The limits are polar: xmin and xmax are radii, both on the circle to begin with, and ymax is
  // an angle.
  a.limit = Plimit{r, r, start, end};

  auto* body = new SoGroup;
  PiCircleArc2 arc;
  // An arc through angle 0 has its start above its end; a turn is taken off the start, so 270 to
  // 90 is drawn from -90 to 90.
  arc.setValues(SbVec2f(0, 0), r, start > end ? start - float(kTwoPi) : start, end);
  arc.build(body);
  setPartP("body", body);

  auto* arrowGroup = new SoGroup;
  buildArrow(r, end, arrowGroup);
  setPartP("arrow", arrowGroup);

  float mainLength = 0, subLength = 0;
  computeAngularTickLen(count, gradRange, mainLength, subLength);
  buildTicksAndGridsP(mainLength, subLength);

  auto* texts = new SoGroup;
  buildGrads(numMain, mainCoords.data(), const_cast<const char**>(pool + count), texts);
  setPartP("mainGradText", texts);
  setVisibleGradFontP(newGradFontP());
  // The coordinates given above sit in vectors local to this call, so they are withdrawn before it
  // ends.
  setGradCoordsP(0, nullptr, 0, nullptr, 0);

  auto* title = new SoGroup;
  buildAngularTitleP(start, arcRange, title);
  setPartP("title", title);
  setTitleFontP();
  return REBUILT;
}

float PoAngularAxis::computeGradStep(float radiusValue, float range) const
{
  const float along = m_axisAttr.alongScale;
  // The step depends on the radius against half of alongScale: 10 degrees from equality upwards,
  // 45 on the smallest circles. An arc shorter than the step gets a finer one: 20 degrees where 30
  // was chosen takes 15.
  const float q = along != 0.0f ? radiusValue / (0.5f * along) : 1.0f;
  float step = q >= 1.0f ? 10.0f : q >= 0.75f ? 15.0f : q >= 0.5f ? 30.0f : 45.0f;
  if (range < deg(step)) {
    // Compared as a float: the range of hostile margins is far beyond any int.
    const float d = std::trunc(range / kDegree);
    step = d >= 30 ? 30.0f : d >= 15 ? 15.0f : d >= 10 ? 10.0f : 5.0f;
  }
  return deg(step);
}

int PoAngularAxis::computeGradListStr(float range, float g0, float first, float step, int count,
                                      std::vector<float>& angles, char** texts)
{
  float firstText, firstGrad;
  // Unfitted graduations begin at the first multiple of the step not before g0: 22 degrees by 10
  // rounds to 20, which falls short, so 30 is taken. The text keeps the sign of that angle while
  // the position is wrapped: -90 is written but placed at 270.
  if (gradFit.getValue() == GRAD_UNFIT) {
    float m = std::round(g0 / step) * step;
    if (g0 - m > 0.001f)
      m += step;
    if ((g0 < 0) != (m < 0) && g0 != 0 && m != 0)
      m = 0;
    if (m > float(kTwoPi))
      m -= float(kTwoPi);
    firstText = m;
    firstGrad = wrap(m);
  } else {
    firstText = g0;
    firstGrad = first;
  }
  float lead = wrap(firstGrad - first);
  // Rounding can put the first graduation a hair before the start, which wrap turns into almost a
  // whole turn.
  if (lead > float(kTwoPi) - kAngleSlack)
    lead = 0.0f;
  // count was taken from the start of the range, and a first graduation further on may push the
  // last one out. From 25 to 95 degrees by 10 there was room for 8, but 30 to 100 passes the end,
  // so 7 stay.
  if (count > 0 && lead + step * float(count - 1) > range + kAngleSlack)
    --count;
  m_firstTextAngle = firstText;

  const SbBool addString = gradAddStringVisibility.getValue();
  const SbString add = gradAddString.getValue();
  angles.clear();
  for (int i = 0; i < count; ++i) {
    // Unwrapped from the first: the selection compares them with the graduated range.
    angles.push_back(firstGrad + float(i) * step);
    float textAngle = firstText + float(i) * step;
    if (textAngle > float(kTwoPi) + kAngleSlack)
      textAngle -= float(kTwoPi);
    char number[32];
    std::snprintf(number, sizeof number, "%d", tessaro::numeric::toIntClamped(std::round(textAngle / kDegree)));
    PiAxisGraduation::copyText(texts[i], number);
    if (addString)
      PiAxisGraduation::appendText(texts[i], add.getString());
  }
  return count;
}

void PoAngularAxis::computeAngularTickLen(int count, float range, float& mainLength, float& subLength)
{
  AxisAttr& a = m_axisAttr;
  const float along = a.alongScale;
  const float r = radius.getValue();
  float mainLen = a.tickMainLength;
  if (mainLen <= 0.0f) {
    // The count is brought to a half circle, so that density decides and not the number: 10
    // graduations over 45 degrees count as 40 and get the medium length.
    const int n = range > 0.0f ? tessaro::numeric::toIntClamped(std::trunc(M_PI / range * count)) : count;
    mainLen = n <= 23 ? 0.025f : n <= 49 ? 0.016f : 0.012f;
  }
  mainLen *= along;
  float subLen = a.tickSubLength > 0.0f ? a.tickSubLength * along : mainLen / 2;
  // Ticks never pass the centre.
  const bool inward = (a.gradAttr.gradPosition == GRAD_ABOVE && a.tickPosition == TICK_GRAD_SIDE) ||
                      (a.gradAttr.gradPosition == GRAD_BELOW && a.tickPosition == TICK_GRAD_OTHER_SIDE);
  // Inward ticks may reach the centre, r away; ticks across the axis have half their length
  // inside, hence 2 * r. -1 means no limit, for outward ticks.
  const float limit = inward ? r : a.tickPosition == TICK_ACROSS_AXIS ? 2 * r : -1.0f;
  if (limit >= 0.0f) {
    mainLen = std::min(mainLen, limit);
    subLen = std::min(subLen, limit);
  }
  // The clamping is done in scene units; the lengths go back to fractions of alongScale, as
  // buildTick multiplies by it again.
  if (along != 0.0f) {
    a.tickMainLength = mainLen / along;
    a.tickSubLength = subLen / along;
  }
  mainLength = a.tickMainLength;
  subLength = a.tickSubLength;
}

// ---------------------------------------------------------------------------------------------
// Building steps

void PoAngularAxis::buildArrow(float r, float end, SoGroup* group)
{
  // The arrow is a triangle with its base centred on the end of the arc and its tip further round
  // the circle. Dividing by r turns its length into an angle: 0.1 on a radius of 2 gives 0.05
  // radian.
  AxisAttr& a = m_axisAttr;
  if (a.arrowVisibility != VISIBILITY_ON || r <= 0.0f)
    return;
  settleArrowSizeP();
  const float h = a.arrowHeight * a.alongScale;
  const float dTheta = a.arrowLength * a.alongScale / r;
  const SbVec3f base = onCircle(r, end);
  const SbVec3f tip = onCircle(r, end + dTheta);
  SbVec3f chord = tip - base;
  if (chord.length() <= 0.0f)
    return;
  chord.normalize();
  const SbVec3f across(-chord[1], chord[0], 0.0f);
  const SbVec3f points[3] = {base + across * (h / 2), base - across * (h / 2), tip};
  auto* coords = new SoCoordinate3;
  coords->point.setValues(0, 3, points);
  auto* face = new SoFaceSet;
  face->numVertices.setValue(3);
  group->addChild(coords);
  group->addChild(face);
  a.limit.xmin = std::max(0.0f, std::min(a.limit.xmin, r - h / 2));
  a.limit.xmax = std::max(a.limit.xmax, r + h / 2);
  // With ymax moved to the tip, a title at TITLE_END is placed there rather than at the end of the
  // arc.
  a.limit.ymax += dTheta;
  if (a.limit.ymax > float(kTwoPi))
    a.limit.ymax -= float(kTwoPi);
}

void PoAngularAxis::buildTick(int count, const float* angles, float length, SoGroup* group)
{
  AxisAttr& a = m_axisAttr;
  if (a.tickVisibility != VISIBILITY_ON || count <= 0 || !angles)
    return;
  const float len = length * a.alongScale;
  const bool above = a.gradAttr.gradPosition == GRAD_ABOVE;
  // f0 and f1 are the ends of a tick, in tick lengths from the circle and negative towards the
  // centre.
  float f0 = 0.0f, f1;
  switch (a.tickPosition) {
  case TICK_GRAD_SIDE: f1 = above ? -1.0f : 1.0f; break;
  case TICK_GRAD_OTHER_SIDE: f1 = above ? 1.0f : -1.0f; break;
  default:
    f0 = -0.5f;
    f1 = 0.5f;
    break;
  }
  const float r = radius.getValue();
  const float r0 = r + f0 * len, r1 = r + f1 * len;
  std::vector<SbVec3f> points;
  points.reserve(2 * size_t(count));
  for (int i = 0; i < count; ++i) {
    points.push_back(onCircle(r0, angles[i]));
    points.push_back(onCircle(r1, angles[i]));
  }
  addSegments(group, points);
  a.limit.xmin = std::min({a.limit.xmin, r0, r1});
  a.limit.xmax = std::max({a.limit.xmax, r0, r1});
}

void PoAngularAxis::buildGridLines(int count, const float* angles, SoGroup* group)
{
  AxisAttr& a = m_axisAttr;
  if (a.gridVisibility != VISIBILITY_ON || count <= 0 || !angles)
    return;
  const float r = radius.getValue();
  const bool above = a.gradAttr.gradPosition == GRAD_ABOVE;
  // The graduation side is towards the centre for GRAD_ABOVE; that side stops at the centre.
  float gradSide = std::fabs(a.gridLengthGradSide);
  float otherSide = std::fabs(a.gridLengthGradOtherSide);
  // Only the side facing the centre is cut, and the cut length is stored back in the attributes.
  if (above)
    a.gridLengthGradSide = gradSide = std::min(gradSide, r);
  else
    a.gridLengthGradOtherSide = otherSide = std::min(otherSide, r);
  std::vector<SbVec3f> points;
  auto add = [&](float length, float direction) {
    if (length == 0.0f)
      return;
    for (int i = 0; i < count; ++i) {
      points.push_back(onCircle(r, angles[i]));
      points.push_back(onCircle(r + direction * length, angles[i]));
    }
  };
  add(otherSide, above ? 1.0f : -1.0f);
  add(gradSide, above ? -1.0f : 1.0f);
  addSegments(group, points);
}

void PoAngularAxis::drawAngularText(PiText& text, int path, int position, float rho, float angle, const char* string,
                                    SbBox2f& box)
{
  // The alignments make the text extend away from the circle, outward for GRAD_BELOW and inward
  // otherwise. Radial texts on the left half and tangential ones on the lower half are turned
  // round so as not to stand upside down: at 180 degrees the radial up vector (u[1], -u[0]) is (0,
  // 1). Horizontal texts set no up vector, so `text` must not have served another path before.
  const float t = wrap(angle);
  const SbVec2f u(std::cos(t), std::sin(t));
  const bool below = position == GRAD_BELOW;
  int h, v;
  text.setPath(PiText::PATH_RIGHT);
  if (path == PATH_LEFT) { // radial
    if (t > deg(90) && t < deg(270)) {
      text.setCharUpVec(u[1], -u[0]);
      h = below ? H_RIGHT : H_LEFT;
    } else {
      text.setCharUpVec(-u[1], u[0]);
      h = below ? H_LEFT : H_RIGHT;
    }
    v = V_HALF;
  } else if (path == PATH_UP) { // tangential
    if (t > deg(180)) {
      text.setCharUpVec(-u[0], -u[1]);
      v = below ? V_CAP : V_BASE;
    } else {
      text.setCharUpVec(u[0], u[1]);
      v = below ? V_BASE : V_CAP;
    }
    h = H_CENTER;
  } else { // horizontal
    // Within 15 degrees of the top or bottom the text is centred across its anchor, and within 15
    // degrees of either side it is centred in height.
    if ((t >= deg(75) && t <= deg(105)) || (t >= deg(255) && t <= deg(285)))
      h = H_CENTER;
    else if (t > deg(90) && t < deg(270))
      h = below ? H_RIGHT : H_LEFT;
    else
      h = below ? H_LEFT : H_RIGHT;
    if ((t >= deg(165) && t <= deg(195)) || t >= deg(345) || t <= deg(15))
      v = V_HALF;
    else if (t <= deg(180))
      v = below ? V_BASE : V_CAP;
    else
      v = below ? V_CAP : V_BASE;
  }
  text.setAlignment(PiText::HorAlignment(h), PiText::VertAlignment(v));
  text.setOrigin(rho * u[0], rho * u[1], 0.0f);
  text.setString(string);
  int lines = 0;
  text.build(box, lines);
}

void PoAngularAxis::buildGrads(int count, const float* angles, const char** texts, SoGroup* group)
{
  AxisAttr& a = m_axisAttr;
  GradAttr& g = a.gradAttr;
  if (g.gradVisibility != VISIBILITY_ON || count <= 0 || !angles || !texts) {
    g.gradFontSize = 0.0f;
    return;
  }
  const float along = a.alongScale;
  const float r = radius.getValue();
  const bool below = g.gradPosition == GRAD_BELOW;
  const int path = g.gradPath;
  PiText text;
  text.setGroup(group);
  text.setFontName(g.gradFontName.getString());
  text.setMultiLinesEnable(FALSE);
  text.setMirrorEnable(FALSE);
  const bool automatic = g.gradFontSize <= 0.0f;
  float size = automatic ? 0.04f * along : g.gradFontSize * along;
  text.setFontSize(size);
  int widest = 0, highest = 0;
  float width0 = 0, height0 = 0;
  text.getStringsSizes(texts, count, widest, highest, width0, height0);
  const float size0 = size;

  // A given distance is measured from the circle. An automatic one leaves 0.65 of the font size
  // beyond the limits, so rho changes with the size and is taken again after each shrink.
  auto rhoFor = [&](float s) {
    if (below)
      return g.gradDistAxis > 0.0f ? r + g.gradDistAxis * along : a.limit.xmax + 0.65f * s;
    return g.gradDistAxis > 0.0f ? r - g.gradDistAxis * along : a.limit.xmin - 0.65f * s;
  };
  float rho = rhoFor(size);
  if (automatic) {
    // Texts measured once; their extent follows the size.
    const float angle = float(std::max(a.tickNumOrPeriod, 1)) * m_angleStep *
                        ((path != PATH_LEFT && path != PATH_UP && !below) ? 0.8f : 1.0f);
    const float shrink = 0.0025f * along;
    // The size drops by 0.0025 of the scale until the widest or highest text takes at most three
    // quarters of the arc allotted to it, measured at its inner edge where room is least. Radial
    // texts are held by their height, the others by their width. If nothing fits, the size ends at
    // 0 and no texts are drawn.
    for (;;) {
      const float w = size0 > 0.0f ? width0 * size / size0 : 0.0f;
      const float hgt = size0 > 0.0f ? height0 * size / size0 : 0.0f;
      bool fits;
      if (path == PATH_LEFT)
        fits = hgt <= 0.75f * angle * (below ? rho : rho - w);
      else
        fits = w <= 0.75f * angle * (below ? rho : rho - hgt);
      if (fits)
        break;
      size -= shrink;
      if (size <= 0.0f) {
        size = 0.0f;
        break;
      }
      rho = rhoFor(size);
    }
    g.gradFontSize = along != 0.0f ? size / along : 0.0f;
  }
  if (size <= 0.0f)
    return;
  text.setFontSize(size);
  const float w = size0 > 0.0f ? width0 * size / size0 : 0.0f;
  const float hgt = size0 > 0.0f ? height0 * size / size0 : 0.0f;
  const float extent = path == PATH_UP ? hgt : w;
  // The limit takes in the extent of the texts, so that the title can clear them. An anchor at or
  // past the centre draws no texts and brings the limit to the centre.
  if (rho > 0.0f) {
    if (below)
      a.limit.xmax = rho + extent;
    else
      a.limit.xmin = rho - extent;
    for (int i = 0; i < count; ++i) {
      SbBox2f box;
      drawAngularText(text, path, g.gradPosition, rho, angles[i], texts[i], box);
    }
  } else {
    rho = 0.0f;
    a.limit.xmin = 0.0f;
  }
  g.gradDistAxis = std::fabs(rho - r);
}

void PoAngularAxis::buildAngularTitleP(float start, float range, SoGroup* group)
{
  AxisAttr& a = m_axisAttr;
  TitleAttr& t = a.titleAttr;
  if (t.titleVisibility != VISIBILITY_ON)
    return;
  const float along = a.alongScale;
  // ymax is the tip of the arrow when one was built; other positions take the middle of the whole
  // arc, margins included. `start` has the offset in it already.
  float angle = t.titlePosition == TITLE_END ? a.limit.ymax : start + range / 2;
  if (angle > float(kTwoPi))
    angle -= float(kTwoPi);
  if (t.titleFontSize <= 0.0f)
    t.titleFontSize = 0.055f;
  const float size = t.titleFontSize * along;
  const float r = radius.getValue();
  float rho;
  if (t.titleDistAxis > 0.0f) {
    rho = t.titleDistAxis * along + r;
  } else {
    // With no distance given, the title clears texts, ticks and arrow through xmax, and the
    // distance found is stored as a fraction of alongScale.
    rho = a.limit.xmax + 0.65f * size;
    if (along != 0.0f)
      t.titleDistAxis = (rho - r) / along;
  }
  PiText text;
  text.setGroup(group);
  text.setFont(t.titleFontName.getString(), size);
  text.setMultiLines(a.lineSeparator, a.lineLength);
  const char* title = titleString.getValue().getString();
  float w = 0, h = 0;
  text.getStringSizes(title, w, h);
  SbBox2f box;
  // GRAD_BELOW keeps the title outside the circle whichever side the graduations are on.
  drawAngularText(text, t.titlePath, GRAD_BELOW, rho, angle, title, box);
  a.limit.xmax = rho + (t.titlePath == PATH_UP ? h : w);
}
