/*
 * Stores a 2D mesh as flat arrays: node coordinates, node indices cell after cell and, in a mixed
 * mesh, the node count of each cell. A nonzero m_cellSize means that all cells share that count;
 * m_rows then points at the first index of each cell. New geometry is checked and its memory
 * obtained before old data is replaced. syncArrays has to follow a change of m_x, m_y, m_index or
 * m_type, since other methods read the raw pointers it sets. finishGeometry then rebuilds the box,
 * owner lists and orientation, while cell offsets wait for getCell.
 */
#include <Tessaro/mesh/PbIndexedMesh2D.h>

#include <Tessaro/mesh/PbQuadrangleCell.h>
#include <Tessaro/mesh/PbTriangleCell.h>
#include <Tessaro/mesh/PiLimitEdgeSet.h>
#include <Tessaro/meshalgo/PiVoronoi2D.h>

#include "UnstructuredSupport.h"

#include <Inventor/fields/SoMFVec3f.h>

#include <Tessaro/base/PoDebugError.h>

#include <algorithm>
#include <cstdlib>

using namespace tessaro_unstructured;

namespace {

// A mixed mesh takes cells of any size from 1 node up, but getCell serves just 3 and 4. A 5-node
// polygon still contributes its edges to getLimitIndices.
bool anyNodeCount(int n)
{
  return n >= 1;
}

bool threeNodes(int n)
{
  return n == 3;
}

bool fourNodes(int n)
{
  return n == 4;
}

} // namespace

// With a nonzero cellSize, takeGeometry accepts no other node count and operator= refuses a source
// that differs. No cell objects are made here, which is why getCell tests them for null.
PbIndexedMesh2D::PbIndexedMesh2D(int numNodes, const float* z, int isDataDuplicate, int cellSize)
  : PbMesh2D(numNodes, z, isDataDuplicate), m_cellSize(cellSize)
{
}

PbIndexedMesh2D::PbIndexedMesh2D(int isDataDuplicate)
  : PbMesh2D(isDataDuplicate), m_triangleCell(new PbTriangleCell(this)), m_quadrangleCell(new PbQuadrangleCell(this))
{
}

PbIndexedMesh2D::PbIndexedMesh2D(int numNodes, const float* x, const float* y, int numCells, const int* elemIndex,
                                 const int* elemType, int isDataDuplicate)
  : PbIndexedMesh2D(isDataDuplicate)
{
  takeGeometry("PbIndexedMesh2D::PbIndexedMesh2D", numNodes, x, y, FALSE, nullptr, numCells, elemIndex, elemType,
               FALSE);
}

PbIndexedMesh2D::PbIndexedMesh2D(int numNodes, const float* x, const float* y, const float* z, int numCells,
                                 const int* elemIndex, const int* elemType, int isDataDuplicate)
  : PbIndexedMesh2D(isDataDuplicate)
{
  takeGeometry("PbIndexedMesh2D::PbIndexedMesh2D", numNodes, x, y, TRUE, z, numCells, elemIndex, elemType, FALSE);
}

// The cells are made anew and not taken from other, since each is bound to the mesh passed to it
// and is deleted by the destructor.
PbIndexedMesh2D::PbIndexedMesh2D(const PbIndexedMesh2D& other)
  : PbMesh2D(other), m_triangleCell(new PbTriangleCell(this)), m_quadrangleCell(new PbQuadrangleCell(this))
{
  copyGeometry(other);
}

PbIndexedMesh2D& PbIndexedMesh2D::operator=(const PbIndexedMesh2D& other)
{
  if (this == &other)
    return *this;
  // Tested before anything changes, so a refused source leaves the mesh intact. A 3-node mesh
  // refuses a 4-node source and also a mixed one, whose m_cellSize is 0, even if all its cells are
  // triangles. A mixed mesh takes any source.
  if (m_cellSize && other.m_cellSize != m_cellSize) {
    PoDebugError::post("PbIndexedMesh2D::operator=", "a mesh of %d-node cells cannot take cells of %s", m_cellSize,
                       other.m_cellSize ? "another node count" : "mixed node counts");
    return *this;
  }
  // The base assignment notifies while the mesh still holds its own, consistent geometry.
  PbMesh2D::operator=(other);
  releaseGeometry();
  copyGeometry(other);
  return *this;
}

PbIndexedMesh2D::~PbIndexedMesh2D()
{
  releaseGeometry();
  delete m_triangleCell;
  delete m_quadrangleCell;
}

void PbIndexedMesh2D::releaseGeometry()
{
  m_x.reset();
  m_y.reset();
  m_index.reset();
  m_type.reset();
  // The arrays are reset, and the raw pointers must follow, or they would still point at released
  // memory.
  syncArrays();
  delete[] orientFlags;
  delete[] m_rows;
  orientFlags = nullptr;
  m_numOrientFlags = 0;
  m_rows = nullptr;
  allocElem = elemIndexSize = 0;
  m_cellStart.clear();
  // A single entry stands for a mesh without nodes: ownerCells compares nodeIndex + 1 with the
  // size, so even node 0 gives 1 >= 1 and has no owners.
  m_ownerStart.assign(1, 0);
  m_ownerCells.clear();
}

// Expects a mesh that holds no geometry of its own, because orientFlags and m_rows are overwritten
// without being freed. m_numMeshCells is not set here although rebuildRows needs it, so the base
// class part has to be copied first.
void PbIndexedMesh2D::copyGeometry(const PbIndexedMesh2D& other)
{
  elemOrientation = other.elemOrientation;
  elemIndexSize = other.elemIndexSize;
  allocElem = other.allocElem;
  m_isVoronoiGeometry = other.m_isVoronoiGeometry;
  if (other.orientFlags) {
    m_numOrientFlags = other.m_numOrientFlags;
    orientFlags = duplicate(other.orientFlags, m_numOrientFlags, m_numOrientFlags);
  }
  m_x.take(other.xNodes, size_t(other.numMeshNodes), isDataDuplicate);
  m_y.take(other.yNodes, size_t(other.numMeshNodes), isDataDuplicate);
  // An index array the source allocated itself (copy mode, or triangles it computed) is
  // duplicated whatever the mode: sharing it would free it twice.
  if (other.m_index.owns())
    duplicate(m_index, other.elemIndex, elemIndexSize, other.allocElemIndex);
  else
    m_index.take(other.elemIndex, size_t(elemIndexSize), false);

  if (m_cellSize) {
    // A derived mesh: the same class as the source.
    if (allocElem > 0)
      m_rows = new const int*[size_t(allocElem)];
  } else if (other.m_cellSize) {
    // A mixed mesh taking the cells of a triangle or quadrangle mesh gets their node counts.
    std::vector<int> types(doubled(other.m_numMeshCells));
    std::fill_n(types.begin(), other.m_numMeshCells, other.m_cellSize);
    m_type.adopt(std::move(types));
  } else if (isDataDuplicate || other.m_type.owns()) {
    duplicate(m_type, other.elemType, other.m_numMeshCells, other.allocElem);
  } else {
    m_type.take(other.elemType, size_t(other.m_numMeshCells), false);
  }
  // The rows are computed from elemIndex, so the raw pointers have to be current before
  // rebuildRows runs.
  syncArrays();
  if (m_rows)
    rebuildRows();
  m_ownerStart = other.m_ownerStart;
  m_ownerCells = other.m_ownerCells;
}

// ---------------------------------------------------------------------------------------------
// Geometry

void PbIndexedMesh2D::setGeometry(int numNodes, const float* x, const float* y, int numCells, const int* elemIndex,
                                  const int* elemType)
{
  takeGeometry("PbIndexedMesh2D::setGeometry", numNodes, x, y, FALSE, nullptr, numCells, elemIndex, elemType, TRUE);
}

void PbIndexedMesh2D::setGeometry(int numNodes, const float* x, const float* y, const float* z, int numCells,
                                  const int* elemIndex, const int* elemType)
{
  takeGeometry("PbIndexedMesh2D::setGeometry", numNodes, x, y, TRUE, z, numCells, elemIndex, elemType, TRUE);
}

void PbIndexedMesh2D::syncArrays()
{
  xNodes = m_x.get();
  yNodes = m_y.get();
  elemIndex = m_index.get();
  elemType = m_type.get();
  allocNodes = int(m_x.capacity());
  allocElemIndex = int(m_index.capacity());
  // With a fixed node count there is no m_type to measure: allocElem is then the size of m_rows,
  // and overwriting it here would lose that size.
  if (!m_cellSize)
    allocElem = int(m_type.capacity());
}

// roomX and roomY carry memory obtained beforehand and are used up here. Without isDataDuplicate
// they are empty and the caller's arrays are used in place, so those must stay alive as long as
// the mesh reads them.
void PbIndexedMesh2D::takeNodes(int numNodes, const float* x, const float* y, std::vector<float>& roomX,
                                std::vector<float>& roomY)
{
  numMeshNodes = numNodes;
  if (isDataDuplicate) {
    m_x.fill(std::move(roomX), x, size_t(numNodes));
    m_y.fill(std::move(roomY), y, size_t(numNodes));
  } else {
    m_x.take(x, size_t(numNodes), false);
    m_y.take(y, size_t(numNodes), false);
  }
}

// Takes the whole geometry or none of it: false means that the input was refused or memory ran
// out, both before the old data is replaced. The constructors pass notify as FALSE, so they remove
// no sets and announce no change.
bool PbIndexedMesh2D::takeGeometry(const char* method, int numNodes, const float* x, const float* y, int withZ,
                                   const float* z, int numCells, const int* cellNodes, const int* cellSizes, int notify)
{
  const float* coords[2] = {x, y};
  bool (*isSupported)(int) = m_cellSize == 3 ? threeNodes : m_cellSize == 4 ? fourNodes : anyNodeCount;
  const char* supported = m_cellSize == 3 ? "3" : m_cellSize == 4 ? "4" : "1 or more";
  int indexSize = 0;
  if (!checkGeometry(method, numNodes, 2, coords, numCells, cellNodes, cellSizes, m_cellSize, isSupported, supported,
                     indexSize))
    return false;
  if (m_cellSize)
    cellSizes = nullptr; // checked to be the class's own node count

  // Every allocation comes first, so that a failure leaves the mesh as it was.
  std::vector<float> roomX, roomY;
  std::vector<int> roomIndex, roomType;
  Growth<const int*> growRows;
  bool ok = true;
  if (isDataDuplicate) {
    try {
      roomX = m_x.room(size_t(numNodes), size_t(numNodes));
      roomY = m_y.room(size_t(numNodes), size_t(numNodes));
      roomIndex = m_index.room(size_t(indexSize), m_cellSize ? size_t(indexSize) : doubled(indexSize));
      if (!m_cellSize)
        roomType = m_type.room(size_t(numCells), doubled(numCells));
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  // 2LL keeps the doubling out of int: 1500000000 cells would ask for 3000000000 entries, past the
  // int limit of 2147483647.
  if (ok && m_cellSize)
    ok = growRows.prepare(allocElem, numCells, 2LL * numCells);
  if (!ok) {
    reportNoMemory(method, (long long)numNodes + indexSize);
    return false;
  }

  if (notify)
    removeStaleSets(numNodes, numCells);
  // Without z the heights are cleared; otherwise updateBoundingBox and getNodeCoord would combine
  // the old heights with the new nodes.
  setZCoord(withZ ? numNodes : 0, withZ ? z : nullptr);
  takeNodes(numNodes, x, y, roomX, roomY);

  m_numMeshCells = numCells;
  elemIndexSize = indexSize;
  if (isDataDuplicate) {
    m_index.fill(std::move(roomIndex), cellNodes, size_t(indexSize));
    if (!m_cellSize)
      m_type.fill(std::move(roomType), cellSizes, size_t(numCells));
  } else {
    m_index.take(cellNodes, size_t(indexSize), false);
    if (!m_cellSize)
      m_type.take(cellSizes, size_t(numCells), false);
  }
  syncArrays();
  if (m_cellSize) {
    growRows.install(m_rows, allocElem);
    rebuildRows();
  }
  m_isVoronoiGeometry = 0;
  finishGeometry(notify);
  return true;
}

// Makes the cells from the points alone: PiVoronoi2D yields triangles of three indices each, so 4
// triangles give 12 entries. No node counts are stored with them, which fits a mesh whose
// m_cellSize is 3. The points are checked first, with zero cells.
bool PbIndexedMesh2D::takeScatteredPoints(const char* method, int numNodes, const float* x, const float* y)
{
  const float* coords[2] = {x, y};
  int indexSize = 0;
  if (!checkGeometry(method, numNodes, 2, coords, 0, nullptr, nullptr, m_cellSize, threeNodes, "3", indexSize))
    return false;

  int numTriangles = 0;
  int* computed = nullptr;
  PiVoronoi2D voronoi;
  voronoi.setPointsFields(numNodes, x, y);
  voronoi.getGeometry(numTriangles, computed);
  indexSize = 3 * numTriangles;

  std::vector<float> roomX, roomY;
  std::vector<int> indices;
  Growth<const int*> growRows;
  bool ok = true;
  try {
    // The triangles go into a vector that m_index can adopt and own in both data modes;
    // isDataDuplicate decides just about the nodes.
    indices.assign(computed, computed + indexSize);
    if (isDataDuplicate) {
      roomX = m_x.room(size_t(numNodes), size_t(numNodes));
      roomY = m_y.room(size_t(numNodes), size_t(numNodes));
    }
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  // Placed after the try block so that the computed array is released on success and on a failed
  // copy alike.
  std::free(computed);
  if (ok)
    ok = growRows.prepare(allocElem, numTriangles, 2LL * numTriangles);
  if (!ok) {
    reportNoMemory(method, (long long)numNodes + indexSize);
    return false;
  }

  removeStaleSets(numNodes, numTriangles);
  setZCoord(0, nullptr);
  takeNodes(numNodes, x, y, roomX, roomY);

  m_index.adopt(std::move(indices));
  elemIndexSize = indexSize;
  syncArrays();
  m_numMeshCells = numTriangles;
  growRows.install(m_rows, allocElem);
  rebuildRows();
  m_isVoronoiGeometry = 1;
  finishGeometry(TRUE);
  return true;
}

void PbIndexedMesh2D::finishGeometry(int notify)
{
  // getCell trusts the offsets when their number matches the cell count. Cells of 3 and 4 nodes
  // replaced by cells of 4 and 3 would otherwise keep the starts 0 and 3, where 0 and 4 are right.
  m_cellStart.clear();
  m_isCellBoxValid = 0;
  updateBoundingBox();
  updateOwnerCellsList();
  // Flags of another cell count would be read past their end.
  if (orientFlags && m_numOrientFlags != m_numMeshCells) {
    delete[] orientFlags;
    orientFlags = nullptr;
    m_numOrientFlags = 0;
  }
  // Uses the mode chosen earlier, so the flags follow the new cells; under NO_ORIENTATION nothing
  // is computed.
  setElemOrientation(elemOrientation);
  if (notify) {
    setChangeType(MESH_GEOMETRY_CHANGED);
    notifyChange();
  }
}

// Row i begins m_cellSize * i entries in: with 4 nodes, cell 3 is at entry 12. The rows point into
// elemIndex, so they must be rebuilt whenever that array is replaced.
void PbIndexedMesh2D::rebuildRows()
{
  for (int i = 0; i < m_numMeshCells; ++i)
    m_rows[i] = elemIndex + size_t(i) * size_t(m_cellSize);
}

// Hands out the mesh's own pointers and not copies, so they hold until the geometry changes.
// cellSizes is null for a mesh with a fixed node count.
void PbIndexedMesh2D::getGeometry(int& numNodes, const float*& x, const float*& y, int& numCells, const int*& cellNodes,
                                  const int*& cellSizes) const
{
  numNodes = numMeshNodes;
  x = xNodes;
  y = yNodes;
  numCells = m_numMeshCells;
  cellNodes = elemIndex;
  cellSizes = elemType;
}

void PbIndexedMesh2D::getGeometry(int& numNodes, const float*& x, const float*& y, const float*& z, int& numCells,
                                  const int*& cellNodes, const int*& cellSizes) const
{
  getGeometry(numNodes, x, y, numCells, cellNodes, cellSizes);
  z = m_zCoord;
}

void PbIndexedMesh2D::getNodes(int& numNodes, const float*& x, const float*& y) const
{
  numNodes = numMeshNodes;
  x = xNodes;
  y = yNodes;
}

void PbIndexedMesh2D::getNodes(int& numNodes, const float*& x, const float*& y, const float*& z) const
{
  getNodes(numNodes, x, y);
  z = m_zCoord;
}

// ---------------------------------------------------------------------------------------------
// Orientation flags

void PbIndexedMesh2D::setElemOrientation(ElemOrientation mode)
{
  elemOrientation = mode;
  if (mode == NO_ORIENTATION)
    return;
  if (m_numOrientFlags != m_numMeshCells) {
    delete[] orientFlags;
    orientFlags = m_numMeshCells > 0 ? new int[size_t(m_numMeshCells)] : nullptr;
    m_numOrientFlags = m_numMeshCells;
  }
  size_t start = 0;
  for (int i = 0; i < m_numMeshCells; ++i) {
    const int size = nodeCountOf(i);
    int flag = 0;
    if (size >= 3) {
      const int* n = elemIndex + start;
      const float x0 = xNodes[n[0]], y0 = yNodes[n[0]];
      const float x1 = xNodes[n[1]], y1 = yNodes[n[1]];
      const float x2 = xNodes[n[2]], y2 = yNodes[n[2]];
      // The cross product of the first two edges gives 1 for a left turn at the second node and 0
      // for a right turn or three nodes in line. Nodes (0,0), (1,0), (1,1) give 1 * 1 - 0 * 0 = 1,
      // so the flag is 1.
      flag = (x1 - x0) * (y2 - y1) - (y1 - y0) * (x2 - x1) > 0 ? 1 : 0;
    }
    orientFlags[i] = flag;
    start += size_t(size);
  }
}

// ---------------------------------------------------------------------------------------------
// Nodes, owners and cells

SbVec3f PbIndexedMesh2D::getNodeCoord(int n) const
{
  // A bad index gives the origin, which the caller cannot tell from a node that lies there.
  if (n < 0 || n >= numMeshNodes)
    return SbVec3f(0.0f, 0.0f, 0.0f);
  return SbVec3f(xNodes[n], yNodes[n], m_zCoord ? m_zCoord[n] : 0.0f);
}

// The z argument stands in for the mesh's own heights: m_zCoord is not read, and null puts the
// points at 0.
void PbIndexedMesh2D::getNodesCoord(const float* z, SoMFVec3f& coords) const
{
  coords.setNum(numMeshNodes);
  SbVec3f* points = coords.startEditing();
  for (int n = 0; n < numMeshNodes; ++n)
    points[n].setValue(xNodes[n], yNodes[n], z ? z[n] : 0.0f);
  coords.finishEditing();
}

void PbIndexedMesh2D::updateOwnerCellsList()
{
  buildOwnerLists(m_ownerStart, m_ownerCells, numMeshNodes, m_numMeshCells, elemIndex, elemType, m_cellSize);
}

void PbIndexedMesh2D::getNodeOwnerCellsInd(int nodeIndex, PbArrayOfInt& cells) const
{
  getOwners(m_ownerStart, m_ownerCells, nodeIndex, cells);
}

// The owners of node k lie between entries k and k + 1 of m_ownerStart: starts 0, 2, 5 give node 1
// the entries 2, 3 and 4. The returned pointer leads into m_ownerCells and is lost when the lists
// are rebuilt.
void PbIndexedMesh2D::ownerCells(int nodeIndex, const int*& cells, int& count) const
{
  cells = nullptr;
  count = 0;
  if (nodeIndex < 0 || size_t(nodeIndex) + 1 >= m_ownerStart.size())
    return;
  cells = m_ownerCells.data() + m_ownerStart[size_t(nodeIndex)];
  count = m_ownerStart[size_t(nodeIndex) + 1] - m_ownerStart[size_t(nodeIndex)];
}

// A running sum of the node counts: cells of 3, 4 and 3 nodes start at 0, 3 and 7.
void PbIndexedMesh2D::setCellStarts() const
{
  m_cellStart.resize(size_t(m_numMeshCells));
  int start = 0;
  for (int i = 0; i < m_numMeshCells; ++i) {
    m_cellStart[size_t(i)] = start;
    start += nodeCountOf(i);
  }
}

// The result is a member refilled on each call, so a caller must finish with one triangle before
// asking for the next. Null stands for a bad index, a node count other than 3 or 4, or a triangle
// that set refuses.
const PbCell* PbIndexedMesh2D::getCell(int cellIndex) const
{
  if (cellIndex < 0 || cellIndex >= m_numMeshCells)
    return nullptr;
  if (m_cellStart.size() != size_t(m_numMeshCells))
    setCellStarts();
  const int* n = elemIndex + m_cellStart[size_t(cellIndex)];
  switch (nodeCountOf(cellIndex)) {
  case 3:
    if (m_triangleCell && m_triangleCell->set(cellIndex, xNodes, yNodes, m_zCoord, n[0], n[1], n[2]))
      return m_triangleCell;
    return nullptr;
  case 4:
    if (!m_quadrangleCell)
      return nullptr;
    m_quadrangleCell->set(cellIndex, xNodes, yNodes, m_zCoord, n[0], n[1], n[2], n[3]);
    return m_quadrangleCell;
  default: return nullptr;
  }
}

// Tries the cells in index order and stops at the first hit, so the lower index wins where two
// cells both accept the point. The returned cell is the shared one from getCell, still filled with
// the match.
const PbCell* PbIndexedMesh2D::findContainingCellProtected(const SbVec3f& point, float tolerance, SbVec3f& pcoord,
                                                           PbArrayOfInt&) const
{
  for (int i = 0; i < m_numMeshCells; ++i) {
    const PbCell* cell = getCell(i);
    if (cell && cell->locatePoint(point, tolerance, pcoord))
      return cell;
  }
  return nullptr;
}

void PbIndexedMesh2D::updateBoundingBox()
{
  m_boundingBox.makeEmpty();
  for (int n = 0; n < numMeshNodes; ++n)
    m_boundingBox.extendBy(SbVec3f(xNodes[n], yNodes[n], m_zCoord ? m_zCoord[n] : 0.0f));
}

void PbIndexedMesh2D::updateCellBoundingBox() const
{
  const CellBoxExtremes extremes = indexedCellBoxes(*this, m_numMeshCells, elemIndex, elemType, m_cellSize);
  extremes.store(m_smallestCellBox, m_smallestCellIndex, m_biggestCellBox, m_biggestCellIndex);
  m_isCellBoxValid = 1;
}

void PbIndexedMesh2D::getLimitIndices(PbArrayOfInt& limitNodes, PbArrayOfInt& limitSizes) const
{
  PiLimitEdgeSet edges;
  size_t start = 0;
  for (int i = 0; i < m_numMeshCells; ++i) {
    const int size = nodeCountOf(i);
    const int* n = elemIndex + start;
    // The modulo closes the polygon: nodes 4, 7, 9 give the edges 4-7, 7-9 and 9-4.
    for (int k = 0; k < size; ++k) {
      PiEdge edge(n[k], n[(k + 1) % size]);
      edges.insertEdge(edge);
    }
    start += size_t(size);
  }
  edges.getOrderedNodes(limitNodes, limitSizes);
}

int PbIndexedMesh2D::isEmpty() const
{
  return numMeshNodes <= 0 || m_numMeshCells <= 0;
}

// ---------------------------------------------------------------------------------------------
// Dump

void PbIndexedMesh2D::print(FILE* stream) const
{
  PbMesh2D::print(stream);
  fprintf(stream, "PbIndexedMesh2D:: m_numMeshCells = %d\n", m_numMeshCells);
  fprintf(stream, "PbIndexedMesh2D:: allocElem = %d\n", allocElem);
  if (elemType) {
    fprintf(stream, "PbIndexedMesh2D:: elemType = (adress %p), ", static_cast<const void*>(elemType));
    for (int i = 0; i < m_numMeshCells; ++i)
      fprintf(stream, "%d ", elemType[i]);
    fprintf(stream, "\n");
  } else {
    fprintf(stream, "PbIndexedMesh2D:: elemType = NULL\n");
  }
  fprintf(stream, "PbIndexedMesh2D:: allocElemIndex = %d\n", allocElemIndex);
  fprintf(stream, "PbIndexedMesh2D:: elemIndexSize = %d\n", elemIndexSize);
  if (elemIndex) {
    fprintf(stream, "PbIndexedMesh2D:: elem index = (adress %p), ", static_cast<const void*>(elemIndex));
    for (int i = 0; i < elemIndexSize; ++i)
      fprintf(stream, "%d ", elemIndex[i]);
    fprintf(stream, "\n");
  } else {
    fprintf(stream, "PbIndexedMesh2D:: elem index = NULL\n");
  }
  const struct {
    const char* name;
    const float* values;
  } coords[2] = {{"xNodes", xNodes}, {"yNodes", yNodes}};
  for (const auto& c : coords) {
    fprintf(stream, "PbIndexedMesh2D:: %s = (adress %p), ", c.name, static_cast<const void*>(c.values));
    if (c.values)
      for (int n = 0; n < numMeshNodes; ++n)
        fprintf(stream, "%f ", c.values[n]);
    fprintf(stream, "\n");
  }
}

// No two meshes compare equal, not even a mesh with itself.
int operator==(const PbIndexedMesh2D&, const PbIndexedMesh2D&)
{
  return 0;
}
