/*
 * Keeps a mesh whose cells all have eight nodes, so cell i begins at entry 8 * i of elemIndex and
 * needs neither offsets nor node counts. Input checks, storage and owner lists are left to
 * PbIndexedMesh3D, which learns the count 8 from the constructor. Cell queries refill one member
 * cell, and the skin is built on demand and kept until takeGeometry marks it out of date.
 */
#include <Tessaro/mesh/PbHexahedronMesh3D.h>

#include "PbMeshSkinFill.h"
#include "UnstructuredSupport.h"

using namespace tessaro_unstructured;

namespace {

// With the usual numbering, 0-1-2-3 below 4-5-6-7, the right-hand normals point into the cell.
// Neighbours therefore list a shared face in opposite turns: {1, 5, 6, 2} of one cell is {0, 3, 7,
// 4} of the next, which reads as 1, 2, 6, 5 in the first cell's numbers.
const int c_faces[6][4] = {{0, 1, 2, 3}, {0, 3, 7, 4}, {0, 4, 5, 1}, {1, 5, 6, 2}, {2, 6, 7, 3}, {4, 7, 6, 5}};

} // namespace

PbHexahedronMesh3D::PbHexahedronMesh3D(int isDataDuplicate) : PbIndexedMesh3D(isDataDuplicate, 8), m_cell(this) {}

PbHexahedronMesh3D::PbHexahedronMesh3D(int numNodes, const float* x, const float* y, const float* z, int numCells,
                                       const int* elemIndex, int isDataDuplicate)
  : PbHexahedronMesh3D(isDataDuplicate)
{
  takeGeometry("PbHexahedronMesh3D::PbHexahedronMesh3D", numNodes, x, y, z, numCells, elemIndex, nullptr, FALSE);
}

// Delegating sets the node count to 8 before the assignment, which refuses a source of another
// count, and binds m_cell to this mesh and not to other.
PbHexahedronMesh3D::PbHexahedronMesh3D(const PbHexahedronMesh3D& other) : PbHexahedronMesh3D(other.isDataDuplicate)
{
  // A fresh mesh has no set and no connection: the assignment only copies.
  PbIndexedMesh3D::operator=(other);
}

PbHexahedronMesh3D& PbHexahedronMesh3D::operator=(const PbHexahedronMesh3D& other)
{
  PbIndexedMesh3D::operator=(other);
  return *this;
}

PbHexahedronMesh3D::~PbHexahedronMesh3D() = default;

void PbHexahedronMesh3D::setGeometry(int numNodes, const float* x, const float* y, const float* z, int numCells,
                                     const int* cellNodes)
{
  takeGeometry("PbHexahedronMesh3D::setGeometry", numNodes, x, y, z, numCells, cellNodes, nullptr, TRUE);
}

void PbHexahedronMesh3D::getGeometry(int& numNodes, const float*& x, const float*& y, const float*& z, int& numCells,
                                     const int*& cellNodes) const
{
  getNodes(numNodes, x, y, z);
  numCells = m_numMeshCells;
  cellNodes = elemIndex;
}

// No table of per-cell pointers is kept, so this overload gives null for the cells; the flat
// overload gives the indices.
void PbHexahedronMesh3D::getGeometry(int& numNodes, const float*& x, const float*& y, const float*& z, int& numCells,
                                     const int* const*& cellNodes) const
{
  getNodes(numNodes, x, y, z);
  numCells = m_numMeshCells;
  cellNodes = nullptr;
}

void PbHexahedronMesh3D::getNodesOwnerCellsInd(const PbArrayOfInt& nodes, PbArrayOfInt& cells) const
{
  const int* owners = nullptr;
  int count = 0;
  // A cell that owns all the nodes must own the first one, so its owners are the only candidates.
  // An empty list asks for node -1, which has no owners.
  ownerCells(nodes.getNum() > 0 ? nodes[0] : -1, owners, count);
  ownersOfAllNodes(
    owners, count, 8, [this](int c) { return elemIndex + 8 * size_t(c); }, nodes, cells);
}

// m_cell is refilled on each call, so a cell returned earlier changes with the next valid request.
const PbCell* PbHexahedronMesh3D::getCell(int cellIndex) const
{
  if (cellIndex < 0 || cellIndex >= m_numMeshCells)
    return nullptr;
  const int* n = elemIndex + 8 * size_t(cellIndex);
  m_cell.set(cellIndex, xNodes, yNodes, zNodes, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]);
  return &m_cell;
}

void PbHexahedronMesh3D::updateSkin() const
{
  if (!m_isSkinValid) {
    const int threads = PbMeshSkinFill::threadsFor(m_numMeshCells);
    if (threads > 1) {
      // The first function widens the node range by cell i, the second emits its six faces in the
      // order of c_faces, as the serial branch does.
      PbMeshSkinFill::fill(
        m_skin, threads, m_numMeshCells, -1, m_numMeshCells,
        [this](int i, int& lowest, int& highest) {
          const int* n = elemIndex + 8 * size_t(i);
          lowest = std::min({lowest, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]});
          highest = std::max({highest, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]});
        },
        [this](int i, auto& sink) {
          const int* n = elemIndex + 8 * size_t(i);
          for (int f = 0; f < 6; ++f)
            sink.quad(f, n[c_faces[f][0]], n[c_faces[f][1]], n[c_faces[f][2]], n[c_faces[f][3]]);
        });
    } else {
      m_skin.init4pFaceList(m_numMeshCells);
      for (int i = 0; i < m_numMeshCells; ++i) {
        const int* n = elemIndex + 8 * size_t(i);
        for (const auto& f : c_faces)
          m_skin.addFace4p(i, n[f[0]], n[f[1]], n[f[2]], n[f[3]]);
      }
    }
    m_isSkinValid = 1;
  }
  m_skin.startGettingFace4p();
}

void PbHexahedronMesh3D::print(FILE* stream) const
{
  PbIndexedMesh3D::print(stream);
  if (!elemIndex) {
    fprintf(stream, "PbHexahedronMesh3D:: elemIndex = NULL\n");
    return;
  }
  fprintf(stream, "PbHexahedronMesh3D:: elemIndex = (adress %p) \n", static_cast<const void*>(elemIndex));
  for (int i = 0; i < m_numMeshCells; ++i) {
    const int* n = elemIndex + 8 * size_t(i);
    fprintf(stream, "PbHexahedronMesh3D:: elemIndex[%d] = %d %d %d %d %d %d %d %d\n", i, n[0], n[1], n[2], n[3], n[4],
            n[5], n[6], n[7]);
  }
}

int operator==(const PbHexahedronMesh3D&, const PbHexahedronMesh3D&)
{
  return 0;
}
