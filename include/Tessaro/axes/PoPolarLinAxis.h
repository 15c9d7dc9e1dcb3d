#ifndef TESSARO_POPOLARLINAXIS_H
#define TESSARO_POPOLARLINAXIS_H

#include <Tessaro/attributes/PbNumericDisplayFormat.h>
#include <Tessaro/axes/PoPolarAxis.h>
#include <Tessaro/helpers/PiNumericFormat.h>

/// Radial axis graduated linearly in radius, by the rule of PoLinearAxis (automatic step of 1,
/// 2, 3, 4 or 5 times a power of ten, or `step`), with texts written by the number format in
/// use (setFormat, else the traversal state's, else automatic) and its power of ten shown as a
/// multiplication factor. Grid lines are arcs around the pole (see PoPolarAxis).
///
/// Parts: those of PoPolarAxis.
class PoPolarLinAxis : public PoPolarAxis {
  typedef PoPolarAxis inherited;
  PO_KIT_HEADER(PoPolarLinAxis);

public:
  enum GradFit { GRAD_FIT = 0, GRAD_UNFIT = 1 };

  /// Distance between graduations, in radius values; 0 or less (default): automatic.
  SoSFFloat step;
  /// GRAD_FIT: from the start of the graduated range; GRAD_UNFIT (default): multiples of the
  /// step.
  SoSFEnum gradFit;

  /// Resolved attributes of the last rebuild.
  struct PolarLinAxisAttr {
    float step;
    float first;
    PiNumericFormat format;
  };

  static void initClass();

  PoPolarLinAxis();
  PoPolarLinAxis(float offset, float startRadius, float endRadius, float theta, float step = 0.0f);

  /// Number format of the texts; null returns to the traversal state's (or the default).
  void setFormat(PbNumericDisplayFormat* format);
  const PbNumericDisplayFormat* getFormat() const;
  /// The step of the last rebuild; the field before the first.
  float getStep() const;

  void basicObjectChange(PbBase* obj) override;

protected:
  RebuildEnd buildParts() override;
  ~PoPolarLinAxis() override;

  void saveAxisAttr() override;

  PolarLinAxisAttr m_linAttr;

private:
  void constructP();

  PbNumericDisplayFormat m_embeddedFormat;
  PbNumericDisplayFormat* m_format;
};

#endif
