#include <Tessaro/mesh/PiMatrix3.h>
#include <cfloat>
#include <cmath>

namespace {

// Below this ratio of |det| to the sum of the absolute products of its expansion, a matrix is
// treated as singular.
const double c_singularRatio = 1e-15;

} // namespace

void PiMatrix3::setValue(float a00, float a01, float a02, float a10, float a11, float a12, float a20, float a21,
                         float a22)
{
  m_m[0][0] = a00;
  m_m[0][1] = a01;
  m_m[0][2] = a02;
  m_m[1][0] = a10;
  m_m[1][1] = a11;
  m_m[1][2] = a12;
  m_m[2][0] = a20;
  m_m[2][1] = a21;
  m_m[2][2] = a22;
}

void PiMatrix3::makeIdentity()
{
  setValue(1, 0, 0, 0, 1, 0, 0, 0, 1);
}

float PiMatrix3::det() const
{
  return Determinant3x3(m_m[0][0], m_m[0][1], m_m[0][2], m_m[1][0], m_m[1][1], m_m[1][2], m_m[2][0], m_m[2][1],
                        m_m[2][2]);
}

int PiMatrix3::inverse()
{
  const float(&m)[3][3] = m_m;
  if (m[0][0] == 1 && m[0][1] == 0 && m[0][2] == 0 && m[1][0] == 0 && m[1][1] == 1 && m[1][2] == 0 && m[2][0] == 0 &&
      m[2][1] == 0 && m[2][2] == 1)
    return 1;

  const double a = m[0][0], b = m[0][1], c = m[0][2];
  const double d = m[1][0], e = m[1][1], f = m[1][2];
  const double g = m[2][0], h = m[2][1], i = m[2][2];
  const double products[6] = {a * e * i, b * f * g, c * d * h, -c * e * g, -a * f * h, -b * d * i};
  double positive = 0.0, negative = 0.0;
  for (double p : products) {
    if (p >= 0.0)
      positive += p;
    else
      negative += p;
  }
  const double det = positive + negative;
  const double ratio = det / (positive - negative);
  // Also refuses when every product is 0 (ratio NaN) and non-finite input.
  if (!(std::fabs(ratio) >= c_singularRatio))
    return 0;

  const double inverse[3][3] = {{(e * i - f * h) / det, (c * h - b * i) / det, (b * f - c * e) / det},
                                {(f * g - d * i) / det, (a * i - c * g) / det, (c * d - a * f) / det},
                                {(d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det}};
  // An inverse beyond the float range is no use to anybody: keep the matrix as it was.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      if (!(std::fabs(inverse[row][col]) <= FLT_MAX))
        return 0;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      m_m[row][col] = static_cast<float>(inverse[row][col]);
  return 1;
}

void PiMatrix3::multVecMatrix(const SbVec3f& src, SbVec3f& dst) const
{
  const SbVec3f s = src; // src and dst may be the same vector
  for (int j = 0; j < 3; ++j)
    dst[j] = s[0] * m_m[0][j] + s[1] * m_m[1][j] + s[2] * m_m[2][j];
}

void PiMatrix3::print(FILE* stream) const
{
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      fprintf(stream, "%10.5g%c", m_m[row][col], col < 2 ? '\t' : '\n');
}

SbVec3f operator*(const SbVec3f& v, const PiMatrix3& m)
{
  SbVec3f result;
  m.multVecMatrix(v, result);
  return result;
}

float Determinant2x2(float a, float b, float c, float d)
{
  return a * d - b * c;
}

float Determinant3x3(float a, float b, float c, float d, float e, float f, float g, float h, float i)
{
  return a * Determinant2x2(e, f, h, i) - b * Determinant2x2(d, f, g, i) + c * Determinant2x2(d, e, g, h);
}
