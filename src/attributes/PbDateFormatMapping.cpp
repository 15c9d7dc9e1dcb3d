/*
 * Maps dates to coordinates and back along a straight line through two date and coordinate pairs.
 * setDateMapping reduces the pairs to an origin date, a positive span in seconds and an ascending
 * coordinate range, which getCoordinateP and getDateP use in opposite directions. Date texts are
 * read with the current format, so set the format before the dates.
 */
#include <Tessaro/attributes/PbDateFormatMapping.h>

#include <cmath>

namespace {

// Format-letter groups; a group may appear once in a format.
int formatGroup(char c)
{
  switch (c) {
  case '"': return 0;
  case '\'': return 1;
  case 'D': return 2;
  case 'H':
  case 'h': return 3;
  case 'M':
  case 'm': return 4;
  case 'Y':
  case 'y': return 5;
  case 'd': return 6;
  default: return -1;
  }
}

int checkFormat(const char* format)
{
  // The result is the 1-based position of the first unknown or repeated letter, or 0 if there is
  // none: "dmy" gives 0, "dmM" gives 3 because both cases of M share a group.
  bool seen[7] = {false, false, false, false, false, false, false};
  for (int i = 0; format[i]; ++i) {
    const int group = formatGroup(format[i]);
    if (group < 0 || seen[group])
      return i + 1;
    seen[group] = true;
  }
  return 0;
}

} // namespace

PbDateFormatMapping::PbDateFormatMapping()
  : m_coord1(0.f), m_coord2(1.f), m_span(86400.f), m_format("dmy"), m_date1("1-01-70"), m_date2("2-01-70")
{
}

PbDateFormatMapping::PbDateFormatMapping(const char* date1, const char* date2, float coord1, float coord2,
                                         const char* format)
  : PbDateFormatMapping()
{
  // The delegated constructor has already set the defaults, so a rejected format or date pair
  // leaves them in force.
  if (format)
    setFormat(format);
  setDateMapping(date1, date2, coord1, coord2);
}

PbDateFormatMapping::PbDateFormatMapping(const PbDateFormatMapping&) = default;

PbDateFormatMapping::~PbDateFormatMapping() = default;

PbDateFormatMapping& PbDateFormatMapping::operator=(const PbDateFormatMapping& other)
{
  if (this == &other)
    return *this;
  m_origin = other.m_origin;
  m_coord1 = other.m_coord1;
  m_coord2 = other.m_coord2;
  m_span = other.m_span;
  m_format = other.m_format;
  m_date1 = other.m_date1;
  m_date2 = other.m_date2;
  PbBase::operator=(other); // notifies, after the copy
  return *this;
}

int PbDateFormatMapping::setFormat(const char* format)
{
  if (!format)
    return 1;
  const int bad = checkFormat(format);
  if (bad)
    return bad;
  m_format = format;
  setChangeType(ATTRIBUTE_CHANGED);
  notifyChange();
  return 0;
}

int PbDateFormatMapping::setDateMapping(const char* date1, const char* date2, float coord1, float coord2)
{
  // Members are written only after all checks pass, so a nonzero return leaves the old mapping
  // whole and notifies nobody.
  PiDate a, b;
  if (a.setDateString(date1, m_format.getString()))
    return 1;
  if (b.setDateString(date2, m_format.getString()))
    return 2;
  if (a == b)
    return 3;
  // Equal coordinates would make getDateP divide by zero.
  if (!(coord1 != coord2) || !std::isfinite(coord1) || !std::isfinite(coord2))
    return 4;

  const double seconds = (b - a).getTotalSeconds();
  const bool ascending = seconds > 0.0;
  m_origin = ascending ? a : b;
  m_span = float(ascending ? seconds : -seconds);
  // The earlier date gets the smaller coordinate whatever the argument order: 10 and 0 are stored
  // as 0 and 10.
  m_coord1 = std::fmin(coord1, coord2);
  m_coord2 = std::fmax(coord1, coord2);
  // Kept earliest first, so that getDateMapping pairs each text with its coordinate.
  m_date1 = ascending ? date1 : date2;
  m_date2 = ascending ? date2 : date1;
  setChangeType(ATTRIBUTE_CHANGED);
  notifyChange();
  return 0;
}

void PbDateFormatMapping::getDateMapping(SbString& date1, SbString& date2, float& coord1, float& coord2) const
{
  date1 = m_date1;
  date2 = m_date2;
  coord1 = m_coord1;
  coord2 = m_coord2;
}

int PbDateFormatMapping::getCoordinate(const char* date, float& coord) const
{
  PiDate d;
  // Here 0 means failure, unlike in the setters, and `coord` is then left untouched.
  if (d.setDateString(date, m_format.getString()))
    return 0;
  coord = getCoordinateP(d);
  return 1;
}

float PbDateFormatMapping::getCoordinateP(const PiDate& date) const
{
  const double t = (date - m_origin).getTotalSeconds();
  // With a span of 86400 seconds over 0 to 1, a date 43200 seconds after the origin gives 0.5.
  // Dates outside the span are extrapolated, not clamped.
  return float(m_coord1 + t * (double(m_coord2) - m_coord1) / m_span);
}

PiDate PbDateFormatMapping::getDateP(float coord) const
{
  PiDate date(m_origin);
  // The inverse of getCoordinateP: with the same span, 0.25 adds 21600 seconds to the origin.
  date.incSeconds((double(coord) - m_coord1) * m_span / (double(m_coord2) - m_coord1));
  return date;
}
