// Mesh lines: grid lines and cell outlines of every 2D mesh type, uncoloured or coloured per
// node; the boundaries (limits) and the walls hanging from them (sides).

#include <gtest/gtest.h>

#include "MeshNodesTestSupport.h"
#include "MessageCapture.h"

#include <Tessaro/meshnodes/PoMeshLimit.h>
#include <Tessaro/meshnodes/PoMeshLines.h>
#include <Tessaro/meshnodes/PoMeshSides.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoNormalBinding.h>
#include <Inventor/nodes/SoQuadMesh.h>
#include <Inventor/nodes/SoShapeHints.h>

#include <cmath>

using namespace meshnodes_test;

namespace {

// Takes the part name because the three kits keep their output under different names: groupLines,
// groupLimit and groupSides. FALSE avoids creating the part, so null means that nothing was built.
SoGroup* partGroup(PoBase* kit, const char* part)
{
  return static_cast<SoGroup*>(kit->getPart(part, FALSE));
}

// Looks the material up without creating it, so a null result shows that the kit itself made none.
SoMaterial* materialOf(PoBase* kit)
{
  return static_cast<SoMaterial*>(kit->getPart("appearance.material", FALSE));
}

// Returns an empty list unless there is exactly one indexed line set. A missing or doubled set
// therefore fails a comparison with a non-empty expected list.
std::vector<int> lineIndexOf(SoGroup* group)
{
  const auto sets = childrenOfType<SoIndexedLineSet>(group);
  if (sets.size() != 1)
    return {};
  const SoMFInt32& index = sets[0]->coordIndex;
  return std::vector<int>(index.getValues(0), index.getValues(0) + index.getNum());
}

// Pairs a mesh type with the exact index list its lines must have, separators included.
struct LinesRow {
  MeshCase mesh;
  std::vector<int> coordIndex;
};

// Grids and cell meshes are drawn differently. A grid gives whole lines, first those of constant
// i, then those of constant j. The other meshes give one closed outline per cell, with the first
// node repeated before -1, so an edge shared by two cells appears in both outlines.
std::vector<LinesRow> linesRows()
{
  // A grid of 3 x 2 nodes numbered i * 2 + j: 0 1, 2 3 and 4 5 are the lines of constant i, while
  // 0 2 4 and 1 3 5 are those of constant j.
  const std::vector<int> grid = {0, 1, -1, 2, 3, -1, 4, 5, -1, 0, 2, 4, -1, 1, 3, 5, -1};
  // Rows are matched to the mesh cases by position, so a change in the order of allMeshCases()
  // must be followed here.
  const std::vector<MeshCase> meshes = allMeshCases();
  return {
    {meshes[0], grid},
    {meshes[1], grid},
    {meshes[2], grid},
    {meshes[3], grid},
    {meshes[4], {0, 1, 2, 3, 0, -1, 3, 2, 4, 3, -1}},
    {meshes[5], {0, 1, 2, 0, -1, 0, 2, 3, 0, -1}},
    {meshes[6], {0, 1, 4, 3, 0, -1, 1, 2, 5, 4, 1, -1}},
  };
}

std::string linesName(const ::testing::TestParamInfo<LinesRow>& info)
{
  return info.param.mesh.name;
}

// Indexed by the colouring value itself, 0 to 4, so the order has to follow the PoMesh
// enumeration.
const char* const kColouringNames[] = {"Inherited", "Average", "Mapping", "Contouring", "TextureContouring"};

// A mesh with a hole: 4 x 4 nodes, the eight quadrangles around the middle square.
PbMesh2D* makeRing()
{
  // Nodes are stored row by row, so node n = j * 4 + i lies at (i, j). Tests that compute a height
  // from x and y depend on this numbering.
  std::vector<float> x, y;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) {
      x.push_back(float(i));
      y.push_back(float(j));
    }
  std::vector<int> cells;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Leaving out the middle cell opens a second boundary: 4 segments round the hole beside the
      // 12 on the outside.
      if (i == 1 && j == 1)
        continue;
      const int n = j * 4 + i;
      // Goes round the cell in one direction, so that the outline does not cross itself: the first
      // cell is 0 1 5 4.
      cells.insert(cells.end(), {n, n + 1, n + 5, n + 4});
    }
  // The 16 and 8 must match the loops above: 4 x 4 nodes, and 3 x 3 cells less the middle one.
  return new PbQuadrangleMesh2D(16, x.data(), y.data(), 8, cells.data(), TRUE);
}

// 3 x 3 nodes over [0, 2]^2.
PbMesh2D* makeCartesian3x3()
{
  // Here i is the outer loop, so node n = i * 3 + j: node 1 is (0, 1) and node 3 is (1, 0), unlike
  // the row-by-row order of makeRing.
  std::vector<float> x, y;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      x.push_back(float(i));
      y.push_back(float(j));
    }
  return new PbCartesianGrid2D(3, 3, x.data(), y.data(), TRUE);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// PoMeshLines

class PoMeshLinesLayout : public ::testing::TestWithParam<LinesRow> {};

// Every colouring on every mesh type: the points, the index list of the mesh type, and a colour
// per node for the three colourings that colour lines.
TEST_P(PoMeshLinesLayout, IndicesAndColoursPerColouring)
{
  const LinesRow& row = GetParam();
  std::unique_ptr<PbMesh2D> mesh(row.mesh.make());
  addSets(mesh.get());
  // A new scene is made for every colouring, so a material left by one cannot satisfy or spoil the
  // checks of the next.
  for (int coloring = 0; coloring < 5; ++coloring) {
    SCOPED_TRACE(kColouringNames[coloring]);
    KitScene<PoMeshLines> scene(mesh.get());
    scene.kit->valuesIndex = NODE_SET;
    scene.kit->coloringType = coloring;
    scene.traverse();
    SoGroup* group = partGroup(scene.kit, "groupLines");
    ASSERT_NE(group, nullptr);
    // The group part is still made for this colouring, but stays empty; its existence was checked
    // above.
    if (coloring == PoMesh::COLOR_TEXTURE_CONTOURING) {
      EXPECT_EQ(group->getNumChildren(), 0) << "a band texture draws no lines";
      continue;
    }
    // Inherited colouring takes its colour from the scene, so neither a material nor a binding
    // node is expected for it.
    const bool coloured = coloring != PoMesh::COLOR_INHERITED;
    EXPECT_EQ(childTypes(group),
              coloured ? "MaterialBinding Coordinate3 IndexedLineSet" : "Coordinate3 IndexedLineSet");
    ASSERT_EQ(childrenOfType<SoCoordinate3>(group).size(), 1u);
    // One point per mesh node, in mesh order, is what allows the index lists to be written in node
    // numbers.
    EXPECT_EQ(childrenOfType<SoCoordinate3>(group)[0]->point.getNum(), row.mesh.nodes);
    EXPECT_EQ(lineIndexOf(group), row.coordIndex);
    SoMaterial* material = materialOf(scene.kit);
    if (!coloured) {
      EXPECT_EQ(material, nullptr);
      continue;
    }
    ASSERT_NE(material, nullptr);
    ASSERT_EQ(material->diffuseColor.getNum(), row.mesh.nodes);
    // The ramp along x: blue at x = 0, red at x = 2 (the polar grid's first node lies at x = 1).
    const SbColor first = material->diffuseColor[0];
    const SbVec3f p0 = mesh->getNodeCoord(0);
    // Red rises as x / 2 and blue falls as 1 - x / 2. A first node at x = 0 is pure blue; the
    // polar grid's, at x = 1, has 0.5 of each.
    EXPECT_NEAR(first[0], p0[0] / 2.0f, 1e-5f);
    EXPECT_NEAR(first[2], 1.0f - p0[0] / 2.0f, 1e-5f);
  }
}

INSTANTIATE_TEST_SUITE_P(AllMeshes, PoMeshLinesLayout, ::testing::ValuesIn(linesRows()), linesName);

TEST(PoMeshLines, PerCellSetDrawsUncoloured)
{
  std::unique_ptr<PbMesh2D> mesh(makeQuadrangles());
  addSets(mesh.get());
  KitScene<PoMeshLines> scene(mesh.get());
  scene.kit->valuesIndex = CELL_SET;
  scene.kit->coloringType = PoMesh::COLOR_MAPPING;
  scene.traverse();
  // The field still says mapping; the kit falls back to inherited because a value per cell gives
  // no value for the nodes that a line runs through.
  EXPECT_EQ(scene.kit->getEffectiveColoring(), PoMesh::COLOR_INHERITED);
  EXPECT_EQ(childTypes(partGroup(scene.kit, "groupLines")), "Coordinate3 IndexedLineSet");
  EXPECT_EQ(materialOf(scene.kit), nullptr);
}

// Heights from a node set lift the lines; a set bound per cell has too few values and leaves
// them flat.
TEST(PoMeshLines, HeightsFromNodeSetsOnly)
{
  std::unique_ptr<PbMesh2D> mesh(makeTriangles());
  addSets(mesh.get());
  for (int zSet : {NODE_SET, CELL_SET}) {
    SCOPED_TRACE(zSet);
    KitScene<PoMeshLines> scene(mesh.get());
    scene.kit->zValuesIndex = zSet;
    scene.traverse();
    SoCoordinate3* coords = childrenOfType<SoCoordinate3>(partGroup(scene.kit, "groupLines"))[0];
    for (int n = 0; n < coords->point.getNum(); ++n) {
      // The node set is the ramp along x, so each lifted point must have z equal to its own x.
      // With the cell set, z stays 0.
      EXPECT_EQ(coords->point[n][2], zSet == NODE_SET ? coords->point[n][0] : 0.0f) << "node " << n;
    }
  }
}

TEST(PoMeshLines, EmptyMeshKeepsTheMaterialButDrawsNothing)
{
  std::unique_ptr<PbMesh2D> mesh(makeTriangles());
  addSets(mesh.get());
  KitScene<PoMeshLines> scene(mesh.get());
  scene.kit->valuesIndex = NODE_SET;
  scene.kit->coloringType = PoMesh::COLOR_MAPPING;
  // This first traversal makes the material whose survival is checked below, after the mesh has
  // been replaced.
  scene.traverse();
  ASSERT_NE(materialOf(scene.kit), nullptr);
  std::unique_ptr<PbMesh2D> empty(new PbTriangleMesh2D(0, nullptr, nullptr, 0, nullptr, TRUE));
  // Replaces the mesh under the same kit. The empty mesh is declared after the scene and so is
  // destroyed before it; setting the state mesh to null further down ends its use in time.
  scene.setStateMesh(empty.get());
  scene.traverse();
  // With no nodes the group goes away altogether, not just its children.
  EXPECT_EQ(partGroup(scene.kit, "groupLines"), nullptr);
  // The material from the earlier traversal is kept although nothing is drawn with it.
  EXPECT_NE(materialOf(scene.kit), nullptr);
  scene.setStateMesh(nullptr);
  scene.traverse();
  // Going from an empty mesh to no mesh at all must not bring the group back.
  EXPECT_EQ(partGroup(scene.kit, "groupLines"), nullptr);
}

TEST(PoMeshLines, FullyTransparentLinesArePruned)
{
  std::unique_ptr<PbMesh2D> mesh(makeRegular());
  addSets(mesh.get());
  KitScene<PoMeshLines> scene(mesh.get());
  scene.mapping->transparencyEnabled = TRUE;
  // Makes the upper end of the mapping fully transparent, so the transparency reaches 1 at the
  // nodes with the highest value.
  scene.mapping->transparency2 = 1.0f;
  scene.kit->valuesIndex = NODE_SET;
  scene.kit->coloringType = PoMesh::COLOR_MAPPING;
  scene.traverse();
  // The nodes at x = 2 are fully transparent: every polyline touching them loses them.
  for (int index : lineIndexOf(partGroup(scene.kit, "groupLines"))) {
    // The 3 x 2 grid is numbered i * 2 + j, so the nodes at x = 2, where i is 2, are 4 and 5.
    EXPECT_TRUE(index != 4 && index != 5) << index;
  }
}

// Captures posted messages, so the tests can count the warnings as well as read them.
class PoMeshLinesNonFinite : public MessageCapture {};

// A NaN height breaks the grid lines through that node; the rest is drawn, with one warning.
TEST_F(PoMeshLinesNonFinite, GridLineIsBrokenAtTheNode)
{
  // One height per node, in the grid's numbering i * 3 + j; only node 3 is not a number.
  const float lift[] = {0, 0, 0, NAN, 0, 0, 0, 0, 0};
  std::vector<float> x, y;
  auto* grid = new PbRegularCartesianGrid2D(3, 3, 0.0f, 0.0f, 2.0f, 2.0f, lift, TRUE);
  std::unique_ptr<PbMesh2D> mesh(grid);
  KitScene<PoMeshLines> scene(mesh.get());
  // The name has to appear in the warning, which lets a user with several kits find the one
  // concerned.
  scene.kit->setName("net");
  scene.traverse();
  // Node 3 is (1, 0): the column i = 1 keeps 4 5, the row j = 0 loses both of its segments.
  const std::vector<int> expected = {0, 1, 2, -1, 4, 5, -1, 6, 7, 8, -1, 1, 4, 7, -1, 2, 5, 8, -1};
  EXPECT_EQ(lineIndexOf(partGroup(scene.kit, "groupLines")), expected);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("net"), std::string::npos) << messages[0].text;
  // Three segments touch node 3: 3-4, 0-3 and 3-6. The message gives that count together with the
  // first node at fault.
  EXPECT_NE(messages[0].text.find("left out: 3 (first non-finite node 3)"), std::string::npos) << messages[0].text;
  SoCoordinate3* coords = childrenOfType<SoCoordinate3>(partGroup(scene.kit, "groupLines"))[0];
  // The point stays in the list with a finite height, so the later indices still equal the node
  // numbers, even though no line uses it.
  EXPECT_TRUE(std::isfinite(coords->point[3][2])) << "Coin never sees the NaN";
}

// A regular grid is a few numbers in a file however many nodes it has: beyond MAX_NODES no line
// is drawn, with a message, and at once; at the bound the lines are all there.
TEST_F(PoMeshLinesNonFinite, LargeGridIsRefusedAtOnce)
{
  struct Case {
    int numX, numY;
    bool drawn;
  };
  // The first case is exactly at the bound, 1024 * 2048 = 2097152 nodes. One more column gives
  // 2099200 and must be refused, as must the far larger square grid.
  for (const Case& c : {Case{1024, 2048, true}, Case{1025, 2048, false}, Case{4096, 4096, false}}) {
    SCOPED_TRACE(std::to_string(c.numX) + " x " + std::to_string(c.numY));
    // Each case counts its own messages, so those of the case before must go first.
    messages.clear();
    std::unique_ptr<PbMesh2D> mesh(new PbRegularCartesianGrid2D(c.numX, c.numY, 0.0f, 0.0f, 1.0f, 1.0f, nullptr, TRUE));
    KitScene<PoMeshLines> scene(mesh.get());
    scene.traverse();
    SoGroup* lines = partGroup(scene.kit, "groupLines");
    if (c.drawn) {
      ASSERT_NE(lines, nullptr);
      // Each of the numX lines has numY nodes and a separator, and each of the numY lines has numX
      // nodes and a separator. For 1024 x 2048 that is 1024 * 2049 + 2048 * 1025 = 4197376
      // entries.
      EXPECT_EQ(childrenOfType<SoIndexedLineSet>(lines)[0]->coordIndex.getNum(),
                c.numX * (c.numY + 1) + c.numY * (c.numX + 1));
      EXPECT_TRUE(messages.empty());
      continue;
    }
    // A refused grid leaves no group at all, so nothing half-built can be drawn.
    EXPECT_EQ(lines, nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find("the mesh has " + std::to_string(c.numX * c.numY) +
                                    " nodes; lines are drawn for "
                                    "at most 2097152"),
              std::string::npos)
      << messages[0].text;
  }
}

// ---------------------------------------------------------------------------------------------
// PoMeshLimit

TEST(PoMeshLimit, GridBoundaryIsClosed)
{
  std::unique_ptr<PbMesh2D> mesh(makeCartesian3x3());
  KitScene<PoMeshLimit> scene(mesh.get());
  // Gives the kit a material of its own beforehand, so that the last check shows the traversal
  // removing it and not merely failing to make one.
  scene.kit->set("appearance.material", "diffuseColor 1 0 0");
  scene.traverse();
  SoGroup* group = partGroup(scene.kit, "groupLimit");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(childTypes(group), "Coordinate3 LineSet");
  SoCoordinate3* coords = childrenOfType<SoCoordinate3>(group)[0];
  // Eight of the nine nodes lie on the boundary and the centre does not. The ninth point is the
  // first one again, which closes the line, as a line set does not close itself.
  ASSERT_EQ(coords->point.getNum(), 9);
  EXPECT_EQ(coords->point[8], coords->point[0]);
  SoLineSet* lines = childrenOfType<SoLineSet>(group)[0];
  ASSERT_EQ(lines->numVertices.getNum(), 1);
  EXPECT_EQ(lines->numVertices[0], 9);
  EXPECT_EQ(materialOf(scene.kit), nullptr) << "the material comes from the state";
}

TEST(PoMeshLimit, MeshWithAHoleHasTwoLimitsAtTheirHeights)
{
  std::unique_ptr<PbMesh2D> mesh(makeRing());
  std::vector<float> heights;
  for (int n = 0; n < 16; ++n)
    heights.push_back(float(n));
  // Set 3 holds the node number as height, so a point taken from the wrong node shows up as a
  // wrong z.
  mesh->addValuesSet(3, heights.data(), "heights");
  KitScene<PoMeshLimit> scene(mesh.get());
  scene.kit->zValuesIndex = 3;
  scene.traverse();
  SoGroup* group = partGroup(scene.kit, "groupLimit");
  ASSERT_NE(group, nullptr);
  SoLineSet* lines = childrenOfType<SoLineSet>(group)[0];
  ASSERT_EQ(lines->numVertices.getNum(), 2);
  std::vector<int> sizes = {lines->numVertices[0], lines->numVertices[1]};
  // Sorted because the order in which the two boundaries are found is not part of the check. The
  // outer one has 12 segments and 13 points, the hole 4 segments and 5 points.
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<int>{5, 13}));
  SoCoordinate3* coords = childrenOfType<SoCoordinate3>(group)[0];
  // Both boundaries share one coordinate node: 13 + 5 points.
  ASSERT_EQ(coords->point.getNum(), 18);
  for (int k = 0; k < 18; ++k) {
    const SbVec3f p = coords->point[k];
    // Inverts the numbering of makeRing: a node at (x, y) has number, and so height, y * 4 + x.
    // The closing points obey it too, as they repeat a node.
    EXPECT_EQ(p[2], p[1] * 4 + p[0]) << "point " << k << " at the height of its node";
  }
}

TEST(PoMeshLimit, NoMeshNoParts)
{
  KitScene<PoMeshLimit> scene(static_cast<const PbMesh2D*>(nullptr));
  scene.traverse();
  EXPECT_EQ(partGroup(scene.kit, "groupLimit"), nullptr);
}

// ---------------------------------------------------------------------------------------------
// PoMeshSides

namespace {

// The nodes that make up one wall. The pointers are borrowed from the kit's group and take no
// reference, so they must not be used after the kit rebuilds or the scene is gone.
struct Wall {
  SoNormal* normal;
  SoCoordinate3* coords;
  SoQuadMesh* quads;
};

// Puts the k-th normal, coordinate and quad mesh nodes together, which relies on the kit adding
// one of each per wall in the same order.
std::vector<Wall> wallsOf(PoMeshSides* kit)
{
  SoGroup* group = partGroup(kit, "groupSides");
  std::vector<Wall> walls;
  const auto normals = childrenOfType<SoNormal>(group);
  const auto coords = childrenOfType<SoCoordinate3>(group);
  const auto quads = childrenOfType<SoQuadMesh>(group);
  // Stops at the shortest of the three lists, so a wall lacking one of its nodes shows up as a
  // wall too few and not as a bad access.
  for (size_t k = 0; k < coords.size() && k < quads.size() && k < normals.size(); ++k)
    walls.push_back({normals[k], coords[k], quads[k]});
  return walls;
}

} // namespace

TEST(PoMeshSides, WallDownToAFixedValue)
{
  std::unique_ptr<PbMesh2D> mesh(makeCartesian3x3());
  KitScene<PoMeshSides> scene(mesh.get());
  scene.kit->thresholdType = PoMeshSides::THRESHOLD_VALUE;
  // Lies below the mesh's own height of 0, so the upper and lower rows of points can be told
  // apart.
  scene.kit->thresholdValue = -1.0f;
  scene.traverse();
  SoGroup* group = partGroup(scene.kit, "groupSides");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(childTypes(group), "ShapeHints NormalBinding Normal Coordinate3 QuadMesh");
  SoShapeHints* hints = childrenOfType<SoShapeHints>(group)[0];
  EXPECT_EQ(hints->vertexOrdering.getValue(), SoShapeHints::CLOCKWISE);
  EXPECT_FLOAT_EQ(hints->creaseAngle.getValue(), 0.8f);
  EXPECT_EQ(childrenOfType<SoNormalBinding>(group)[0]->value.getValue(), SoNormalBinding::PER_FACE);
  const std::vector<Wall> walls = wallsOf(scene.kit);
  ASSERT_EQ(walls.size(), 1u);
  // The closed boundary of 9 points is stored twice: 0 to 8 along the mesh, then 9 to 17 at the
  // threshold in the same order. Point 9 + k is thus straight below point k.
  ASSERT_EQ(walls[0].coords->point.getNum(), 18);
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(walls[0].coords->point[k][2], 0.0f);
    EXPECT_EQ(walls[0].coords->point[9 + k][2], -1.0f);
    EXPECT_EQ(walls[0].coords->point[9 + k][0], walls[0].coords->point[k][0]);
  }
  EXPECT_EQ(walls[0].quads->verticesPerColumn.getValue(), 2);
  // Nine columns of points leave eight faces, since the last column repeats the first to close the
  // wall.
  EXPECT_EQ(walls[0].quads->verticesPerRow.getValue(), 9);
  // One normal per face, and a spare copy of the last for Coin's quad mesh, which reads one
  // normal past its faces when they are bound per face.
  ASSERT_EQ(walls[0].normal->vector.getNum(), 9);
  EXPECT_EQ(walls[0].normal->vector[8], walls[0].normal->vector[7]);
  for (int k = 0; k < 8; ++k) {
    EXPECT_NEAR(walls[0].normal->vector[k].length(), 1.0f, 1e-5f);
    // The wall runs straight down, so its normals can have no z component.
    EXPECT_NEAR(walls[0].normal->vector[k][2], 0.0f, 1e-6f) << "a vertical wall";
  }
  EXPECT_EQ(materialOf(scene.kit), nullptr);
}

// The axis-aligned grids' own normals, one per boundary segment, each horizontal and along an
// axis; and the walls of the other meshes face the same way for the same boundary.
TEST(PoMeshSides, GridSideNormalsAgreeWithTheFaceNormals)
{
  std::unique_ptr<PbMesh2D> regular(new PbRegularCartesianGrid2D(3, 3, 0.0f, 0.0f, 2.0f, 2.0f, TRUE));
  std::unique_ptr<PbMesh2D> cartesian(makeCartesian3x3());
  KitScene<PoMeshSides> regularScene(regular.get());
  KitScene<PoMeshSides> cartesianScene(cartesian.get());
  // Both grids cover the same square with the same threshold, so any difference in the normals
  // comes from how each grid type supplies them.
  regularScene.kit->thresholdType = cartesianScene.kit->thresholdType = PoMeshSides::THRESHOLD_VALUE;
  regularScene.kit->thresholdValue = cartesianScene.kit->thresholdValue = -1.0f;
  regularScene.traverse();
  cartesianScene.traverse();
  const std::vector<Wall> a = wallsOf(regularScene.kit);
  const std::vector<Wall> b = wallsOf(cartesianScene.kit);
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  ASSERT_EQ(a[0].normal->vector.getNum(), 9);
  ASSERT_EQ(b[0].normal->vector.getNum(), 9);
  for (int k = 0; k < 8; ++k) {
    const SbVec3f n = a[0].normal->vector[k];
    // For a horizontal unit vector this sum is 1 only along an axis; a slanted one such as (0.6,
    // 0.8) would give 1.4.
    EXPECT_FLOAT_EQ(std::fabs(n[0]) + std::fabs(n[1]), 1.0f) << "face " << k;
    EXPECT_EQ(n[2], 0.0f);
    // Same boundary order on both grids: the same sides.
    EXPECT_GT(n.dot(b[0].normal->vector[k]), 0.99f) << "face " << k;
  }
}

// One threshold setting and the height expected for the lower edge of the wall. zSet goes into
// zValuesIndex, and value is set even for the types that may ignore it.
struct ThresholdRow {
  const char* name;
  int type;
  int zSet;
  float value;
  float expected;
};

class PoMeshSidesThreshold : public ::testing::TestWithParam<ThresholdRow> {};

TEST_P(PoMeshSidesThreshold, LowerRowHeight)
{
  const ThresholdRow& row = GetParam();
  // Heights 2..10 (node n at 2 + n); the grid's own z is 5 everywhere.
  std::vector<float> own(9, 5.0f);
  // The grid's own height of 5 matches no expected result, so a threshold taken from it instead of
  // from the set or the field would be noticed.
  std::unique_ptr<PbMesh2D> mesh(new PbRegularCartesianGrid2D(3, 3, 0.0f, 0.0f, 2.0f, 2.0f, own.data(), TRUE));
  std::vector<float> heights;
  for (int n = 0; n < 9; ++n)
    heights.push_back(2.0f + float(n));
  // Set 4 is the one the first three rows name; the last two name -1 and 9, which do not exist on
  // this mesh.
  mesh->addValuesSet(4, heights.data(), "heights");
  KitScene<PoMeshSides> scene(mesh.get());
  scene.kit->thresholdType = row.type;
  scene.kit->thresholdValue = row.value;
  scene.kit->zValuesIndex = row.zSet;
  scene.traverse();
  const std::vector<Wall> walls = wallsOf(scene.kit);
  ASSERT_EQ(walls.size(), 1u);
  // Only the second half of the points is examined: 0 to 8 follow the mesh, 9 to 17 are the lower
  // row.
  for (int k = 9; k < 18; ++k) {
    EXPECT_EQ(walls[0].coords->point[k][2], row.expected) << "point " << k;
  }
}

// With set 4 the minimum is 2 and the maximum 2 + 8 = 10, while the field value 7 equals neither,
// so the rows tell the sources apart. Without a usable set both types fall back to thresholdValue:
// 0 and -3.
INSTANTIATE_TEST_SUITE_P(
  Rows, PoMeshSidesThreshold,
  ::testing::Values(ThresholdRow{"Min", PoMeshSides::THRESHOLD_ZMIN, 4, 7.0f, 2.0f},
                    ThresholdRow{"Max", PoMeshSides::THRESHOLD_ZMAX, 4, 7.0f, 10.0f},
                    ThresholdRow{"Value", PoMeshSides::THRESHOLD_VALUE, 4, 7.0f, 7.0f},
                    ThresholdRow{"MinWithoutSetTakesTheValue", PoMeshSides::THRESHOLD_ZMIN, -1, 0.0f, 0.0f},
                    ThresholdRow{"MaxOfAMissingSetTakesTheValue", PoMeshSides::THRESHOLD_ZMAX, 9, -3.0f, -3.0f}),
  [](const ::testing::TestParamInfo<ThresholdRow>& info) { return std::string(info.param.name); });

TEST(PoMeshSides, MeshWithAHoleHasTwoWalls)
{
  std::unique_ptr<PbMesh2D> mesh(makeRing());
  KitScene<PoMeshSides> scene(mesh.get());
  scene.kit->thresholdType = PoMeshSides::THRESHOLD_VALUE;
  scene.kit->thresholdValue = -1.0f;
  scene.traverse();
  // Each boundary becomes a wall with its own nodes, unlike the limits, which share one coordinate
  // node and one line set.
  const std::vector<Wall> walls = wallsOf(scene.kit);
  ASSERT_EQ(walls.size(), 2u);
  // Sorted below, so the test does not depend on which boundary comes first. The row lengths are
  // those of the closed boundaries, 12 + 1 and 4 + 1 points.
  std::vector<int> rows = {walls[0].quads->verticesPerRow.getValue(), walls[1].quads->verticesPerRow.getValue()};
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<int>{5, 13}));
}

class PoMeshSidesErrors : public MessageCapture {};

TEST_F(PoMeshSidesErrors, NonFiniteThresholdDrawsNoWalls)
{
  std::unique_ptr<PbMesh2D> mesh(makeCartesian3x3());
  KitScene<PoMeshSides> scene(mesh.get());
  scene.kit->setName("walls");
  scene.kit->thresholdType = PoMeshSides::THRESHOLD_VALUE;
  // Every point of the lower row would take this height, so no part of the wall could be kept.
  scene.kit->thresholdValue = NAN;
  scene.traverse();
  // The group is absent altogether, in contrast to a bad node height, which costs only the faces
  // beside it.
  EXPECT_EQ(partGroup(scene.kit, "groupSides"), nullptr);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("walls: the threshold height is nan"), std::string::npos) << messages[0].text;
}

// A NaN node height cuts the boundary: the wall goes round the other nodes in one piece, and
// no point handed to Coin is non-finite.
TEST_F(PoMeshSidesErrors, NonFiniteNodeBreaksTheWall)
{
  std::vector<float> own(9, 0.0f);
  // Node 1 is (0, 1), the middle of the side x = 0, so it lies on the boundary and two of the
  // eight segments end there.
  own[1] = NAN;
  std::unique_ptr<PbMesh2D> mesh(new PbRegularCartesianGrid2D(3, 3, 0.0f, 0.0f, 2.0f, 2.0f, own.data(), TRUE));
  KitScene<PoMeshSides> scene(mesh.get());
  scene.kit->thresholdType = PoMeshSides::THRESHOLD_VALUE;
  scene.kit->thresholdValue = -1.0f;
  scene.traverse();
  const std::vector<Wall> walls = wallsOf(scene.kit);
  int faces = 0;
  // Faces are added up over all the walls found, so the total does not depend on how many pieces
  // the broken boundary is stored in.
  for (const Wall& wall : walls) {
    // An open or closed row of n points has n - 1 faces, and the normals checked next must number
    // one more than that.
    faces += wall.quads->verticesPerRow.getValue() - 1;
    EXPECT_EQ(wall.normal->vector.getNum(), wall.quads->verticesPerRow.getValue()); // a spare for Coin
    for (int k = 0; k < wall.coords->point.getNum(); ++k) {
      const SbVec3f p = wall.coords->point[k];
      // The sum is finite only if none of the three coordinates is NaN or infinite, so one check
      // covers the point.
      EXPECT_TRUE(std::isfinite(p[0] + p[1] + p[2]));
    }
  }
  // The full boundary has 8 segments; the two that meet at node 1 go, which leaves 6.
  EXPECT_EQ(faces, 6) << "the two faces beside the node are left out";
  ASSERT_EQ(messages.size(), 1u);
  // The message counts the faces left out, the same two that are missing from the total above.
  EXPECT_NE(messages[0].text.find("left out: 2"), std::string::npos) << messages[0].text;
}
