#ifndef TESSARO_PBDATAMAPPING_H
#define TESSARO_PBDATAMAPPING_H

#include <Tessaro/attributes/PbBase.h>
#include <Inventor/SbColor.h>

/// Abstract mapping of a scalar value to a colour and a transparency.
///
/// Holds what every mapping shares: a minimum and a maximum threshold (each with a value, colour
/// and transparency, each switched on and off), the transparency switch, and the transparency at
/// or above which PoBase::deleteTransparencyParts removes generated parts. Every colour first goes
/// through the thresholds (inclusive, the minimum first); a threshold whose colour was not given
/// yields no colour (null), and every caller must accept null.
///
/// A returned colour points into the mapping (valid until its next computation) or into its
/// stored lists; the HLS getters use a buffer of their own per operation and thread. Not
/// thread-safe: one traversal at a time. See PbLinearDataMapping, PbNonLinearDataMapping,
/// PbNonLinearDataMapping2 and the property nodes derived from PoDataMapping.
class PbDataMapping : public PbBase {
public:
  enum ClassType : int { BASE_MAPPING = 0, LINEAR_MAPPING = 1, NON_LINEAR_MAPPING = 2, NON_LINEAR_MAPPING2 = 3 };

  ~PbDataMapping() override;
  /// Copies every member, then notifies this object's connections.
  PbDataMapping& operator=(const PbDataMapping& other);

  /// Value only: the threshold then yields no colour until one is given again. The threshold
  /// setters notify only while their threshold is enabled.
  void setMinThreshold(float value);
  void setMinThreshold(float value, const SbColor& color, float transparency);
  void setMinThreshold(float value, const float hls[3], float transparency);
  void setMaxThreshold(float value);
  void setMaxThreshold(float value, const SbColor& color, float transparency);
  void setMaxThreshold(float value, const float hls[3], float transparency);

  /// Always notifies.
  void enableThresholds(int minEnabled, int maxEnabled);
  void thresholdsEnabled(int& minEnabled, int& maxEnabled) const;

  /// Always notifies.
  void enableTransparency(int onOff);
  int isTransparencyEnabled() const { return m_transparencyEnabled; }

  /// Parts whose transparency is at or above this value are removed (default 0.95). Notifies nobody.
  void setTransparencyValueDeletedParts(float value) { m_transparencyValueDeletedParts = value; }
  float getTransparencyValueDeletedParts() const { return m_transparencyValueDeletedParts; }

  /// The threshold value (and transparency) are written in any case; the colour is null when it
  /// was not given.
  const SbColor* getMinRGBThreshold(float& value) const;
  const SbColor* getMinRGBThreshold(float& value, float& transparency) const;
  const float* getMinHLSThreshold(float& value) const;
  const float* getMinHLSThreshold(float& value, float& transparency) const;
  const SbColor* getMaxRGBThreshold(float& value) const;
  const SbColor* getMaxRGBThreshold(float& value, float& transparency) const;
  const float* getMaxHLSThreshold(float& value) const;
  const float* getMaxHLSThreshold(float& value, float& transparency) const;

  /// The colour of a value (thresholds, then the class's rule), or null.
  const SbColor* getRGBColor(float value) const { return computeColor(value); }
  const SbColor* getRGBColor(float value, float& transparency) const { return computeColor(value, transparency); }
  /// The same as HLS, or null.
  const float* getHLSColor(float value) const;
  const float* getHLSColor(float value, float& transparency) const;

  virtual ClassType getClassType() const;

protected:
  PbDataMapping();
  /// Copies every member, not the connections.
  PbDataMapping(const PbDataMapping& other);

  /// Linear interpolation from (color1, value1) to (color2, value2), extrapolating beyond them,
  /// each component clamped to 0..1. Equal values give color1 below them and color2 from them
  /// on; a NaN value gives color1.
  static void colorInterpolation(const SbColor& color1, float value1, const SbColor& color2, float value2, float value,
                                 SbColor* result);
  /// The same, with the transparency interpolated alike and clamped to 0..1.
  static void colorInterpolation(const SbColor& color1, float transparency1, float value1, const SbColor& color2,
                                 float transparency2, float value2, float value, SbColor* result, float& transparency);
  /// Kept for derived classes; does nothing.
  static void transparencyInterpolation(float, float, float, float, float, float);

  /// The threshold test that starts every computeColor: true when a threshold applies, with its
  /// colour (possibly null) in `color` and, when asked, its transparency.
  bool applyThresholds(float value, const SbColor*& color, float* transparency) const;

  /// Where computed colours are written.
  SbColor* resultColor() const { return &m_resultColor; }

private:
  virtual const SbColor* computeColor(float value, float& transparency) const = 0;
  virtual const SbColor* computeColor(float value) const = 0;
  void thresholdChanged(int enabled);

  float m_transparencyValueDeletedParts;
  mutable SbColor m_resultColor;
  int m_transparencyEnabled;
  float m_minThresholdValue;
  float m_maxThresholdValue;
  float m_minThresholdTransparency;
  float m_maxThresholdTransparency;
  SbColor m_minThresholdColor;
  SbColor m_maxThresholdColor;
  int m_minThresholdEnabled;
  int m_maxThresholdEnabled;
  int m_minColorSet;
  int m_maxColorSet;
};

#endif
