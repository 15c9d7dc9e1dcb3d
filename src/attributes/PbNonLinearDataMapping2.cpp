/*
 * Maps a value to a colour through a sorted table of levels, either interpolating between
 * neighbouring levels or giving each interval one flat colour. The setValues overloads check their
 * pointers, convert HLS to RGB where needed and hand over to store, which copies and sorts the
 * table and then notifies. For a lookup, colorOf applies the base class thresholds, asks findLevel
 * for an index and reads the table there. findLevel relies on ascending values and on the colour
 * count that store sets for the type.
 */
#include <Tessaro/attributes/PbNonLinearDataMapping2.h>
#include <Tessaro/attributes/PiColorConverter.h>

#include <utility>

PbNonLinearDataMapping2::PbNonLinearDataMapping2()
  : m_colors{SbColor(0.f, 0.f, 0.f), SbColor(1.f, 1.f, 1.f)}, m_values{0.f, 1.f}, m_transparencies{0.f, 0.f},
    m_type(LINEAR_PER_LEVEL)
{
}

// m_hlsColors is not copied: it only holds the last output of getHLSColorsList, which builds it
// anew at each call.
PbNonLinearDataMapping2::PbNonLinearDataMapping2(const PbNonLinearDataMapping2& other)
  : PbDataMapping(other), m_colors(other.m_colors), m_values(other.m_values), m_transparencies(other.m_transparencies),
    m_type(other.m_type)
{
}

PbNonLinearDataMapping2::~PbNonLinearDataMapping2() = default;

PbNonLinearDataMapping2& PbNonLinearDataMapping2::operator=(const PbNonLinearDataMapping2& other)
{
  if (this == &other)
    return *this;
  m_colors = other.m_colors;
  m_values = other.m_values;
  m_transparencies = other.m_transparencies;
  // Frees the HLS array built from the old colours, so pointers obtained earlier from
  // getHLSColorsList become invalid.
  m_hlsColors.reset();
  m_type = other.m_type;
  PbDataMapping::operator=(other); // notifies, after the copy
  return *this;
}

PbDataMapping::ClassType PbNonLinearDataMapping2::getClassType() const
{
  return NON_LINEAR_MAPPING2;
}

void PbNonLinearDataMapping2::store(Type type, int numValues, const float* values, const SbColor* colors,
                                    const float* transparencies)
{
  const int n = numValues > 0 ? numValues : 0;
  // n levels bound n + 1 intervals, so NON_LINEAR_PER_LEVEL reads one more colour, and one more
  // transparency if given, than there are values.
  const int numColors = type == NON_LINEAR_PER_LEVEL ? n + 1 : n;
  m_type = type;
  m_values.assign(values, values + n);
  m_colors.assign(colors, colors + numColors);
  if (transparencies)
    m_transparencies.assign(transparencies, transparencies + numColors);
  else
    m_transparencies.assign(size_t(numColors), 0.f);

  // Selection sort over the n values, carrying colour and transparency along; for
  // NON_LINEAR_PER_LEVEL the last colour (above every level) stays last.
  for (int a = 0; a < n; ++a) {
    // Values {5, 2} with colours {A, B, C} become {2, 5} with {B, A, C}: B below 2, A from 2 up to
    // 5, C from 5 on. Colours thus stay with the level that ends their interval.
    int smallest = a;
    for (int b = a + 1; b < n; ++b)
      if (m_values[b] < m_values[smallest])
        smallest = b;
    if (smallest != a) {
      std::swap(m_values[a], m_values[smallest]);
      std::swap(m_colors[a], m_colors[smallest]);
      std::swap(m_transparencies[a], m_transparencies[smallest]);
    }
  }
  setChangeType(ATTRIBUTE_CHANGED);
  notifyChange();
}

// Without transparencies, store fills the list with 0, so earlier transparencies are not kept.
void PbNonLinearDataMapping2::setValues(Type type, int numValues, const float* values, const SbColor* colors)
{
  setValues(type, numValues, values, colors, nullptr);
}

void PbNonLinearDataMapping2::setValues(Type type, int numValues, const float* values, const SbColor* colors,
                                        const float* transparencies)
{
  // A refused call leaves the table unchanged and sends no notification.
  if (numValues > 0 && (!values || !colors))
    return;
  // Even with no values this type reads one colour, the one for the whole range, so colors must
  // not be null here.
  if (numValues <= 0 && type == NON_LINEAR_PER_LEVEL && !colors)
    return;
  store(type, numValues, values, colors, transparencies);
}

void PbNonLinearDataMapping2::setValues(Type type, int numValues, const float* values, const float (*hlsColors)[3])
{
  setValues(type, numValues, values, hlsColors, nullptr);
}

void PbNonLinearDataMapping2::setValues(Type type, int numValues, const float* values, const float (*hlsColors)[3],
                                        const float* transparencies)
{
  if (numValues > 0 && (!values || !hlsColors))
    return;
  if (numValues <= 0 && type == NON_LINEAR_PER_LEVEL && !hlsColors)
    return;
  const int n = numValues > 0 ? numValues : 0;
  std::vector<SbColor> rgb(size_t(type == NON_LINEAR_PER_LEVEL ? n + 1 : n));
  for (size_t i = 0; i < rgb.size(); ++i)
    PiColorConverter::getRGBColor(hlsColors[i], rgb[i]);
  store(type, numValues, values, rgb.data(), transparencies);
}

const float* PbNonLinearDataMapping2::getValuesList(int& numValues) const
{
  numValues = int(m_values.size());
  return m_values.empty() ? nullptr : m_values.data();
}

// The array belongs to this object and is replaced at each call, so a pointer from an earlier call
// must not be used afterwards. Later colour changes do not show in it.
const float (*PbNonLinearDataMapping2::getHLSColorsList(int& numColors) const)[3]
{
  numColors = int(m_colors.size());
  // At least one row is allocated, so the result is non-null even for an empty table; numColors
  // tells how many rows are filled.
  m_hlsColors.reset(new float[m_colors.size() > 0 ? m_colors.size() : 1][3]);
  for (size_t i = 0; i < m_colors.size(); ++i)
    PiColorConverter::getHLSColor(m_colors[i], m_hlsColors[i]);
  return m_hlsColors.get();
}

// Returns a colour index for NON_LINEAR_PER_LEVEL, otherwise the lower index of a pair, or -1 when
// there is nothing to look up. single marks a table of one level, where index i + 1 does not
// exist.
int PbNonLinearDataMapping2::findLevel(float value, bool& single) const
{
  const int n = int(m_values.size());
  const float* v = m_values.data();
  single = false;
  if (m_type == NON_LINEAR_PER_LEVEL) {
    if (m_colors.empty())
      return -1;
    if (n == 0 || value < v[0])
      return 0;
    // A value equal to a level belongs to the interval above it, so the last level itself already
    // takes the extra colour at index n.
    if (value >= v[n - 1])
      return n;
    int i = 0;
    while (i < n && v[i] <= value) // stops at the first level above the value
      ++i;
    return i;
  }
  // LINEAR_PER_LEVEL: the index i of the pair (i, i + 1).
  if (n == 0)
    return -1;
  if (n == 1) {
    single = true;
    return 0;
  }
  if (value <= v[0])
    return 0;
  // Values beyond the last level use the last pair, so that i + 1 stays inside the table.
  if (value >= v[n - 1])
    return n - 2;
  // With levels {0, 10, 20}, 10 stops at i = 1 and gives pair 0, while 15 runs on to i = 2 and
  // gives pair 1.
  int i = 1;
  while (i < n - 1 && !(v[i] >= value))
    ++i;
  return i - 1;
}

const SbColor* PbNonLinearDataMapping2::computeColor(float value, float& transparency) const
{
  return colorOf(value, resultColor(), &transparency);
}

const SbColor* PbNonLinearDataMapping2::computeColor(float value) const
{
  return colorOf(value, resultColor(), nullptr);
}

const SbColor* PbNonLinearDataMapping2::colorOf(float value, SbColor* result, float* transparency) const
{
  const SbColor* color = nullptr;
  if (applyThresholds(value, color, transparency))
    return color;
  bool single = false;
  const int i = findLevel(value, single);
  // Reached for an empty table: the colour is null, and the transparency is still set to 0.
  if (i < 0) {
    if (transparency)
      *transparency = 0.f;
    return nullptr;
  }
  if (m_type == NON_LINEAR_PER_LEVEL || single) {
    if (transparency)
      *transparency = m_transparencies[size_t(i)];
    // Points into the table itself, not at result, so a later setValues or assignment can
    // invalidate or change it.
    return &m_colors[size_t(i)];
  }
  if (transparency)
    colorInterpolation(m_colors[size_t(i)], m_transparencies[size_t(i)], m_values[size_t(i)], m_colors[size_t(i) + 1],
                       m_transparencies[size_t(i) + 1], m_values[size_t(i) + 1], value, result, *transparency);
  else
    colorInterpolation(m_colors[size_t(i)], m_values[size_t(i)], m_colors[size_t(i) + 1], m_values[size_t(i) + 1],
                       value, result);
  return result;
}
