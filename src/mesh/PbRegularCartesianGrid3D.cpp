/*
 * Models a 3D grid with evenly spaced nodes along each axis, holding only counts, extents and
 * steps. Node coordinates, cells, volume and box are computed from these when asked for. The
 * geometry calls check the counts, then run setExtents, then finishGeometry, so both halves of the
 * state match. Locating a point takes one index calculation per axis, after which getCell fills
 * the single m_voxelCell that all cell queries share.
 */
#include <Tessaro/mesh/PbRegularCartesianGrid3D.h>

#include "internal/GridSupport.h"

#include <algorithm>
#include <cmath>

using namespace tessaro::gridsupport;

PbRegularCartesianGrid3D::PbRegularCartesianGrid3D(int isDataDuplicate)
  : PbGrid3D(0, 0, 0, isDataDuplicate), m_pair{{0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}}, m_xmin(0.0f), m_xmax(1.0f),
    m_dx(0.0f), m_ymin(0.0f), m_ymax(1.0f), m_dy(0.0f), m_zmin(0.0f), m_zmax(1.0f), m_dz(0.0f), m_voxelCell(this)
{
}

PbRegularCartesianGrid3D::PbRegularCartesianGrid3D(int numX, int numY, int numZ, float xmin, float ymin, float zmin,
                                                   float xmax, float ymax, float zmax, int isDataDuplicate)
  : PbRegularCartesianGrid3D(isDataDuplicate)
{
  // Refused counts leave the default grid: no nodes and extents 0..1.
  if (!checkCounts("PbRegularCartesianGrid3D::PbRegularCartesianGrid3D", numX, numY, numZ))
    return;
  const float min[3] = {xmin, ymin, zmin};
  const float max[3] = {xmax, ymax, zmax};
  setExtents(numX, numY, numZ, min, max);
  finishGeometry(numX, numY, numZ, FALSE);
}

// The base copies the counts before the body runs, and setExtents needs them to derive the steps.
// It also fills m_pair, which the initializer list leaves unset. The working voxel is made for
// this grid rather than copied.
PbRegularCartesianGrid3D::PbRegularCartesianGrid3D(const PbRegularCartesianGrid3D& other)
  : PbGrid3D(other), m_voxelCell(this)
{
  const float min[3] = {other.m_xmin, other.m_ymin, other.m_zmin};
  const float max[3] = {other.m_xmax, other.m_ymax, other.m_zmax};
  setExtents(m_numX, m_numY, m_numZ, min, max);
}

PbRegularCartesianGrid3D& PbRegularCartesianGrid3D::operator=(const PbRegularCartesianGrid3D& other)
{
  if (this != &other) {
    // Must come before setExtents, which reads the counts that the base assignment brings over.
    PbGrid3D::operator=(other);
    const float min[3] = {other.m_xmin, other.m_ymin, other.m_zmin};
    const float max[3] = {other.m_xmax, other.m_ymax, other.m_zmax};
    setExtents(m_numX, m_numY, m_numZ, min, max);
  }
  return *this;
}

PbRegularCartesianGrid3D::~PbRegularCartesianGrid3D() = default;

// The only place that writes the limits after construction. The named limits, the pairs exposed by
// getXYZGeometry and the steps describe the same extents, so they change together. The counts
// passed in only serve to compute the steps and are not stored.
void PbRegularCartesianGrid3D::setExtents(int numX, int numY, int numZ, const float* min, const float* max)
{
  for (int a = 0; a < 3; ++a) {
    m_pair[a][0] = min[a];
    m_pair[a][1] = max[a];
  }
  m_xmin = min[0];
  m_xmax = max[0];
  m_ymin = min[1];
  m_ymax = max[1];
  m_zmin = min[2];
  m_zmax = max[2];
  m_dx = step(m_xmin, m_xmax, numX);
  m_dy = step(m_ymin, m_ymax, numY);
  m_dz = step(m_zmin, m_zmax, numZ);
}

void PbRegularCartesianGrid3D::setGeometry(int numX, int numY, int numZ, float xmin, float ymin, float zmin, float xmax,
                                           float ymax, float zmax)
{
  // Nothing has been changed yet at this point, so refused counts keep the old geometry.
  if (!checkCounts("PbRegularCartesianGrid3D::setGeometry", numX, numY, numZ))
    return;
  const float min[3] = {xmin, ymin, zmin};
  const float max[3] = {xmax, ymax, zmax};
  setExtents(numX, numY, numZ, min, max);
  finishGeometry(numX, numY, numZ, TRUE);
}

void PbRegularCartesianGrid3D::getGeometry(int& numX, int& numY, int& numZ, float& xmin, float& ymin, float& zmin,
                                           float& xmax, float& ymax, float& zmax) const
{
  numX = m_numX;
  numY = m_numY;
  numZ = m_numZ;
  xmin = m_xmin;
  ymin = m_ymin;
  zmin = m_zmin;
  xmax = m_xmax;
  ymax = m_ymax;
  zmax = m_zmax;
}

void PbRegularCartesianGrid3D::setXYZGeometry(int numX, int numY, int numZ, const float* x, const float* y,
                                              const float* z)
{
  const float* samples[3] = {x, y, z};
  const int counts[3] = {numX, numY, numZ};
  // Starting from the present limits lets an axis with a null array or no samples keep them.
  float min[3] = {m_xmin, m_ymin, m_zmin};
  float max[3] = {m_xmax, m_ymax, m_zmax};
  for (int a = 0; a < 3; ++a)
    if (counts[a] > 0 && samples[a]) {
      // Only the range survives, and always in ascending order: samples 2, 5, 3 give 2..5.
      const auto range = std::minmax_element(samples[a], samples[a] + counts[a]);
      min[a] = *range.first;
      max[a] = *range.second;
    }
  setExtents(numX, numY, numZ, min, max);
}

// Each pointer leads to the two ends of an axis, not to one value per node, and is valid only
// while the grid exists.
void PbRegularCartesianGrid3D::getXYZGeometry(const float*& x, const float*& y, const float*& z) const
{
  x = m_pair[0];
  y = m_pair[1];
  z = m_pair[2];
}

SbVec3f PbRegularCartesianGrid3D::getNodeCoord(int n) const
{
  int i, j, k;
  getNodeIndices(n, i, j, k);
  // getNodeIndices marks a bad node number with a negative i. The origin returned then looks like
  // any real node placed there.
  if (i < 0)
    return SbVec3f(0.0f, 0.0f, 0.0f);
  return SbVec3f(uniformNode(m_xmin, m_xmax, m_numX, i), uniformNode(m_ymin, m_ymax, m_numY, j),
                 uniformNode(m_zmin, m_zmax, m_numZ, k));
}

SbVec3f PbRegularCartesianGrid3D::getNodeCoord(int i, int j, int k) const
{
  // All three indices are tested separately, since an excess in one could otherwise pass as a step
  // in another.
  if (i < 0 || i >= m_numX || j < 0 || j >= m_numY || k < 0 || k >= m_numZ)
    return SbVec3f(0.0f, 0.0f, 0.0f);
  return SbVec3f(uniformNode(m_xmin, m_xmax, m_numX, i), uniformNode(m_ymin, m_ymax, m_numY, j),
                 uniformNode(m_zmin, m_zmax, m_numZ, k));
}

void PbRegularCartesianGrid3D::updateBoundingBox()
{
  m_boundingBox.makeEmpty();
  // The default extents 0..1 of an empty grid would otherwise give a unit box.
  if (numMeshNodes <= 0)
    return;
  // Extended by both corners so that reversed extents still give a valid box.
  m_boundingBox.extendBy(SbVec3f(m_xmin, m_ymin, m_zmin));
  m_boundingBox.extendBy(SbVec3f(m_xmax, m_ymax, m_zmax));
}

// Refills m_voxelCell and returns its address, so a pointer from an earlier call now describes the
// new cell. Despite being const, this is not suited to concurrent calls on one grid.
const PbCell* PbRegularCartesianGrid3D::getCell(int c) const
{
  int i, j, k;
  getCellIndices(c, i, j, k);
  if (i < 0)
    return nullptr;
  // Both corners come from the node formula, with i + 1 for the far side, so adjacent voxels share
  // exactly the same face coordinates.
  m_voxelCell.set(uniformNode(m_xmin, m_xmax, m_numX, i), uniformNode(m_ymin, m_ymax, m_numY, j),
                  uniformNode(m_zmin, m_zmax, m_numZ, k), uniformNode(m_xmin, m_xmax, m_numX, i + 1),
                  uniformNode(m_ymin, m_ymax, m_numY, j + 1), uniformNode(m_zmin, m_zmax, m_numZ, k + 1), m_numX,
                  m_numY, m_numZ, i, j, k);
  return &m_voxelCell;
}

const PbCell* PbRegularCartesianGrid3D::findContainingCell(const SbVec3f& point, float tolerance, SbVec3f& pcoord) const
{
  const int i = uniformCell(point[0], m_xmin, m_xmax, m_numX);
  const int j = uniformCell(point[1], m_ymin, m_ymax, m_numY);
  const int k = uniformCell(point[2], m_zmin, m_zmax, m_numZ);
  // One axis off the grid is enough to give null, and the tolerance does not widen this test.
  // pcoord is then left as the caller passed it.
  if (i < 0 || j < 0 || k < 0)
    return nullptr;
  const PbCell* cell = getCell(cellIndex(i, j, k));
  // Serves to fill pcoord; the cell is returned whatever this call answers.
  cell->locatePoint(point, tolerance, pcoord);
  return cell;
}

const PbCell* PbRegularCartesianGrid3D::findContainingCell(const SbVec3f& point, float tolerance, SbVec3f& pcoord,
                                                           const PbCell*) const
{
  // The start cell is not needed, because the cell follows directly from the coordinates.
  return findContainingCell(point, tolerance, pcoord);
}

float PbRegularCartesianGrid3D::getVolume() const
{
  // Without this test an empty grid with default extents would report a volume of 1.
  if (numMeshNodes <= 0)
    return 0.0f;
  // Each reversed axis flips the sign, hence the absolute value: 0..2, 0..3 and 4..0 give |-4 * 3
  // * 2| = 24.
  return std::fabs((m_zmax - m_zmin) * (m_ymax - m_ymin) * (m_xmax - m_xmin));
}

float PbRegularCartesianGrid3D::getLongestEdgeLength() const
{
  // Computed on first use and kept while the flag stays set, so this const method writes to
  // members. Code that changes the steps must see that the flag is cleared.
  if (!m_isLongestEdgeValid) {
    // Steps of reversed extents are negative; their length is what counts.
    m_longestEdge = std::max({std::fabs(m_dx), std::fabs(m_dy), std::fabs(m_dz)}) * 1.732050808f;
    m_isLongestEdgeValid = 1;
  }
  return m_longestEdge;
}

int PbRegularCartesianGrid3D::isCrossSectionOptimal() const
{
  return 1;
}

void PbRegularCartesianGrid3D::print(FILE* stream) const
{
  PbGrid3D::print(stream);
  fprintf(stream, "PbRegularCartesianGrid3D:: m_xmin, m_ymin, m_zmin %f, %f, %f\n", m_xmin, m_ymin, m_zmin);
  fprintf(stream, "PbRegularCartesianGrid3D:: m_xmax, m_ymax, m_zmax %f, %f, %f\n", m_xmax, m_ymax, m_zmax);
}

int operator==(const PbRegularCartesianGrid3D&, const PbRegularCartesianGrid3D&)
{
  // Gives 0 for every pair, even a grid and itself.
  return 0;
}
