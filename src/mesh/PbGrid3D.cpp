/*
 * Gives a 3D mesh the structure of a grid of numX by numY by numZ nodes, with neighbours and outer
 * faces worked out from indices. The index k runs fastest: node (i, j, k) is (i * numY + j) * numZ
 * + k, and cells follow the same scheme with each count one lower. New geometry is checked,
 * installed and then finished, which sets the counts, marks derived data as out of date and tells
 * listeners. The skin is built on the first request after such a change and kept until the next.
 */
#include <Tessaro/mesh/PbGrid3D.h>

#include "internal/GridSupport.h"

#include <new>

using namespace tessaro::gridsupport;

// Refused counts leave an empty grid, since the members start at 0.
PbGrid3D::PbGrid3D(int numX, int numY, int numZ, int isDataDuplicate)
  : PbMesh3D(isDataDuplicate), m_numX(0), m_numY(0), m_numZ(0)
{
  if (nodeCount(numX, numY, numZ) >= 0)
    setDim(numX, numY, numZ);
}

PbGrid3D::PbGrid3D(const PbGrid3D& other)
  : PbMesh3D(other), m_numX(other.m_numX), m_numY(other.m_numY), m_numZ(other.m_numZ)
{
}

PbGrid3D& PbGrid3D::operator=(const PbGrid3D& other)
{
  if (this != &other) {
    PbMesh3D::operator=(other);
    m_numX = other.m_numX;
    m_numY = other.m_numY;
    m_numZ = other.m_numZ;
  }
  return *this;
}

PbGrid3D::~PbGrid3D() = default;

void PbGrid3D::getDim(int& numX, int& numY, int& numZ) const
{
  numX = m_numX;
  numY = m_numY;
  numZ = m_numZ;
}

void PbGrid3D::getNodeIndices(int n, int& i, int& j, int& k) const
{
  if (n < 0 || n >= numMeshNodes) {
    i = j = k = -1;
    return;
  }
  // A valid n means that all three counts are at least 1, so no division is by zero. With 2 by 3
  // by 4 nodes, node 17 gives k = 1, j = 4 % 3 = 1 and i = 17 / 12 = 1.
  k = n % m_numZ;
  j = (n / m_numZ) % m_numY;
  i = n / (m_numZ * m_numY);
}

void PbGrid3D::getCellIndices(int c, int& i, int& j, int& k) const
{
  if (c < 0 || c >= m_numMeshCells) {
    i = j = k = -1;
    return;
  }
  // A valid c likewise needs two nodes or more in each direction. With 2 by 3 by 4 nodes there are
  // 6 cells, and cell 4 gives k = 1, j = 1 and i = 0.
  k = c % (m_numZ - 1);
  j = (c / (m_numZ - 1)) % (m_numY - 1);
  i = c / ((m_numZ - 1) * (m_numY - 1));
}

void PbGrid3D::getGeometry(int& numX, int& numY, int& numZ, const float*& x, const float*& y, const float*& z) const
{
  numX = m_numX;
  numY = m_numY;
  numZ = m_numZ;
  getXYZGeometry(x, y, z);
}

// Input that fails the check is reported and changes nothing.
void PbGrid3D::setGeometry(int numX, int numY, int numZ, const float* x, const float* y, const float* z)
{
  if (checkGeometry("PbGrid3D::setGeometry", numX, numY, numZ, x, y, z))
    installGeometry("PbGrid3D::setGeometry", numX, numY, numZ, x, y, z, TRUE);
}

int PbGrid3D::checkCounts(const char* method, int numX, int numY, int numZ) const
{
  if (nodeCount(numX, numY, numZ) < 0) {
    refuse(method, "counts %d x %d x %d refused: each must be 0 or more and their product at most %d", numX, numY, numZ,
           INT_MAX);
    return 0;
  }
  return 1;
}

// The counts are tested first, so the product used for the array test is known to fit. All three
// arrays may be null for a grid without nodes.
int PbGrid3D::checkGeometry(const char* method, int numX, int numY, int numZ, const float* x, const float* y,
                            const float* z) const
{
  if (!checkCounts(method, numX, numY, numZ))
    return 0;
  if (nodeCount(numX, numY, numZ) > 0 && (!x || !y || !z)) {
    refuse(method, "a grid of %d x %d x %d nodes needs x, y and z arrays", numX, numY, numZ);
    return 0;
  }
  return 1;
}

// Needs checked counts, as finishGeometry stores them without another test. Returns 0 if memory
// ran out.
int PbGrid3D::installGeometry(const char* method, int numX, int numY, int numZ, const float* x, const float* y,
                              const float* z, int notify)
{
  int installed = 1;
  try {
    setXYZGeometry(numX, numY, numZ, x, y, z);
  } catch (const std::bad_alloc&) {
    installed = 0;
    refuse(method, "not enough memory for a grid of %d x %d x %d nodes; the grid is left empty", numX, numY, numZ);
    // Zeroed so that finishGeometry describes the empty grid and not the one asked for.
    numX = numY = numZ = 0;
    setXYZGeometry(0, 0, 0, nullptr, nullptr, nullptr);
  }
  finishGeometry(numX, numY, numZ, notify);
  return installed;
}

void PbGrid3D::finishGeometry(int numX, int numY, int numZ, int notify)
{
  // Runs before setDim, while the members still hold the old counts. A caller that passes notify 0
  // keeps its sets and sends its own notice.
  if (notify)
    removeStaleSets(nodeCount(numX, numY, numZ), cellCount(numX, numY, numZ));
  setDim(numX, numY, numZ);
  updateBoundingBox();
  // These flags guard data derived from the old geometry; a flag left set would let stale results
  // be served, as addGridSkin rebuilds only when its flag is 0.
  m_isSkinValid = 0;
  m_isOctreeValid = 0;
  m_isCellBoxValid = 0;
  m_isLongestEdgeValid = 0;
  if (notify) {
    setChangeType(MESH_GEOMETRY_CHANGED);
    notifyChange();
  }
}

void PbGrid3D::setDim(int numX, int numY, int numZ)
{
  m_numX = numX;
  m_numY = numY;
  m_numZ = numZ;
  numMeshNodes = nodeCount(numX, numY, numZ); // counts were checked: fits an int, no overflow on the way
  m_numMeshCells = cellCount(numX, numY, numZ);
}

// Up to eight cells meet at a node: four in layer k, then four in layer k - 1. A corner node has
// one, a node inside has all eight, and a bad index gives an empty list.
void PbGrid3D::getNodeOwnerCellsInd(int nodeIndex, PbArrayOfInt& cells) const
{
  cells.empty();
  int i, j, k;
  getNodeIndices(nodeIndex, i, j, k);
  if (i < 0)
    return;
  const int di[8] = {0, -1, -1, 0, 0, -1, -1, 0};
  const int dj[8] = {0, 0, -1, -1, 0, 0, -1, -1};
  const int dk[8] = {0, 0, 0, 0, -1, -1, -1, -1};
  for (int m = 0; m < 8; ++m)
    if (hasCell(i + di[m], j + dj[m], k + dk[m]))
      cells.add(cellIndex(i + di[m], j + dj[m], k + dk[m]));
}

// Lists the cells that touch this one by a node, an edge or a face, at most 26. For each di and
// dj, the cell in the same k layer comes before those below and above.
void PbGrid3D::getAdjacentCellsIndByNode(int c, PbArrayOfInt& cells) const
{
  cells.empty();
  int i, j, k;
  getCellIndices(c, i, j, k);
  if (i < 0)
    return;
  const int dks[3] = {0, -1, 1};
  for (int di = -1; di <= 1; ++di)
    for (int dj = -1; dj <= 1; ++dj)
      for (int dk : dks)
        if ((di || dj || dk) && hasCell(i + di, j + dj, k + dk))
          cells.add(cellIndex(i + di, j + dj, k + dk));
}

// Lists only the cells across a whole face, at most six, in the order -i, +i, -j, +j, -k, +k.
void PbGrid3D::getAdjacentCellsIndByFacet(int c, PbArrayOfInt& cells) const
{
  cells.empty();
  int i, j, k;
  getCellIndices(c, i, j, k);
  if (i < 0)
    return;
  const int di[6] = {-1, 1, 0, 0, 0, 0};
  const int dj[6] = {0, 0, -1, 1, 0, 0};
  const int dk[6] = {0, 0, 0, 0, -1, 1};
  for (int m = 0; m < 6; ++m)
    if (hasCell(i + di[m], j + dj[m], k + dk[m]))
      cells.add(cellIndex(i + di[m], j + dj[m], k + dk[m]));
}

int PbGrid3D::evaluateSkinFacesNum() const
{
  if (m_numMeshCells <= 0)
    return 0;
  // Adds up the two planes of each direction. For 2 by 3 by 4 nodes this is 3 * 6 + 4 * 1 = 22,
  // the same as 2 * (1 * 3 + 2 * 3 + 1 * 2).
  return (m_numX + m_numY - 2) * (2 * m_numZ - 2) + (2 * m_numY - 2) * (m_numX - 1);
}

// Const for callers, yet it fills the kept skin when that is out of date.
void PbGrid3D::addGridSkin() const
{
  // A grid without cells has no skin; its "sides" would name nodes it does not have.
  if (!m_isSkinValid) {
    // The number of faces announced here must match what the three loops below add.
    m_skin.init4pFaceList(evaluateSkinFacesNum());
    if (m_numMeshCells > 0) {
      // There are cells, so the first and last plane differ and no face is added twice. With 2 by
      // 3 by 4 nodes, the i planes give 12 faces, the j planes 6 and the k planes 4.
      const int planesI[2] = {0, m_numX - 1};
      for (int i : planesI)
        for (int k = 0; k <= m_numZ - 2; ++k)
          for (int j = 0; j <= m_numY - 2; ++j)
            m_skin.addFace4p(0, nodeIndex(i, j, k), nodeIndex(i, j, k + 1), nodeIndex(i, j + 1, k + 1),
                             nodeIndex(i, j + 1, k));
      const int planesJ[2] = {0, m_numY - 1};
      for (int j : planesJ)
        for (int i = 0; i <= m_numX - 2; ++i)
          for (int k = 0; k <= m_numZ - 2; ++k)
            m_skin.addFace4p(0, nodeIndex(i, j, k), nodeIndex(i, j, k + 1), nodeIndex(i + 1, j, k + 1),
                             nodeIndex(i + 1, j, k));
      const int planesK[2] = {0, m_numZ - 1};
      for (int k : planesK)
        for (int i = 0; i <= m_numX - 2; ++i)
          for (int j = 0; j <= m_numY - 2; ++j)
            m_skin.addFace4p(0, nodeIndex(i, j, k), nodeIndex(i, j + 1, k), nodeIndex(i + 1, j + 1, k),
                             nodeIndex(i + 1, j, k));
    }
    // Set for a grid without cells too, so its empty skin is not built again.
    m_isSkinValid = 1;
  }
  // Called on each request, also when the skin was already there.
  m_skin.startGettingFace4p();
}

void PbGrid3D::print(FILE* stream) const
{
  PbMesh3D::print(stream);
  fprintf(stream, "PbGrid3D:: numX,numY,numZ %d %d %d\n", m_numX, m_numY, m_numZ);
}
