/*
 * Nudges isovalues that coincide with data values, using up to three data arrays and leaving the
 * work to PiIsovalueMove. One method adjusts a private copy of the whole list, the other a single
 * isovalue in place.
 */
#include <Tessaro/meshalgo/PiVolmira.h>

#include <Tessaro/attributes/PbIsovaluesList.h>
#include <Tessaro/meshalgo/PiIsovalueMove.h>

namespace {

// The engines pass the field as the first array: all of it equal to an isovalue leaves it.
const PiIsovalueMove::AllEqualRule kAllEqualRule = PiIsovalueMove::AllEqualRule::FIRST_ARRAY_SIZE;

} // namespace

PiVolmira::PiVolmira() : m_isovaluesList(nullptr), m_adjustedIsovalues(100, 0.0f), m_isAdjusted(0) {}

PiVolmira::~PiVolmira() = default;

void PiVolmira::setIsovaluesList(const PbIsovaluesList* list)
{
  m_isovaluesList = list;
}

void PiVolmira::adjustIsovalList(int num1, const float* data1, int num2, const float* data2, int num3,
                                 const float* data3)
{
  // Reset first, so that an early return leaves an empty list and a zero flag, not the previous
  // result.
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
  const PiIsovalueMove::Values arrays[3] = {{num1, data1}, {num2, data2}, {num3, data3}};
  m_isAdjusted = PiIsovalueMove::moveIsovalues(m_adjustedIsovalues.data(), count, arrays, 3, kAllEqualRule) ? 1 : 0;
}

int PiVolmira::adjustIsovalMultiple(int num1, const float* data1, int num2, const float* data2, int num3,
                                    const float* data3, float& isovalue) const
{
  // Isovalue 5 with data 5 and 6 becomes about 5.01. If data1 is null or empty, nothing moves,
  // since its size is the all-equal limit.
  const PiIsovalueMove::Values arrays[3] = {{num1, data1}, {num2, data2}, {num3, data3}};
  return PiIsovalueMove::moveIsovalue(isovalue, arrays, 3, kAllEqualRule) ? 1 : 0;
}
