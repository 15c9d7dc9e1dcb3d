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
/// or dates that the mapping refuses leave its previous state, without a message; a change of
/// `format` alone does not re-read the dates.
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
  /// As PbDateFormatMapping::getCoordinate on the owned mapping, after the update.
  int getCoordinate(const char* date, float& coord);

protected:
  virtual ~PoDateFormatMapping();

private:
  void update();

  PbDateFormatMapping* m_mapping = nullptr;
  int m_formatChanged = FALSE;
  int m_datesChanged = FALSE;
  SoFieldSensor* m_sensors[5] = {};
};

#endif
