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
/// The automatic format (AUTO_FORMAT, also what applies without this node) divides the numbers
/// by a power of ten, a multiple of 3, when the largest magnitude among them is 1000 or more or
/// below 0.1: graduations and value legends then write the factor ("x 10" and the exponent),
/// contour labels do not. INTEGER_FORMAT, or FLOAT_FORMAT with `numDecimal`, with `tenPower` 0
/// writes the plain values.
///
/// The format holds for every kit after the node until the end of its Separator: axes included.
/// A format of whole numbers given for the contour labels and the legend makes axes graduated
/// every 0.5 read "0 1 1 2 2 ...". Scope it with the kits it is for:
///
///     Separator {
///       PoNumericDisplayFormat { formatType INTEGER_FORMAT }
///       PoMeshContouring { valuesIndex 0  annotIsVisible TRUE }
///       PoNonLinearValueLegend2 { start 11 0  end 13 6 }
///     }
///     PoGroup2Axis { start 0 0  end 10 6 }   # graduated in the axes' own format
///
/// or hand a PbNumericDisplayFormat to the kits' setFormat. A linear axis whose format prints two
/// equal neighbouring labels warns once per build; the labels stay as the format makes them.
///
/// Changed fields are copied into the owned object when the node is traversed.
class PoNumericDisplayFormat : public PoNode {
  typedef PoNode inherited;
  PO_NODE_HEADER(PoNumericDisplayFormat);

public:
  /// The values of PbNumericDisplayFormat::FormatType.
  enum FormatType { AUTO_FORMAT = 0, FLOAT_FORMAT = 1, INTEGER_FORMAT = 2 };

  static void initClass();
  PoNumericDisplayFormat();

  /// AUTO_FORMAT (default, see above), FLOAT_FORMAT (numDecimal decimals) or INTEGER_FORMAT.
  SoSFEnum formatType;
  /// Decimals written by FLOAT_FORMAT; default 0.
  SoSFShort numDecimal;
  /// Power of ten the values are divided by (FLOAT_FORMAT and INTEGER_FORMAT); default 0.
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
