/*
 * Exercises what two-dimensional meshes do with vectors, z coordinates, area, bounding box and
 * printing, using a small triangle mesh. Several cases run in both copy modes, because the mesh
 * either duplicates the caller's arrays or points at them, and address comparisons tell which
 * happened. Pushing a values set makes it stand in for z until the matching pop.
 */
#include <gtest/gtest.h>

#include "MeshTestMeshes.h"

#include <vector>

namespace {

// A 2 by 1 rectangle cut along the diagonal from node 0 to node 2, giving two triangles of area 1
// each. With FALSE the caller's arrays must outlive the mesh.
TestTriangleMesh square(int isDataDuplicate = TRUE)
{
  return TestTriangleMesh({0, 2, 2, 0}, {0, 0, 1, 1}, {{0, 1, 2}, {0, 2, 3}}, isDataDuplicate);
}

TEST(PbMesh2D, TwoDimensionalVectorsAreWidenedIntoAnArrayTheMeshOwns)
{
  for (int copyMode : {TRUE, FALSE}) {
    std::vector<SbVec2f> vectors = {SbVec2f(1, 2), SbVec2f(3, 4), SbVec2f(5, 6), SbVec2f(7, 8)};
    const std::vector<SbVec2f> original = vectors;
    {
      TestTriangleMesh mesh = square(copyMode);
      mesh.touch();
      mesh.addVecsSet(1, vectors.data(), "wind");
      EXPECT_EQ(mesh.getChangeType(), PbBase::VECS_SET_CHANGED);
      const SbVec3f* stored = mesh.getVecsSet(1);
      ASSERT_NE(stored, nullptr);
      EXPECT_EQ(stored[3], SbVec3f(7, 8, 0)) << "copy mode " << copyMode;

      // The widened array dies with its mesh: a pointer-mode copy needs its own.
      TestTriangleMesh* copy = new TestTriangleMesh(mesh);
      EXPECT_NE(copy->getVecsSet(1), stored);
      {
        // The inner scope destroys the assigned mesh first. Had it shared the widened array,
        // removeVecsSet below would release memory that was already freed.
        TestTriangleMesh assigned = square(copyMode);
        assigned = mesh;
        EXPECT_NE(assigned.getVecsSet(1), stored);
      }
      mesh.removeVecsSet(1);
      EXPECT_EQ(copy->getVecsSet(1)[2], SbVec3f(5, 6, 0));
      delete copy;
    }
    EXPECT_EQ(vectors, original) << "the caller's 2D array is left alone";
  }
}

TEST(PbMesh2D, ThreeDimensionalVectorsStillFollowTheCopyFlag)
{
  std::vector<SbVec3f> vectors(4, SbVec3f(1, 1, 1));
  TestTriangleMesh pointing = square(FALSE);
  pointing.addVecsSet(0, vectors.data(), "v");
  EXPECT_EQ(pointing.getVecsSet(0), vectors.data());
  // From an owned 2D set back to the caller's 3D array on the same index.
  const SbVec2f flat[4];
  pointing.addVecsSet(0, flat, "v");
  // Ownership has to switch back along with the pointer: if the set still counted as owned, the
  // mesh would free storage that belongs to the std::vector.
  pointing.addVecsSet(0, vectors.data(), "v");
  EXPECT_EQ(pointing.getVecsSet(0), vectors.data());
}

TEST(PbMesh2D, ZCoordinatesCanBeSetAndRemoved)
{
  for (int copyMode : {TRUE, FALSE}) {
    TestTriangleMesh mesh = square(copyMode);
    const float z[4] = {1, 2, 3, 4};
    mesh.setZCoord(4, z);
    ASSERT_NE(mesh.getZcoord(), nullptr);
    EXPECT_EQ(mesh.getZcoord()[3], 4.0f);
    // In pointer mode the address is that of z itself; in copy mode it must differ.
    EXPECT_EQ(mesh.getZcoord() == z, !copyMode);

    TestTriangleMesh copy(mesh);
    EXPECT_EQ(copy.getZcoord()[1], 2.0f);
    EXPECT_EQ(copy.getZcoord() == mesh.getZcoord(), !copyMode);

    // A count of zero removes the coordinates even though the pointer is not null, and the nodes
    // then report z = 0.
    mesh.setZCoord(0, z);
    EXPECT_EQ(mesh.getZcoord(), nullptr);
    SoMFVec3f coords;
    mesh.getNodesCoord(nullptr, coords);
    for (int n = 0; n < coords.getNum(); ++n)
      EXPECT_EQ(coords[n][2], 0.0f);
    EXPECT_NE(copy.getZcoord(), nullptr) << "the copy keeps its z";
  }
}

TEST(PbMesh2D, PushedValuesSetLiftsTheMeshUntilPop)
{
  TestTriangleMesh mesh = square();
  const float z[4] = {1, 1, 1, 1};
  const float heights[4] = {5, 6, 7, 8};
  const float perCell[2] = {9, 9};
  mesh.setZCoord(4, z);
  mesh.addValuesSet(0, heights, "h");
  mesh.addValuesSet(1, perCell, PbMesh::PER_CELL, "c");
  const float* own = mesh.getZcoord();

  struct Row {
    const char* name;
    int index;
    const float* expected;
  };
  // The expected values are addresses, since a push exposes the array of the set itself and not a
  // copy. The per-cell set has two values for four nodes, so using it as z would read past its
  // end.
  const Row rows[] = {
    {"negative index keeps z", -1, own},
    {"values set 0", 0, mesh.getValuesSet(0)},
    {"missing set flattens", 4, nullptr},
    {"per-cell set flattens (its length does not match the nodes)", 1, nullptr},
  };
  for (const Row& row : rows) {
    mesh.pushZCoord(row.index);
    EXPECT_EQ(mesh.getZcoord(), row.expected) << row.name;
    mesh.popZCoord();
    EXPECT_EQ(mesh.getZcoord(), own) << row.name;
  }
  mesh.popZCoord();
  EXPECT_EQ(mesh.getZcoord(), own) << "a pop without a push changes nothing";

  // A new z set while a values set is pushed takes effect at the pop.
  const float other[4] = {2, 2, 2, 2};
  mesh.pushZCoord(0);
  mesh.setZCoord(4, other);
  EXPECT_EQ(mesh.getZcoord(), mesh.getValuesSet(0));
  mesh.popZCoord();
  // The value is checked and not the address, as setZCoord may have replaced the array behind own.
  // A 2 can only come from the new z: the old one held 1 and the pushed set starts with 5.
  EXPECT_EQ(mesh.getZcoord()[0], 2.0f);
}

TEST(PbMesh2D, AreaSumsTheCellsThatExist)
{
  TestTriangleMesh mesh = square();
  EXPECT_FLOAT_EQ(mesh.getArea(), 2.0f);
  EXPECT_EQ(mesh.getVolume(), 0.0f);
  // With both cell indices refused the sum has nothing to add and must give 0.
  mesh.refused = {0, 1};
  EXPECT_EQ(mesh.getArea(), 0.0f);
}

TEST(PbMesh2D, BoundingBoxAndPointLocation)
{
  TestTriangleMesh mesh = square();
  const SbBox2f box = mesh.getBoundingBox();
  EXPECT_EQ(box.getMin(), SbVec2f(0, 0));
  EXPECT_EQ(box.getMax(), SbVec2f(2, 1));
  SbVec3f pcoord;
  EXPECT_EQ(mesh.findContainingCell(SbVec3f(1.5f, 0.2f, 0), 0, pcoord), nullptr)
    << "a 2D mesh without a search of its own finds no cell";
  // Without nodes the box must be empty, not a single point at the origin.
  TestTriangleMesh empty({}, {}, {});
  EXPECT_TRUE(empty.getBoundingBox().isEmpty());
}

TEST(PbMesh2D, PrintAddsTheZCoordinates)
{
  TestTriangleMesh mesh({0, 1, 0}, {0, 0, 1}, {{0, 1, 2}});
  const float z[3] = {0.5f, 1, 2};
  mesh.setZCoord(3, z);
  const std::string dump = printedText(mesh);
  char line[128];
  // The address comes from getZcoord, not from z, because the mesh may hold its own copy.
  snprintf(line, sizeof line, "PbMesh2D:: m_numZCoord = 3 , m_zCoord (adress %p) \n0.500000 \n1.000000 \n2.000000 \n",
           static_cast<const void*>(mesh.getZcoord()));
  EXPECT_NE(dump.find(line), std::string::npos) << dump;
}

} // namespace
