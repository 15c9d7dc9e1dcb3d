/*
 * Serves a tetrahedral mesh stored as one flat array, elemIndex, with four node indices per cell.
 * Geometry enters through takeGeometry; afterwards getCell and the naive searches load one cell at
 * a time into the single member m_cell by way of tetrahedron(). A cell pointer returned by the
 * mesh therefore describes its cell only until the next such call. updateSkin hands the four faces
 * of each cell to m_skin and keeps the result for as long as m_isSkinValid stays set.
 */
#include <Tessaro/mesh/PbTetrahedronMesh3D.h>

#include "PbMeshSkinFill.h"
#include "UnstructuredSupport.h"

using namespace tessaro_unstructured;

namespace {

// The faces lie opposite nodes 3, 2, 1 and 0, in that order. They are wound alike: for nodes
// (0,0,0), (1,0,0), (0,1,0), (0,0,1) the right-hand normal of each points inward, for example +z
// for face 0 1 2. A change to one row must keep that.
const int c_faces[4][3] = {{0, 1, 2}, {0, 3, 1}, {0, 2, 3}, {1, 3, 2}};

} // namespace

PbTetrahedronMesh3D::PbTetrahedronMesh3D(int isDataDuplicate) : PbIndexedMesh3D(isDataDuplicate, 4), m_cell(this) {}

PbTetrahedronMesh3D::PbTetrahedronMesh3D(int numNodes, const float* x, const float* y, const float* z, int numCells,
                                         const int* tetrahedronIndex, int isDataDuplicate)
  : PbTetrahedronMesh3D(isDataDuplicate)
{
  takeGeometry("PbTetrahedronMesh3D::PbTetrahedronMesh3D", numNodes, x, y, z, numCells, tetrahedronIndex, nullptr,
               FALSE);
}

PbTetrahedronMesh3D::PbTetrahedronMesh3D(const PbTetrahedronMesh3D& other) : PbTetrahedronMesh3D(other.isDataDuplicate)
{
  // A fresh mesh has no set and no connection: the assignment only copies.
  PbIndexedMesh3D::operator=(other);
}

PbTetrahedronMesh3D& PbTetrahedronMesh3D::operator=(const PbTetrahedronMesh3D& other)
{
  // Only the base part is assigned. m_cell keeps the cell it was last set to, so a pointer
  // obtained earlier still shows the old coordinates.
  PbIndexedMesh3D::operator=(other);
  return *this;
}

PbTetrahedronMesh3D::~PbTetrahedronMesh3D() = default;

void PbTetrahedronMesh3D::setGeometry(int numNodes, const float* x, const float* y, const float* z, int numCells,
                                      const int* tetrahedronIndex)
{
  takeGeometry("PbTetrahedronMesh3D::setGeometry", numNodes, x, y, z, numCells, tetrahedronIndex, nullptr, TRUE);
}

void PbTetrahedronMesh3D::getGeometry(int& numNodes, const float*& x, const float*& y, const float*& z, int& numCells,
                                      const int* const*& tetrahedronIndex) const
{
  getNodes(numNodes, x, y, z);
  numCells = m_numMeshCells;
  // There is no table of row pointers to give out, so this overload reports null whatever the mesh
  // holds; the connectivity is read through the flat overload.
  tetrahedronIndex = nullptr;
}

void PbTetrahedronMesh3D::getGeometry(int& numNodes, const float*& x, const float*& y, const float*& z, int& numCells,
                                      const int*& tetrahedronIndex) const
{
  getNodes(numNodes, x, y, z);
  numCells = m_numMeshCells;
  tetrahedronIndex = elemIndex;
}

void PbTetrahedronMesh3D::getNodesOwnerCellsInd(const PbArrayOfInt& nodes, PbArrayOfInt& cells) const
{
  const int* owners = nullptr;
  int count = 0;
  // A cell that holds all the nodes must hold the first one, so the owners of nodes[0] are enough
  // as candidates. An empty list asks for the owners of node -1.
  ownerCells(nodes.getNum() > 0 ? nodes[0] : -1, owners, count);
  ownersOfAllNodes(
    owners, count, 4, [this](int c) { return elemIndex + 4 * size_t(c); }, nodes, cells);
}

const PbCell* PbTetrahedronMesh3D::tetrahedron(int i) const
{
  // The product is formed in size_t because 4 * i leaves the int range from i = 536870912 on. The
  // index itself is not checked here: callers pass 0 to m_numMeshCells - 1.
  const int* n = elemIndex + 4 * size_t(i);
  // A flat tetrahedron is refused by set and becomes a null pointer, which callers must test.
  // Otherwise the shared m_cell is returned, overwritten by the next call.
  return m_cell.set(i, xNodes, yNodes, zNodes, n[0], n[1], n[2], n[3]) ? &m_cell : nullptr;
}

const PbCell* PbTetrahedronMesh3D::getCell(int cellIndex) const
{
  if (cellIndex < 0 || cellIndex >= m_numMeshCells)
    return nullptr;
  return tetrahedron(cellIndex);
}

const PbCell* PbTetrahedronMesh3D::findContainingCellNaive(const SbVec3f& point, float tolerance, SbVec3f& pcoord) const
{
  for (int i = 0; i < m_numMeshCells; ++i) {
    const PbCell* cell = tetrahedron(i);
    // Cells are tried in index order, so a point on a face shared by two cells goes to the lower
    // index. Flat cells are passed over.
    if (cell && cell->locatePoint(point, tolerance, pcoord))
      return cell;
  }
  return nullptr;
}

const PbCell* PbTetrahedronMesh3D::findContainingCellNaive(const SbVec3f& point, float tolerance, SbVec3f& pcoord,
                                                           const PbCell* adjacentCell) const
{
  if (!adjacentCell)
    return findContainingCellNaive(point, tolerance, pcoord);
  // The hint is usually this mesh's own cell object, which the search sets again.
  const int c = adjacentCell->getIndex();
  // The search widens by index, lower side first: with c = 5 and 8 cells it tries 4, 6, 3, 7, 2,
  // 1, 0. It goes on while either side is still in range, hence the test inside the loop for the
  // side that has run out.
  for (int d = 1; c - d >= 0 || c + d < m_numMeshCells; ++d) {
    for (const int i : {c - d, c + d}) {
      if (i < 0 || i >= m_numMeshCells)
        continue;
      const PbCell* cell = tetrahedron(i);
      if (cell && cell->locatePoint(point, tolerance, pcoord))
        return cell;
    }
  }
  return nullptr;
}

void PbTetrahedronMesh3D::updateSkin() const
{
  // The skin is built on demand and kept; whatever changes the connectivity has to clear
  // m_isSkinValid.
  if (!m_isSkinValid) {
    const int threads = PbMeshSkinFill::threadsFor(m_numMeshCells);
    if (threads > 1) {
      PbMeshSkinFill::fill(
        m_skin, threads, m_numMeshCells, m_numMeshCells, -1,
        [this](int i, int& lowest, int& highest) {
          const int* n = elemIndex + 4 * size_t(i);
          // The range is accumulated over many cells, so the values passed in take part in the
          // comparison and are not simply replaced.
          lowest = std::min({lowest, n[0], n[1], n[2], n[3]});
          highest = std::max({highest, n[0], n[1], n[2], n[3]});
        },
        [this](int i, auto& sink) {
          const int* n = elemIndex + 4 * size_t(i);
          for (int f = 0; f < 4; ++f)
            sink.tri(f, n[c_faces[f][0]], n[c_faces[f][1]], n[c_faces[f][2]]);
        });
    } else {
      // The serial path adds the same faces in the same order per cell as the threaded one; both
      // read c_faces and have to stay in step.
      m_skin.init3pFaceList(m_numMeshCells);
      for (int i = 0; i < m_numMeshCells; ++i) {
        const int* n = elemIndex + 4 * size_t(i);
        for (const auto& f : c_faces)
          m_skin.addFace3p(i, n[f[0]], n[f[1]], n[f[2]]);
      }
    }
    m_isSkinValid = 1;
  }
  // This stands outside the test because it is needed on every call, also when the skin was kept.
  m_skin.startGettingFace3p();
}

void PbTetrahedronMesh3D::print(FILE* stream) const
{
  PbIndexedMesh3D::print(stream);
  if (!elemIndex) {
    fprintf(stream, "PbTetrahedronMesh3D:: tetrahedronIndex = NULL\n");
    return;
  }
  fprintf(stream, "PbTetrahedronMesh3D:: tetrahedronIndex = (adress %p) \n", static_cast<const void*>(elemIndex));
  for (int i = 0; i < m_numMeshCells; ++i) {
    const int* n = elemIndex + 4 * size_t(i);
    fprintf(stream, "PbTetrahedronMesh3D:: tetrahedronIndex[%d] = %d %d %d %d\n", i, n[0], n[1], n[2], n[3]);
  }
}

int operator==(const PbTetrahedronMesh3D&, const PbTetrahedronMesh3D&)
{
  return 0;
}
