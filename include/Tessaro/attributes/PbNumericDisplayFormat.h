#ifndef TESSARO_PBNUMERICDISPLAYFORMAT_H
#define TESSARO_PBNUMERICDISPLAYFORMAT_H

#include <Tessaro/attributes/PbBase.h>

/// How numbers are written in graduations, labels and legends: format type, power of ten and
/// number of decimals.
///
/// The number formatter PiNumericFormat applies it; the kits read it from their setter, their
/// embedded default or PoNumericDisplayFormatElement. See PoNumericDisplayFormat (the property node).
class PbNumericDisplayFormat : public PbBase {
public:
  /// What each type writes is the number formatter's rule.
  enum FormatType : int { AUTO_FORMAT = 0, FLOAT_FORMAT = 1, INTEGER_FORMAT = 2 };

  PbNumericDisplayFormat(FormatType type, int tenPower, int numDecimals);
  /// Copies the three values, not the connections.
  PbNumericDisplayFormat(const PbNumericDisplayFormat& other);
  ~PbNumericDisplayFormat() override;
  /// Copies the three values, then notifies this object's connections.
  PbNumericDisplayFormat& operator=(const PbNumericDisplayFormat& other);

  /// Stores the three values and notifies ATTRIBUTE_CHANGED once. Note the order: the power of
  /// ten comes before the number of decimals.
  void setFormat(FormatType type, int tenPower, int numDecimals);
  void getFormat(FormatType& type, int& tenPower, int& numDecimals) const;

  FormatType getFormatType() const { return m_formatType; }
  int getTenPower() const { return m_tenPower; }
  int getNumDecimals() const { return m_numDecimals; }

private:
  FormatType m_formatType;
  int m_tenPower;
  int m_numDecimals;
};

#endif
