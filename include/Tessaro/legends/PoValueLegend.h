#ifndef TESSARO_POVALUELEGEND_H
#define TESSARO_POVALUELEGEND_H

#include <Tessaro/attributes/PbNumericDisplayFormat.h>
#include <Tessaro/legends/PoLegend.h>

#include <Inventor/SbColor.h>

#include <vector>

class PbDataMapping;
class PbIsovaluesList;

/// Base of the legends of a colour scale: the values of a data mapping, or the levels of an
/// isovalues list, coloured through the mapping. It chooses the values shown, keeps one box
/// description per legend box (colours, values, transparencies, text), colours boxes through
/// the mapping, describes the two boxes of values beyond the mapping's thresholds, and holds the
/// multiplication factor ("x 10" and an exponent) written once for a common power of ten.
///
/// The factor: with the automatic numeric display format (AUTO_FORMAT, the default), values
/// whose largest magnitude is 1000 or more, or below 0.1, are written divided by a power of
/// ten (a multiple of 3) and the legend writes that power once, beside the boxes ("0.5" under
/// "x 10^3" stands for 500). Contour labels use the same rule but have no factor to show, so a
/// map and its legend read alike only in the same format. For the plain values, give the legend
/// (setFormat) or place before it a PoNumericDisplayFormat of INTEGER_FORMAT, or of FLOAT_FORMAT
/// with its `numDecimal`, with `tenPower` 0: no factor is then drawn. Put that format in a
/// Separator with the legend and the contour kit, so that the axes after them keep their own
/// (see PoNumericDisplayFormat).
///
/// The colour below the lowest level: a NON_LINEAR_PER_LEVEL mapping (PbNonLinearDataMapping2)
/// of n levels has n + 1 colours, the first for the values below the lowest level. The map shows
/// it, but a legend of one box per value (PoNonLinearValueLegend2) has no value for it: its box is
/// the lower undefined box, drawn only while the mapping's minimum threshold is enabled. Enable it
/// below the lowest level (the threshold takes the values at or below it) with that first colour,
/// which leaves the map as it was, and name the box with `lowerUndefString`:
///
///     PoNonLinearDataMapping2 {
///       type NON_LINEAR_PER_LEVEL  value [ 300, 500, 700 ]
///       color [ 0.1 0.1 0.4, 0.2 0.4 0.8, 0.9 0.9 0.6, 0.8 0.3 0.1 ]
///       minThresholdEnabled TRUE  minThreshold 299  minThresholdColor 0.1 0.1 0.4
///     }
///     PoNonLinearValueLegend2 { lowerUndefString "< 300" }
///
/// PoNonLinearValueLegend1 has a box of its own below the first value, and the continuous
/// legends end in that colour.
///
/// Parts: those of PoLegend, then multFactorSep { multFactorApp, multFactor }.
class PoValueLegend : public PoLegend {
  typedef PoLegend inherited;
  PO_KIT_HEADER(PoValueLegend);

  PO_KIT_CATALOG_ENTRY_HEADER(multFactorSep);
  PO_KIT_CATALOG_ENTRY_HEADER(multFactorApp);
  PO_KIT_CATALOG_ENTRY_HEADER(multFactor);

public:
  enum MultFactorPosition { MULT_FACTOR_ABOVE = 0, MULT_FACTOR_RIGHT = 1, MULT_FACTOR_BELOW = 2 };
  enum ValueSource { SOURCE_DATA_MAPPING = 0, SOURCE_ISOVALUES = 1, SOURCE_NONE = 2 };

  /// Text of the box of the values above the maximum threshold; default "UNDEF>".
  SoSFString upperUndefString;
  /// Text of the box of the values below the minimum threshold; default "UNDEF<".
  SoSFString lowerUndefString;
  SoSFUShort periodValue; ///< step between the values shown; default 1 (0 counts as 1)
  SoSFUShort firstValue;  ///< 1-based first value shown; default 1
  SoSFUShort lastValue;   ///< 1-based last value shown; default 32767

  static void initClass();

  void setDataMapping(PbDataMapping* mapping);
  void setIsovaluesList(PbIsovaluesList* list);
  /// Null returns to the state's format (or the default automatic one).
  void setFormat(PbNumericDisplayFormat* format);
  const PbDataMapping* getDataMapping() const;
  const PbIsovaluesList* getIsovaluesList() const;
  const PbNumericDisplayFormat* getFormat() const;

  void basicObjectChange(PbBase* obj) override;

  /// One legend box.
  struct BoxRepresentation {
    /// -1 no colour could be computed (no mapping), 0 no colour (inherits the state's), 1 one
    /// colour, 2 shaded from the first colour (left) to the second (right).
    int kind = -1;
    SbColor color1 = SbColor(0, 0, 0), color2 = SbColor(0, 0, 0);
    float value1 = 0.0f, value2 = 0.0f;
    float transparency1 = 0.0f, transparency2 = 0.0f;
    int transparencyFlag = 0;
    SbString text;
  };

protected:
  PoValueLegend();
  virtual ~PoValueLegend();

  void computeValuesList();
  void newBoxRepresentationList(int n);
  void deleteBoxRepresentationList();
  void computeBoxColors(int box, int twoColours);
  void computeUndefBoxRepresentation(int lowerBox, int upperBox);
  /// The selection fields as list indices into n values: first f, last l, period p.
  void selection(int n, int& first, int& last, int& period) const;

  std::vector<float> m_values;
  int m_minThresholdEnabled = 0, m_maxThresholdEnabled = 0;
  ValueSource m_valueSource = SOURCE_NONE;
  int m_mappingClassType = 0;
  float m_transparencyValueDeletedParts = 1.0f;
  /// 1 when the legend rectangle is taller than wide.
  int m_isVertical = 0;
  /// The numeric format chose a power of ten other than 0: "x 10" and m_exponent are written.
  int m_hasMultFactor = 0;
  SbString m_exponent;
  float m_multFactorWidth = 0.0f;
  std::vector<BoxRepresentation> m_boxes;

private:
  PbDataMapping* m_dataMapping = nullptr;
  PbIsovaluesList* m_isovaluesList = nullptr;
  PbNumericDisplayFormat m_embeddedFormat;
  PbNumericDisplayFormat* m_format;
};

#endif
