#ifndef TESSARO_PBNONLINEARDATAMAPPING2_H
#define TESSARO_PBNONLINEARDATAMAPPING2_H

#include <Tessaro/attributes/PbDataMapping.h>

#include <memory>
#include <vector>

namespace tessaro::mappingcolors {
class Colors;
}

/// A mapping by a sorted list of levels: one flat colour per interval, or colours interpolated
/// between consecutive levels.
///
/// After every setValues the values are ascending and each colour and transparency still
/// belongs to the value it was given with. With n values, NON_LINEAR_PER_LEVEL has n + 1 colours
/// (the levels cut the axis into n + 1 intervals; a value equal to a level belongs to the interval
/// above it) and LINEAR_PER_LEVEL has n. Short lists stay defined: LINEAR_PER_LEVEL with one
/// value gives its colour everywhere and with none gives no colour; NON_LINEAR_PER_LEVEL with no
/// value gives its single colour. Default: LINEAR_PER_LEVEL, black at 0, white at 1.
/// See PoNonLinearDataMapping2.
class PbNonLinearDataMapping2 : public PbDataMapping {
public:
  enum Type : int { NON_LINEAR_PER_LEVEL = 0, LINEAR_PER_LEVEL = 1 };

  PbNonLinearDataMapping2();
  PbNonLinearDataMapping2(const PbNonLinearDataMapping2& other);
  ~PbNonLinearDataMapping2() override;
  PbNonLinearDataMapping2& operator=(const PbNonLinearDataMapping2& other);

  /// n values and, for NON_LINEAR_PER_LEVEL, n + 1 colours (and transparencies), else n. The
  /// lists are copied and sorted; without transparencies every transparency is 0. Notifies once.
  /// A negative n counts as 0; null values or colours with n > 0 leave the mapping as it is.
  void setValues(Type type, int numValues, const float* values, const SbColor* colors);
  void setValues(Type type, int numValues, const float* values, const SbColor* colors, const float* transparencies);
  /// The same with HLS colours.
  void setValues(Type type, int numValues, const float* values, const float (*hlsColors)[3]);
  void setValues(Type type, int numValues, const float* values, const float (*hlsColors)[3],
                 const float* transparencies);

  /// The sorted values (owned by the mapping, null when there are none) and their number.
  const float* getValuesList(int& numValues) const;
  /// The colours as HLS and their number; the array stays the mapping's and is valid until the
  /// next call, an assignment or the mapping's destruction.
  const float (*getHLSColorsList(int& numColors) const)[3];

  Type getType() const { return m_type; }

  ClassType getClassType() const override;

private:
  friend class tessaro::mappingcolors::Colors;
  const SbColor* computeColor(float value, float& transparency) const override;
  const SbColor* computeColor(float value) const override;
  /// What computeColor gives, a computed colour written to `result`; the transparency when asked.
  const SbColor* colorOf(float value, SbColor* result, float* transparency) const;
  /// The colour index (type 0) or the lower index of the pair to interpolate (type 1), or -1
  /// when the lists give no colour; `single` tells type 1 that one colour stands alone.
  int findLevel(float value, bool& single) const;
  void store(Type type, int numValues, const float* values, const SbColor* colors, const float* transparencies);

  std::vector<SbColor> m_colors;
  std::vector<float> m_values;
  std::vector<float> m_transparencies;
  mutable std::unique_ptr<float[][3]> m_hlsColors;
  Type m_type;
};

#endif
