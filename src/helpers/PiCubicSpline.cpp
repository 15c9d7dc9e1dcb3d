#include <Tessaro/helpers/PiCubicSpline.h>

#include <climits>

namespace {
// Elimination coefficients, one coordinate of the input, right-hand sides and solutions, shared
// by every spline of the thread; grows to twice the needed size and is never released.
thread_local std::vector<float> t_work;

float* workArray(size_t needed)
{
  if (t_work.size() < needed)
    t_work.resize(2 * needed);
  return t_work.data();
}
} // namespace

PiCubicSpline::PiCubicSpline()
  : m_points2D(nullptr), m_points3D(nullptr), m_numPoints(0), m_numPerInterval(0), m_is2D(1), m_changed(0),
    m_outputCount(0)
{
}

PiCubicSpline::~PiCubicSpline() = default;

void PiCubicSpline::setValues(int n, const SbVec2f* points, int numPerInterval)
{
  m_points2D = points;
  m_numPoints = n;
  m_numPerInterval = numPerInterval;
  m_is2D = 1;
  m_changed = 1;
}

void PiCubicSpline::setValues(int n, const SbVec3f* points, int numPerInterval)
{
  m_points3D = points;
  m_numPoints = n;
  m_numPerInterval = numPerInterval;
  m_is2D = 0;
  m_changed = 1;
}

const SbVec3f* PiCubicSpline::getPoints(int& count)
{
  if (m_changed) {
    m_changed = 0;
    if (m_is2D)
      computeSpline2D();
    else
      computeSpline3D();
  }
  count = m_outputCount;
  return m_outputCount > 0 ? m_output.data() : nullptr;
}

void PiCubicSpline::computeSpline2D()
{
  m_outputCount = 0;
  if (!m_points2D || m_numPoints < 1 || m_numPerInterval < 1)
    return;
  const SbVec2f& first = m_points2D[0];
  const SbVec2f& last = m_points2D[m_numPoints - 1];
  const bool closed = m_numPoints > 1 && first[0] == last[0] && first[1] == last[1];
  computeSpline(m_points2D[0].getValue(), 2, 2, closed);
}

void PiCubicSpline::computeSpline3D()
{
  m_outputCount = 0;
  if (!m_points3D || m_numPoints < 1 || m_numPerInterval < 1)
    return;
  const bool closed = m_numPoints > 1 && m_points3D[0] == m_points3D[m_numPoints - 1];
  computeSpline(m_points3D[0].getValue(), 3, 3, closed);
}

void PiCubicSpline::computeSpline(const float* in, int stride, int dims, bool closed)
{
  // Nothing to smooth: one point, or a closed line with fewer than three distinct points.
  if (m_numPoints == 1 || (closed && m_numPoints < 4)) {
    copyInput(in, stride, dims);
    return;
  }
  const long long total = (long long)(m_numPoints - 1) * m_numPerInterval + 1;
  if (total > INT_MAX / (long long)sizeof(SbVec3f))
    return;
  m_outputCount = (int)total;
  if ((int)m_output.size() < m_outputCount)
    m_output.resize(m_outputCount);

  // The elimination coefficients depend on the point count only: compute them once.
  const int size = m_numPoints + 1;
  float* w = workArray(7 * (size_t)size);
  if (closed)
    preparePeriodic(w, size);
  else
    prepareNatural(w);
  for (int comp = 0; comp < dims; comp++) {
    if (closed)
      computePeriodicSpline(in + comp, stride, comp, w, size);
    else
      computeNaturalSpline(in + comp, stride, comp, w, size);
  }
  for (int comp = dims; comp < 3; comp++)
    for (int i = 0; i < m_outputCount; i++)
      m_output[i][comp] = 0.0f;
}

void PiCubicSpline::copyInput(const float* in, int stride, int dims)
{
  m_outputCount = m_numPoints;
  if ((int)m_output.size() < m_outputCount)
    m_output.resize(m_outputCount);
  for (int i = 0; i < m_numPoints; i++)
    for (int comp = 0; comp < 3; comp++)
      m_output[i][comp] = comp < dims ? in[i * stride + comp] : 0.0f;
}

// Hermite segments between consecutive values with the node derivatives d; the last output
// point is the last value itself.
void PiCubicSpline::evaluate(const float* y, const float* d, int numIntervals, int comp)
{
  const int N = m_numPerInterval;
  for (int i = 0; i < numIntervals; i++) {
    const float p0 = y[i], p1 = y[i + 1], d0 = d[i], d1 = d[i + 1];
    const float c2 = 3.0f * (p1 - p0) - 2.0f * d0 - d1;
    const float c3 = 2.0f * (p0 - p1) + d0 + d1;
    SbVec3f* out = &m_output[(size_t)i * N];
    out[0][comp] = p0;
    for (int k = 1; k < N; k++) {
      const float t = (float)k / (float)N;
      out[k][comp] = p0 + t * (d0 + t * (c2 + t * c3));
    }
  }
  m_output[(size_t)numIntervals * N][comp] = y[numIntervals];
}

// Natural end conditions: 2·D0 + D1 = 3(y1 - y0), D(k-1) + 4·Dk + D(k+1) = 3(y(k+1) - y(k-1)),
// D(a-1) + 2·Da = 3(ya - y(a-1)). Thomas elimination; coef[k] is the inverse pivot of row k.
void PiCubicSpline::prepareNatural(float* coef)
{
  const int a = m_numPoints - 1;
  coef[0] = 0.5f;
  for (int k = 1; k < a; k++)
    coef[k] = 1.0f / (4.0f - coef[k - 1]);
  coef[a] = 1.0f / (2.0f - coef[a - 1]);
}

void PiCubicSpline::computeNaturalSpline(const float* in, int stride, int comp, float* w, int size)
{
  const int a = m_numPoints - 1;
  const float* coef = w;
  float* y = w + size;
  float* rhs = w + 2 * size;
  float* d = w + 3 * size;
  for (int k = 0; k <= a; k++)
    y[k] = in[k * stride];

  rhs[0] = 3.0f * (y[1] - y[0]) * coef[0];
  for (int k = 1; k < a; k++)
    rhs[k] = (3.0f * (y[k + 1] - y[k - 1]) - rhs[k - 1]) * coef[k];
  rhs[a] = (3.0f * (y[a] - y[a - 1]) - rhs[a - 1]) * coef[a];

  d[a] = rhs[a];
  for (int k = a - 1; k >= 0; k--)
    d[k] = rhs[k] - coef[k] * d[k + 1];
  evaluate(y, d, a, comp);
}

namespace {
// Corner correction of the cyclic system (Sherman-Morrison): A = A' + u·vT with
// u = (gamma, 0, ..., 0, 1) and v = (1, 0, ..., 0, 1/gamma).
const float c_gamma = -4.0f;

// Solves the tridiagonal A' (off-diagonals 1) of m rows with the inverse pivots coef.
void solveTridiagonal(const float* coef, int m, const float* r, float* tmp, float* out)
{
  tmp[0] = r[0] * coef[0];
  for (int k = 1; k < m; k++)
    tmp[k] = (r[k] - tmp[k - 1]) * coef[k];
  out[m - 1] = tmp[m - 1];
  for (int k = m - 2; k >= 0; k--)
    out[k] = tmp[k] - coef[k] * out[k + 1];
}
} // namespace

// Cyclic system D(k-1) + 4·Dk + D(k+1) = 3(y(k+1) - y(k-1)), indices modulo the m distinct
// values: a tridiagonal system with a modified first and last pivot, plus the rank-one
// correction vector z, both shared by the coordinates.
void PiCubicSpline::preparePeriodic(float* w, int size)
{
  const int m = m_numPoints - 1;
  float* coef = w;
  float* tmp = w + 2 * size;
  float* u = w + 3 * size;
  float* z = w + 4 * size;
  coef[0] = 1.0f / (4.0f - c_gamma);
  for (int k = 1; k < m - 1; k++)
    coef[k] = 1.0f / (4.0f - coef[k - 1]);
  coef[m - 1] = 1.0f / (4.0f - 1.0f / c_gamma - coef[m - 2]);
  for (int k = 0; k < m; k++)
    u[k] = 0.0f;
  u[0] = c_gamma;
  u[m - 1] = 1.0f;
  solveTridiagonal(coef, m, u, tmp, z);
}

void PiCubicSpline::computePeriodicSpline(const float* in, int stride, int comp, float* w, int size)
{
  const int m = m_numPoints - 1;
  const float* coef = w;
  float* y = w + size;
  float* tmp = w + 2 * size;
  float* rhs = w + 3 * size; // the vector u is no longer needed
  const float* z = w + 4 * size;
  float* x = w + 5 * size;
  float* d = w + 6 * size;
  for (int k = 0; k < m; k++)
    y[k] = in[k * stride];
  y[m] = y[0];

  for (int k = 0; k < m; k++)
    rhs[k] = 3.0f * (y[(k + 1) % m] - y[(k + m - 1) % m]);
  solveTridiagonal(coef, m, rhs, tmp, x);
  const float factor = (x[0] + x[m - 1] / c_gamma) / (1.0f + z[0] + z[m - 1] / c_gamma);
  for (int k = 0; k < m; k++)
    d[k] = x[k] - factor * z[k];
  d[m] = d[0];
  evaluate(y, d, m, comp);
}
