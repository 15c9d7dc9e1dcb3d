#ifndef TESSARO_MESH_TEST_MESHES_H
#define TESSARO_MESH_TEST_MESHES_H
// Small stand-in meshes for the tests of the mesh bases: the concrete mesh classes live
// elsewhere, these implement only the pure operations, over plain node and cell lists.

#include "PrintedText.h"
#include "TessaroTest.h"

#include <Tessaro/base/PoBase.h>
#include <Tessaro/mesh/PbMesh2D.h>
#include <Tessaro/mesh/PbMesh3D.h>
#include <Tessaro/mesh/PbTetrahedronCell.h>
#include <Tessaro/mesh/PbTriangleCell.h>

#include <Inventor/fields/SoMFVec3f.h>

#include <array>
#include <string>
#include <vector>

// A kit connected to a mesh for the lifetime of the recorder, keeping the change types it is told.
class ChangeRecorder {
public:
  explicit ChangeRecorder(PbBase& object) : m_object(&object)
  {
    tessaroTestInit();
    m_kit = new Kit;
    m_kit->ref();
    object.addConnection(m_kit);
  }
  ~ChangeRecorder()
  {
    if (m_object)
      m_object->removeConnection(m_kit);
    m_kit->unref();
  }
  ChangeRecorder(const ChangeRecorder&) = delete;
  ChangeRecorder& operator=(const ChangeRecorder&) = delete;

  const std::vector<int>& types() const { return m_kit->types; }
  void clear() { m_kit->types.clear(); }
  /// For objects destroyed while connected.
  void release() { m_object = nullptr; }

private:
  struct Kit : PoBase {
    void basicObjectChange(PbBase* object) override { types.push_back(int(object->getChangeType())); }
    std::vector<int> types;
  };
  PbBase* m_object;
  Kit* m_kit;
};

// The cells of a cell list that use the node, in cell order.
template <class Cells>
void ownerCells(const Cells& cellList, int node, PbArrayOfInt& cells)
{
  cells.empty();
  for (int c = 0; c < int(cellList.size()); ++c)
    for (int k : cellList[c])
      if (k == node) {
        cells.add(c);
        break;
      }
}

// A triangle mesh in the plane (optionally lifted by z); getCell gives null for the cells listed
// in `refused`.
class TestTriangleMesh : public PbMesh2D {
public:
  TestTriangleMesh(std::vector<float> x, std::vector<float> y, std::vector<std::array<int, 3>> cells,
                   int isDataDuplicate = TRUE)
    : PbMesh2D(isDataDuplicate), m_cell(this)
  {
    setGeometry(std::move(x), std::move(y), std::move(cells));
  }

  void setGeometry(std::vector<float> x, std::vector<float> y, std::vector<std::array<int, 3>> cells)
  {
    removeStaleSets(int(x.size()), int(cells.size()));
    m_x = std::move(x);
    m_y = std::move(y);
    m_cells = std::move(cells);
    numMeshNodes = int(m_x.size());
    m_numMeshCells = int(m_cells.size());
    m_isCellBoxValid = 0;
    updateBoundingBox();
    setChangeType(MESH_GEOMETRY_CHANGED);
    notifyChange();
  }

  using PbMesh2D::removeStaleSets;
  using PbMesh2D::setZCoord;
  std::vector<int> refused;

  SbVec3f getNodeCoord(int n) const override { return SbVec3f(m_x[n], m_y[n], m_zCoord ? m_zCoord[n] : 0.0f); }
  void getNodeOwnerCellsInd(int node, PbArrayOfInt& cells) const override { ownerCells(m_cells, node, cells); }
  const PbCell* getCell(int i) const override
  {
    if (i < 0 || i >= m_numMeshCells)
      return nullptr;
    for (int r : refused)
      if (r == i)
        return nullptr;
    const auto& c = m_cells[i];
    m_cell.set(i, m_x.data(), m_y.data(), c[0], c[1], c[2]);
    return &m_cell;
  }
  void getNodesCoord(const float* z, SoMFVec3f& coords) const override
  {
    coords.setNum(numMeshNodes);
    for (int n = 0; n < numMeshNodes; ++n)
      coords.set1Value(n, m_x[n], m_y[n], z ? z[n] : 0.0f);
  }
  void getLimitIndices(PbArrayOfInt& limitNodes, PbArrayOfInt& limitSizes) const override
  {
    limitNodes.empty();
    limitSizes.empty();
  }

protected:
  void updateBoundingBox() override
  {
    m_boundingBox.makeEmpty();
    for (int n = 0; n < numMeshNodes; ++n)
      m_boundingBox.extendBy(SbVec3f(m_x[n], m_y[n], 0.0f));
  }

private:
  std::vector<float> m_x, m_y;
  std::vector<std::array<int, 3>> m_cells;
  mutable PbTriangleCell m_cell;
};

// A tetrahedron mesh whose skin is collected like the unstructured meshes do: every facet of
// every cell, in cell order.
class TestTetraMesh : public PbMesh3D {
public:
  TestTetraMesh(std::vector<SbVec3f> nodes, std::vector<std::array<int, 4>> cells, int isDataDuplicate = TRUE)
    : PbMesh3D(isDataDuplicate), m_cell(this)
  {
    setGeometry(std::move(nodes), std::move(cells));
  }

  void setGeometry(std::vector<SbVec3f> nodes, std::vector<std::array<int, 4>> cells)
  {
    removeStaleSets(int(nodes.size()), int(cells.size()));
    m_x.clear();
    m_y.clear();
    m_z.clear();
    for (const SbVec3f& p : nodes) {
      m_x.push_back(p[0]);
      m_y.push_back(p[1]);
      m_z.push_back(p[2]);
    }
    m_cells = std::move(cells);
    numMeshNodes = int(m_x.size());
    m_numMeshCells = int(m_cells.size());
    m_isCellBoxValid = 0;
    m_isOctreeValid = 0;
    m_isSkinValid = 0;
    updateBoundingBox();
    setChangeType(MESH_GEOMETRY_CHANGED);
    notifyChange();
  }

  SbVec3f getNodeCoord(int n) const override { return SbVec3f(m_x[n], m_y[n], m_z[n]); }
  void getNodeOwnerCellsInd(int node, PbArrayOfInt& cells) const override { ownerCells(m_cells, node, cells); }
  // Flat tetrahedra are refused, as the unstructured meshes do.
  const PbCell* getCell(int i) const override
  {
    if (i < 0 || i >= m_numMeshCells)
      return nullptr;
    const auto& c = m_cells[i];
    if (!m_cell.set(i, m_x.data(), m_y.data(), m_z.data(), c[0], c[1], c[2], c[3]))
      return nullptr;
    return &m_cell;
  }
  void meshSkinFilter(PoMeshSkin*, const PoCellFilter*) const override {}
  void updateSkin() const override
  {
    if (!m_isSkinValid) {
      m_skin.init3pFaceList(evaluateSkinFacesNum() / 2);
      PbArrayOfInt nodes;
      for (int i = 0; i < m_numMeshCells; ++i) {
        const PbCell* cell = getCell(i);
        if (!cell)
          continue;
        for (int f = 0; f < cell->getNumFacets(); ++f) {
          cell->getNodesIndexOfFacet(f, nodes);
          m_skin.addFace3p(i, nodes[0], nodes[1], nodes[2]);
        }
      }
      m_isSkinValid = 1;
    }
    m_skin.startGettingFace3p();
  }

protected:
  void updateBoundingBox() override
  {
    m_boundingBox.makeEmpty();
    for (int n = 0; n < numMeshNodes; ++n)
      m_boundingBox.extendBy(SbVec3f(m_x[n], m_y[n], m_z[n]));
  }

private:
  std::vector<float> m_x, m_y, m_z;
  std::vector<std::array<int, 4>> m_cells;
  mutable PbTetrahedronCell m_cell;
};

// The unit cube cut into five tetrahedra: cell 4 is the inner one and shares a facet with each
// of the four corner cells.
inline std::vector<SbVec3f> cubeNodes()
{
  return {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
}

inline std::vector<std::array<int, 4>> cubeTetrahedra()
{
  return {{0, 1, 3, 4}, {1, 2, 3, 6}, {1, 4, 5, 6}, {3, 4, 6, 7}, {1, 3, 4, 6}};
}

#endif
