#include <Tessaro/attributes/PbIsovaluesList.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {
const float kBelowEveryValue = -1e20f;
const float kAboveEveryValue = 1e20f;

// Sorts as a selection sort that swaps the first smallest of the rest (strict less-than) into
// each place, in O(n log n), so that stored lists keep their order bit for bit: a NaN never
// moves (nothing is less than it, it is less than nothing), the other values are sorted around
// it, and -0 and +0 end in the order that sort's swaps leave them. A heap of (value, place)
// yields the first smallest; the value a swap moves to a later place is pushed again there, and
// entries left behind at places already filled are dropped as they surface.
void sortAsSelection(std::vector<float>& values)
{
  using Entry = std::pair<float, size_t>;
  const auto later = [](const Entry& x, const Entry& y) {
    if (x.first < y.first)
      return false;
    if (y.first < x.first)
      return true;
    return x.second > y.second;
  };
  std::vector<Entry> heap;
  heap.reserve(values.size());
  for (size_t i = 0; i < values.size(); ++i)
    if (!std::isnan(values[i]))
      heap.emplace_back(values[i], i);
  std::make_heap(heap.begin(), heap.end(), later);
  for (size_t place = 0; place < values.size(); ++place) {
    if (std::isnan(values[place]))
      continue;
    while (heap.front().second < place) {
      std::pop_heap(heap.begin(), heap.end(), later);
      heap.pop_back();
    }
    const size_t smallest = heap.front().second;
    std::pop_heap(heap.begin(), heap.end(), later);
    heap.pop_back();
    if (smallest != place) {
      std::swap(values[place], values[smallest]);
      heap.emplace_back(values[smallest], smallest);
      std::push_heap(heap.begin(), heap.end(), later);
    }
  }
}
} // namespace

PbIsovaluesList::PbIsovaluesList() : m_min(1.f), m_max(10.f), m_step(1.f), m_minDelta(1.f), m_regular(1)
{
  for (int i = 1; i <= 10; ++i)
    m_values.push_back(float(i));
}

PbIsovaluesList::PbIsovaluesList(float bound1, float bound2, int count) : PbIsovaluesList()
{
  setEvenlySpaced(bound1, bound2, count);
}

PbIsovaluesList::PbIsovaluesList(const PbIsovaluesList&) = default;

PbIsovaluesList::~PbIsovaluesList() = default;

PbIsovaluesList& PbIsovaluesList::operator=(const PbIsovaluesList& other)
{
  if (this == &other)
    return *this;
  m_min = other.m_min;
  m_max = other.m_max;
  m_values = other.m_values;
  m_step = other.m_step;
  m_minDelta = other.m_minDelta;
  m_regular = other.m_regular;
  PbBase::operator=(other); // notifies, after the copy
  return *this;
}

void PbIsovaluesList::changed()
{
  setChangeType(ATTRIBUTE_CHANGED);
  notifyChange();
}

void PbIsovaluesList::setRegularIsoList(int count, float start, float step)
{
  m_values.clear();
  if (count > 0) {
    float v = start;
    for (int i = 0; i < count; ++i, v += step)
      m_values.push_back(v);
    if (step < 0.f)
      std::reverse(m_values.begin(), m_values.end());
    m_min = m_values.front();
    m_max = m_values.back();
  }
  // The list is ascending: a negative step would send the arithmetic search out of the list.
  m_step = m_minDelta = std::fabs(step);
  m_regular = 1;
  changed();
}

void PbIsovaluesList::setEvenlySpaced(float bound1, float bound2, int count)
{
  m_values.clear();
  m_min = std::min(bound1, bound2);
  m_max = std::max(bound1, bound2);
  m_regular = 1;
  if (count < 1)
    return;
  m_step = m_minDelta = count > 1 ? (m_max - m_min) / float(count - 1) : 0.f;
  if (count == 1) {
    m_min = m_max; // the minimum stays the first value
    m_values.push_back(m_max);
    return;
  }
  float v = m_min;
  for (int i = 0; i < count - 1; ++i, v += m_step)
    m_values.push_back(v);
  m_values.push_back(m_max);
}

void PbIsovaluesList::setRegularIsoList(float bound1, float bound2, int count)
{
  setEvenlySpaced(bound1, bound2, count);
  changed();
}

void PbIsovaluesList::setRegularIsoList(float bound1, float bound2)
{
  setRegularIsoList(bound1, bound2, int(m_values.size()));
}

void PbIsovaluesList::setRegularIsoList(int count)
{
  setRegularIsoList(m_min, m_max, count);
}

void PbIsovaluesList::setRegularIsoList(int n, const float* data)
{
  setRegularIsoList(n, data, int(m_values.size()));
}

void PbIsovaluesList::setRegularIsoList(int n, const float* data, int count)
{
  if (n < 1 || !data) {
    m_values.clear();
    changed();
    return;
  }
  const auto range = std::minmax_element(data, data + n);
  setRegularIsoList(*range.first, *range.second, count);
}

void PbIsovaluesList::setIrregularIsoList(int count, const float* values)
{
  if (count < 1 || !values) {
    m_values.clear();
    changed();
    return;
  }
  m_values.assign(values, values + count);
  sortAsSelection(m_values);
  m_min = *std::min_element(values, values + count);
  m_max = *std::max_element(values, values + count);
  m_regular = 1;
  if (count >= 2) {
    const float firstGap = m_values[1] - m_values[0];
    m_minDelta = firstGap;
    for (int i = 2; i < count; ++i) {
      const float gap = m_values[i] - m_values[i - 1];
      if (gap != firstGap)
        m_regular = 0;
      if (std::fabs(gap) < std::fabs(m_minDelta))
        m_minDelta = gap;
    }
    m_step = m_minDelta;
  }
  changed();
}

const float* PbIsovaluesList::getIsoList(int& count, float& min, float& max, float& step, int& isRegular) const
{
  count = int(m_values.size());
  min = m_min;
  max = m_max;
  step = m_step;
  isRegular = m_regular;
  return m_values.empty() ? nullptr : m_values.data();
}

float PbIsovaluesList::getLowerIsovalue(float v) const
{
  if (m_values.empty() || !(v >= m_values.front()))
    return kBelowEveryValue;
  size_t i = 0;
  while (i + 1 < m_values.size() && v >= m_values[i + 1])
    ++i;
  return m_values[i];
}

float PbIsovaluesList::getUpperIsovalue(float v) const
{
  for (float value : m_values)
    if (value >= v)
      return value;
  return kAboveEveryValue;
}

int PbIsovaluesList::getIndex(float v) const
{
  const int count = int(m_values.size());
  if (count == 0)
    return 0;
  const float* values = m_values.data();
  if (m_regular) {
    if (v <= values[0])
      return 0;
    if (v > values[count - 1])
      return count;
    const double q = (double(v) - values[0]) / m_step;
    int i = q >= 0.0 && q < double(count) ? int(q) : count - 1;
    int index = v == values[i] ? i : i + 1;
    // The stored values were accumulated step by step: let them, not the arithmetic, decide
    // at the rounding margin, so that values[index - 1] < v <= values[index] always holds.
    while (index < count && values[index] < v)
      ++index;
    while (index > 0 && values[index - 1] >= v)
      --index;
    return index;
  }
  int low = 0, high = count - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    if (values[middle] == v)
      return middle;
    if (values[middle] < v)
      low = middle + 1;
    else
      high = middle - 1;
  }
  return low;
}

bool PbIsovaluesList::operator==(const PbIsovaluesList& other) const
{
  return m_values == other.m_values;
}

void PbIsovaluesList::print() const
{
  std::printf("\nNumber of isovalues : %d\n", int(m_values.size()));
  std::printf("Min isovalues : %f, max isovalues : %f\n", m_min, m_max);
  if (m_regular) {
    std::printf("Regular isovalues list\n");
    std::printf("Step : %f\n", m_step);
  } else {
    std::printf("Irregular isovalues list\n");
    std::printf("Min delta between values : %f\n", m_minDelta);
  }
  std::printf("Isovalues list =>\n");
  for (float v : m_values)
    std::printf("%f ", v);
  std::printf("\n\n");
  std::fflush(stdout);
}
