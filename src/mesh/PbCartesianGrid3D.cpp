/*
 * Holds a structured grid of hexahedra with one x, y and z value per node. Each coordinate keeps a
 * flat array, with k varying fastest, and two levels of pointer tables over it, so that the same
 * values can be read by node number or as [i][j][k]. The tables address the flat array and are
 * rebuilt after every change of it. Cells are not stored: getCell refills one shared object, valid
 * until the next call. The longest length and the extreme cell boxes are computed by walking the
 * cells, and a flag marks each result as valid.
 */
#include <Tessaro/mesh/PbCartesianGrid3D.h>

#include "CellBoxExtremes.h"
#include "internal/GridSupport.h"

#include <algorithm>

using namespace tessaro::gridsupport;

PbCartesianGrid3D::PbCartesianGrid3D(int isDataDuplicate) : PbGrid3D(0, 0, 0, isDataDuplicate), m_hexahedronCell(this)
{
}

PbCartesianGrid3D::PbCartesianGrid3D(int numX, int numY, int numZ, const float* x, const float* y, const float* z,
                                     int isDataDuplicate)
  : PbCartesianGrid3D(isDataDuplicate)
{
  // Refused arguments leave the empty grid made by the delegated constructor.
  if (checkGeometry("PbCartesianGrid3D::PbCartesianGrid3D", numX, numY, numZ, x, y, z))
    installGeometry("PbCartesianGrid3D::PbCartesianGrid3D", numX, numY, numZ, x, y, z, FALSE);
}

PbCartesianGrid3D::PbCartesianGrid3D(const PbCartesianGrid3D& other) : PbGrid3D(other), m_hexahedronCell(this)
{
  // Comes after the base copy, because the tables are sized with this grid's own counts.
  copyCoordinates(other);
}

PbCartesianGrid3D& PbCartesianGrid3D::operator=(const PbCartesianGrid3D& other)
{
  if (this != &other) {
    PbGrid3D::operator=(other);
    copyCoordinates(other);
  }
  return *this;
}

PbCartesianGrid3D::~PbCartesianGrid3D() = default;

// Makes one row pointer for each (i, j) and one plane pointer for each i. With counts 2, 3 and 4
// there are 6 rows; planes[1] points to row 3, and planes[1][2] is row 5, which starts at value
// 20.
void PbCartesianGrid3D::buildTables(Coordinate& c, int numX, int numY, int numZ) const
{
  // A grid without nodes has nothing to address: its other counts must not size the tables.
  if (nodeCount(numX, numY, numZ) <= 0) {
    c.rows.clear();
    c.planes.clear();
    return;
  }
  // The rows take their full size before any plane points into them, since a later reallocation
  // would leave the planes dangling.
  c.rows.assign(static_cast<size_t>(numX) * numY, nullptr);
  c.planes.assign(numX, nullptr);
  const float* values = c.values.get();
  // Without values the tables still exist but their rows are null, so readers have to test both.
  for (size_t r = 0; r < c.rows.size(); ++r)
    c.rows[r] = values ? values + r * numZ : nullptr;
  for (int i = 0; i < numX; ++i)
    c.planes[i] = c.rows.empty() ? nullptr : c.rows.data() + static_cast<size_t>(i) * numY;
}

void PbCartesianGrid3D::copyCoordinates(const PbCartesianGrid3D& other)
{
  const size_t n = static_cast<size_t>(other.m_numX) * other.m_numY * other.m_numZ;
  for (int a = 0; a < 3; ++a) {
    Coordinate& c = m_coord[a];
    const Coordinate& o = other.m_coord[a];
    c.values.take(o.values.get(), n, isDataDuplicate);
    // A table copied from the other grid would keep addressing that grid's rows, so it is built
    // afresh on the values just taken.
    if (o.planes.empty()) {
      c.rows.clear();
      c.planes.clear();
    } else {
      buildTables(c, m_numX, m_numY, m_numZ);
    }
  }
}

void PbCartesianGrid3D::setXYZGeometry(int numX, int numY, int numZ, const float* x, const float* y, const float* z)
{
  const size_t n = static_cast<size_t>(numX) * numY * numZ;
  PiMeshArray<float>::takeAll({&m_coord[0].values, &m_coord[1].values, &m_coord[2].values}, {x, y, z}, {n, n, n},
                              isDataDuplicate);
  // Must follow takeAll, as the rows are computed from the new value pointers. The counts are the
  // arguments, not this grid's members.
  for (Coordinate& c : m_coord)
    buildTables(c, numX, numY, numZ);
}

void PbCartesianGrid3D::getXYZGeometry(const float*& x, const float*& y, const float*& z) const
{
  x = m_coord[0].values.get();
  y = m_coord[1].values.get();
  z = m_coord[2].values.get();
}

void PbCartesianGrid3D::getGeometry(int& numX, int& numY, int& numZ, const float***& x, const float***& y,
                                    const float***& z) const
{
  numX = m_numX;
  numY = m_numY;
  numZ = m_numZ;
  // A coordinate without tables is handed out as null. The others point to this grid's own tables,
  // which the next geometry change rebuilds.
  const float*** tables[3] = {nullptr, nullptr, nullptr};
  for (int a = 0; a < 3; ++a)
    if (!m_coord[a].planes.empty())
      tables[a] = const_cast<const float***>(m_coord[a].planes.data());
  x = tables[0];
  y = tables[1];
  z = tables[2];
}

SbVec3f PbCartesianGrid3D::getNodeCoord(int n) const
{
  // Only the x array is tested, so the three arrays must be set or missing together.
  if (n < 0 || n >= numMeshNodes || !m_coord[0].values.get())
    return SbVec3f(0.0f, 0.0f, 0.0f);
  return SbVec3f(m_coord[0].values.get()[n], m_coord[1].values.get()[n], m_coord[2].values.get()[n]);
}

SbVec3f PbCartesianGrid3D::getNodeCoord(int i, int j, int k) const
{
  // Checked index by index, since an overrun in k alone could still land on an existing node of
  // the next row.
  if (i < 0 || i >= m_numX || j < 0 || j >= m_numY || k < 0 || k >= m_numZ)
    return SbVec3f(0.0f, 0.0f, 0.0f);
  return getNodeCoord(nodeIndex(i, j, k));
}

const PbCell* PbCartesianGrid3D::getCell(int c) const
{
  if (c < 0 || c >= m_numMeshCells || !m_coord[0].values.get())
    return nullptr;
  int i, j, k;
  getCellIndices(c, i, j, k);
  // The corners go round the face at k + 1 first, then round the face at k in the same order, so
  // that each corner of the second face lies below its counterpart in the first.
  m_hexahedronCell.set(c, m_coord[0].values.get(), m_coord[1].values.get(), m_coord[2].values.get(),
                       nodeIndex(i, j, k + 1), nodeIndex(i, j + 1, k + 1), nodeIndex(i + 1, j + 1, k + 1),
                       nodeIndex(i + 1, j, k + 1), nodeIndex(i, j, k), nodeIndex(i, j + 1, k),
                       nodeIndex(i + 1, j + 1, k), nodeIndex(i + 1, j, k));
  return &m_hexahedronCell;
}

// The length measured is that of the four space diagonals of each cell, not of its sides: a unit
// cube gives about 1.73. The result is kept until the valid flag is cleared, and is 0 for a grid
// without cells.
float PbCartesianGrid3D::getLongestEdgeLength() const
{
  if (!m_isLongestEdgeValid) {
    float longest = 0.0f;
    for (int i = 0; i < m_numX - 1; ++i)
      for (int j = 0; j < m_numY - 1; ++j)
        for (int k = 0; k < m_numZ - 1; ++k) {
          const float d[4] = {(getNodeCoord(i, j, k) - getNodeCoord(i + 1, j + 1, k + 1)).length(),
                              (getNodeCoord(i + 1, j, k) - getNodeCoord(i, j + 1, k + 1)).length(),
                              (getNodeCoord(i + 1, j + 1, k) - getNodeCoord(i, j, k + 1)).length(),
                              (getNodeCoord(i, j + 1, k) - getNodeCoord(i + 1, j, k + 1)).length()};
          longest = std::max(longest, *std::max_element(d, d + 4));
        }
    m_longestEdge = longest;
    m_isLongestEdgeValid = 1;
  }
  return m_longestEdge;
}

void PbCartesianGrid3D::updateSkin() const
{
  addGridSkin();
}

void PbCartesianGrid3D::updateBoundingBox()
{
  // Emptied first because extendBy can only enlarge the box.
  m_boundingBox.makeEmpty();
  for (int n = 0; n < numMeshNodes; ++n)
    m_boundingBox.extendBy(getNodeCoord(n));
}

void PbCartesianGrid3D::updateCellBoundingBox() const
{
  CellBoxExtremes extremes;
  for (int i = 0; i < m_numX - 1; ++i)
    for (int j = 0; j < m_numY - 1; ++j)
      for (int k = 0; k < m_numZ - 1; ++k) {
        SbBox3f box;
        // The three bits of m choose the corner: m = 5 is binary 101, which gives (i + 1, j, k +
        // 1). Reading the nodes directly leaves the shared cell object untouched.
        for (int m = 0; m < 8; ++m)
          box.extendBy(getNodeCoord(i + (m & 1), j + ((m >> 1) & 1), k + ((m >> 2) & 1)));
        extremes.consider(cellIndex(i, j, k), box);
      }
  extremes.store(m_smallestCellBox, m_smallestCellIndex, m_biggestCellBox, m_biggestCellIndex);
  // Set for a grid without cells too, whose empty boxes and -1 indices are then a valid result.
  m_isCellBoxValid = 1;
}

void PbCartesianGrid3D::print(FILE* stream) const
{
  PbGrid3D::print(stream);
  const char* names[3] = {"x", "y", "z"};
  for (int a = 0; a < 3; ++a) {
    const Coordinate& c = m_coord[a];
    // Both tests are needed before planes[0][0] is read below; when planes is not empty,
    // buildTables has made at least one row.
    if (c.planes.empty() || !c.values.get()) {
      fprintf(stream, "PbCartesianGrid3D:: %s = NULL\n", names[a]);
      continue;
    }
    fprintf(stream, "PbCartesianGrid3D:: %s, %s[0], %s[0][0] = %p %p %p...\n", names[a], names[a], names[a],
            static_cast<const void*>(c.planes.data()), static_cast<const void*>(c.planes[0]),
            static_cast<const void*>(c.planes[0][0]));
    for (size_t r = 0; r < c.rows.size(); ++r)
      printValues(stream, c.rows[r], m_numZ);
  }
}

int operator==(const PbCartesianGrid3D&, const PbCartesianGrid3D&)
{
  // Equality is not evaluated: identical grids also get 0.
  return 0;
}
