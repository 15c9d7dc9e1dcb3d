#ifndef TESSARO_PONUMERICDISPLAYFORMAT_H
#define TESSARO_PONUMERICDISPLAYFORMAT_H

#include <Tessaro/properties/PoNode.h>

#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFShort.h>

class PbNumericDisplayFormat;
class SoFieldSensor;

/// Property node of the numeric display format (PbNumericDisplayFormat) of the numbers written
/// below it, set into PoNumericDisplayFormatElement.
///
/// Fields:
///   formatType  AUTO_FORMAT   AUTO_FORMAT, FLOAT_FORMAT or INTEGER_FORMAT
///   numDecimal  0             decimals of FLOAT_FORMAT
///   tenPower    0             power of ten the values are divided by
/// Changed fields are copied into the owned object when the node is traversed.
class PoNumericDisplayFormat : public PoNode {
  typedef PoNode inherited;
  PO_NODE_HEADER(PoNumericDisplayFormat);

public:
  /// The values of PbNumericDisplayFormat::FormatType.
  enum FormatType { AUTO_FORMAT = 0, FLOAT_FORMAT = 1, INTEGER_FORMAT = 2 };

  static void initClass();
  PoNumericDisplayFormat();

  SoSFEnum formatType;
  SoSFShort numDecimal;
  SoSFShort tenPower;

  virtual void doAction(SoAction* action);

protected:
  virtual ~PoNumericDisplayFormat();

private:
  PbNumericDisplayFormat* m_format = nullptr;
  int m_changed = FALSE;
  SoFieldSensor* m_sensors[3] = {};
};

#endif
