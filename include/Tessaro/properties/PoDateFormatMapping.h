#ifndef TESSARO_PODATEFORMATMAPPING_H
#define TESSARO_PODATEFORMATMAPPING_H

#include <Tessaro/properties/PoNode.h>

#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFString.h>

class PbDateFormatMapping;
class SoFieldSensor;

/// Property node of a date format mapping (PbDateFormatMapping), set into
/// PoDateFormatMappingElement for the time axes below.
///
/// Fields:
///   date1   "1-01-70"   a date text in `format`, placed at coord1
///   date2   "2-01-70"   a second, different date, placed at coord2
///   coord1  0
///   coord2  1           must differ from coord1
///   format  "dmy"       format letters of PiDate::setDateString, without separators
/// Copied into the owned mapping when the node is traversed or asked for a coordinate. A format
/// or dates that the mapping refuses leave its previous state, without a message; a change of
/// `format` alone does not re-read the dates.
class PoDateFormatMapping : public PoNode {
  typedef PoNode inherited;
  PO_NODE_HEADER(PoDateFormatMapping);

public:
  static void initClass();
  PoDateFormatMapping();

  SoSFString date1;
  SoSFString date2;
  SoSFFloat coord1;
  SoSFFloat coord2;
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
