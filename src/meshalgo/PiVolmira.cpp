#include <Tessaro/meshalgo/PiVolmira.h>

#include <Tessaro/attributes/PbIsovaluesList.h>

#include <cmath>
#include <limits>

namespace {

struct DataArray {
  int num;
  const float* values;
};

} // namespace

PiVolmira::PiVolmira()
  : m_isovaluesList(nullptr), m_adjustedIsovalues(100, 0.0f), m_isAdjusted(0)
{
}

PiVolmira::~PiVolmira() = default;

void PiVolmira::setIsovaluesList(const PbIsovaluesList* list)
{
  m_isovaluesList = list;
}

void PiVolmira::adjustIsovalList(int num1, const float* data1, int num2, const float* data2, int num3,
                                 const float* data3)
{
  m_adjustedIsovalues.clear();
  m_isAdjusted = 0;
  if (!m_isovaluesList)
    return;
  int count = 0;
  float min, max, step;
  int regular;
  const float* isovalues = m_isovaluesList->getIsoList(count, min, max, step, regular);
  if (!isovalues || count <= 0)
    return;
  m_adjustedIsovalues.assign(isovalues, isovalues + count);
  for (float& v : m_adjustedIsovalues) {
    float moved = v;
    if (adjustIsovalMultiple(num1, data1, num2, data2, num3, data3, moved) && moved != v) {
      v = moved;
      m_isAdjusted = 1;
    }
  }
}

int PiVolmira::adjustIsovalMultiple(int num1, const float* data1, int num2, const float* data2, int num3,
                                    const float* data3, float& isovalue) const
{
  const float v = isovalue;
  if (!std::isfinite(v))
    return 0;
  const DataArray arrays[3] = {{data1 ? num1 : 0, data1}, {data2 ? num2 : 0, data2}, {data3 ? num3 : 0, data3}};

  // A field that is entirely equal to the isovalue keeps it: there is nothing to separate.
  int equal = 0;
  for (const DataArray& a : arrays)
    for (int i = 0; i < a.num; ++i)
      equal += a.values[i] == v;
  if (equal == 0 || equal >= arrays[0].num)
    return 0;

  float side = -1.0f;
  for (const DataArray& a : arrays)
    for (int i = 0; i < a.num && side < 0.0f; ++i)
      if (a.values[i] > v)
        side = 1.0f;

  // Distance to the nearest other data value.
  float gap = 1e30f;
  for (const DataArray& a : arrays)
    for (int i = 0; i < a.num; ++i) {
      const float d = std::fabs(a.values[i] - v);
      if (d > 0.0f && d < gap)
        gap = d;
    }
  if (!(gap < 1e30f))
    return 0;

  // One percent of the gap, or up to about eleven percent when one percent is lost to rounding.
  float moved = static_cast<float>(v + side * 0.01 * gap);
  for (double h = 0.01; moved == v && h < 0.1;) {
    h += 0.01;
    moved = static_cast<float>(v + side * h * gap);
  }
  if (moved != v) {
    isovalue = moved;
    return 1;
  }

  // The gap is a few float steps wide: the smallest step, towards the chosen side first, as long
  // as it does not land on another data value.
  const float directions[2] = {side, -side};
  for (float direction : directions) {
    const float next = std::nextafter(v, direction * std::numeric_limits<float>::infinity());
    if (!std::isfinite(next))
      continue;
    bool onData = false;
    for (const DataArray& a : arrays)
      for (int i = 0; i < a.num && !onData; ++i)
        onData = a.values[i] == next;
    if (!onData) {
      isovalue = next;
      return 1;
    }
  }
  return 0;
}
