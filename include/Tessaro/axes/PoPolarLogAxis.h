#ifndef TESSARO_POPOLARLOGAXIS_H
#define TESSARO_POPOLARLOGAXIS_H

#include <Tessaro/axes/PoPolarAxis.h>

#include <Inventor/fields/SoMFUShort.h>

/// Radial axis graduated by decades: radii are decimal exponents (`startRadius` 0 and
/// `endRadius` 3 span the values 1 to 1000). Decades, sub-graduations, their texts and the
/// multiplication factor follow PoLogAxis; grid lines are arcs around the pole (PoPolarAxis).
///
/// The axis stays radial for any offset and angle: its arcs are centred on the pole.
///
/// Parts: those of PoPolarAxis, and under `alternateRep`:
/// @verbatim
///   decadeTextSep { decadeTextApp, decadeText }   the texts of the sub-graduations
/// @endverbatim
class PoPolarLogAxis : public PoPolarAxis {
  typedef PoPolarAxis inherited;
  PO_KIT_HEADER(PoPolarLogAxis);

  PO_KIT_CATALOG_ENTRY_HEADER(decadeTextSep);
  PO_KIT_CATALOG_ENTRY_HEADER(decadeTextApp);
  PO_KIT_CATALOG_ENTRY_HEADER(decadeText);

public:
  enum DecadeListDef { DECADE_LIST_AUTO = 0, DECADE_LIST_NON_AUTO = 1 };
  enum TenPowGradRep { TEN_POWER_POW10 = 0, TEN_POWER_DECIMAL = 1, TEN_POWER_AUTO = 2 };
  enum DecadeRep { DECADE_NONE = 0, DECADE_AS_TEN_POWER = 1, DECADE_DECIMAL = 2, DECADE_DIGIT = 3, DECADE_AUTO = 4 };

  /// Multipliers of a decade for the sub-graduations, used with DECADE_LIST_NON_AUTO; default [2].
  SoMFUShort decadeList;
  /// Automatic (DECADE_LIST_AUTO, default) or given (DECADE_LIST_NON_AUTO) decade list.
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
  /// Height of the sub-graduation texts, fraction of the along scale; 0 or less (default): automatic.
  SoSFFloat decadeFontSize;

  /// Resolved logarithmic attributes of the last rebuild.
  typedef LogGradAttr PolLogAxisAttr;

  static void initClass();

  PoPolarLogAxis();
  PoPolarLogAxis(float offset, float startRadius, float endRadius, float theta, DecadeListDef listDef,
                 const unsigned short* list, int num);

  /// As PoLogAxis::getLogGrad.
  void getLogGrad(unsigned short& num, unsigned short* list, TenPowGradRep& tenPower, DecadeRep& decade,
                  SbString& fontName, float& fontSize) const;

protected:
  RebuildEnd buildParts() override;
  ~PoPolarLogAxis() override;

  void saveAxisAttr() override;
  void setDefaultOnNonWritingFields() override;

  PolLogAxisAttr m_logAttr;

private:
  void constructP();
};

#endif
