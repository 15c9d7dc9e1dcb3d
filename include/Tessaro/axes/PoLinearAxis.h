#ifndef TESSARO_POLINEARAXIS_H
#define TESSARO_POLINEARAXIS_H

#include <Tessaro/attributes/PbNumericDisplayFormat.h>
#include <Tessaro/axes/PoCartesianAxis.h>
#include <Tessaro/helpers/PiNumericFormat.h>

/// Regularly graduated straight axis.
///
/// The step is 1, 2, 3, 4 or 5 times a power of ten chosen for about five to ten intervals, or
/// the one given in `step`. Graduation texts are written by the number format in use
/// (setFormat, else the traversal state's, else automatic); when that format divides the values
/// by a power of ten, the power is shown as a multiplication factor "x 10" with the exponent, at
/// the start, the end or both, or as an "E" suffix on every text.
///
/// The graduation rule is public and static (getLinGrads) and serves the value legends too.
/// Degenerate ranges (start equal to end, non-finite values) give no graduation; counts are
/// bounded.
///
/// Parts: those of PoAxis, and under `alternateRep`:
/// @verbatim
///   multFactorSep { multFactorApp, multFactor }   the multiplication factor
/// @endverbatim
class PoLinearAxis : public PoCartesianAxis {
  typedef PoCartesianAxis inherited;
  PO_KIT_HEADER(PoLinearAxis);

  PO_KIT_CATALOG_ENTRY_HEADER(multFactorSep);
  PO_KIT_CATALOG_ENTRY_HEADER(multFactorApp);
  PO_KIT_CATALOG_ENTRY_HEADER(multFactor);

public:
  enum GradFit { GRAD_FIT = 0, GRAD_UNFIT = 1 };
  enum MultFactorPosition { MULT_FACTOR_START = 0, MULT_FACTOR_END = 1, MULT_FACTOR_EXTR = 2, MULT_FACTOR_GRAD = 3 };

  /// Distance between graduations, in data units along the axis; 0 (default): automatic.
  SoSFFloat step;
  /// GRAD_FIT: graduations from the start of the graduated range; GRAD_UNFIT (default): the
  /// multiples of the step inside it.
  SoSFEnum gradFit;
  /// Where the power of ten taken out of the texts is shown: MULT_FACTOR_START, MULT_FACTOR_END
  /// (default), MULT_FACTOR_EXTR at both extremities, MULT_FACTOR_GRAD as an "E" suffix on every
  /// graduation text.
  SoSFEnum multFactorPosition;
  /// Distance of the factor from its extremity, fraction of the along scale; 0 (default):
  /// automatic.
  SoSFFloat multFactorDistAxis;

  static void initClass();

  PoLinearAxis();
  PoLinearAxis(const SbVec3f& start, float end, Type type, float step = 0.0f);

  /// Number format of the texts; null returns to the traversal state's (or the default).
  void setFormat(PbNumericDisplayFormat* format);
  const PbNumericDisplayFormat* getFormat() const;

  /// The step of the last rebuild (the computed one when automatic); the field before.
  float getStep() const;
  void getMultFactor(MultFactorPosition& position, float& distance) const;

  /// Automatic step for a range (kept when `step` is not 0), with the sign of the range.
  static void getLinGradStep(float range, float& step);
  /// First graduation and number of graduations from start to end (end included).
  static void getLinGradFirstGrad(GradFit gradFit, float start, float end, float step, float& first, int& count);
  /// getLinGradStep over end - start, then getLinGradFirstGrad.
  static void getLinGrads(GradFit gradFit, float start, float end, float& step, float& first, int& count);

  void basicObjectChange(PbBase* obj) override;

  /// Resolved linear attributes of the last rebuild.
  struct LinAxisAttr {
    int multFactorPosition;
    float multFactorDistAxis;
    PiNumericFormat format;
    float step;
    float first;
  };

protected:
  RebuildEnd buildParts() override;
  ~PoLinearAxis() override;

  void saveAxisAttr() override;
  void setDefaultOnNonWritingFields() override;

  LinAxisAttr m_linAttr;

private:
  void constructP();
  void buildMultFactorP(int tenPower, float startAlong, float endAlong);

  PbNumericDisplayFormat m_embeddedFormat;
  PbNumericDisplayFormat* m_format;
};

#endif
