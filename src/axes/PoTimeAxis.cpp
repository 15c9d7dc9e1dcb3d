/*
 * Builds an axis graduated with dates. buildParts reads the two date texts, converts them to
 * coordinates through the date format mapping, and picks a representation: a list of levels, each
 * with a unit, a step and text elements. Level 0 supplies the ticks, the grid and the nearest row
 * of texts; further levels add rows of coarser dates. Representations parsed from the fields are
 * cached in m_reps and copied for each rebuild, because missing units and steps are filled in from
 * the span. Records and their strings come from malloc and are released with free.
 */
#include <Tessaro/axes/PoTimeAxis.h>

#include "AxisFiniteFields.h"
#include "internal/DateTexts.h"
#include "internal/EnumFields.h"
#include "internal/Numeric.h"
#include "DateAxisText.h"

#include <Tessaro/attributes/PbDomain.h>
#include <Tessaro/axes/PiAxisGraduation.h>
#include <Tessaro/axes/PoLinearAxis.h>
#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/elements/PoDateFormatMappingElement.h>
#include <Tessaro/helpers/PiText.h>

#include <Inventor/SbBox2f.h>
#include <Inventor/SbRotation.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMatrixTransform.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

PO_KIT_SOURCE(PoTimeAxis);

namespace enumfields = tessaro::enumfields;

// The caller owns the result and releases it with std::free. Null gives null, as does a failed
// allocation, so a reader has to allow for an absent text.
char* copyDateText(const char* text)
{
  if (!text)
    return nullptr;
  const size_t n = std::strlen(text);
  auto* out = static_cast<char*>(std::malloc(n + 1));
  if (out)
    std::memcpy(out, text, n + 1);
  return out;
}

namespace {

// Most graduations one level gets; a step that would give more falls back to the automatic one.
constexpr int kMaxDateGrads = PiAxisGraduation::MAX_LEGIBLE_INTERVALS + 1;

// Seconds of a duration unit (months of 30.5 days, years of 365.25) and of a level unit (months
// of 30 days, years of 365).
const double kDurationSeconds[7] = {0, 1, 60, 3600, 86400, 2635200, 31557600};
// Slot 0 stands for a level without a unit. Its length of 0 makes chooseBestDateRep leave such a
// representation out of its candidates.
const double kLevelSeconds[7] = {0, 1, 60, 3600, 86400, 2592000, 31536000};

// These numbers are cast to the alignment types of PiText in buildDateGrads, so they have to agree
// with the values there; the vertical ones start at 1.
enum { H_LEFT = 0, H_RIGHT = 1, H_CENTER = 2 };
enum { V_CAP = 1, V_HALF = 2, V_BASE = 3 };

// Days, hours, minutes and seconds of a span (a PiDate difference).
struct Span {
  // The counts are 64-bit so that products such as days * 24 * 60 do not overflow for long spans.
  long long days;
  long long hours;
  long long minutes;
  double seconds;
  explicit Span(const PiDate& d) : days(d.getDay()), hours(d.getHour()), minutes(d.getMinute()), seconds(d.getSecond())
  {
  }
  // The whole span in seconds: 1 day and 2 hours give 86400 + 7200 = 93600.
  double total() const { return days * 86400.0 + hours * 3600.0 + minutes * 60.0 + seconds; }
};

// Halves go up, towards positive infinity: 2.5 becomes 3 and -2.5 becomes -2.
long long roundHalfUp(double v)
{
  return (long long)std::floor(v + 0.5);
}

// A date the format refuses leaves the axis undrawn, and one it reads only in part ("1-01-2024"
// under "dmy" is 1920) lands far from its data: either is said once per rebuild.
void warnOfDateTexts(const char* axis, const SoSFString& startDate, const SoSFString& endDate, const char* format)
{
  std::string text;
  bool refused = false;
  for (const auto& [name, field] : {std::pair{"startDate", &startDate}, std::pair{"endDate", &endDate}}) {
    const char* date = field->getValue().getString();
    // Once one date is refused the other is no longer read for this flag, but its problem text is
    // still collected, so a single warning can name both.
    refused = refused || tessaro::datetexts::read(date, format).failedAt;
    const std::string problem = tessaro::datetexts::problem(name, date, format);
    if (!problem.empty())
      text += (text.empty() ? "" : "; ") + problem;
  }
  if (!text.empty())
    PoDebugError::postWarning("PoTimeAxis::rebuild", "%s: %s%s", axis, text.c_str(),
                              refused ? "; the axis is not rebuilt" : "");
}

} // namespace

void PoTimeAxis::initClass()
{
  PO_KIT_INIT_CLASS(PoTimeAxis, PoAxis, "PoAxis");
}

// m_mapping starts at the embedded mapping, whose address marks that no mapping has been set from
// outside.
PoTimeAxis::PoTimeAxis() : m_mapping(&m_embeddedMapping)
{
  PO_KIT_CONSTRUCTOR(PoTimeAxis);
  PO_ADD_FIELD(startDate, ("1-01-70"));
  PO_ADD_FIELD(endDate, ("2-01-70"));
  PO_ADD_FIELD(coord, (0.0f));
  PO_ADD_FIELD(type, (X));
  PO_ADD_FIELD(language, (ENGLISH));
  PO_ADD_FIELD(gradFit, (GRAD_UNFIT));
  PO_ADD_FIELD(gradRep, (""));
  PO_ADD_FIELD(timesPeriod, (""));
  PO_DEFINE_ENUM_VALUE(Language, ENGLISH);
  PO_DEFINE_ENUM_VALUE(Language, FRANCAIS);
  PO_DEFINE_ENUM_VALUE(Language, DEUTSCH);
  PO_DEFINE_ENUM_VALUE(Language, ESPANOL);
  PO_DEFINE_ENUM_VALUE(Type, X);
  PO_DEFINE_ENUM_VALUE(Type, Y);
  PO_DEFINE_ENUM_VALUE(GradFit, GRAD_FIT);
  PO_DEFINE_ENUM_VALUE(GradFit, GRAD_UNFIT);
  PO_SET_ENUM_TYPE(language, Language);
  PO_SET_ENUM_TYPE(type, Type);
  PO_SET_ENUM_TYPE(gradFit, GradFit);
  PO_KIT_INIT_INSTANCE();

  m_timeAttr.mapping = m_mapping;
  watchFields({&startDate, &endDate, &coord, &type, &language, &gradFit, &gradRep, &timesPeriod});
  dependsOn({PoDateFormatMappingElement::getClassStackIndex()});
  // Marks the fields as changed from the start. buildParts consults these marks to decide whether
  // to parse gradRep and timesPeriod, and clears them at its end.
  storeFieldsChanged(TRUE);
}

PoTimeAxis::~PoTimeAxis()
{
  // The mapping may be shared and goes through the attribute helper, while the representations and
  // thresholds belong to this object alone.
  releaseAttribute(m_mapping, &m_embeddedMapping);
  freeDateAxisRepList(m_numReps, m_reps);
  std::free(m_thresholds);
}

// ---------------------------------------------------------------------------------------------
// Attributes

void PoTimeAxis::setDateFormatMapping(PbDateFormatMapping* mapping)
{
  setAttribute(m_mapping, &m_embeddedMapping, mapping);
  touchKit();
}

const PbDateFormatMapping* PoTimeAxis::getDateFormatMapping() const
{
  // A mapping set on the axis wins. Only while the embedded one is in place does the traversal
  // state get a say, and the embedded one remains the fallback.
  if (m_mapping == &m_embeddedMapping && isStateValid()) {
    if (const PbDateFormatMapping* m = PoDateFormatMappingElement::get(getState()))
      return m;
  }
  return m_mapping;
}

void PoTimeAxis::basicObjectChange(PbBase* obj)
{
  PoAxis::basicObjectChange(obj);
  attributeChanged(obj, m_mapping, &m_embeddedMapping);
}

void PoTimeAxis::saveAxisAttr()
{
  PoAxis::saveAxisAttr();
  // Fixes the mapping for the rebuild; the graduation methods read it from m_timeAttr, so all of
  // them convert with the same one.
  m_timeAttr.mapping = getDateFormatMapping();
  m_timeAttr.secondsFormat.setFormatInteger(0);
}

// ---------------------------------------------------------------------------------------------
// Rebuild

PoBase::RebuildEnd PoTimeAxis::buildParts()
{
  if (!axisFieldsAreFinite("PoTimeAxis::rebuild", this))
    return REBUILT;
  // The plane is chosen from the type field but applied only by setDefaultAttr further down, after
  // the dates and coord have been accepted.
  const Plane plane = type.getValue() == Y ? PLANE_YX : PLANE_XY;
  saveAxisAttr();
  // Texts in a language the enumeration does not have are not drawn; an unknown fit takes the
  // default.
  if (!enumfields::checked(language, "PoTimeAxis::rebuild"))
    m_axisAttr.gradAttr.gradVisibility = VISIBILITY_OFF;
  // Called for its report only. getFirstDateGrad reads the field again and falls back to the same
  // default.
  enumfields::checkedOr(gradFit, GRAD_UNFIT, "PoTimeAxis::rebuild");
  const PbDateFormatMapping* mapping = m_timeAttr.mapping;
  const char* format = mapping->getFormat().getString();
  warnOfDateTexts(labelP(), startDate, endDate, format);
  PiDate start, end;
  // setDateString returns non-zero when it cannot read the text. The second date is not attempted
  // if the first one fails, since there is no axis without both.
  if (start.setDateString(startDate.getValue().getString(), format) != 0 ||
      end.setDateString(endDate.getValue().getString(), format) != 0)
    return REBUILD_EXIT; // dates the format does not read: the parts stay
  m_timeAttr.startDate = start;
  m_timeAttr.endDate = end;
  const float across = coord.getValue();
  if (!std::isfinite(across)) {
    PoDebugError::post("PoTimeAxis::rebuild", "%s: coord %g must be finite; the axis keeps its parts", labelP(),
                       double(across));
    return REBUILT;
  }
  const SbVec2f position = type.getValue() == Y ? SbVec2f(across, 0) : SbVec2f(0, across);
  setDefaultAttr(plane);

  auto* transfo = new SoMatrixTransform;
  float along = 1, acrossScale = 1;
  // Has to come before any drawing, because it also stores the along and across scales from which
  // text sizes and distances are derived.
  computeTransfo(position, transfo, along, acrossScale);
  setPartP("transform", transfo);

  const float c0 = mapping->getCoordinateP(start);
  const float c1 = mapping->getCoordinateP(end);
  // Two dates at the same coordinate give an axis without length. Two equal infinities also end
  // here; other non-finite values are caught by the next test.
  if (c0 == c1)
    return REBUILD_EXIT;
  if (!std::isfinite(c0) || !std::isfinite(c1))
    return REBUILT;
  float g0, g1;
  computeGradLimit(c0, c1, g0, g1);
  // Without margins the dates as given: a round trip through the coordinate would add float
  // noise to their seconds.
  const PiDate d0 = g0 == c0 ? start : mapping->getDateP(g0);
  const PiDate d1 = g1 == c1 ? end : mapping->getDateP(g1);
  // first and last follow the coordinates, not the fields: when the axis runs backwards the two
  // dates are exchanged, so the graduation loops can go upwards in time.
  const PiDate& first = c0 < c1 ? d0 : d1;
  const PiDate& last = c0 < c1 ? d1 : d0;

  // Parsing is repeated only when one of the two texts has changed. If it fails, setDateAxisRep
  // keeps the previous representations.
  if (!m_repsRead || isFieldHasChanged(&gradRep) || isFieldHasChanged(&timesPeriod))
    setDateAxisRep();
  m_repsRead = true;

  buildBodyAndArrowP(c0, c1);

  Tdate_axis_rep rep{0, nullptr};
  // rep is a private copy, completed for this span, and is released below once the texts have been
  // built.
  getDateAxisRep(first, last, rep);
  std::vector<float> coords;
  std::vector<std::string> texts;
  // Only level 0 produces ticks and grid lines. Its texts are dropped here, and buildDateGrads
  // derives them again together with those of the other levels.
  if (rep.numLevels > 0)
    getGradList(first, last, rep.levels[0], coords, texts);
  const int n = int(coords.size());
  float mainLength = 0, subLength = 0;
  computeTickLen(n, mainLength, subLength);
  auto* ticks = new SoGroup;
  buildTick(n, coords.data(), mainLength, ticks);
  setPartP("mainGradTick", ticks);
  auto* grid = new SoGroup;
  buildGridLines(n, coords.data(), grid);
  setPartP("mainGradGrid", grid);

  auto* group = new SoGroup;
  buildDateGrads(first, last, rep, group);
  setPartP("mainGradText", group);
  freeDateAxisRep(&rep);
  setVisibleGradFontP(newGradFontP());
  // Clears the change marks only after the fields have been used; clearing them earlier would make
  // the test before setDateAxisRep miss an edit.
  emptyListFieldsChanged();
  finishRebuildP(c0, c1);
  return REBUILT;
}

// Places the axis and evens out the two directions of the domain, so that a length covers the same
// fraction of the domain along the axis as across it. Sizes can then be given as a fraction of
// alongScale.
void PoTimeAxis::computeTransfo(const SbVec2f& position, SoMatrixTransform* transfo, float& along, float& across)
{
  const PbDomain* domain = getDomain();
  float xs = domain ? domain->getDeltaX() : 1.0f;
  float ys = domain ? domain->getDeltaY() : 1.0f;
  // Written as a negated comparison so that NaN is replaced too, as well as zero and negative
  // extents; otherwise the divisions below would break the matrix.
  if (!(xs > 0.0f))
    xs = 1.0f;
  if (!(ys > 0.0f))
    ys = 1.0f;
  SbMatrix m = SbMatrix::identity(), step;
  if (type.getValue() == Y) {
    step.setRotate(SbRotation(SbVec3f(0, 0, 1), float(M_PI / 2)));
    m.multRight(step);
    // The scale follows the rotation, so x is now the direction across the axis. The length along
    // y is left alone, because it carries the date coordinates.
    step.setScale(SbVec3f(xs / ys, 1, 1));
    m.multRight(step);
    along = ys;
    across = xs;
  } else {
    // With extents 10 and 5 the factor is 0.5: a length of 1 covers a tenth of the domain along x,
    // and 0.5 of 5 across, again a tenth.
    step.setScale(SbVec3f(1, ys / xs, 1));
    m.multRight(step);
    along = xs;
    across = ys;
  }
  // The translation comes last and is therefore in domain units, untouched by the scale.
  step.setTranslate(SbVec3f(position[0], position[1], 0));
  m.multRight(step);
  transfo->matrix.setValue(m);
  m_axisAttr.alongScale = along;
  m_axisAttr.acrossScale = across;
}

// ---------------------------------------------------------------------------------------------
// Representations

void PoTimeAxis::setDateAxisRep()
{
  const char separator = m_axisAttr.lineSeparator;
  int count = 0;
  Tdate_axis_rep* reps = nullptr;
  auto discard = [&]() { freeDateAxisRepList(count, reps); };
  // An empty first string counts as no representation at all: count stays 0 and getDateAxisRep
  // builds one automatically.
  if (gradRep.getNum() > 0 && gradRep[0].getLength() > 0) {
    count = gradRep.getNum();
    // Zeroed memory, so that after a failure part of the way through, the entries not yet parsed
    // are empty and the whole list can be released.
    reps = static_cast<Tdate_axis_rep*>(std::calloc(size_t(count), sizeof(Tdate_axis_rep)));
    if (!reps)
      return;
    for (int i = 0; i < count; ++i) {
      if (parseAxisRep(gradRep[i].getString(), separator, &reps[i]) != 0) {
        discard();
        return; // the representations in force stay
      }
      for (int l = 0; l < reps[i].numLevels; ++l) {
        Tdate_axis_level_rep& level = reps[i].levels[l];
        // A step of 0 is allowed and means that completeRep chooses one; the separate finite test
        // is needed because NaN is not below 0.
        if (level.step < 0.0f || !std::isfinite(level.step)) {
          PoDebugError::post("PoTimeAxis::setDateAxisRep",
                             "%s: gradRep string %d, level %d has step %g; must be 0 or more, "
                             "the representations in force stay",
                             labelP(), i, l, double(level.step));
          discard();
          return;
        }
        for (int e = 0; e < level.numElems; ++e) {
          Tdate_axis_elem& elem = level.elems[e];
          // A width on a day or month asks for its name, cut to that width; without one the
          // element stays a number.
          if (elem.form == ELEM_DAY && elem.width != 0)
            elem.form = ELEM_DAY_NAME;
          else if (elem.form == ELEM_MONTH && elem.width != 0)
            elem.form = ELEM_MONTH_NAME;
        }
      }
    }
  }

  int numThresholds = 0;
  PiDate* thresholds = nullptr;
  if (timesPeriod.getValue().getLength() > 0) {
    Tdate_list list{0, nullptr};
    // The durations separate neighbouring representations, so three representations need exactly
    // two. With no representations given, the number is not checked.
    if (parseDateList(timesPeriod.getValue().getString(), &list) != 0 || (count > 0 && list.num != count - 1)) {
      freeDateList(&list);
      discard();
      return;
    }
    // Ascending by length (a selection sort: the first smallest of the rest moves up).
    for (int i = 0; i < list.num; ++i) {
      int best = i;
      for (int j = i + 1; j < list.num; ++j)
        if (list.dates[j].value * kDurationSeconds[list.dates[j].unit] <
            list.dates[best].value * kDurationSeconds[list.dates[best].unit])
          best = j;
      std::swap(list.dates[i], list.dates[best]);
    }
    thresholds = static_cast<PiDate*>(std::malloc(sizeof(PiDate) * size_t(std::max(list.num, 1))));
    double previous = -1.0;
    for (int i = 0; thresholds && i < list.num; ++i) {
      const Tdate_duration& d = list.dates[i];
      const double length = double(d.value) * kDurationSeconds[d.unit];
      // The list is sorted, so equal lengths are neighbours and one comparison is enough to drop a
      // duplicate. numThresholds can thus end up below list.num.
      if (i > 0 && length == previous)
        continue;
      previous = length;
      // A PiDate serves as a duration here. Every part is cleared first, so that only the one
      // belonging to the unit counts in the total.
      PiDate t;
      t.setYear(0);
      t.setMonth(0);
      t.setDay(0);
      t.setDayOfWeek(0);
      t.setHour(0);
      t.setMinute(0);
      t.setSecond(0);
      switch (d.unit) {
      case DATE_SEC: t.setSecond(d.value); break;
      case DATE_MIN: t.setMinute(tessaro::numeric::toIntClamped(d.value)); break;
      case DATE_HOUR: t.setHour(tessaro::numeric::toIntClamped(d.value)); break;
      case DATE_DAY: t.setDay(tessaro::numeric::toIntClamped(d.value)); break;
      // Months and years become days, with the same averages as in kDurationSeconds: 2 months are
      // 61 days.
      case DATE_MON: t.setDay(tessaro::numeric::toIntClamped(d.value * 30.5f)); break;
      default: t.setDay(tessaro::numeric::toIntClamped(d.value * 365.25f)); break;
      }
      thresholds[numThresholds++] = t;
    }
    freeDateList(&list);
  } else {
    // thresholds stays null here, and getDateAxisRep then chooses by step length and does not use
    // this count.
    numThresholds = std::max(count - 1, 0);
  }

  // From here on nothing can fail, so the old records are released and ownership of the new ones
  // passes to the members.
  freeDateAxisRepList(m_numReps, m_reps);
  std::free(m_thresholds);
  m_numReps = count;
  m_reps = reps;
  m_numThresholds = numThresholds;
  m_thresholds = thresholds;
}

// Fills rep with a copy the caller has to free. The source depends on what the fields gave:
// nothing, representations with thresholds, or representations alone.
void PoTimeAxis::getDateAxisRep(const PiDate& first, const PiDate& last, Tdate_axis_rep& rep)
{
  const PiDate span = last - first;
  if (m_numReps == 0) {
    initAutoRep(span, rep);
    return;
  }
  if (m_thresholds) {
    // Spans and thresholds compared in total seconds, so that 90 minutes exceed 1 h 10 min.
    const double length = span.getTotalSeconds();
    int i = 0;
    // Stops at the first threshold not exceeded. With thresholds of 1 and 30 days, a span of 10
    // days takes representation 1, and a span of exactly 1 day still takes representation 0.
    while (i < m_numThresholds && length > m_thresholds[i].getTotalSeconds())
      ++i;
    i = std::min(i, m_numReps - 1);
    // A deep copy, because completeRep writes steps and units that hold for this span only; the
    // stored one has to keep its gaps for the next rebuild.
    copyDateRep(rep, m_reps[i]);
    completeRep(span, rep);
    return;
  }
  chooseBestDateRep(span, rep);
}

// Picks the representation whose level 0 step comes closest to a twelfth of the span. If none has
// a usable level 0, an automatic one is built.
void PoTimeAxis::chooseBestDateRep(const PiDate& spanDate, Tdate_axis_rep& rep)
{
  std::vector<std::pair<double, int>> candidates;
  for (int i = 0; i < m_numReps; ++i) {
    const Tdate_axis_rep& r = m_reps[i];
    if (r.numLevels == 0)
      continue;
    const Tdate_axis_level_rep& l0 = r.levels[0];
    const int unit = std::min(std::max(l0.unit, 0), 6);
    // A step still to be chosen counts as one unit, so a level in hours without a step has a
    // length of 3600.
    const double length = double(l0.step != 0.0f ? l0.step : 1.0f) * kLevelSeconds[unit];
    if (length > 0)
      candidates.emplace_back(length, i);
  }
  // Ascending by length, the first of equal ones first.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const std::pair<double, int>& a, const std::pair<double, int>& b) { return a.first < b.first; });
  if (candidates.empty()) {
    initAutoRep(spanDate, rep);
    return;
  }
  size_t j = 0;
  if (candidates.size() > 1) {
    // A twelfth of the span, in the integer steps of the span's largest unit (64-bit).
    const Span s(spanDate);
    // The integer divisions round down within the unit: 1 day and 6 hours are 30 hours, a twelfth
    // is 2 hours, so the target is 7200 seconds.
    double target;
    if (s.days > 12)
      target = double((s.days / 12) * 86400);
    else if (s.days >= 1)
      target = double(((s.days * 24 + s.hours) / 12) * 3600);
    else if (s.hours > 12)
      target = double((s.hours / 12) * 3600);
    else if (s.hours >= 1)
      target = double(((s.hours * 60 + s.minutes) / 12) * 60);
    else if (s.minutes > 12)
      target = double((s.minutes / 12) * 60);
    else if (s.minutes >= 1)
      target = double(((long long)s.seconds + s.minutes * 60) / 12);
    else
      target = s.seconds / 12.0;
    // The longest candidate is the answer when none reaches the target.
    j = candidates.size() - 1;
    for (size_t k = 0; k < candidates.size(); ++k)
      if (candidates[k].first >= target) {
        j = k;
        break;
      }
    // Takes the shorter neighbour only if it is strictly nearer. For candidates of 3600 and 86400
    // and a target of 7200, the distances are 3600 and 79200, so the first wins. When no candidate
    // reaches the target the right side is negative, and the longest one stays.
    if (j > 0 && target - candidates[j - 1].first < candidates[j].first - target)
      --j;
  }
  copyDateRep(rep, m_reps[candidates[j].second]);
  completeRep(spanDate, rep);
}

// Fills the gaps a representation may have, level by level from the finest. The order matters,
// since a level without a unit takes its unit from the one before.
void PoTimeAxis::completeRep(const PiDate& span, Tdate_axis_rep& rep)
{
  for (int i = 0; i < rep.numLevels; ++i) {
    Tdate_axis_level_rep& level = rep.levels[i];
    if (i == 0) {
      if (level.unit == DATE_NONE) {
        // Choosing the unit comes before the elements, because the step search may move on to a
        // coarser unit and the elements have to match the final one.
        initDateStepOfLevel0(level, span);
        initDateElem(level);
      } else if (level.step == 0.0f) {
        initDateNumStep(level, span);
      }
    } else {
      if (level.unit == DATE_NONE) {
        // Read after the previous level has been completed, so a unit that was raised there is
        // taken into account.
        const int previous = rep.levels[i - 1].unit;
        if (previous >= DATE_YEAR) {
          // Nothing coarser than years: the representation ends with the years level.
          for (int k = i; k < rep.numLevels; ++k) {
            // Releases what the dropped levels own. The array itself stays allocated and goes with
            // the representation; lowering numLevels keeps the freed entries from being visited
            // again.
            Tdate_axis_rep tail{1, &rep.levels[k]};
            std::free(tail.levels->prefix);
            for (int e = 0; e < tail.levels->numElems; ++e)
              std::free(tail.levels->elems[e].text);
            std::free(tail.levels->elems);
          }
          rep.numLevels = i;
          break;
        }
        // The next coarser unit, for example days above hours. The step is reset so that it is
        // chosen for this unit just below.
        level.unit = previous + 1;
        level.step = 0.0f;
        initDateElem(level);
      }
      if (level.step == 0.0f)
        initDateNumStep(level, span);
    }
    // Whole minutes and coarser: a step below 1 counts as 1.
    if (level.unit >= DATE_MIN && level.step < 1.0f)
      level.step = 1.0f;
  }
}

// Builds up to two levels: one fitted to the span and, unless that is already years, one of the
// next coarser unit to give context.
void PoTimeAxis::initAutoRep(const PiDate& spanDate, Tdate_axis_rep& rep)
{
  rep.numLevels = 0;
  rep.levels = static_cast<Tdate_axis_level_rep*>(std::calloc(2, sizeof(Tdate_axis_level_rep)));
  if (!rep.levels)
    return;
  Tdate_axis_level_rep& l0 = rep.levels[0];
  // Raised as each level is ready, so a caller that frees or draws rep meets only filled levels.
  rep.numLevels = 1;
  initDateStepOfLevel0(l0, spanDate);
  initDateElem(l0);
  if (l0.unit >= DATE_YEAR)
    return;
  const Span s(spanDate);
  Tdate_axis_level_rep& l1 = rep.levels[1];
  l1.unit = l0.unit + 1;
  long long q = 0;
  switch (l1.unit) {
  case DATE_MIN: q = s.hours * 60 + s.minutes; break;
  case DATE_HOUR: q = s.days * 24 + s.hours; break;
  case DATE_DAY: q = s.days; break;
  case DATE_MON: q = s.days / 30; break;
  default: q = s.days / 365; break;
  }
  // A quarter of the whole units in the span, but at least 1: for 1000 days in years, q is 2, 2 /
  // 4 is 0, and the step becomes 1.
  l1.step = float(std::max<long long>(1, q / 4));
  struct E {
    int width, form;
    const char* text;
  };
  // The tables are named after the unit of level 0 and hold what level 1 prints above it. Over
  // seconds, that is hour and minute, as in 14h 5'.
  static const E secs[] = {{24, ELEM_HOUR, "h "}, {0, ELEM_MIN, "'"}};
  static const E mins[] = {{0, ELEM_DAY, " "}, {24, ELEM_HOUR, "h"}};
  static const E hoursEnglish[] = {{3, ELEM_MONTH_NAME, " "}, {0, ELEM_DAY, " "}, {2, ELEM_YEAR, nullptr}};
  static const E hours[] = {{0, ELEM_DAY, " "}, {3, ELEM_MONTH_NAME, " "}, {2, ELEM_YEAR, nullptr}};
  static const E days[] = {{3, ELEM_MONTH_NAME, " "}, {4, ELEM_YEAR, nullptr}};
  static const E months[] = {{4, ELEM_YEAR, nullptr}};
  const E* elems;
  int count;
  switch (l0.unit) {
  case DATE_SEC:
    elems = secs;
    count = 2;
    break;
  case DATE_MIN:
    elems = mins;
    count = 2;
    break;
  case DATE_HOUR:
    // English texts put the month before the day; the other languages put the day first.
    elems = language.getValue() == ENGLISH ? hoursEnglish : hours;
    count = 3;
    break;
  case DATE_DAY:
    elems = days;
    count = 2;
    break;
  default:
    elems = months;
    count = 1;
    break;
  }
  l1.elems = static_cast<Tdate_axis_elem*>(std::calloc(size_t(count), sizeof(Tdate_axis_elem)));
  // numElems grows with each element written, so it stays 0 if the array could not be allocated.
  // The static texts are copied because elements own theirs and free them.
  for (int i = 0; l1.elems && i < count; ++i)
    l1.elems[l1.numElems++] = Tdate_axis_elem{elems[i].width, elems[i].form, copyDateText(elems[i].text)};
  rep.numLevels = 2;
}

// The comparisons work on whole parts of the span: 5 days and 3 hours are not more than 5 days, so
// the unit is hours, while 10 days give days.
void PoTimeAxis::initDateStepOfLevel0(Tdate_axis_level_rep& level, const PiDate& spanDate)
{
  const Span s(spanDate);
  if (s.days > 1825)
    level.unit = DATE_YEAR;
  else if (s.days > 150)
    level.unit = DATE_MON;
  else if (s.days > 5)
    level.unit = DATE_DAY;
  else if (s.days >= 1 || s.hours > 5)
    level.unit = DATE_HOUR;
  else if (s.hours >= 1 || s.minutes > 5)
    level.unit = DATE_MIN;
  else
    level.unit = DATE_SEC;
  // This call also may change the unit, so callers should read level.unit only afterwards.
  initDateNumStep(level, spanDate);
}

// Chooses the step for the level's unit. Seconds, minutes and hours use tables and hand over to
// the next unit when the span is beyond the table; days, months and years divide the span by
// twelve and keep their unit.
void PoTimeAxis::initDateNumStep(Tdate_axis_level_rep& level, const PiDate& spanDate)
{
  const Span s(spanDate);
  auto pick = [](double t, const double* bounds, const float* steps, int n) -> float {
    for (int i = 0; i < n; ++i)
      if (t < bounds[i])
        return steps[i];
    return 0.0f; // beyond: the next unit
  };
  static const double secMinBounds[] = {13, 25, 37, 61, 121, 181, 241, 450};
  static const float secMinSteps[] = {1, 2, 3, 5, 10, 15, 20, 30};
  static const double hourBounds[] = {13, 25, 37, 49, 73, 97, 312};
  static const float hourSteps[] = {1, 2, 3, 4, 6, 8, 12};
  if (level.unit == DATE_SEC) {
    const double t = s.days * 86400.0 + s.hours * 3600.0 + s.minutes * 60.0 + s.seconds;
    // Spans this short can need steps below a second, so the linear axis rule is used, with 1 in
    // place of an unusable result.
    if (t < 6) {
      float step = 0.0f;
      PoLinearAxis::getLinGradStep(float(t), step);
      level.step = step > 0.0f ? step : 1.0f;
      return;
    }
    level.step = pick(t, secMinBounds, secMinSteps, 8);
    if (level.step > 0.0f)
      return;
    // The units cascade: 500 seconds lie beyond the last bound of 450, so the search goes on in
    // minutes, where 8 whole minutes give step 1.
    level.unit = DATE_MIN;
  }
  if (level.unit == DATE_MIN) {
    level.step = pick(double((s.days * 24 + s.hours) * 60 + s.minutes), secMinBounds, secMinSteps, 8);
    if (level.step > 0.0f)
      return;
    level.unit = DATE_HOUR;
  }
  if (level.unit == DATE_HOUR) {
    level.step = pick(double(s.days * 24 + s.hours), hourBounds, hourSteps, 7);
    if (level.step > 0.0f)
      return;
    level.unit = DATE_DAY;
  }
  // For 30 days the twelfth is 2.5, which rounds to 3. Short spans would round to 0 and are raised
  // to 1 below, since a step of 0 would not advance.
  long long r;
  switch (level.unit) {
  case DATE_DAY: r = roundHalfUp(double(s.days) / 12.0); break;
  case DATE_MON: r = roundHalfUp(double(s.days / 30) / 12.0); break;
  default: r = roundHalfUp(double(s.days / 365) / 12.0); break;
  }
  level.step = float(std::max<long long>(r, 1));
}

// Makes the elements fit the unit. Those finer than the unit are dropped, and a default one is put
// in front if the unit's own element is missing.
void PoTimeAxis::initDateElem(Tdate_axis_level_rep& level)
{
  struct Rule {
    int width, form;
    const char* text;
    int keepFrom;
  };
  static const Rule rules[7] = {
    {0, ELEM_SEC, "\"", 0}, // none: as seconds
    {0, ELEM_SEC, "\"", 0},           {0, ELEM_MIN, "'", 1},       {0, ELEM_HOUR, "h", 2}, {0, ELEM_DAY, nullptr, 3},
    {3, ELEM_MONTH_NAME, nullptr, 5}, {24, ELEM_YEAR, nullptr, 7},
  };
  // The unit is limited to the range of the table before it is used as an index.
  const Rule& rule = rules[std::min(std::max(level.unit, 0), 6)];
  std::vector<Tdate_axis_elem> kept;
  bool present = false;
  for (int i = 0; i < level.numElems; ++i) {
    Tdate_axis_elem& e = level.elems[i];
    if (e.form >= rule.keepFrom) {
      // The element is copied with its text pointer, so ownership moves to kept and then to the
      // new array; only the texts of dropped elements are freed.
      kept.push_back(e);
      // A day name also counts as the day, so a level showing only weekday names does not get a
      // number added.
      if (e.form == rule.form || (rule.form == ELEM_DAY && e.form == ELEM_DAY_NAME))
        present = true;
    } else {
      std::free(e.text);
    }
  }
  if (!present)
    kept.insert(kept.begin(), Tdate_axis_elem{rule.width, rule.form, copyDateText(rule.text)});
  // Frees the array alone, because the texts in it were either freed or taken over above.
  std::free(level.elems);
  level.numElems = int(kept.size());
  level.elems = static_cast<Tdate_axis_elem*>(std::malloc(sizeof(Tdate_axis_elem) * std::max<size_t>(kept.size(), 1)));
  if (!level.elems) {
    level.numElems = 0;
    return;
  }
  for (size_t i = 0; i < kept.size(); ++i)
    level.elems[i] = kept[i];
}

// ---------------------------------------------------------------------------------------------
// Graduations

PiDate PoTimeAxis::getFirstDateGrad(const PiDate& start, const PiDate& end, int unit, float step)
{
  PiDate g = start;
  m_timeAttr.secondsFormat.setFormatInteger(0);
  // At least 1, so the modulo operations below cannot divide by zero when the step is 0 or a
  // fraction.
  const int n = std::max(1, int(step));
  switch (unit) {
  case DATE_SEC: {
    const Span s(end - start);
    const double sec = g.getSecond();
    const double st = step > 0.0f ? double(step) : 1.0;
    double v;
    if (s.days > 0 || s.hours > 0 || s.minutes > 0 || s.seconds > 5) {
      // Goes to the next multiple of the step within the minute: 7 seconds with step 5 give 5,
      // which is too early, and then 10. A start already on a multiple is kept.
      v = std::trunc(sec / st) * st;
      if (v < sec)
        v = std::min(v + st * std::ceil((sec - v) / st), sec + st);
    } else {
      float first = float(sec);
      int count = 0;
      // The rebuild warned of a fit outside the enumeration; the default is used.
      PoLinearAxis::getLinGradFirstGrad(enumfields::valueOr(gradFit, PoLinearAxis::GRAD_UNFIT), float(sec),
                                        float(sec + s.total()), float(st), first, count);
      v = first;
      m_timeAttr.secondsFormat.setFormatAuto(first, float(first + count * st), float(st), 0);
    }
    // With 58 seconds and step 5, v is 60: the second becomes 0 and the minute goes up by one.
    g.setSecond(float(v >= 60.0 ? v - 60.0 : v));
    if (v >= 60.0)
      g.incDateStep(1, PiDate::STEP_MINUTE);
    break;
  }
  case DATE_MIN:
    // Seconds are cleared before the minutes are rounded. With step 5, 10:07:30 becomes 10:08:00
    // and then 10:10:00.
    if (g.getSecond() > 0) {
      g.setSecond(0);
      g.incDateStep(1, PiDate::STEP_MINUTE);
    }
    if (g.getMinute() % n) {
      const int m = (g.getMinute() / n + 1) * n;
      g.setMinute(m % 60);
      if (m > 59)
        g.incDateStep(1, PiDate::STEP_HOUR);
    }
    break;
  case DATE_HOUR:
    if (g.getMinute() != 0 || g.getSecond() != 0) {
      g.setMinute(0);
      g.setSecond(0);
      g.incDateStep(1, PiDate::STEP_HOUR);
    }
    // At 23:00 with step 6 the next multiple is 24, so the hour becomes 0 and the day goes up by
    // one.
    if (g.getHour() % n) {
      const int h = (g.getHour() / n + 1) * n;
      g.setHour(h % 24);
      if (h > 23)
        g.incDateStep(1, PiDate::STEP_DAY);
    }
    break;
  case DATE_DAY:
    // A start inside a day graduates from the next midnight.
    if (g.getHour() != 0 || g.getMinute() != 0 || g.getSecond() != 0) {
      g.setHour(0);
      g.setMinute(0);
      g.setSecond(0);
      g.incDateStep(1, PiDate::STEP_DAY);
    }
    break;
  case DATE_MON:
    // The day is set to 1 before the month is advanced; going on from the 31st could name a day
    // that the next month does not have.
    if (g.getDay() != 1 || g.getHour() != 0 || g.getMinute() != 0 || g.getSecond() != 0) {
      g.setHour(0);
      g.setMinute(0);
      g.setSecond(0);
      g.setDay(1);
      g.incDateStep(1, PiDate::STEP_MONTH);
    }
    break;
  case DATE_YEAR:
    if (g.getMonth() != 1 || g.getDay() != 1 || g.getHour() != 0 || g.getMinute() != 0 || g.getSecond() != 0) {
      g.setHour(0);
      g.setMinute(0);
      g.setSecond(0);
      g.setDay(1);
      g.setMonth(1);
      g.setYear(g.getYear() + 1);
    }
    break;
  default: break;
  }
  // The parts were changed one by one, so the weekday is worked out again for getStringDate, which
  // prints day names from it.
  g.setDayOfWeek(g.getDayWeek());
  return g;
}

// Lists the graduations of one level between start and end, with their coordinates and texts. It
// expects start at the lower coordinate, as buildParts arranges, and returns at least one entry.
int PoTimeAxis::getGradList(const PiDate& start, const PiDate& end, const Tdate_axis_level_rep& levelIn,
                            std::vector<float>& coords, std::vector<std::string>& texts)
{
  const PbDateFormatMapping* mapping = m_timeAttr.mapping;
  const float c0 = mapping->getCoordinateP(start);
  const float c1 = mapping->getCoordinateP(end);
  const float lo = std::min(c0, c1), hi = std::max(c0, c1);
  // Allows for float rounding in the mapping, so that a graduation falling exactly on an end is
  // not lost. On an axis 1000 long the tolerance is 0.001.
  const float slack = 1e-6f * std::max(1.0f, hi - lo);
  // A shallow copy: only unit and step are changed here, while the prefix and elements still
  // belong to levelIn.
  Tdate_axis_level_rep level = levelIn;
  std::vector<PiDate> dates;
  for (int attempt = 0; attempt < 2; ++attempt) {
    dates.clear();
    PiDate g = getFirstDateGrad(start, end, level.unit, level.step);
    float previous = -HUGE_VALF;
    for (;;) {
      // The negated tests also end the loop on a NaN coordinate, and the comparison with previous
      // stops a step that has no effect.
      const float c = mapping->getCoordinateP(g);
      if (!(c >= lo - slack && c <= hi + slack) || !(c > previous))
        break; // outside, or a step that does not advance
      if (int(dates.size()) >= kMaxDateGrads)
        break;
      dates.push_back(g);
      previous = c;
      g.incDateStep(level.step, PiDate::StepType(level.unit));
    }
    // The second pass runs only if the first one filled up to the limit. After the second, the
    // list is taken as it is, cut at the limit if need be.
    if (int(dates.size()) < kMaxDateGrads || attempt == 1)
      break;
    // Too fine a step for this span: the automatic one of the level's unit.
    Tdate_axis_level_rep automatic = levelIn;
    automatic.step = 0.0f;
    initDateNumStep(automatic, end - start);
    if (automatic.unit >= DATE_MIN && automatic.step < 1.0f)
      automatic.step = 1.0f;
    level.unit = automatic.unit;
    level.step = automatic.step;
  }
  coords.clear();
  texts.clear();
  // A coarse level may have no round date inside the span, such as a year level over a few days in
  // March. The start date is then shown once, in the middle of the axis.
  if (dates.empty()) {
    dates.push_back(start);
    coords.push_back((c0 + c1) / 2);
  } else {
    for (const PiDate& d : dates)
      coords.push_back(mapping->getCoordinateP(d));
  }
  for (const PiDate& d : dates) {
    std::string text = level.prefix ? level.prefix : "";
    for (int e = 0; e < level.numElems; ++e) {
      getStringDate(d, level.elems[e].width, level.elems[e].form, text);
      if (level.elems[e].text)
        text += level.elems[e].text;
    }
    texts.push_back(text);
  }
  return int(coords.size());
}

// Appends one element to out. A form or name index outside its range adds nothing, so the rest of
// the text is still made.
void PoTimeAxis::getStringDate(const PiDate& date, int width, int form, std::string& out)
{
  char buffer[64];
  auto name = [&](const char* const* names, int index, int count) {
    if (!names || index < 0 || index >= count)
      return;
    std::string s = names[index];
    // A width of 3 cuts "January" to "Jan"; a width of 0 leaves the name whole. The cut counts
    // bytes.
    if (width > 0 && int(s.size()) > width)
      s.resize(size_t(width));
    out += s;
  };
  // The rebuild hid the graduation texts of a language outside the enumeration.
  const PiDate::Language lang = enumfields::valueOr(language, PiDate::ENGLISH);
  switch (form) {
  case ELEM_SEC: {
    char number[PiNumericFormat::MAX_STRING_SIZE];
    float second = date.getSecond();
    if (std::fabs(second) < 1e-4f)
      second = 0.0f; // no "-0.0" from rounding
    m_timeAttr.secondsFormat.getString(second, number);
    out += number;
    return;
  }
  case ELEM_MIN: std::snprintf(buffer, sizeof buffer, "%d", date.getMinute()); break;
  case ELEM_HOUR: std::snprintf(buffer, sizeof buffer, "%d", date.getHour()); break;
  case ELEM_DAY: std::snprintf(buffer, sizeof buffer, "%d", date.getDay()); break;
  case ELEM_MONTH: std::snprintf(buffer, sizeof buffer, "%d", date.getMonth()); break;
  case ELEM_DAY_NAME: name(PiDate::getDays(lang), date.getDayOfWeek(), 8); return;
  case ELEM_MONTH_NAME: name(PiDate::getMonths(lang), date.getMonth(), 13); return;
  // A width of 3 or more prints the full year, a smaller one its remainder by 100: 1998 becomes
  // 98.
  case ELEM_YEAR: std::snprintf(buffer, sizeof buffer, "%d", width >= 3 ? date.getYear() : date.getYear() % 100); break;
  default: return;
  }
  // Reached only by the forms that filled the buffer; the others have returned already.
  out += buffer;
}

// Draws one row of texts per level. Each text enlarges the axis limits through growLimitP, and the
// next row is placed outside those limits, which is what keeps the rows apart.
void PoTimeAxis::buildDateGrads(const PiDate& first, const PiDate& last, const Tdate_axis_rep& rep, SoGroup* group)
{
  AxisAttr& a = m_axisAttr;
  GradAttr& g = a.gradAttr;
  if (g.gradVisibility != VISIBILITY_ON)
    return;
  const bool below = g.gradPosition == GRAD_BELOW;
  PiText text;
  // Unlike the other axes, up and down are not exchanged for a reversed axis.
  int h = H_CENTER, v = V_HALF;
  // The alignment turns the near side of the text towards the axis: texts above it rest on their
  // baseline, texts below it hang from their top.
  switch (g.gradPath) {
  case PATH_RIGHT: v = below ? V_CAP : V_BASE; break;
  case PATH_LEFT: v = below ? V_BASE : V_CAP; break;
  case PATH_UP: h = below ? H_RIGHT : H_LEFT; break;
  case PATH_DOWN: h = below ? H_LEFT : H_RIGHT; break;
  default: break;
  }
  // A path outside this range leaves the text object's own path and alignment in place.
  if (g.gradPath >= PATH_RIGHT && g.gradPath <= PATH_DOWN) {
    text.setPath(PiText::Path(g.gradPath));
    text.setAlignment(PiText::HorAlignment(h), PiText::VertAlignment(v));
  }
  text.setMirrorEnable(a.reverseFlag == AXIS_REVERSE);
  text.setFontName(g.gradFontName.getString());
  text.setMultiLines(a.lineSeparator, a.lineLength);
  text.setGroup(group);
  const float along = a.alongScale;
  const PbDateFormatMapping* mapping = m_timeAttr.mapping;
  for (int l = 0; l < rep.numLevels; ++l) {
    std::vector<float> coords;
    std::vector<std::string> strings;
    getGradList(first, last, rep.levels[l], coords, strings);
    // Bounded copies, as in every axis text.
    const int n = int(strings.size());
    char** pool = allocGradString(std::max(n, 1));
    if (!pool)
      return;
    for (int i = 0; i < n; ++i)
      PiAxisGraduation::copyText(pool[i], strings[size_t(i)].c_str());
    const char** texts = const_cast<const char**>(pool);

    float size;
    // A size of 0 or less asks for an automatic one: 4 percent of the length along the axis,
    // reduced if the texts would fill more than 80 percent of the gap between the first two
    // graduations.
    if (g.gradFontSize <= 0.0f) {
      size = 0.04f * along;
      const float d =
        coords.size() >= 2 ? coords[1] - coords[0] : mapping->getCoordinateP(last) - mapping->getCoordinateP(first);
      const float available = 0.8f * std::fabs(d);
      text.setFontSize(size);
      if (g.gradPath == PATH_UP || g.gradPath == PATH_DOWN) {
        int m = 1;
        // For vertical paths the stacked lines take up the room along the axis, so the largest
        // number of lines decides, not the width.
        for (int i = 0; i < n; ++i)
          m = std::max(m, text.getSubStringNum(texts[i]));
        if ((m - 1) * size + 0.65f * size > available)
          size = available / float(m);
      } else {
        int widest = 0, highest = 0;
        float width = 0, height = 0;
        text.getStringsSizes(texts, n, widest, highest, width, height);
        // With along 10 the size starts at 0.4. A gap of 1 leaves 0.8, and a widest text of 1.6
        // halves the size to 0.2.
        if (width > available && width > 0.0f)
          size *= available / width;
      }
      // Stored as a fraction of the along scale. The following levels then find a size above 0 and
      // use the one that level 0 settled on.
      g.gradFontSize = along != 0.0f ? size / along : 0.0f;
    } else {
      size = g.gradFontSize * along;
    }
    text.setFontSize(size);
    float y;
    // The distance set by the user applies to level 0 only; further levels, and level 0 without a
    // distance, are placed just outside the current limits.
    if (l == 0 && g.gradDistAxis != 0.0f)
      y = (below ? -1.0f : 1.0f) * g.gradDistAxis * along;
    else
      y = below ? a.limit.ymin - 0.65f * size : a.limit.ymax + 0.65f * size;
    for (int i = 0; i < n; ++i) {
      text.setOrigin(coords[size_t(i)], y, 0.0f);
      text.setString(texts[i]);
      SbBox2f box;
      int lines = 0;
      text.build(box, lines);
      // An empty box carries no usable corners and would spoil the limits.
      if (!box.isEmpty())
        growLimitP(box.getMin()[0], box.getMax()[0], box.getMin()[1], box.getMax()[1]);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Records

void PoTimeAxis::copyDateRep(Tdate_axis_rep& to, const Tdate_axis_rep& from)
{
  to.numLevels = 0;
  to.levels = nullptr;
  if (from.numLevels <= 0 || !from.levels)
    return;
  to.levels = static_cast<Tdate_axis_level_rep*>(std::calloc(size_t(from.numLevels), sizeof(Tdate_axis_level_rep)));
  if (!to.levels)
    return;
  for (int i = 0; i < from.numLevels; ++i) {
    const Tdate_axis_level_rep& f = from.levels[i];
    Tdate_axis_level_rep& t = to.levels[i];
    t.unit = f.unit;
    t.step = f.step;
    t.prefix = copyDateText(f.prefix);
    t.numElems = 0;
    t.elems = nullptr;
    if (f.numElems > 0 && f.elems) {
      t.elems = static_cast<Tdate_axis_elem*>(std::calloc(size_t(f.numElems), sizeof(Tdate_axis_elem)));
      // Counts an element as it is written, so a failed allocation leaves a level without elements
      // and not with a wrong count.
      for (int e = 0; t.elems && e < f.numElems; ++e)
        t.elems[t.numElems++] = Tdate_axis_elem{f.elems[e].width, f.elems[e].form, copyDateText(f.elems[e].text)};
    }
    // Updated once the level is complete, so the count covers only levels that have been copied.
    to.numLevels = i + 1;
  }
}

// Accepts a null list, for which the loop is skipped and free does nothing. The contents of each
// entry are released before the array that holds them.
void PoTimeAxis::freeDateAxisRepList(int count, Tdate_axis_rep* reps)
{
  for (int i = 0; reps && i < count; ++i)
    freeDateAxisRep(&reps[i]);
  std::free(reps);
}
