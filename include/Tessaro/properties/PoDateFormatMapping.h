#ifndef TESSARO_PODATEFORMATMAPPING_H
#define TESSARO_PODATEFORMATMAPPING_H

#include <Tessaro/properties/PoNode.h>

#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFString.h>

class PbDateFormatMapping;
class SoFieldSensor;

/// Property node of a date format mapping (PbDateFormatMapping), set into
/// PoDateFormatMappingElement for the time axes below.
/// Copied into the owned mapping when the node is traversed or asked for a coordinate. A format
/// or dates that the mapping refuses leave its previous state; a change of `format` alone does
/// not re-read the dates. A refused format is named in a warning with its first offending
/// character. Each time the dates are read, one warning names those that do not read in the
/// format (the field, the text, the format and where reading stopped) or that go on after the
/// format's last field ("1-01-2024" under "dmy" reads as 1 January 1920), and dates that read
/// as one date or coordinates the mapping refuses.
///
/// The format letters are those of PiDate::setDateString, without separators ("Ymd", not
/// "Y-m-d"). `y` reads a year of two digits and `Y` one of four; ISO dates ("2007-06-19") read
/// with "Ymd". `M` compares four characters with the upper-case month names ("JUNE", "SEPT";
/// "Jun" and "June" do not match), so a three-letter name ("MAY") reads only at the end of the
/// text: for dates in tables, month numbers (`m`) read anywhere. `D` compares three characters
/// with the day names ("MON").
class PoDateFormatMapping : public PoNode {
  typedef PoNode inherited;
  PO_NODE_HEADER(PoDateFormatMapping);

public:
  static void initClass();
  PoDateFormatMapping();

  /// A date, written in `format`, placed at coord1; default "1-01-70".
  SoSFString date1;
  /// A second, different date placed at coord2; default "2-01-70".
  SoSFString date2;
  /// Axis coordinate (data value) at which date1 lies; with coord2 it fixes the linear
  /// correspondence between time and coordinate; default 0.
  SoSFFloat coord1;
  /// Axis coordinate (data value) at which date2 lies, different from coord1; default 1.
  SoSFFloat coord2;
  /// Format letters of PiDate::setDateString, without separators; default "dmy".
  SoSFString format;

  virtual void doAction(SoAction* action);
  /// As PbDateFormatMapping::getCoordinate on the owned mapping, after the update. A text that
  /// does not read returns 0 with a warning naming it, and one that goes on after the format's
  /// last field still gives its coordinate with a warning; each warning is given once until the
  /// fields change, however many dates are asked for.
  int getCoordinate(const char* date, float& coord);

protected:
  virtual ~PoDateFormatMapping();

private:
  void update();
  void warnOfDates(const char* first, const char* second, float c1, float c2, int refused) const;

  PbDateFormatMapping* m_mapping = nullptr;
  int m_formatChanged = FALSE;
  int m_datesChanged = FALSE;
  SoFieldSensor* m_sensors[5] = {};
  bool m_textLeftSaid = false; // getCoordinate's warnings, each once per reading of the fields
  bool m_notReadSaid = false;
};

#endif
