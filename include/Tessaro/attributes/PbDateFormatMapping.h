#ifndef TESSARO_PBDATEFORMATMAPPING_H
#define TESSARO_PBDATEFORMATMAPPING_H

#include <Tessaro/attributes/PbBase.h>
#include <Tessaro/attributes/PiDate.h>
#include <Inventor/SbString.h>

/// Places calendar dates on a numeric axis: the format of date texts and a linear, increasing
/// correspondence between time and a coordinate, fixed by two dates and their coordinates.
///
/// The earlier date always goes to the smaller coordinate, whatever order they are given in.
/// Time axes use it both ways (getCoordinateP, getDateP). Default: format "dmy", 1 January 1970
/// at 0 and 2 January 1970 at 1. See PoDateFormatMapping and PoDateFormatMappingElement.
class PbDateFormatMapping : public PbBase {
public:
  PbDateFormatMapping();
  /// Takes the format as setFormat does (null means "dmy"), then the mapping as setDateMapping
  /// does; what either refuses keeps the default.
  PbDateFormatMapping(const char* date1, const char* date2, float coord1, float coord2, const char* format);
  /// Copies every member, not the connections.
  PbDateFormatMapping(const PbDateFormatMapping& other);
  ~PbDateFormatMapping() override;
  /// Copies every member, then notifies this object's connections.
  PbDateFormatMapping& operator=(const PbDateFormatMapping& other);

  /// Format letters of PiDate::setDateString, each group at most once, no separators: `"` `'`
  /// `D` `H`/`h` `M`/`m` `Y`/`y` `d`. Returns 0 and notifies, or the position (from 1) of the
  /// first offending character and keeps the current format. Dates set earlier keep their
  /// coordinates.
  int setFormat(const char* format);
  const SbString& getFormat() const { return m_format; }

  /// Parses both texts with the current format and maps them onto the two coordinates. Returns 0
  /// and notifies, or, changing nothing: 1 (first text does not parse), 2 (second text does not
  /// parse), 3 (equal dates), 4 (equal or non-finite coordinates: no mapping can be made).
  int setDateMapping(const char* date1, const char* date2, float coord1, float coord2);
  /// The texts of the earlier and the later date, and the smaller and the larger coordinate.
  void getDateMapping(SbString& date1, SbString& date2, float& coord1, float& coord2) const;

  /// Writes the coordinate of a date text and returns 1; returns 0 (coordinate untouched) when
  /// the text does not parse.
  int getCoordinate(const char* date, float& coord) const;
  /// The coordinate of a date; dates before the origin give coordinates below coordinate 1.
  float getCoordinateP(const PiDate& date) const;
  /// The date at a coordinate.
  PiDate getDateP(float coord) const;

private:
  PiDate m_origin;
  float m_coord1;
  float m_coord2;
  float m_span;
  SbString m_format;
  SbString m_date1;
  SbString m_date2;
};

#endif
