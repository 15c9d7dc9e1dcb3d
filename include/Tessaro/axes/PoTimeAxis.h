#ifndef TESSARO_POTIMEAXIS_H
#define TESSARO_POTIMEAXIS_H

#include <Tessaro/attributes/PbDateFormatMapping.h>
#include <Tessaro/attributes/PiDate.h>
#include <Tessaro/axes/PoAxis.h>
#include <Tessaro/helpers/PiNumericFormat.h>

#include <Inventor/fields/SoMFString.h>

#include <string>
#include <vector>

class SoMatrixTransform;

/// Graduated axis over a span of calendar time.
///
/// `startDate` and `endDate` are parsed with the format of the date format mapping in use
/// (setDateFormatMapping, else the traversal state's, else a default "dmy" one), which also maps
/// dates to axis coordinates. The format letters are those of PiDate::setDateString: `y` reads a
/// year of two digits and `Y` one of four ("dmY" for "19-08-2004", "Ymd" for ISO dates such as
/// "2004-08-19"); `M` compares four characters with the upper-case month names ("JUNE", "SEPT";
/// "Jun" and "June" do not match; a three-letter name reads only at the end of the text), `D`
/// three with the day names ("MON"). A date the format does not read leaves the axis
/// unbuilt (it keeps the parts of its last build), and one that goes on after the format's last
/// field lands where its first fields put it; each rebuild says so in one warning naming the
/// field, the text, the format and where reading stopped. Graduations fall on calendar steps and are labelled in
/// stacked levels, level 0 the finest next to the axis. The levels are described in `gradRep`, one representation per
/// string, in the graduation-representation language:
///
/// @verbatim
///   [[count] UNIT] ['prefix'] { [width] FIELD ['text'] } [SEPARATOR level ...]
/// @endverbatim
///
/// UNIT is SEC, MIN, HOU, DAY, MON or YEA (none: chosen from the span); FIELD is s, m, H, D, M
/// or Y (seconds ... year; D and M with a width give day and month names cut to that many
/// letters; Y with a width below 3 gives two digits); levels are separated by the line separator
/// character of the text attributes. `timesPeriod` lists durations (`[number] UNIT ...`) that
/// separate the representations: representation i serves spans up to the i-th shortest
/// duration. Without representations the axis builds two levels from the span.
///
/// A text that does not parse keeps the representations in force. Steps below 1 minute, hour,
/// day, month or year count as 1; a level that would have more than 10000 graduations takes the
/// automatic step instead. Spans are compared in total seconds.
///
/// Parts: those of PoAxis (no sub-graduation parts are built). The graduation coordinates are
/// not kept: getMainGradCoords and getSubGradCoords report none.
class PoTimeAxis : public PoAxis {
  typedef PoAxis inherited;
  PO_KIT_HEADER(PoTimeAxis);

public:
  enum Language { ENGLISH = 0, FRANCAIS = 1, DEUTSCH = 2, ESPANOL = 3 };
  enum Type { X = 0, Y = 1 };
  enum GradFit { GRAD_FIT = 0, GRAD_UNFIT = 1 };

  /// Unit of a level or of a duration; 0 none (chosen from the span).
  enum Tdate_step { DATE_NONE = 0, DATE_SEC, DATE_MIN, DATE_HOUR, DATE_DAY, DATE_MON, DATE_YEAR };
  /// What a date element shows.
  enum Tdate_elem_form {
    ELEM_SEC = 0,
    ELEM_MIN = 1,
    ELEM_HOUR = 2,
    ELEM_DAY = 3,
    ELEM_DAY_NAME = 4,
    ELEM_MONTH = 5,
    ELEM_MONTH_NAME = 6,
    ELEM_YEAR = 7
  };
  struct Tdate_axis_elem {
    int width;
    int form;
    char* text; // after the element; null for none
  };
  struct Tdate_axis_level_rep {
    int unit;
    float step;
    char* prefix;
    int numElems;
    Tdate_axis_elem* elems;
  };
  struct Tdate_axis_rep {
    int numLevels;
    Tdate_axis_level_rep* levels;
  };
  struct Tdate_duration {
    float value;
    int unit;
  };
  struct Tdate_list {
    int num;
    Tdate_duration* dates;
  };

  /// Date at the start of the axis, in the date format mapping's format; default "1-01-70".
  SoSFString startDate;
  /// Date at the end of the axis, in the date format mapping's format; default "2-01-70".
  SoSFString endDate;
  /// Position across the axis, in data coordinates: the y of an X axis, the x of a Y axis.
  /// Default 0.
  SoSFFloat coord;
  /// Direction of the axis: X (default) horizontal, Y vertical.
  SoSFEnum type;
  /// Language of the day and month names: ENGLISH (default), FRANCAIS, DEUTSCH or ESPANOL.
  SoSFEnum language;
  /// First graduation of spans of a few seconds, as PoLinearAxis's: GRAD_FIT at the start of the
  /// graduated range, GRAD_UNFIT (default) on multiples of the step.
  SoSFEnum gradFit;
  /// Graduation representations, one per string, in the graduation-representation language
  /// above (levels of unit, step, prefix and date fields); the one used is chosen by the axis's
  /// span through `timesPeriod`. Default: one empty string, two levels built from the span.
  SoMFString gradRep;
  /// Durations (`[number] UNIT ...`) separating the representations: representation i serves
  /// spans up to the i-th shortest one. Default "": the representation that fits the span best.
  SoSFString timesPeriod;

  static void initClass();

  PoTimeAxis();

  /// Date format mapping of the axis; null returns to the traversal state's (or the default).
  void setDateFormatMapping(PbDateFormatMapping* mapping);
  const PbDateFormatMapping* getDateFormatMapping() const;

  void basicObjectChange(PbBase* obj) override;

  // The two languages. Each parse fills the record given (the caller frees it, also after an
  // error) and returns 0 when the text was accepted, else the number of characters read from
  // the text when it failed (at least 1).
  static int parseAxisRep(const char* text, char separator, Tdate_axis_rep* rep);
  static int parseDateList(const char* text, Tdate_list* list);
  static void freeDateAxisRep(Tdate_axis_rep* rep);
  static void freeDateList(Tdate_list* list);

  // Actions of the parsers, on the records being filled.
  static void parseAxisRepNewLevel(double step, int unit, const char* text);
  static void parseAxisRepAddToLevel(int width, int form, const char* text);
  static void parseDateListNewDate(double value, int unit);

  /// Resolved attributes of the last rebuild.
  struct TimeAxisAttr {
    const PbDateFormatMapping* mapping;
    PiDate startDate, endDate;
    PiNumericFormat secondsFormat;
  };

protected:
  RebuildEnd buildParts() override;
  ~PoTimeAxis() override;

  void saveAxisAttr() override;

private:
  static Tdate_axis_rep* date_axis_rep;
  static Tdate_list* date_list;

  void computeTransfo(const SbVec2f& position, SoMatrixTransform* transfo, float& along, float& across);
  void setDateAxisRep();
  void getDateAxisRep(const PiDate& first, const PiDate& last, Tdate_axis_rep& rep);
  void chooseBestDateRep(const PiDate& span, Tdate_axis_rep& rep);
  void initAutoRep(const PiDate& span, Tdate_axis_rep& rep);
  void completeRep(const PiDate& span, Tdate_axis_rep& rep);
  void initDateStepOfLevel0(Tdate_axis_level_rep& level, const PiDate& span);
  void initDateNumStep(Tdate_axis_level_rep& level, const PiDate& span);
  void initDateElem(Tdate_axis_level_rep& level);
  PiDate getFirstDateGrad(const PiDate& start, const PiDate& end, int unit, float step);
  int getGradList(const PiDate& start, const PiDate& end, const Tdate_axis_level_rep& level, std::vector<float>& coords,
                  std::vector<std::string>& texts);
  void getStringDate(const PiDate& date, int width, int form, std::string& out);
  void buildDateGrads(const PiDate& first, const PiDate& last, const Tdate_axis_rep& rep, SoGroup* group);
  static void copyDateRep(Tdate_axis_rep& to, const Tdate_axis_rep& from);
  static void freeDateAxisRepList(int count, Tdate_axis_rep* reps);

  TimeAxisAttr m_timeAttr;
  PbDateFormatMapping m_embeddedMapping;
  PbDateFormatMapping* m_mapping;
  int m_numReps = 0;
  Tdate_axis_rep* m_reps = nullptr;
  int m_numThresholds = 0;
  PiDate* m_thresholds = nullptr;
  bool m_repsRead = false;
};

#endif
