/*
 * Checks volume, point search, neighbour queries, copying and skin collection of a tetrahedral
 * mesh. Most cases use one unit cube cut into five cells: four at corners (0 to 3) and an inner
 * one (4) that shares a facet with each of them. Point searches go through an octree that has to
 * follow the mesh's geometry, so some cases search once, change or copy the mesh, then search
 * again. The other cases build small meshes with a flat cell or with overlapping cells.
 */
#include <gtest/gtest.h>

#include "IntArrays.h"
#include "MeshTestMeshes.h"

#include <Tessaro/mesh/PbCell.h>

#include <vector>

namespace {

TEST(PbMesh3D, VolumeIsTheSumOfTheCells)
{
  TestTetraMesh cube(cubeNodes(), cubeTetrahedra());
  // The four corner cells of 1/6 and the inner one of 1/3 add up to 1, up to float rounding.
  EXPECT_NEAR(cube.getVolume(), 1.0f, 1e-5f);
  EXPECT_EQ(cube.getArea(), 0.0f);
}

TEST(PbMesh3D, LocatesPointsThroughTheOctree)
{
  TestTetraMesh cube(cubeNodes(), cubeTetrahedra());
  struct Row {
    const char* name;
    SbVec3f point;
    int cell; // -1: none
  };
  // Each corner point is 0.05 away from its corner along every axis, inside the cell cut off
  // there. The last row lies outside the mesh, where the search returns null.
  const Row rows[] = {
    {"centre, inner cell", SbVec3f(0.5f, 0.5f, 0.5f), 4}, {"near corner 0", SbVec3f(0.05f, 0.05f, 0.05f), 0},
    {"near corner 2", SbVec3f(0.95f, 0.95f, 0.05f), 1},   {"near corner 5", SbVec3f(0.95f, 0.05f, 0.95f), 2},
    {"near corner 7", SbVec3f(0.05f, 0.95f, 0.95f), 3},   {"outside the box", SbVec3f(2, 2, 2), -1},
  };
  for (const Row& row : rows) {
    SbVec3f pcoord;
    const PbCell* cell = cube.findContainingCell(row.point, 0, pcoord);
    EXPECT_EQ(cell ? cell->getIndex() : -1, row.cell) << row.name;
  }
}

TEST(PbMesh3D, ANewGeometryUpdatesTheOctreeBeforeTheNextSearch)
{
  TestTetraMesh cube(cubeNodes(), cubeTetrahedra());
  SbVec3f pcoord;
  // This search makes sure the old positions have been searched before the geometry changes; a
  // stale octree would still find cell 4 at the old centre.
  ASSERT_NE(cube.findContainingCell(SbVec3f(0.5f, 0.5f, 0.5f), 0, pcoord), nullptr);
  std::vector<SbVec3f> moved = cubeNodes();
  for (SbVec3f& p : moved)
    p += SbVec3f(10, 0, 0);
  cube.setGeometry(moved, cubeTetrahedra());
  EXPECT_EQ(cube.findContainingCell(SbVec3f(0.5f, 0.5f, 0.5f), 0, pcoord), nullptr);
  const PbCell* cell = cube.findContainingCell(SbVec3f(10.5f, 0.5f, 0.5f), 0, pcoord);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->getIndex(), 4);
}

TEST(PbMesh3D, FlatCellsAreSkipped)
{
  // Cell 0 is flat (all four nodes in z = 0); the mesh gives no cell object for it.
  TestTetraMesh mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}}, {{0, 1, 2, 3}, {0, 1, 2, 4}});
  SbVec3f pcoord;
  // 0.2 + 0.2 + 0.2 = 0.6 is below 1, so the point is inside cell 1, whose sloping face is x + y +
  // z = 1.
  const PbCell* cell = mesh.findContainingCell(SbVec3f(0.2f, 0.2f, 0.2f), 0, pcoord);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->getIndex(), 1);
  // The point lies in the square spanned by flat cell 0 but outside cell 1 (0.9 + 0.9 exceeds 1),
  // so the search must come back empty.
  EXPECT_EQ(mesh.findContainingCell(SbVec3f(0.9f, 0.9f, 0.0f), 0, pcoord), nullptr);
  EXPECT_NEAR(mesh.getVolume(), 1.0f / 6.0f, 1e-6f);
}

TEST(PbMesh3D, AdjacentCellsByFacetAndByNode)
{
  TestTetraMesh cube(cubeNodes(), cubeTetrahedra());
  PbArrayOfInt cells;
  cube.getAdjacentCellsIndByFacet(4, cells);
  std::vector<int> facet = toVector(cells);
  std::sort(facet.begin(), facet.end());
  EXPECT_EQ(facet, (std::vector<int>{0, 1, 2, 3}));
  // The array still holds the four indices of the previous query, so the call has to replace its
  // content, not append to it.
  cube.getAdjacentCellsIndByFacet(0, cells);
  EXPECT_EQ(toVector(cells), (std::vector<int>{4}));
  cube.getAdjacentCellsIndByNode(0, cells);
  std::vector<int> byNode = toVector(cells);
  std::sort(byNode.begin(), byNode.end());
  EXPECT_EQ(byNode, (std::vector<int>{1, 2, 3, 4}));
}

// Overlapping cells make the search order visible: cell 2 shares a facet with cell 0, cell 1 only
// a node, and both hold the probe point; a search in index order would meet cell 1 first.
TEST(PbMesh3D, SearchAroundACellTriesFacetNeighboursFirstAndNeverReturnsTheHint)
{
  const std::vector<SbVec3f> nodes = {{0, 0, 0}, {1, 0, 0},          {0, 1, 0},          {0, 0, 1},
                                      {1, 1, 1}, {0.3f, 0.5f, 0.2f}, {0.3f, 0.2f, 0.5f}, {0.5f, 0.5f, 0.5f}};
  TestTetraMesh mesh(nodes, {{0, 1, 2, 3}, {1, 5, 6, 7}, {1, 2, 3, 4}});
  const SbVec3f probe(0.6f, 0.3f, 0.3f);
  SbVec3f pcoord;
  // The probe is outside cell 0 (0.6 + 0.3 + 0.3 exceeds 1). Both other cells must hold it, or
  // finding cell 2 below would say nothing about the search order.
  for (int c : {1, 2}) {
    ASSERT_NE(mesh.getCell(c), nullptr);
    ASSERT_TRUE(mesh.getCell(c)->locatePoint(probe, 0, pcoord)) << "cell " << c << " holds the probe";
  }

  const PbCell* found = mesh.findContainingCell(probe, 0, pcoord, mesh.getCell(0));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->getIndex(), 2);

  const SbVec3f insideCell0(0.1f, 0.1f, 0.1f);
  EXPECT_EQ(mesh.findContainingCell(insideCell0, 0, pcoord, mesh.getCell(0)), nullptr)
    << "the hint is a cell known not to hold the point";
  const PbCell* plain = mesh.findContainingCell(insideCell0, 0, pcoord, nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->getIndex(), 0);
}

TEST(PbMesh3D, CopiesBuildTheirOwnOctree)
{
  TestTetraMesh cube(cubeNodes(), cubeTetrahedra());
  SbVec3f pcoord;
  ASSERT_NE(cube.findContainingCell(SbVec3f(0.5f, 0.5f, 0.5f), 0, pcoord), nullptr);
  TestTetraMesh copy(cube);
  TestTetraMesh assigned({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 2, 3}});
  // The target has searched its own single tetrahedron before the assignment, so anything it kept
  // from that search would miss the point looked up below.
  ASSERT_NE(assigned.findContainingCell(SbVec3f(0.1f, 0.1f, 0.1f), 0, pcoord), nullptr);
  assigned = cube;
  std::vector<SbVec3f> moved = cubeNodes();
  for (SbVec3f& p : moved)
    p *= 2;
  // In the doubled cube the point (0.9, 0.9, 0.05) falls in cell 0, so an answer of 1 shows that
  // the copies no longer depend on the source.
  cube.setGeometry(moved, cubeTetrahedra());
  for (TestTetraMesh* mesh : {&copy, &assigned}) {
    const PbCell* cell = mesh->findContainingCell(SbVec3f(0.9f, 0.9f, 0.05f), 0, pcoord);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getIndex(), 1);
  }
  EXPECT_EQ(copy.getBoundingBox().getMax(), SbVec3f(1, 1, 1));
}

TEST(PbMesh3D, SkinOfTheCubeKeepsTheTwelveOuterTriangles)
{
  TestTetraMesh cube(cubeNodes(), cubeTetrahedra());
  cube.updateSkin();
  PbMeshSkinData& skin = cube.getSkinData();
  // Five cells have 20 facets. The four between the inner cell and the corner cells come twice and
  // cancel, which leaves 20 - 8 = 12.
  EXPECT_EQ(skin.getNumFace3p(), 12);
  int cell, a, b, c, count = 0;
  while (skin.getFace3p(cell, a, b, c)) {
    EXPECT_NE(cell, 4) << "the inner cell has no face on the skin";
    ++count;
  }
  EXPECT_EQ(count, 12);
  cube.updateSkin();
  EXPECT_EQ(skin.getFace3p(cell, a, b, c), 1) << "updateSkin restarts the iteration";
}

TEST(PbMesh3D, DoubleDispatchDefaultsDoNothing)
{
  TestTetraMesh cube(cubeNodes(), cubeTetrahedra());
  cube.meshSkin(nullptr);
  cube.meshCrossSection(nullptr);
  cube.meshCrossContour(nullptr);
  cube.meshSkeleton(nullptr, nullptr, nullptr, nullptr, nullptr);
  cube.mesh3DVec(nullptr);
  cube.meshLevelSurfShapeIndices(nullptr, 0, nullptr);
  EXPECT_EQ(cube.isCrossSectionOptimal(), 0);
  EXPECT_EQ(cube.evaluateSkinFacesNum(), 5);
}

} // namespace
