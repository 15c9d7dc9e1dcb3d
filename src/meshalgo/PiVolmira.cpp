#include <Tessaro/meshalgo/PiVolmira.h>

#include <Tessaro/attributes/PbIsovaluesList.h>
#include <Tessaro/meshalgo/PiIsovalueMove.h>

PiVolmira::PiVolmira() : m_isovaluesList(nullptr), m_adjustedIsovalues(100, 0.0f), m_isAdjusted(0) {}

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
  const PiIsovalueMove::Values arrays[3] = {{num1, data1}, {num2, data2}, {num3, data3}};
  return PiIsovalueMove::moveIsovalue(isovalue, arrays, 3, PiIsovalueMove::AllEqualRule::FIRST_ARRAY_SIZE) ? 1 : 0;
}
