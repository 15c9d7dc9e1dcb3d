/*
 * Stores a 3D mesh in which a cell's node count, 4, 5, 6 or 8, is also its type: it selects the
 * cell object, the node pairs to measure and the skin faces. A nonzero m_cellSize gives all cells
 * one count and makes m_type needless. takeGeometry checks the input, obtains memory, replaces the
 * arrays and marks derived data out of date. Const queries then rebuild owner lists, cell offsets,
 * the longest edge and the skin when first needed. The raw pointers mirror m_x, m_y, m_z, m_index
 * and m_type, so syncArrays has to follow each change of those.
 */
#include <Tessaro/mesh/PbIndexedMesh3D.h>
#include <Tessaro/mesh/PbHexahedronCell.h>
#include <Tessaro/mesh/PbPyramidCell.h>
#include <Tessaro/mesh/PbTetrahedronCell.h>
#include <Tessaro/mesh/PbWedgeCell.h>
#include <Tessaro/base/PoDebugError.h>

#include "UnstructuredSupport.h"

#include <algorithm>
#include <cmath>

using namespace tessaro_unstructured;

namespace {

// A count added here also needs a case in getCell, getLongestEdgeLength and updateSkin, whose
// default branches pass over other counts without a message.
bool isVolumeCell(int n)
{
  return n == 4 || n == 5 || n == 6 || n == 8;
}

bool fourNodes(int n)
{
  return n == 4;
}

bool eightNodes(int n)
{
  return n == 8;
}

// Node pairs measured for the longest edge, by cell type (local node numbers). Only the
// tetrahedron's are its edges; the others are diagonals that bound the cell's size.
const int c_tetrahedronPairs[6][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}, {1, 3}};
// Both diagonals of the base, then the four edges up to node 4; the sides of the base are not
// measured.
const int c_pyramidPairs[6][2] = {{0, 2}, {1, 3}, {0, 4}, {1, 4}, {2, 4}, {3, 4}};
// The two diagonals of each quadrangle face: 0-4 and 1-3, for example, cross the face 0, 3, 4, 1.
const int c_wedgePairs[6][2] = {{0, 4}, {1, 3}, {1, 5}, {2, 4}, {0, 5}, {2, 3}};
// The four diagonals through the body. In a unit cube 0-6 has the squared length 3, so the cube
// reports about 1.732 and not its edge length of 1.
const int c_hexahedronPairs[4][2] = {{0, 6}, {1, 7}, {2, 4}, {3, 5}};

// Skin faces of each cell type, all turning the same way: with the usual node numbering the
// right-hand normal of every face points into the cell.
const int c_tetrahedronTriangles[4][3] = {{0, 1, 2}, {0, 3, 1}, {0, 2, 3}, {1, 3, 2}};
const int c_pyramidQuadrangle[4] = {0, 1, 2, 3};
const int c_pyramidTriangles[4][3] = {{0, 4, 1}, {1, 4, 2}, {2, 4, 3}, {3, 4, 0}};
const int c_wedgeTriangles[2][3] = {{0, 1, 2}, {3, 5, 4}};
const int c_wedgeQuadrangles[3][4] = {{1, 4, 5, 2}, {0, 2, 5, 3}, {0, 3, 4, 1}};
const int c_hexahedronQuadrangles[6][4] = {{0, 1, 2, 3}, {0, 3, 7, 4}, {0, 4, 5, 1},
                                           {1, 5, 6, 2}, {2, 6, 7, 3}, {4, 7, 6, 5}};

} // namespace

// The four cell objects are not created here. getCell tests for that, and PbHexahedronMesh3D
// brings its own cell and its own getCell.
PbIndexedMesh3D::PbIndexedMesh3D(int isDataDuplicate, int cellSize) : PbMesh3D(isDataDuplicate), m_cellSize(cellSize) {}

PbIndexedMesh3D::PbIndexedMesh3D(int isDataDuplicate)
  : PbMesh3D(isDataDuplicate), m_hexahedronCell(new PbHexahedronCell(this)),
    m_tetrahedronCell(new PbTetrahedronCell(this)), m_wedgeCell(new PbWedgeCell(this)),
    m_pyramidCell(new PbPyramidCell(this))
{
}

PbIndexedMesh3D::PbIndexedMesh3D(int numNodes, const float* x, const float* y, const float* z, int numCells,
                                 const int* elemIndex, const int* elemType, int isDataDuplicate)
  : PbIndexedMesh3D(isDataDuplicate)
{
  takeGeometry("PbIndexedMesh3D::PbIndexedMesh3D", numNodes, x, y, z, numCells, elemIndex, elemType, FALSE);
}

PbIndexedMesh3D::PbIndexedMesh3D(const PbIndexedMesh3D& other)
  : PbMesh3D(other), m_hexahedronCell(new PbHexahedronCell(this)), m_tetrahedronCell(new PbTetrahedronCell(this)),
    m_wedgeCell(new PbWedgeCell(this)), m_pyramidCell(new PbPyramidCell(this))
{
  copyGeometry(other);
}

PbIndexedMesh3D& PbIndexedMesh3D::operator=(const PbIndexedMesh3D& other)
{
  if (this == &other)
    return *this;
  // Refused before anything changes. An 8-node mesh takes neither 4-node cells nor a mixed source,
  // whose m_cellSize is 0, even when each of that source's cells has 8 nodes. A mixed mesh has 0
  // here and takes both.
  if (m_cellSize && other.m_cellSize != m_cellSize) {
    PoDebugError::post("PbIndexedMesh3D::operator=", "a mesh of %d-node cells cannot take cells of %s", m_cellSize,
                       other.m_cellSize ? "another node count" : "mixed node counts");
    return *this;
  }
  // The base assignment notifies while the mesh still holds its own, consistent geometry.
  PbMesh3D::operator=(other);
  releaseGeometry();
  copyGeometry(other);
  return *this;
}

PbIndexedMesh3D::~PbIndexedMesh3D()
{
  releaseGeometry();
  delete m_hexahedronCell;
  delete m_tetrahedronCell;
  delete m_wedgeCell;
  delete m_pyramidCell;
}

void PbIndexedMesh3D::releaseGeometry()
{
  for (PiMeshArray<float>* coords : {&m_x, &m_y, &m_z})
    coords->reset();
  m_index.reset();
  m_type.reset();
  // The arrays are reset, so the raw pointers and capacities are brought in line before a query
  // can read released memory.
  syncArrays();
  elemIndexSize = 0;
  m_elemStart.clear();
  deleteOwnerCellsList();
}

void PbIndexedMesh3D::syncArrays()
{
  xNodes = m_x.get();
  yNodes = m_y.get();
  zNodes = m_z.get();
  elemIndex = m_index.get();
  elemType = m_type.get();
  allocNodes = int(m_x.capacity());
  allocElemIndex = int(m_index.capacity());
  allocElem = int(m_type.capacity());
}

// Node and cell counts are not set here; they belong to the base class part, which both callers
// copy first. The arrays of this mesh should be released by then, as operator= does.
void PbIndexedMesh3D::copyGeometry(const PbIndexedMesh3D& other)
{
  elemIndexSize = other.elemIndexSize;
  m_x.take(other.xNodes, size_t(other.numMeshNodes), isDataDuplicate);
  m_y.take(other.yNodes, size_t(other.numMeshNodes), isDataDuplicate);
  m_z.take(other.zNodes, size_t(other.numMeshNodes), isDataDuplicate);
  // An array the source allocated itself is duplicated whatever the mode: sharing it would free
  // it twice.
  if (other.m_index.owns())
    duplicate(m_index, other.elemIndex, elemIndexSize, other.allocElemIndex);
  else
    m_index.take(other.elemIndex, size_t(elemIndexSize), false);

  if (m_cellSize) {
    // A derived mesh: the same class as the source, no node counts.
  } else if (other.m_cellSize) {
    // A mixed mesh taking the cells of a hexahedron or tetrahedron mesh gets their node counts.
    std::vector<int> types(doubled(other.m_numMeshCells));
    std::fill_n(types.begin(), other.m_numMeshCells, other.m_cellSize);
    m_type.adopt(std::move(types));
  } else if (other.m_type.owns()) {
    duplicate(m_type, other.elemType, other.m_numMeshCells, other.allocElem);
  } else {
    m_type.take(other.elemType, size_t(other.m_numMeshCells), false);
  }
  syncArrays();
  // The offsets stay right even when a mixed mesh takes cells of a fixed count, since each cell
  // keeps its number of nodes.
  m_elemStart = other.m_elemStart;
  m_ownerStart = other.m_ownerStart;
  m_ownerCells = other.m_ownerCells;
}

// ---------------------------------------------------------------------------------------------
// Geometry

void PbIndexedMesh3D::setGeometry(int numNodes, const float* x, const float* y, const float* z, int numCells,
                                  const int* cellNodes, const int* cellSizes)
{
  takeGeometry("PbIndexedMesh3D::setGeometry", numNodes, x, y, z, numCells, cellNodes, cellSizes, TRUE);
}

// Takes the whole geometry, or returns false with the mesh as before when the input is refused or
// memory runs out. The constructor passes notify as FALSE, setGeometry passes TRUE.
bool PbIndexedMesh3D::takeGeometry(const char* method, int numNodes, const float* x, const float* y, const float* z,
                                   int numCells, const int* cellNodes, const int* cellSizes, int notify)
{
  const float* coords[3] = {x, y, z};
  bool (*isSupported)(int) = m_cellSize == 4 ? fourNodes : m_cellSize == 8 ? eightNodes : isVolumeCell;
  const char* supported = m_cellSize == 4 ? "4" : m_cellSize == 8 ? "8" : "4, 5, 6 or 8";
  int indexSize = 0;
  if (!checkGeometry(method, numNodes, 3, coords, numCells, cellNodes, cellSizes, m_cellSize, isSupported, supported,
                     indexSize))
    return false;
  if (m_cellSize)
    cellSizes = nullptr; // checked to be the class's own node count

  // Every allocation comes first, so that a failure leaves the mesh as it was.
  std::vector<float> roomX, roomY, roomZ;
  std::vector<int> roomIndex, roomType;
  if (isDataDuplicate) {
    try {
      roomX = m_x.room(size_t(numNodes), size_t(numNodes));
      roomY = m_y.room(size_t(numNodes), size_t(numNodes));
      roomZ = m_z.room(size_t(numNodes), size_t(numNodes));
      roomIndex = m_index.room(size_t(indexSize), m_cellSize ? size_t(indexSize) : doubled(indexSize));
      if (!m_cellSize)
        roomType = m_type.room(size_t(numCells), doubled(numCells));
    } catch (const std::bad_alloc&) {
      // 3LL carries the sum in long long: 800000000 nodes stand for 2400000000 coordinates, which
      // int cannot hold.
      reportNoMemory(method, 3LL * numNodes + indexSize);
      return false;
    }
  }

  if (notify)
    removeStaleSets(numNodes, numCells);
  numMeshNodes = numNodes;
  m_numMeshCells = numCells;
  elemIndexSize = indexSize;
  if (isDataDuplicate) {
    m_x.fill(std::move(roomX), x, size_t(numNodes));
    m_y.fill(std::move(roomY), y, size_t(numNodes));
    m_z.fill(std::move(roomZ), z, size_t(numNodes));
    m_index.fill(std::move(roomIndex), cellNodes, size_t(indexSize));
    if (!m_cellSize)
      m_type.fill(std::move(roomType), cellSizes, size_t(numCells));
  } else {
    m_x.take(x, size_t(numNodes), false);
    m_y.take(y, size_t(numNodes), false);
    m_z.take(z, size_t(numNodes), false);
    m_index.take(cellNodes, size_t(indexSize), false);
    m_type.take(cellSizes, size_t(numCells), false);
  }
  syncArrays();

  updateBoundingBox();
  deleteOwnerCellsList();
  // getCell compares just the number of offsets with the cell count. Cells of 4 and 8 nodes
  // replaced by cells of 8 and 4 would otherwise still start at 0 and 4, where 0 and 8 are right.
  m_elemStart.clear();
  // Clearing these flags makes the next query compute again. A further cached result derived from
  // the geometry must be invalidated here too.
  m_isCellBoxValid = 0;
  m_isOctreeValid = 0;
  m_isSkinValid = 0;
  m_isLongestEdgeValid = 0;
  if (notify) {
    setChangeType(MESH_GEOMETRY_CHANGED);
    notifyChange();
  }
  return true;
}

// The caller gets the mesh's own arrays, valid until the geometry changes. A null cellSizes has to
// be read as one node count shared by all cells.
void PbIndexedMesh3D::getGeometry(int& numNodes, const float*& x, const float*& y, const float*& z, int& numCells,
                                  const int*& cellNodes, const int*& cellSizes) const
{
  getNodes(numNodes, x, y, z);
  numCells = m_numMeshCells;
  cellNodes = elemIndex;
  cellSizes = elemType;
}

void PbIndexedMesh3D::getNodes(int& numNodes, const float*& x, const float*& y, const float*& z) const
{
  numNodes = numMeshNodes;
  x = xNodes;
  y = yNodes;
  z = zNodes;
}

void PbIndexedMesh3D::updateBoundingBox()
{
  m_boundingBox.makeEmpty();
  for (int n = 0; n < numMeshNodes; ++n)
    m_boundingBox.extendBy(SbVec3f(xNodes[n], yNodes[n], zNodes[n]));
}

int PbIndexedMesh3D::isEmpty() const
{
  return numMeshNodes <= 0 || m_numMeshCells <= 0;
}

SbVec3f PbIndexedMesh3D::getNodeCoord(int n) const
{
  if (n < 0 || n >= numMeshNodes)
    return SbVec3f(0.0f, 0.0f, 0.0f);
  return SbVec3f(xNodes[n], yNodes[n], zNodes[n]);
}

// ---------------------------------------------------------------------------------------------
// Owner cells

void PbIndexedMesh3D::updateOwnerCellsList() const
{
  buildOwnerLists(m_ownerStart, m_ownerCells, numMeshNodes, m_numMeshCells, elemIndex, elemType, m_cellSize);
}

// Swapping with an empty vector hands the memory back, which clear does not promise. The empty
// m_ownerStart also tells ownerCells to build the lists again.
void PbIndexedMesh3D::deleteOwnerCellsList() const
{
  std::vector<int>().swap(m_ownerStart);
  std::vector<int>().swap(m_ownerCells);
}

// Builds the lists at the first call after they were dropped, then reads them: starts 0, 1, 4 give
// node 1 the three entries 1, 2 and 3. The index is tested against numMeshNodes because
// m_ownerStart may still be empty at that point. The returned pointer stays good until the lists
// are deleted or rebuilt.
void PbIndexedMesh3D::ownerCells(int nodeIndex, const int*& cells, int& count) const
{
  cells = nullptr;
  count = 0;
  if (nodeIndex < 0 || nodeIndex >= numMeshNodes)
    return;
  if (m_ownerStart.empty())
    updateOwnerCellsList();
  cells = m_ownerCells.data() + m_ownerStart[size_t(nodeIndex)];
  count = m_ownerStart[size_t(nodeIndex) + 1] - m_ownerStart[size_t(nodeIndex)];
}

void PbIndexedMesh3D::getNodeOwnerCellsInd(int nodeIndex, PbArrayOfInt& cells) const
{
  const int* owners = nullptr;
  int count = 0;
  ownerCells(nodeIndex, owners, count);
  // Emptied before the count is tested, so a node without owners does not leave an earlier result
  // in the list.
  cells.empty();
  if (count > 0)
    cells.add(count, owners);
}

// ---------------------------------------------------------------------------------------------
// Cells

void PbIndexedMesh3D::setCellStarts() const
{
  m_elemStart.resize(size_t(m_numMeshCells));
  int start = 0;
  for (int i = 0; i < m_numMeshCells; ++i) {
    m_elemStart[size_t(i)] = start;
    start += nodeCountOf(i);
  }
}

// Fills the one cell object of the matching type and returns it, so the next cell of that type
// overwrites it. The four objects are created together, so testing m_hexahedronCell covers them
// all. Null also stands for a cell that set refuses.
const PbCell* PbIndexedMesh3D::getCell(int cellIndex) const
{
  if (cellIndex < 0 || cellIndex >= m_numMeshCells || !m_hexahedronCell)
    return nullptr;
  if (m_elemStart.size() != size_t(m_numMeshCells))
    setCellStarts();
  const int* n = elemIndex + m_elemStart[size_t(cellIndex)];
  const float* x = xNodes;
  const float* y = yNodes;
  const float* z = zNodes;
  switch (nodeCountOf(cellIndex)) {
  case 4:
    if (m_tetrahedronCell->set(cellIndex, x, y, z, n[0], n[1], n[2], n[3]))
      return m_tetrahedronCell;
    return nullptr;
  case 5:
    if (m_pyramidCell->set(cellIndex, x, y, z, n[0], n[1], n[2], n[3], n[4]))
      return m_pyramidCell;
    return nullptr;
  case 6:
    if (m_wedgeCell->set(cellIndex, x, y, z, n[0], n[1], n[2], n[3], n[4], n[5]))
      return m_wedgeCell;
    return nullptr;
  case 8:
    if (m_hexahedronCell->set(cellIndex, x, y, z, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]))
      return m_hexahedronCell;
    return nullptr;
  default: return nullptr;
  }
}

void PbIndexedMesh3D::updateCellBoundingBox() const
{
  const CellBoxExtremes extremes = indexedCellBoxes(*this, m_numMeshCells, elemIndex, elemType, m_cellSize);
  extremes.store(m_smallestCellBox, m_smallestCellIndex, m_biggestCellBox, m_biggestCellIndex);
  m_isCellBoxValid = 1;
}

// Compares squared distances and takes a single root at the end. A mesh without cells gives 0, and
// that result is cached as well.
float PbIndexedMesh3D::getLongestEdgeLength() const
{
  if (m_isLongestEdgeValid)
    return m_longestEdge;
  float longest = 0.0f;
  size_t start = 0;
  for (int i = 0; i < m_numMeshCells; ++i) {
    const int size = nodeCountOf(i);
    const int* n = elemIndex + start;
    // Advanced before the switch, because the default case continues the loop at once and the next
    // cell would then be read from the wrong entry.
    start += size_t(size);
    const int(*pairs)[2] = nullptr;
    int numPairs = 0;
    switch (size) {
    case 4:
      pairs = c_tetrahedronPairs;
      numPairs = 6;
      break;
    case 5:
      pairs = c_pyramidPairs;
      numPairs = 6;
      break;
    case 6:
      pairs = c_wedgePairs;
      numPairs = 6;
      break;
    case 8:
      pairs = c_hexahedronPairs;
      numPairs = 4;
      break;
    default: continue;
    }
    for (int p = 0; p < numPairs; ++p) {
      const float d = (getNodeCoord(n[pairs[p][0]]) - getNodeCoord(n[pairs[p][1]])).sqrLength();
      longest = std::max(longest, d);
    }
  }
  m_longestEdge = std::sqrt(longest);
  m_isLongestEdgeValid = 1;
  return m_longestEdge;
}

// ---------------------------------------------------------------------------------------------
// Skin

void PbIndexedMesh3D::updateSkin() const
{
  // One pass per geometry hands the faces of each cell to m_skin with the cell's index. A pyramid
  // adds one quadrangle and four triangles, a wedge three quadrangles and two triangles.
  if (!m_isSkinValid) {
    const int expected = evaluateSkinFacesNum() / 2;
    m_skin.init3pFaceList(expected);
    m_skin.init4pFaceList(expected);
    size_t start = 0;
    for (int i = 0; i < m_numMeshCells; ++i) {
      const int size = nodeCountOf(i);
      const int* n = elemIndex + start;
      start += size_t(size);
      switch (size) {
      case 4:
        for (const auto& f : c_tetrahedronTriangles)
          m_skin.addFace3p(i, n[f[0]], n[f[1]], n[f[2]]);
        break;
      case 5: {
        const int* q = c_pyramidQuadrangle;
        m_skin.addFace4p(i, n[q[0]], n[q[1]], n[q[2]], n[q[3]]);
        for (const auto& f : c_pyramidTriangles)
          m_skin.addFace3p(i, n[f[0]], n[f[1]], n[f[2]]);
        break;
      }
      case 6:
        for (const auto& f : c_wedgeTriangles)
          m_skin.addFace3p(i, n[f[0]], n[f[1]], n[f[2]]);
        for (const auto& f : c_wedgeQuadrangles)
          m_skin.addFace4p(i, n[f[0]], n[f[1]], n[f[2]], n[f[3]]);
        break;
      case 8:
        for (const auto& f : c_hexahedronQuadrangles)
          m_skin.addFace4p(i, n[f[0]], n[f[1]], n[f[2]], n[f[3]]);
        break;
      default: break;
      }
    }
    m_isSkinValid = 1;
  }
  // Placed outside the test, so both calls are also made for a skin kept from an earlier update.
  m_skin.startGettingFace3p();
  m_skin.startGettingFace4p();
}

// ---------------------------------------------------------------------------------------------
// Dump

void PbIndexedMesh3D::print(FILE* stream) const
{
  PbMesh3D::print(stream);
  fprintf(stream, "PbIndexedMesh3D:: allocElem = %d\n", allocElem);
  if (elemType) {
    fprintf(stream, "PbIndexedMesh3D:: elemType = (adress %p), ", static_cast<const void*>(elemType));
    for (int i = 0; i < m_numMeshCells; ++i)
      fprintf(stream, "%d ", elemType[i]);
    fprintf(stream, "\n");
  } else {
    fprintf(stream, "PbIndexedMesh3D:: elemType = NULL\n");
  }
  fprintf(stream, "PbIndexedMesh3D:: allocElemIndex = %d\n", allocElemIndex);
  fprintf(stream, "PbIndexedMesh3D:: elemIndexSize = %d\n", elemIndexSize);
  if (elemIndex) {
    fprintf(stream, "PbIndexedMesh3D:: elem index = (adress %p), ", static_cast<const void*>(elemIndex));
    for (int i = 0; i < elemIndexSize; ++i)
      fprintf(stream, "%d ", elemIndex[i]);
    fprintf(stream, "\n");
  } else {
    fprintf(stream, "PbIndexedMesh3D:: elem index = NULL\n");
  }
}

// Answers 0 for any pair, even a mesh and itself, so it cannot show that a mesh is unchanged.
int operator==(const PbIndexedMesh3D&, const PbIndexedMesh3D&)
{
  return 0;
}
