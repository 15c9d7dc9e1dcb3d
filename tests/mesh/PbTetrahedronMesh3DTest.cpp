#include <gtest/gtest.h>

#include "MessageCapture.h"
#include "UnstructuredTestMeshes.h"

#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/mesh/PbTetrahedronMesh3D.h>

#include <cmath>
#include <memory>

namespace {

// The unit cube cut into five tetrahedra: cell 4 is the inner one and shares a facet with each
// of the four corner cells.
struct FiveTetrahedra {
  std::vector<float> x, y, z;
  std::vector<int> tetrahedra{0, 1, 3, 4, 1, 2, 3, 6, 1, 4, 5, 6, 3, 4, 6, 7, 1, 3, 4, 6};
  FiveTetrahedra() { unitCube(x, y, z); }
  std::unique_ptr<PbTetrahedronMesh3D> make(int copyMode) const
  {
    return std::make_unique<PbTetrahedronMesh3D>(8, x.data(), y.data(), z.data(), 5, tetrahedra.data(), copyMode);
  }
};

int indexOf(const PbCell* cell)
{
  return cell ? cell->getIndex() : -1;
}

TEST(PbTetrahedronMesh3D, SkinIsTwoTrianglesPerCubeFace)
{
  auto mesh = FiveTetrahedra().make(TRUE);
  mesh->updateSkin();
  const auto triangles = readTriangles(mesh->getSkinData());
  EXPECT_EQ(triangles.size(), 12u);
  for (const SkinFace& face : triangles)
    EXPECT_NE(face.cell, 4) << "the inner tetrahedron has no boundary face";
  EXPECT_EQ(mesh->getSkinData().getNumFace4p(), 0);
}

TEST(PbTetrahedronMesh3D, MeasuresAndOwners)
{
  auto mesh = FiveTetrahedra().make(TRUE);
  EXPECT_NEAR(mesh->getVolume(), 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(mesh->getLongestEdgeLength(), std::sqrt(2.0f)) << "face diagonals; no body diagonal";
  PbArrayOfInt cells;
  mesh->getNodesOwnerCellsInd(toArray({1, 3, 4}), cells);
  EXPECT_EQ(toVector(cells), (std::vector<int>{0, 4}));
  mesh->getNodesOwnerCellsInd(PbArrayOfInt(), cells);
  EXPECT_EQ(toVector(cells), std::vector<int>{});
  mesh->getAdjacentCellsIndByFacet(4, cells);
  std::vector<int> neighbours = toVector(cells);
  std::sort(neighbours.begin(), neighbours.end());
  EXPECT_EQ(neighbours, (std::vector<int>{0, 1, 2, 3}));
}

TEST(PbTetrahedronMesh3D, OctreeAndLinearSearchAgree)
{
  auto mesh = FiveTetrahedra().make(TRUE);
  int located = 0;
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 9; ++j)
      for (int k = 0; k < 9; ++k) {
        // Off every facet plane of the five cells.
        const SbVec3f point(0.013f + 0.11f * float(i), 0.029f + 0.107f * float(j), 0.041f + 0.103f * float(k));
        SbVec3f pcoord;
        const int byOctree = indexOf(mesh->findContainingCell(point, 0, pcoord));
        const int linear = indexOf(mesh->findContainingCellNaive(point, 0, pcoord));
        EXPECT_EQ(byOctree, linear) << "point " << point[0] << " " << point[1] << " " << point[2];
        located += linear >= 0;
      }
  EXPECT_EQ(located, 9 * 9 * 9) << "every point lies inside the cube";
}

// Two jittered tetrahedra sharing the face (a, b, c), away from the origin so that the float
// local coordinates round. Points on the face and 1e-7 off it on either side lie in the mesh:
// the search finds one of the two cells for each, although on the face both cells refuse some
// of them with tolerance 0. A point clearly outside finds none.
TEST(PbTetrahedronMesh3D, PointsAtASharedFaceAreNeverLost)
{
  const float x[5] = {2.13f, 3.31f, 2.47f, 2.71f, 2.83f};
  const float y[5] = {1.07f, 1.29f, 2.23f, 1.61f, 1.38f};
  const float z[5] = {1.11f, 1.37f, 1.19f, 2.29f, 0.17f};
  const int tetrahedra[8] = {0, 1, 2, 3, 0, 2, 1, 4};
  PbTetrahedronMesh3D mesh(5, x, y, z, 2, tetrahedra, TRUE);
  const SbVec3f a(x[0], y[0], z[0]), b(x[1], y[1], z[1]), c(x[2], y[2], z[2]);
  SbVec3f normal = (b - a).cross(c - a);
  normal.normalize();
  if (normal.dot(SbVec3f(x[3], y[3], z[3]) - a) < 0)
    normal.negate();

  int refusedByBoth = 0;
  SbVec3f pcoord;
  for (int i = 1; i < 60; ++i)
    for (int j = 1; i + j < 60; ++j) {
      const SbVec3f onFace = a + (b - a) * (float(i) / 60) + (c - a) * (float(j) / 60);
      const PbCell* first = mesh.getCell(0);
      const bool inFirst = first->locatePoint(onFace, 0, pcoord) != 0;
      const PbCell* second = mesh.getCell(1);
      if (!inFirst && !second->locatePoint(onFace, 0, pcoord))
        ++refusedByBoth;
      const struct {
        const char* name;
        SbVec3f point;
      } rows[] = {
        {"on the face", onFace},
        {"1e-7 into the first cell", onFace + normal * 1e-7f},
        {"1e-7 into the second cell", onFace - normal * 1e-7f},
      };
      for (const auto& row : rows) {
        const int found = indexOf(mesh.findContainingCell(row.point, 0, pcoord));
        ASSERT_NE(found, -1) << row.name << " at " << i << ", " << j;
        EXPECT_LE(std::fabs(pcoord[0] + pcoord[1] + pcoord[2] - 0.5f), 0.5f + 1e-5f) << row.name;
        // From the other cell as a hint (never handed back), the same cell, although the
        // neighbour search has tried it first.
        EXPECT_EQ(indexOf(mesh.findContainingCell(row.point, 0, pcoord, mesh.getCell(1 - found))), found)
          << row.name << " at " << i << ", " << j;
      }
    }
  EXPECT_GT(refusedByBoth, 0) << "no point of the face falls between the cells: the case shows nothing";

  const SbVec3f outside = SbVec3f(x[3], y[3], z[3]) + normal * 1e-3f;
  EXPECT_EQ(mesh.findContainingCell(outside, 0, pcoord), nullptr);
  const SbVec3f beyondEdge = a + (a - b) * 1e-4f;
  EXPECT_EQ(mesh.findContainingCell(beyondEdge, 0, pcoord), nullptr);
}

TEST(PbTetrahedronMesh3D, LinearSearchFromACellGoesOutwardAndSkipsIt)
{
  auto mesh = FiveTetrahedra().make(TRUE);
  const SbVec3f centre(0.5f, 0.5f, 0.5f);  // in cell 4 only
  const SbVec3f corner0(0.1f, 0.1f, 0.1f); // in cell 0 only
  struct Row {
    const char* name;
    SbVec3f point;
    int hint;
    int cell;
  };
  const Row rows[] = {
    {"point in the hint only", centre, 4, -1},
    {"point away from the hint", corner0, 4, 0},
    {"point in the first cell, hint the second", corner0, 1, 0},
    {"point in the hint, the first cell", corner0, 0, -1},
  };
  for (const Row& row : rows) {
    SbVec3f pcoord;
    const PbCell* hint = mesh->getCell(row.hint);
    EXPECT_EQ(indexOf(mesh->findContainingCellNaive(row.point, 0, pcoord, hint)), row.cell) << row.name;
  }
  SbVec3f pcoord;
  EXPECT_EQ(indexOf(mesh->findContainingCellNaive(centre, 0, pcoord, nullptr)), 4) << "no hint";
  EXPECT_EQ(indexOf(mesh->findContainingCellNaive(SbVec3f(2, 2, 2), 0, pcoord)), -1);
}

TEST(PbTetrahedronMesh3D, FlatTetrahedronIsNeverHandedOut)
{
  // Cell 1 lies in the plane z = 0.
  const float x[] = {0, 1, 0, 0, 1}, y[] = {0, 0, 1, 0, 1}, z[] = {0, 0, 0, 1, 0};
  const int tetrahedra[] = {0, 1, 2, 3, 0, 1, 2, 4};
  PbTetrahedronMesh3D mesh(5, x, y, z, 2, tetrahedra, TRUE);
  EXPECT_NE(mesh.getCell(0), nullptr);
  EXPECT_EQ(mesh.getCell(1), nullptr);
  EXPECT_NEAR(mesh.getVolume(), 1.0f / 6, 1e-6f);
  SbVec3f pcoord;
  EXPECT_EQ(indexOf(mesh.findContainingCell(SbVec3f(0.2f, 0.2f, 0.2f), 0, pcoord)), 0);
  EXPECT_EQ(indexOf(mesh.findContainingCell(SbVec3f(0.7f, 0.6f, 0.0f), 0, pcoord)), -1);
  EXPECT_EQ(indexOf(mesh.findContainingCellNaive(SbVec3f(0.7f, 0.6f, 0.0f), 0, pcoord)), -1);
}

TEST(PbTetrahedronMesh3D, GeometryFormsAndCopies)
{
  const FiveTetrahedra t;
  for (int copyMode : {TRUE, FALSE}) {
    auto source = t.make(copyMode);
    PbTetrahedronMesh3D assigned(copyMode);
    assigned = *source;
    source.reset();
    int numNodes, numCells;
    const float *x, *y, *z;
    const int* index;
    const int* const* rows = &index;
    assigned.getGeometry(numNodes, x, y, z, numCells, index);
    assigned.getGeometry(numNodes, x, y, z, numCells, rows);
    EXPECT_EQ(rows, nullptr) << "no row table";
    EXPECT_EQ(numCells, 5);
    EXPECT_EQ(index == t.tetrahedra.data(), !copyMode);
    SbVec3f pcoord;
    EXPECT_EQ(indexOf(assigned.findContainingCell(SbVec3f(0.5f, 0.5f, 0.5f), 0, pcoord)), 4);
  }
}

class TetrahedronMeshMessages : public MessageCapture {};

TEST_F(TetrahedronMeshMessages, RefusesIndicesOutOfRange)
{
  const FiveTetrahedra t;
  auto mesh = t.make(TRUE);
  std::vector<int> bad = t.tetrahedra;
  bad[17] = 8;
  mesh->setGeometry(8, t.x.data(), t.y.data(), t.z.data(), 5, bad.data());
  EXPECT_TRUE(contains("cell 4 has node index 8; must be in 0..7"));
  EXPECT_EQ(mesh->getCell(4)->getNodeIndex(1), 3) << "unchanged";

  messages.clear();
  PbTetrahedronMesh3D built(8, t.x.data(), t.y.data(), t.z.data(), 5, bad.data(), TRUE);
  EXPECT_TRUE(built.isEmpty());
  EXPECT_TRUE(contains("PbTetrahedronMesh3D::PbTetrahedronMesh3D"));
}

TEST(PbTetrahedronMesh3D, PrintsItsTetrahedra)
{
  const FiveTetrahedra t;
  auto mesh = t.make(FALSE);
  const std::string text = printedText(*mesh);
  EXPECT_TRUE(hasLine(text, "PbIndexedMesh3D:: allocElemIndex = 0\n"));
  EXPECT_TRUE(hasLine(text, "PbTetrahedronMesh3D:: tetrahedronIndex = (adress "));
  EXPECT_TRUE(hasLine(text, "PbTetrahedronMesh3D:: tetrahedronIndex[4] = 1 3 4 6\n"));
  EXPECT_TRUE(hasLine(printedText(PbTetrahedronMesh3D(TRUE)), "PbTetrahedronMesh3D:: tetrahedronIndex = NULL\n"));
}

} // namespace
