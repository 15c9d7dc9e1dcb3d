/*
 * Models a 2D grid with evenly spaced nodes, so x and y are worked out from the extents and
 * counts, and only an optional z is stored per node. Node (i, j) has index i * numY + j and cell
 * (i, j) has index i * (numY - 1) + j, with j running fastest. Geometry is set in a fixed order:
 * check the counts, set z, set the extents, then call finishGeometry. Point location is plain
 * index arithmetic, and cells are built on demand in one of two reusable members, chosen by
 * whether z exists. A grid can also be built by resampling the data sets of another one.
 */
#include <Tessaro/mesh/PbRegularCartesianGrid2D.h>

#include "internal/GridSupport.h"

#include <Inventor/fields/SoMFVec3f.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

using namespace tessaro::gridsupport;

namespace {

/// Cell (i0, i1 = i0 + 1) along one uniform axis holding p, and p's local coordinate in it,
/// clamped into the axis: rounding at the far ends or a zero extent give the nearest end cell.
/// An axis of one node gives i0 = i1 = 0.
void axisClamped(float p, float min, float max, float d, int count, int& i0, int& i1, float& r)
{
  // With a single node there is no cell to interpolate in, so both indices name that node and r =
  // 0 makes the weights harmless.
  if (count < 2) {
    i0 = i1 = 0;
    r = 0.0f;
    return;
  }
  // uniformCell reports a point off the axis with a negative index. The relative position then
  // picks the end: on 0..10 with 11 nodes, p = 12 gives 1.2 and cell 9, while p = -1 gives -0.1
  // and cell 0. Dividing by max - min keeps this right for reversed extents too.
  int i = uniformCell(p, min, max, count);
  if (i < 0)
    i = max != min && (p - min) / (max - min) >= 0.5f ? count - 2 : 0;
  // The cell's own extent, as its pixel computes it.
  const float c0 = min + i * d;
  const float c1 = min + (i + 1) * d;
  // A cell of zero width would divide by zero, so it takes local coordinate 0.
  float t = c1 != c0 ? (p - c0) / (c1 - c0) : 0.0f;
  // Written as a negated test so that NaN also ends up as 0. For p = 12 above, with d = 1, t is
  // (12 - 9) / 1 = 3 and is cut to 1, which is the last node.
  if (!(t >= 0.0f))
    t = 0.0f;
  else if (t > 1.0f)
    t = 1.0f;
  i0 = i;
  i1 = i + 1;
  r = t;
}

} // namespace

// Starts with no nodes but with extents 0..1, so code that measures the grid must look at the node
// count first.
PbRegularCartesianGrid2D::PbRegularCartesianGrid2D(int isDataDuplicate)
  : PbGrid2D(0, 0, isDataDuplicate), m_xPair{0.0f, 1.0f}, m_yPair{0.0f, 1.0f}, m_xmin(0.0f), m_xmax(1.0f), m_dx(0.0f),
    m_ymin(0.0f), m_ymax(1.0f), m_dy(0.0f), m_pixelCell(this), m_quadrangleCell(this)
{
}

PbRegularCartesianGrid2D::PbRegularCartesianGrid2D(int numX, int numY, float xmin, float ymin, float xmax, float ymax,
                                                   int isDataDuplicate)
  : PbRegularCartesianGrid2D(numX, numY, xmin, ymin, xmax, ymax, nullptr, isDataDuplicate)
{
}

PbRegularCartesianGrid2D::PbRegularCartesianGrid2D(int numX, int numY, float xmin, float ymin, float xmax, float ymax,
                                                   const float* z, int isDataDuplicate)
  : PbRegularCartesianGrid2D(isDataDuplicate)
{
  if (!checkCounts("PbRegularCartesianGrid2D::PbRegularCartesianGrid2D", numX, numY))
    return;
  // z comes before the extents and counts, so a failed allocation leaves the empty default grid
  // rather than a half-built one.
  try {
    setZCoordMatrix(numX, numY, z);
  } catch (const std::bad_alloc&) {
    refuse("PbRegularCartesianGrid2D::PbRegularCartesianGrid2D", "not enough memory for the z of %d x %d nodes", numX,
           numY);
    return;
  }
  setExtents(numX, numY, xmin, ymin, xmax, ymax);
  finishGeometry(numX, numY, FALSE);
}

// The grid is created with isDataDuplicate TRUE because resample hands over buffers that live only
// inside its own scope; the grid must not keep pointers to them.
PbRegularCartesianGrid2D::PbRegularCartesianGrid2D(int numX, int numY, const PbRegularCartesianGrid2D& source)
  : PbRegularCartesianGrid2D(TRUE)
{
  if (!checkCounts("PbRegularCartesianGrid2D::PbRegularCartesianGrid2D", numX, numY))
    return;
  setExtents(numX, numY, source.m_xmin, source.m_ymin, source.m_xmax, source.m_ymax);
  // resample reads the node and cell counts of this grid, which setExtents does not store, so this
  // call has to come first.
  finishGeometry(numX, numY, FALSE);
  try {
    // Sets added before memory runs out stay in the grid, and the geometry remains usable.
    resample(source);
  } catch (const std::bad_alloc&) {
    refuse("PbRegularCartesianGrid2D::PbRegularCartesianGrid2D",
           "not enough memory to resample on %d x %d nodes; some sets are missing", numX, numY);
  }
}

// The two working cells are constructed for this grid, not copied, since each is given its owner
// at construction.
PbRegularCartesianGrid2D::PbRegularCartesianGrid2D(const PbRegularCartesianGrid2D& other)
  : PbGrid2D(other), m_xPair{other.m_xPair[0], other.m_xPair[1]}, m_yPair{other.m_yPair[0], other.m_yPair[1]},
    m_xmin(other.m_xmin), m_xmax(other.m_xmax), m_dx(other.m_dx), m_ymin(other.m_ymin), m_ymax(other.m_ymax),
    m_dy(other.m_dy), m_pixelCell(this), m_quadrangleCell(this)
{
}

PbRegularCartesianGrid2D& PbRegularCartesianGrid2D::operator=(const PbRegularCartesianGrid2D& other)
{
  if (this != &other) {
    PbGrid2D::operator=(other);
    m_xPair[0] = other.m_xPair[0];
    m_xPair[1] = other.m_xPair[1];
    m_yPair[0] = other.m_yPair[0];
    m_yPair[1] = other.m_yPair[1];
    m_xmin = other.m_xmin;
    m_xmax = other.m_xmax;
    m_dx = other.m_dx;
    m_ymin = other.m_ymin;
    m_ymax = other.m_ymax;
    m_dy = other.m_dy;
  }
  return *this;
}

PbRegularCartesianGrid2D::~PbRegularCartesianGrid2D() = default;

// Keeps three forms of the same extents in step: the named limits, the pairs that getXYGeometry
// exposes, and the spacing. Change them only together. The counts are used for the spacing but are
// not stored here.
void PbRegularCartesianGrid2D::setExtents(int numX, int numY, float xmin, float ymin, float xmax, float ymax)
{
  m_xmin = m_xPair[0] = xmin;
  m_xmax = m_xPair[1] = xmax;
  m_ymin = m_yPair[0] = ymin;
  m_ymax = m_yPair[1] = ymax;
  m_dx = step(xmin, xmax, numX);
  m_dy = step(ymin, ymax, numY);
}

void PbRegularCartesianGrid2D::setGeometry(int numX, int numY, float xmin, float ymin, float xmax, float ymax)
{
  setGeometry(numX, numY, xmin, ymin, xmax, ymax, nullptr);
}

void PbRegularCartesianGrid2D::setGeometry(int numX, int numY, float xmin, float ymin, float xmax, float ymax,
                                           const float* z)
{
  // Refused counts leave the present geometry untouched.
  if (!checkCounts("PbRegularCartesianGrid2D::setGeometry", numX, numY))
    return;
  try {
    setZCoordMatrix(numX, numY, z);
  } catch (const std::bad_alloc&) {
    // Unlike the constructor, this goes on after a failed allocation: z is reset with zero counts
    // and a null pointer, and the new extents and counts are still installed.
    refuse("PbRegularCartesianGrid2D::setGeometry", "not enough memory for the z of %d x %d nodes", numX, numY);
    setZCoordMatrix(0, 0, nullptr);
  }
  setExtents(numX, numY, xmin, ymin, xmax, ymax);
  finishGeometry(numX, numY, TRUE);
}

// Reduces coordinate arrays to their smallest and largest values; the spacing between the samples
// is not kept. For example x = {0, 1, 10} gives the extent 0..10. An axis with a null array or no
// samples keeps its current limits.
void PbRegularCartesianGrid2D::setXYGeometry(int numX, int numY, const float* x, const float* y)
{
  if (numX > 0 && x) {
    const auto range = std::minmax_element(x, x + numX);
    m_xmin = *range.first;
    m_xmax = *range.second;
  }
  if (numY > 0 && y) {
    const auto range = std::minmax_element(y, y + numY);
    m_ymin = *range.first;
    m_ymax = *range.second;
  }
  setExtents(numX, numY, m_xmin, m_ymin, m_xmax, m_ymax);
}

// Each pointer leads to two floats, the ends of the axis, not to one value per node. They point
// into this object, so they die with it and change with the next setExtents.
void PbRegularCartesianGrid2D::getXYGeometry(const float*& x, const float*& y) const
{
  x = m_xPair;
  y = m_yPair;
}

void PbRegularCartesianGrid2D::getGeometry(int& numX, int& numY, float& xmin, float& ymin, float& xmax,
                                           float& ymax) const
{
  numX = m_numX;
  numY = m_numY;
  xmin = m_xmin;
  ymin = m_ymin;
  xmax = m_xmax;
  ymax = m_ymax;
}

void PbRegularCartesianGrid2D::getGeometry(int& numX, int& numY, float& xmin, float& ymin, float& xmax, float& ymax,
                                           const float*& z) const
{
  getGeometry(numX, numY, xmin, ymin, xmax, ymax);
  z = m_zCoord;
}

SbVec3f PbRegularCartesianGrid2D::getNodeCoord(int nodeIndex) const
{
  // A bad index gives the origin, which cannot be told from a real node there.
  if (nodeIndex < 0 || nodeIndex >= numMeshNodes)
    return SbVec3f(0.0f, 0.0f, 0.0f);
  // With numY = 4, node 6 is i = 1, j = 2.
  const int i = nodeIndex / m_numY;
  const int j = nodeIndex % m_numY;
  return SbVec3f(uniformNode(m_xmin, m_xmax, m_numX, i), uniformNode(m_ymin, m_ymax, m_numY, j),
                 m_zCoord ? m_zCoord[nodeIndex] : 0.0f);
}

SbVec3f PbRegularCartesianGrid2D::getNodeCoord(int i, int j) const
{
  // Each index is checked by itself because the combined one could still look valid: with numY =
  // 4, (0, 4) would become node 4, which is really (1, 0).
  if (i < 0 || i >= m_numX || j < 0 || j >= m_numY)
    return SbVec3f(0.0f, 0.0f, 0.0f);
  return getNodeCoord(i * m_numY + j);
}

// Uses the z passed in, not m_zCoord, so other heights can be applied to the same grid. A non-null
// z needs one value per node in node order.
void PbRegularCartesianGrid2D::getNodesCoord(const float* z, SoMFVec3f& coords) const
{
  coords.setNum(numMeshNodes);
  SbVec3f* points = coords.startEditing();
  int n = 0;
  // As getNodeCoord gives them, rather than a running sum that drifts.
  for (int i = 0; i < m_numX; ++i)
    for (int j = 0; j < m_numY; ++j, ++n)
      points[n].setValue(uniformNode(m_xmin, m_xmax, m_numX, i), uniformNode(m_ymin, m_ymax, m_numY, j),
                         z ? z[n] : 0.0f);
  coords.finishEditing();
}

void PbRegularCartesianGrid2D::updateBoundingBox()
{
  m_boundingBox.makeEmpty();
  // An empty grid still has extents, 0..1 by default, and they must not show up as a box.
  if (numMeshNodes <= 0)
    return;
  if (!m_zCoord) {
    m_boundingBox.extendBy(SbVec3f(m_xmin, m_ymin, 0.0f));
    m_boundingBox.extendBy(SbVec3f(m_xmax, m_ymax, 0.0f));
    return;
  }
  m_boundingBox.extendBy(getNodeCoord(0, 0));
  m_boundingBox.extendBy(getNodeCoord(m_numX - 1, 0));
  m_boundingBox.extendBy(getNodeCoord(m_numX - 1, m_numY - 1));
  m_boundingBox.extendBy(getNodeCoord(0, m_numY - 1));
}

// Returns a pointer to a member that later calls refill, including those made through
// findContainingCell. Copy what you need before asking for another cell, and do not share a grid
// between threads that call this.
const PbCell* PbRegularCartesianGrid2D::getCell(int cellIndex) const
{
  if (cellIndex < 0 || cellIndex >= m_numMeshCells)
    return nullptr;
  // With numY = 4 a column has 3 cells, so cell 7 is i = 2, j = 1.
  const int i = cellIndex / (m_numY - 1);
  const int j = cellIndex % (m_numY - 1);
  const float x0 = uniformNode(m_xmin, m_xmax, m_numX, i);
  const float y0 = uniformNode(m_ymin, m_ymax, m_numY, j);
  // The far side uses the same formula as the near side of the next cell, so neighbours meet
  // exactly, without rounding gaps.
  const float x1 = uniformNode(m_xmin, m_xmax, m_numX, i + 1);
  const float y1 = uniformNode(m_ymin, m_ymax, m_numY, j + 1);
  if (!m_zCoord) {
    m_pixelCell.set(x0, y0, x1, y1, m_numX, m_numY, i, j);
    return &m_pixelCell;
  }
  m_quadrangleCell.set(x0, y0, x1, y1, m_zCoord, m_numX, m_numY, i, j);
  return &m_quadrangleCell;
}

const PbCell* PbRegularCartesianGrid2D::findContainingCell(const SbVec3f& point, float tolerance, SbVec3f& pcoord) const
{
  // Only x and y choose the cell, and the tolerance plays no part in that choice: a point off
  // either axis gives null.
  const int i = uniformCell(point[0], m_xmin, m_xmax, m_numX);
  const int j = uniformCell(point[1], m_ymin, m_ymax, m_numY);
  if (i < 0 || j < 0)
    return nullptr;
  const PbCell* cell = getCell(i * (m_numY - 1) + j);
  // Called to fill pcoord; its return value does not affect which cell is returned.
  cell->locatePoint(point, tolerance, pcoord);
  return cell;
}

const PbCell* PbRegularCartesianGrid2D::findContainingCell(const SbVec3f& point, float tolerance, SbVec3f& pcoord,
                                                           const PbCell*) const
{
  // The start cell is ignored, as direct index arithmetic has no search to shorten.
  return findContainingCell(point, tolerance, pcoord);
}

float PbRegularCartesianGrid2D::getArea() const
{
  if (m_zCoord)
    return PbMesh2D::getArea();
  if (numMeshNodes <= 0)
    return 0.0f;
  // The absolute value covers reversed extents: x 0..4 and y 3..1 give |-2 * 4| = 8.
  return std::fabs((m_ymax - m_ymin) * (m_xmax - m_xmin));
}

int PbRegularCartesianGrid2D::hasSidesNormals() const
{
  return 1;
}

void PbRegularCartesianGrid2D::getSidesNormals(SbVec3f*& normals, const PbArrayOfInt& limitSizes) const
{
  // The two flags tell whether each axis ascends; equal ends count as ascending.
  axisAlignedSidesNormals(normals, limitSizes, m_xmax >= m_xmin, m_ymax >= m_ymin);
}

// Always yields a cell position, even for a point outside, which lets resample give every new node
// a value.
void PbRegularCartesianGrid2D::locateClamped(float px, float py, int& i0, int& i1, int& j0, int& j1, float& r,
                                             float& s) const
{
  axisClamped(px, m_xmin, m_xmax, m_dx, m_numX, i0, i1, r);
  axisClamped(py, m_ymin, m_ymax, m_dy, m_numY, j0, j1, s);
}

void PbRegularCartesianGrid2D::resample(const PbRegularCartesianGrid2D& source)
{
  if (numMeshNodes <= 0 || source.numMeshNodes <= 0)
    return;
  // Indices into the source must use its own row length; m_numY applies only to this grid.
  const int sy = source.m_numY;

  // Where each new node lies in the source: its four source nodes and bilinear coordinates.
  struct Place {
    // The nodes go around the cell: (i0, j0), (i1, j0), (i1, j1), (i0, j1). With 4 source nodes
    // along y, i0 = 1 and j0 = 2 give 6, 10, 11, 7.
    int n0, n1, n2, n3;
    float r, s;
  };
  // Worked out once and shared by the node values, the vectors and z.
  std::vector<Place> places(numMeshNodes);
  for (int i = 0, n = 0; i < m_numX; ++i)
    for (int j = 0; j < m_numY; ++j, ++n) {
      int i0, i1, j0, j1;
      float r, s;
      source.locateClamped(uniformNode(m_xmin, m_xmax, m_numX, i), uniformNode(m_ymin, m_ymax, m_numY, j), i0, i1, j0,
                           j1, r, s);
      places[n] = {i0 * sy + j0, i1 * sy + j0, i1 * sy + j1, i0 * sy + j1, r, s};
    }
  // The pixel's direct bilinear form.
  auto interpolate = [](const Place& p, const float* f) {
    // Blends along x on both sides, then along y. Values 0, 4, 8, 2 at n0 to n3 with r = s = 0.5
    // give a = 2, b = 5 and the result 3.5.
    const float a = f[p.n0] + (f[p.n1] - f[p.n0]) * p.r;
    const float b = f[p.n3] + (f[p.n2] - f[p.n3]) * p.r;
    return a + (b - a) * p.s;
  };

  PbArrayOfInt indices;
  source.getValuesSetIndices(indices);
  for (int k = 0; k < indices.getNum(); ++k) {
    const int index = indices[k];
    const float* values = source.getValuesSet(index);
    const SbString name = *source.getValuesSetName(index);
    const DataBinding binding = source.getValuesBinding(index);
    if (binding == PER_NODE) {
      // A node set without values becomes zeros, whereas a cell set without values is skipped
      // below.
      std::vector<float> out(numMeshNodes);
      for (int n = 0; n < numMeshNodes; ++n)
        out[n] = values ? interpolate(places[n], values) : 0.0f;
      addValuesSet(index, out.data(), PER_NODE, name);
      continue;
    }
    // A per-cell set takes, for each new cell, the value of the source cell holding its centre.
    if (source.m_numMeshCells <= 0 || !values)
      continue;
    // At least one element is allocated so that data() is a usable pointer even when the new grid
    // has no cells.
    std::vector<float> out(m_numMeshCells > 0 ? m_numMeshCells : 1);
    for (int c = 0; c < m_numMeshCells; ++c) {
      const int i = c / (m_numY - 1);
      const int j = c % (m_numY - 1);
      int i0, i1, j0, j1;
      float r, s;
      // Half an index step past node (i, j) is the centre of the cell.
      source.locateClamped(uniformNode(m_xmin, m_xmax, m_numX, i + 0.5), uniformNode(m_ymin, m_ymax, m_numY, j + 0.5),
                           i0, i1, j0, j1, r, s);
      // The lower node indices of a cell are also its cell indices, but a source column holds sy -
      // 1 cells.
      out[c] = values[i0 * (sy - 1) + j0];
    }
    addValuesSet(index, out.data(), binding, name);
  }

  source.getVecsSetIndices(indices);
  for (int k = 0; k < indices.getNum(); ++k) {
    const int index = indices[k];
    const SbVec3f* vectors = source.getVecsSet(index);
    const SbString name = *source.getVecsSetName(index);
    std::vector<SbVec3f> out(numMeshNodes, SbVec3f(0.0f, 0.0f, 0.0f));
    for (int n = 0; vectors && n < numMeshNodes; ++n) {
      const Place& p = places[n];
      // The four weights add up to 1: r = 0.25 and s = 0.5 give 0.375, 0.125, 0.125 and 0.375.
      out[n] = vectors[p.n0] * ((1.0f - p.r) * (1.0f - p.s)) + vectors[p.n1] * (p.r * (1.0f - p.s)) +
               vectors[p.n2] * (p.r * p.s) + vectors[p.n3] * ((1.0f - p.r) * p.s);
    }
    addVecsSet(index, out.data(), name);
  }

  if (const float* z = source.getZcoord()) {
    std::vector<float> out(numMeshNodes);
    for (int n = 0; n < numMeshNodes; ++n)
      out[n] = interpolate(places[n], z);
    setZCoordMatrix(m_numX, m_numY, out.data());
    // The box reads its heights from m_zCoord, so it has to be rebuilt after z is replaced.
    updateBoundingBox();
  }
}

void PbRegularCartesianGrid2D::print(FILE* stream) const
{
  PbGrid2D::print(stream);
  fprintf(stream, "PbRegularCartesianGrid2D:: m_xmin %f, m_xmax %f\n", m_xmin, m_xmax);
  fprintf(stream, "PbRegularCartesianGrid2D:: m_ymin %f, m_ymax %f\n", m_ymin, m_ymax);
}

int operator==(const PbRegularCartesianGrid2D&, const PbRegularCartesianGrid2D&)
{
  return 0;
}
