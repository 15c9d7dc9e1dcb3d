#ifndef TESSARO_POLOGAXIS_H
#define TESSARO_POLOGAXIS_H

#include <Tessaro/axes/PoCartesianAxis.h>

#include <Inventor/fields/SoMFUShort.h>

/// Straight logarithmic axis.
///
/// Coordinates along the axis are decimal exponents: the coordinate k stands for 10^k, so an
/// axis from 0 to 3 covers the values 1 to 1000. The main graduations are the decades (the
/// integers of the graduated range), written as "10" with a raised exponent or in decimal
/// (`tenPowerRep`). The sub-graduations are k + log10(m) for the multipliers m of a decade list,
/// automatic (fewer multipliers the more decades the axis spans, none beyond 32) or given in
/// `decadeList`; `decadeRep` writes them like the decades, in decimal, as the multiplier alone
/// or not at all. An axis whose range holds no decade and whose texts do not give it shows the
/// power of its decade as a multiplication factor.
///
/// Only multipliers 2 to 9 make graduations inside a decade; other `decadeList` entries are
/// reported and ignored, and at most 8 are used. A range of more than 10000 decades is
/// graduated over its first 10000.
///
/// Parts: those of PoAxis, and under `alternateRep`:
/// @verbatim
///   multFactorSep { multFactorApp, multFactor }   the multiplication factor
///   decadeTextSep { decadeTextApp, decadeText }   the texts of the sub-graduations
/// @endverbatim
class PoLogAxis : public PoCartesianAxis {
  typedef PoCartesianAxis inherited;
  PO_KIT_HEADER(PoLogAxis);

  PO_KIT_CATALOG_ENTRY_HEADER(multFactorSep);
  PO_KIT_CATALOG_ENTRY_HEADER(multFactorApp);
  PO_KIT_CATALOG_ENTRY_HEADER(multFactor);
  PO_KIT_CATALOG_ENTRY_HEADER(decadeTextSep);
  PO_KIT_CATALOG_ENTRY_HEADER(decadeTextApp);
  PO_KIT_CATALOG_ENTRY_HEADER(decadeText);

public:
  enum DecadeListDef { DECADE_LIST_AUTO = 0, DECADE_LIST_NON_AUTO = 1 };
  enum TenPowGradRep { TEN_POWER_POW10 = 0, TEN_POWER_DECIMAL = 1, TEN_POWER_AUTO = 2 };
  enum DecadeRep { DECADE_NONE = 0, DECADE_AS_TEN_POWER = 1, DECADE_DECIMAL = 2, DECADE_DIGIT = 3, DECADE_AUTO = 4 };
  enum MultFactorPosition { MULT_FACTOR_START = 0, MULT_FACTOR_END = 1, MULT_FACTOR_EXTR = 2, MULT_FACTOR_GRAD = 3 };

  /// Multipliers of a decade for the sub-graduations, used with DECADE_LIST_NON_AUTO. Default
  /// [2].
  SoMFUShort decadeList;
  /// DECADE_LIST_AUTO (default): the sub-graduation multipliers are chosen automatically;
  /// DECADE_LIST_NON_AUTO: they are `decadeList`.
  SoSFEnum decadeListDef;
  /// How the decade graduations are written: TEN_POWER_POW10 (default) "10" and the exponent,
  /// TEN_POWER_DECIMAL the value in decimal (1000, 0.01), TEN_POWER_AUTO decimal when the decades
  /// lie within 10^-4 to 10^4.
  SoSFEnum tenPowerRep;
  /// How the sub-graduations are written: DECADE_NONE (default) no texts, DECADE_AS_TEN_POWER
  /// like the decades, DECADE_DECIMAL the value in decimal (2000, 0.05), DECADE_DIGIT the
  /// multiplier only (2, 5), DECADE_AUTO one of the last two by the range.
  SoSFEnum decadeRep;
  /// Font of the sub-graduation texts; "" (default): the text attributes' font.
  SoSFString decadeFontName;
  /// Height of the sub-graduation texts, fraction of the along scale; 0 or less (default):
  /// automatic.
  SoSFFloat decadeFontSize;
  /// Where the power of ten of a decade-less axis is shown: MULT_FACTOR_START, MULT_FACTOR_END
  /// (default), MULT_FACTOR_EXTR at both extremities, MULT_FACTOR_GRAD nowhere.
  SoSFEnum multFactorPosition;
  /// Distance of that factor from its extremity, fraction of the along scale; 0 (default):
  /// automatic.
  SoSFFloat multFactorDistAxis;

  /// Resolved logarithmic attributes of the last rebuild.
  typedef LogGradAttr LogAxisAttr;

  static void initClass();

  PoLogAxis();
  PoLogAxis(const SbVec3f& start, float end, Type type, DecadeListDef listDef, const unsigned short* list, int num);

  /// Before the first rebuild the fields (at most the first 8 multipliers); afterwards the
  /// decade list in use and the representations and decade font chosen. `list` holds 8 entries.
  void getLogGrad(unsigned short& num, unsigned short* list, TenPowGradRep& tenPower, DecadeRep& decade,
                  SbString& fontName, float& fontSize) const;
  void getMultFactor(MultFactorPosition& position, float& distance) const;

protected:
  RebuildEnd buildParts() override;
  ~PoLogAxis() override;

  void saveAxisAttr() override;
  void setDefaultOnNonWritingFields() override;

  LogAxisAttr m_logAttr;

private:
  void constructP();
};

#endif
