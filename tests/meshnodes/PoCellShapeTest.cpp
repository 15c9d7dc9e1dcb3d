// Cell shapes: one cell chosen by index shown by its edges, its facets or its index labels, for
// every cell type.

#include <gtest/gtest.h>

#include "MeshNodesTestSupport.h"
#include "MessageCapture.h"

#include <Tessaro/base/PbArrayOfInt.h>
#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/mesh/PbIndexedMesh3D.h>
#include <Tessaro/mesh/PbRegularCartesianGrid3D.h>
#include <Tessaro/meshnodes/PoCellEdges.h>
#include <Tessaro/meshnodes/PoCellFacets.h>
#include <Tessaro/meshnodes/PoCellIndices.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/nodes/SoTranslation.h>

#include <cmath>

using namespace meshnodes_test;

namespace {

// Cells of the four 3D kinds in one indexed mesh: a tetrahedron (cell 0), a pyramid (1), a
// wedge (2) and a hexahedron (3), each on its own nodes.
PbMesh* makeIndexed3D()
{
  std::vector<float> x, y, z;
  // Appends one node to the three coordinate arrays and returns its index, so the connectivity can
  // be written while the nodes are still being added.
  auto node = [&](float a, float b, float c) {
    x.push_back(a);
    y.push_back(b);
    z.push_back(c);
    return int(x.size()) - 1;
  };
  std::vector<int> index;
  const float tet[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // Each cell is shifted along x by 2 more than the one before: the tetrahedron spans x = 0 to 1,
  // the pyramid 2 to 3, the wedge 4 to 5 and the hexahedron 6 to 7. The colouring test relies on
  // these positions.
  for (const auto& p : tet)
    index.push_back(node(p[0] + 0, p[1], p[2]));
  const float pyr[5][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5f, 0.5f, 1}};
  for (const auto& p : pyr)
    index.push_back(node(p[0] + 2, p[1], p[2]));
  const float wed[6][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
  for (const auto& p : wed)
    index.push_back(node(p[0] + 4, p[1], p[2]));
  const float hex[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  for (const auto& p : hex)
    index.push_back(node(p[0] + 6, p[1], p[2]));
  // Each entry equals the node count of its cell, in the order the cells were appended. The
  // connectivity of cells 0 to 3 therefore starts at entries 0, 4, 9 and 15 of `index`, 23 entries
  // in all.
  const int types[] = {4, 5, 6, 8};
  return new PbIndexedMesh3D(int(x.size()), x.data(), y.data(), z.data(), 4, index.data(), types, TRUE);
}

// One cell to test: how to make its mesh, which cell to pick, and the counts expected of it.
// `make` returns a new mesh that the caller must delete. For the 3D rows nodes - edges + facets =
// 2, as in 6 - 9 + 5 for the wedge; a 2D cell has as many edges as nodes and is its own single
// facet.
struct CellRow {
  const char* name;
  std::function<PbMesh*()> make;
  int cell;
  int nodes;
  int edges;
  int facets;
};

std::vector<CellRow> cellRows()
{
  // The four indexed rows build the same mesh and differ only in the cell picked. The voxel grid
  // has 2 x 3 x 2 nodes, hence 1 x 2 x 1 cells, so its cell 1 is the last one.
  return {
    {"Triangle", [] { return static_cast<PbMesh*>(makeTriangles()); }, 1, 3, 3, 1},
    {"Quadrangle", [] { return static_cast<PbMesh*>(makeQuadrangles()); }, 1, 4, 4, 1},
    {"Pixel", [] { return static_cast<PbMesh*>(makeParal()); }, 1, 4, 4, 1},
    {"Tetrahedron", makeIndexed3D, 0, 4, 6, 4},
    {"Pyramid", makeIndexed3D, 1, 5, 8, 5},
    {"Wedge", makeIndexed3D, 2, 6, 9, 5},
    {"Hexahedron", makeIndexed3D, 3, 8, 12, 6},
    {"Voxel", [] { return static_cast<PbMesh*>(new PbRegularCartesianGrid3D(2, 3, 2, 0, 0, 0, 1, 2, 1, TRUE)); }, 1, 8,
     12, 6},
  };
}

// Puts any mesh into the state, as a mesh property node would.
template <class Kit>
struct CellScene {
  // The scene holds one reference on `root`; `mapping` and `kit` live as its children and must not
  // be used after the scene is gone. `mesh` is only borrowed, so the tests declare it before the
  // scene and it is destroyed later.
  SoSeparator* root = nullptr;
  PoLinearDataMapping* mapping = nullptr;
  Kit* kit = nullptr;
  const PbMesh* mesh = nullptr;

  explicit CellScene(const PbMesh* m) : mesh(m)
  {
    // The node classes must be initialised before the first node is created.
    tessaroTestNodesInit();
    root = new SoSeparator;
    root->ref();
    PoTestProperty* node = new PoTestProperty;
    // The element has separate overloads for 2D and 3D meshes, so the dynamic type picks one. The
    // lambda captures `this`, so a scene must stay where it was built: a copy's node would still
    // read the first scene's mesh.
    node->setter = [this](SoState* state, PoTestProperty* n) {
      if (const PbMesh2D* m2 = dynamic_cast<const PbMesh2D*>(mesh))
        PoMeshElement::set(state, n, m2);
      else if (const PbMesh3D* m3 = dynamic_cast<const PbMesh3D*>(mesh))
        PoMeshElement::set(state, n, m3);
    };
    // The mesh and the mapping come before the kit because traversal runs from left to right and
    // the kit sees only the state set ahead of it.
    root->addChild(node);
    mapping = meshnodes_test::blueToRed(10.0f);
    root->addChild(mapping);
    kit = new Kit;
    root->addChild(kit);
  }
  ~CellScene() { root->unref(); }
  void traverse() { meshnodes_test::traverse(root); }
};

SoGroup* groupPart(PoBase* kit, const char* name)
{
  // FALSE keeps getPart from creating the part, so a part the kit left out comes back as null. The
  // cast is unchecked: `name` must be that of a group part.
  return static_cast<SoGroup*>(kit->getPart(name, FALSE));
}

template <class T>
T* only(SoGroup* group)
{
  // Null stands for no child of the type as well as for several, so a non-null result also proves
  // that the child is the only one.
  const auto found = childrenOfType<T>(group);
  return found.size() == 1 ? found[0] : nullptr;
}

std::vector<int> indicesOf(const SoMFInt32& field)
{
  // A plain vector lets EXPECT_EQ compare length and entries at once and print both lists on a
  // mismatch.
  return std::vector<int>(field.getValues(0), field.getValues(0) + field.getNum());
}

std::string rowName(const ::testing::TestParamInfo<CellRow>& info)
{
  return info.param.name;
}

} // namespace

class PoCellShapeTypes : public ::testing::TestWithParam<CellRow> {};

// The expected lists are built from the cell's own topology, then each of the three kits is
// traversed in a scene of its own and compared with them.
TEST_P(PoCellShapeTypes, EdgesFacetsAndLabels)
{
  const CellRow& row = GetParam();
  std::unique_ptr<PbMesh> mesh(row.make());
  const PbCell* cell = mesh->getCell(row.cell);
  ASSERT_NE(cell, nullptr);
  ASSERT_EQ(cell->getNumNodes(), row.nodes);
  ASSERT_EQ(cell->getNumEdges(), row.edges);
  ASSERT_EQ(cell->getNumFacets(), row.facets);
  std::vector<int> edgeIndex, facetIndex;
  for (int e = 0; e < row.edges; ++e) {
    const int* ends = cell->getNodesLocalIndexOfEdge(e);
    // Indices are local to the cell, since the kit's coordinates hold the cell's nodes only. Each
    // edge is a polyline of two points closed by -1, so a tetrahedron gives 6 x 3 = 18 entries.
    edgeIndex.insert(edgeIndex.end(), {ends[0], ends[1], -1});
  }
  for (int f = 0; f < row.facets; ++f) {
    PbArrayOfInt nodes;
    cell->getNodesLocalIndexOfFacet(f, nodes);
    const PbArrayOfInt& facet = nodes;
    // The facet's nodes are expected in reverse: a facet listed as a, b, c becomes c, b, a, -1.
    // This goes with the COUNTERCLOCKWISE ordering checked below; changing one without the other
    // would turn the faces inside out.
    for (int k = facet.getNum() - 1; k >= 0; --k)
      facetIndex.push_back(facet[k]);
    facetIndex.push_back(-1);
  }
  std::vector<SbVec3f> points;
  for (int i = 0; i < row.nodes; ++i)
    points.push_back(cell->getNodeCoord(i));
  std::vector<int> nodeIndices;
  for (int i = 0; i < row.nodes; ++i)
    nodeIndices.push_back(cell->getNodeIndex(i));

  CellScene<PoCellEdges> edges(mesh.get());
  edges.kit->cellIndex = row.cell;
  edges.traverse();
  SoGroup* edgeGroup = groupPart(edges.kit, "groupCellEdges");
  ASSERT_NE(edgeGroup, nullptr);
  // Order counts here: the coordinates must precede the line set that uses them. No colouring is
  // asked for, so no material binding appears.
  EXPECT_EQ(childTypes(edgeGroup), "Coordinate3 IndexedLineSet");
  ASSERT_NE(only<SoCoordinate3>(edgeGroup), nullptr);
  ASSERT_EQ(only<SoCoordinate3>(edgeGroup)->point.getNum(), row.nodes);
  for (int i = 0; i < row.nodes; ++i) {
    EXPECT_EQ(only<SoCoordinate3>(edgeGroup)->point[i], points[size_t(i)]) << "node " << i;
  }
  EXPECT_EQ(indicesOf(only<SoIndexedLineSet>(edgeGroup)->coordIndex), edgeIndex);
  EXPECT_EQ(int(edgeIndex.size()), 3 * row.edges);

  CellScene<PoCellFacets> facets(mesh.get());
  facets.kit->cellIndex = row.cell;
  facets.traverse();
  SoGroup* facetGroup = groupPart(facets.kit, "groupCellFacets");
  ASSERT_NE(facetGroup, nullptr);
  EXPECT_EQ(childTypes(facetGroup), "ShapeHints Coordinate3 IndexedFaceSet");
  EXPECT_EQ(only<SoShapeHints>(facetGroup)->vertexOrdering.getValue(), SoShapeHints::COUNTERCLOCKWISE);
  EXPECT_EQ(indicesOf(only<SoIndexedFaceSet>(facetGroup)->coordIndex), facetIndex);

  CellScene<PoCellIndices> labels(mesh.get());
  labels.kit->cellIndex = row.cell;
  labels.traverse();
  SoGroup* nodeLabels = groupPart(labels.kit, "nodesIndexGroup");
  SoGroup* cellLabel = groupPart(labels.kit, "cellIndexGroup");
  ASSERT_NE(nodeLabels, nullptr);
  ASSERT_NE(cellLabel, nullptr);
  ASSERT_EQ(nodeLabels->getNumChildren(), row.nodes);
  for (int i = 0; i < row.nodes; ++i) {
    SoGroup* label = static_cast<SoGroup*>(nodeLabels->getChild(i));
    // A label pairs the local index with the mesh's index. The wedge's nodes follow the 4 + 5
    // nodes of the first two cells, so its first label reads "n0 = 9".
    EXPECT_EQ(std::string(only<SoText2>(label)->string[0].getString()),
              "n" + std::to_string(i) + " = " + std::to_string(nodeIndices[size_t(i)]));
  }
  ASSERT_EQ(cellLabel->getNumChildren(), 1);
  SoGroup* centre = static_cast<SoGroup*>(cellLabel->getChild(0));
  EXPECT_EQ(std::string(only<SoText2>(centre)->string[0].getString()), std::to_string(row.cell));
  // The cell's label sits at the cell centre itself, unlike the node labels, which are moved
  // outwards.
  EXPECT_TRUE((only<SoTranslation>(centre)->translation.getValue() - cell->getCenter()).length() < 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(EveryCellType, PoCellShapeTypes, ::testing::ValuesIn(cellRows()), rowName);

TEST(PoCellShape, ColouredPerNodeOrOverall)
{
  std::unique_ptr<PbMesh> mesh(makeIndexed3D());
  std::vector<float> nodeValues;
  // The value of a node is its x, so the expected colours can be read off the cell positions.
  for (int n = 0; n < mesh->getNumNodes(); ++n)
    nodeValues.push_back(mesh->getNodeCoord(n)[0]);
  mesh->addValuesSet(0, nodeValues.data(), "x");
  // Cell 3 gets 10, the top of the scene's blue to red mapping, and so must come out pure red.
  const float cellValues[] = {0, 2, 4, 10};
  mesh->addValuesSet(1, cellValues, PbMesh::PER_CELL, "cells");
  for (int set : {0, 1}) {
    SCOPED_TRACE(set);
    CellScene<PoCellEdges> scene(mesh.get());
    scene.kit->cellIndex = 3;
    scene.kit->valuesIndex = set;
    scene.kit->coloringType = PoMesh::COLOR_MAPPING;
    scene.traverse();
    SoGroup* group = groupPart(scene.kit, "groupCellEdges");
    EXPECT_EQ(childTypes(group), "MaterialBinding Coordinate3 IndexedLineSet");
    SoMaterial* material = static_cast<SoMaterial*>(scene.kit->getPart("appearance.material", FALSE));
    ASSERT_NE(material, nullptr);
    if (set == 0) {
      // With this binding the coordinate indices also pick the colours, so there is one colour for
      // each of the hexahedron's 8 nodes, in local order.
      EXPECT_EQ(only<SoMaterialBinding>(group)->value.getValue(), SoMaterialBinding::PER_VERTEX_INDEXED);
      ASSERT_EQ(material->diffuseColor.getNum(), 8);
      // Local node 1 lies at x = 1 + 6 = 7, and 7 / 10 gives a red component of 0.7.
      EXPECT_NEAR(material->diffuseColor[1][0], 0.7f, 1e-5f) << "node at x = 7";
    } else {
      EXPECT_EQ(only<SoMaterialBinding>(group)->value.getValue(), SoMaterialBinding::OVERALL);
      ASSERT_EQ(material->diffuseColor.getNum(), 1);
      EXPECT_EQ(material->diffuseColor[0], SbColor(1, 0, 0)) << "the cell's value 10";
    }
  }
  // Without colouring: no binding and no material.
  CellScene<PoCellFacets> plain(mesh.get());
  plain.kit->cellIndex = 3;
  // A values set is chosen but no coloringType is set, which shows that the set alone does not
  // colour the cell.
  plain.kit->valuesIndex = 0;
  plain.traverse();
  EXPECT_EQ(childTypes(groupPart(plain.kit, "groupCellFacets")), "ShapeHints Coordinate3 IndexedFaceSet");
  EXPECT_EQ(plain.kit->getPart("appearance.material", FALSE), nullptr);
}

// The labels of a unit square at z = 0 with offset 0.2: d = 0.2 x (0 + 1) x 0.5 = 0.1, and node
// 0 at the origin is labelled 0.1 away along the diagonal, outwards.
TEST(PoCellIndices, NodeLabelsLieOutsideTheCell)
{
  const float x[] = {0, 1, 1, 0};
  const float y[] = {0, 0, 1, 1};
  const int cells[] = {0, 1, 2, 3};
  std::unique_ptr<PbMesh> mesh(new PbQuadrangleMesh2D(4, x, y, 1, cells, TRUE));
  CellScene<PoCellIndices> scene(mesh.get());
  scene.kit->cellIndex = 0;
  scene.traverse();
  SoGroup* labels = groupPart(scene.kit, "nodesIndexGroup");
  ASSERT_EQ(labels->getNumChildren(), 4);
  const SbVec3f at = only<SoTranslation>(static_cast<SoGroup*>(labels->getChild(0)))->translation.getValue();
  // The diagonal from the centre (0.5, 0.5) to node 0 points along (-1, -1), so a distance of 0.1
  // gives -0.1 / sqrt(2) = -0.0707107 on each axis.
  EXPECT_NEAR(at[0], -0.0707107f, 1e-5f);
  EXPECT_NEAR(at[1], -0.0707107f, 1e-5f);
  EXPECT_EQ(at[2], 0.0f);
  SoMaterial* red = static_cast<SoMaterial*>(scene.kit->getPart("cellIndexApp.material", FALSE));
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->diffuseColor[0], SbColor(1, 0, 0));
}

class PoCellShapeErrors : public MessageCapture {};

// -1 shows nothing (null parts, no message); an index past the last cell is reported and shows
// empty groups (no cell label).
TEST_F(PoCellShapeErrors, NegativeOrMissingCell)
{
  std::unique_ptr<PbMesh> mesh(makeIndexed3D());
  CellScene<PoCellEdges> edges(mesh.get());
  CellScene<PoCellFacets> facets(mesh.get());
  CellScene<PoCellIndices> labels(mesh.get());
  // The name lets the message check below tell which kit reported.
  edges.kit->setName("edges");
  // The valid cell comes first so that the parts exist and -1 has to remove them. The index 4
  // comes last because the messages pile up over the loop, and the check at -1 needs them still
  // empty.
  for (int index : {3, -1, 4}) {
    SCOPED_TRACE(index);
    edges.kit->cellIndex = facets.kit->cellIndex = labels.kit->cellIndex = index;
    edges.traverse();
    facets.traverse();
    labels.traverse();
    SoGroup* edgeGroup = groupPart(edges.kit, "groupCellEdges");
    SoGroup* facetGroup = groupPart(facets.kit, "groupCellFacets");
    SoGroup* nodeLabels = groupPart(labels.kit, "nodesIndexGroup");
    SoGroup* cellLabel = groupPart(labels.kit, "cellIndexGroup");
    if (index < 0) {
      EXPECT_EQ(edgeGroup, nullptr);
      EXPECT_EQ(facetGroup, nullptr);
      EXPECT_EQ(nodeLabels, nullptr);
      EXPECT_EQ(cellLabel, nullptr);
      EXPECT_TRUE(messages.empty());
    } else if (index == 4) {
      ASSERT_NE(edgeGroup, nullptr);
      EXPECT_EQ(edgeGroup->getNumChildren(), 0);
      ASSERT_NE(facetGroup, nullptr);
      EXPECT_EQ(facetGroup->getNumChildren(), 0);
      ASSERT_NE(nodeLabels, nullptr);
      EXPECT_EQ(nodeLabels->getNumChildren(), 0);
      EXPECT_EQ(cellLabel, nullptr);
      // One message from each kit, in traversal order, so the first is that of the edges kit.
      ASSERT_EQ(messages.size(), 3u);
      EXPECT_NE(messages[0].text.find("edges: cellIndex 4; the mesh has 4 cells"), std::string::npos)
        << messages[0].text;
    } else {
      EXPECT_NE(edgeGroup, nullptr);
      EXPECT_NE(cellLabel, nullptr);
    }
  }
}

TEST_F(PoCellShapeErrors, NonFiniteNodeLeavesItsEdgesOut)
{
  const float x[] = {0, 1, 1, 0};
  // Node 3 has no finite y. It belongs to edges 2-3 and 3-0, which leaves 0-1 and 1-2 to draw.
  const float y[] = {0, 0, 1, NAN};
  const int cells[] = {0, 1, 2, 3};
  std::unique_ptr<PbMesh> mesh(new PbQuadrangleMesh2D(4, x, y, 1, cells, TRUE));
  CellScene<PoCellEdges> scene(mesh.get());
  scene.kit->cellIndex = 0;
  scene.traverse();
  SoGroup* group = groupPart(scene.kit, "groupCellEdges");
  ASSERT_NE(group, nullptr);
  const std::vector<int> index = indicesOf(only<SoIndexedLineSet>(group)->coordIndex);
  // Each edge ends in one -1, so counting them counts the edges.
  EXPECT_EQ(std::count(index.begin(), index.end(), -1), 2) << "two of the four edges touch node 3";
  EXPECT_EQ(std::count(index.begin(), index.end(), 3), 0);
  // Point 3 keeps its place in the coordinates, so the other local indices stay valid, but it must
  // hold finite numbers although no line uses it. A single NaN or infinity would make the sum
  // non-finite, so one test covers all three components.
  const SbVec3f p = only<SoCoordinate3>(group)->point[3];
  EXPECT_TRUE(std::isfinite(p[0] + p[1] + p[2]));
  // The left-out edges are reported together, in one message that carries their number.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("edges touching a non-finite point are left out: 2"), std::string::npos)
    << messages[0].text;
}
