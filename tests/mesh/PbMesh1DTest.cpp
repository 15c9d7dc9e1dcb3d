/*
 * Exercises one-dimensional meshes: regular ones built from a size and two bounds, and irregular
 * ones built from an array of abscissas. The cases build a small mesh, often change it by
 * setGeometry, assignment or copy, and read back coordinates, boxes and attribute sets. The two
 * helpers work as a pair: one puts a values, a strings and a vectors set on index 0, the other
 * adds the three counts, so 3 means the sets were kept and 0 that they were dropped. The last
 * cases cover cell queries, which must answer that nothing is there, and the printed text.
 */
#include <gtest/gtest.h>

#include "MeshTestMeshes.h"

#include <Tessaro/mesh/PbIrregularMesh1D.h>
#include <Tessaro/mesh/PbRegularMesh1D.h>

#include <cmath>
#include <vector>

namespace {

// The arrays are sized from the node count, so the mesh needs its geometry first. They die on
// return, so this suits only meshes that copy their sets; assigning from such a mesh later would
// otherwise read freed memory.
void addOneSetOfEachKind(PbMesh& mesh)
{
  std::vector<float> values(size_t(mesh.getNumNodes()), 1.0f);
  std::vector<SbString> strings(size_t(mesh.getNumNodes()), SbString("s"));
  std::vector<SbVec3f> vectors(size_t(mesh.getNumNodes()), SbVec3f(1, 0, 0));
  mesh.addValuesSet(0, values.data(), "v");
  mesh.addStringsSet(0, strings.data(), "s");
  mesh.addVecsSet(0, vectors.data(), "w");
}

int numSets(const PbMesh& mesh)
{
  return mesh.getNumValuesSet() + mesh.getNumStringsSet() + mesh.getNumVecsSet();
}

TEST(PbRegularMesh1D, NodesAreSpacedEvenly)
{
  // Five nodes make four intervals, so the step is (1 - 0) / 4 = 0.25, which a float holds
  // exactly; that is why plain equality works here.
  PbRegularMesh1D mesh(5, 0, 1);
  const float expected[] = {0, 0.25f, 0.5f, 0.75f, 1};
  for (int n = 0; n < 5; ++n)
    EXPECT_EQ(mesh.getNodeCoord(n), SbVec3f(expected[n], 0, 0)) << "node " << n;
  EXPECT_EQ(mesh.getBoundingBox().getMin(), SbVec3f(0, 0, 0));
  EXPECT_EQ(mesh.getBoundingBox().getMax(), SbVec3f(1, 0, 0));
  int size = 0;
  // Start values that differ from the expected bounds reveal an output left unwritten.
  float xmin = -1, xmax = -1;
  mesh.getGeometry(size, xmin, xmax);
  EXPECT_EQ(size, 5);
  EXPECT_EQ(xmin, 0.0f);
  EXPECT_EQ(xmax, 1.0f);
}

TEST(PbRegularMesh1D, ASingleNodeLiesAtTheLowerBound)
{
  PbRegularMesh1D mesh(1, 2, 5);
  EXPECT_EQ(mesh.getNodeCoord(0), SbVec3f(2, 0, 0)) << "no NaN from a step over zero intervals";
  // The bounds may run downwards: the step is (0 - 4) / 2 = -2, giving 4, 2, 0. The box must still
  // put the smaller bound in its minimum.
  PbRegularMesh1D descending(3, 4, 0);
  EXPECT_EQ(descending.getNodeCoord(2), SbVec3f(0, 0, 0));
  EXPECT_FALSE(descending.getBoundingBox().isEmpty());
  EXPECT_EQ(descending.getBoundingBox().getMin(), SbVec3f(0, 0, 0));
}

// A geometry of another size makes every set stale; one of the same size keeps them.
TEST(PbMesh1D, ANewSizeRemovesEverySet)
{
  PbRegularMesh1D regular(4, 0, 3);
  addOneSetOfEachKind(regular);
  regular.setGeometry(4, 10, 13);
  EXPECT_EQ(numSets(regular), 3);
  // Both the call that keeps the sets and the one that removes them must end with the geometry
  // change as the reported type.
  EXPECT_EQ(regular.getChangeType(), PbBase::MESH_GEOMETRY_CHANGED);
  regular.setGeometry(6, 0, 5);
  EXPECT_EQ(numSets(regular), 0);
  EXPECT_EQ(regular.getChangeType(), PbBase::MESH_GEOMETRY_CHANGED);
  EXPECT_EQ(regular.getNumNodes(), 6);

  const float x4[] = {0, 1, 3, 7};
  PbIrregularMesh1D irregular(4, x4);
  addOneSetOfEachKind(irregular);
  const float y4[] = {1, 2, 3, 4};
  irregular.setGeometry(4, y4);
  EXPECT_EQ(numSets(irregular), 3);
  irregular.setGeometry(3, y4);
  EXPECT_EQ(numSets(irregular), 0);
}

TEST(PbIrregularMesh1D, ASmallerGeometryReusesTheArray)
{
  // The abscissas are unsorted, so the box has to come from a scan; taking the first and last
  // entries would give 5 and 2 instead of 1 and 5.
  const float x[] = {5, 1, 3, 2};
  PbIrregularMesh1D mesh(4, x);
  EXPECT_EQ(mesh.getBoundingBox().getMin(), SbVec3f(1, 0, 0));
  EXPECT_EQ(mesh.getBoundingBox().getMax(), SbVec3f(5, 0, 0));
  int size = 0;
  const float* before = nullptr;
  mesh.getGeometry(size, before);
  const float smaller[] = {8, 9};
  mesh.setGeometry(2, smaller);
  const float* after = nullptr;
  mesh.getGeometry(size, after);
  EXPECT_EQ(size, 2);
  EXPECT_EQ(after, before);
  EXPECT_EQ(mesh.getNodeCoord(1), SbVec3f(9, 0, 0));
  // The reused array still has room for four entries, so the box must cover only the two current
  // nodes. Scanning the old 3 and 2 behind them would give a minimum of 2.
  EXPECT_EQ(mesh.getBoundingBox().getMin(), SbVec3f(8, 0, 0));
}

TEST(PbIrregularMesh1D, CopiesAndAssignmentsOwnTheirAbscissas)
{
  const float x[] = {0, 2, 4};
  const float y[] = {7, 8, 9};
  PbIrregularMesh1D a(3, x);
  // Same size but other abscissas, so the assignment must really overwrite the values.
  PbIrregularMesh1D b(3, y);
  addOneSetOfEachKind(a);
  b = a;
  int size = 0;
  const float* xa = nullptr;
  const float* xb = nullptr;
  a.getGeometry(size, xa);
  b.getGeometry(size, xb);
  EXPECT_NE(xa, xb);
  EXPECT_EQ(std::vector<float>(xa, xa + 3), std::vector<float>(xb, xb + 3));
  EXPECT_EQ(numSets(b), 3);
  EXPECT_EQ(a == b, 0) << "meshes never compare equal";

  PbIrregularMesh1D c(a);
  const float* xc = nullptr;
  c.getGeometry(size, xc);
  EXPECT_NE(xc, xa);
  EXPECT_EQ(xc[2], 4.0f);
  EXPECT_EQ(numSets(c), 3) << "the size matches, so the copied sets stay";

  PbRegularMesh1D r(3, 0, 1);
  PbRegularMesh1D s(r);
  EXPECT_EQ(s.getNodeCoord(1), SbVec3f(0.5f, 0, 0));
  EXPECT_EQ(r == s, 0);
}

TEST(PbMesh1D, HasNodesButNoCells)
{
  PbRegularMesh1D mesh;
  EXPECT_TRUE(mesh.isEmpty());
  mesh.setGeometry(3, 0, 2);
  EXPECT_FALSE(mesh.isEmpty());
  // A 7 is put in before each query, since an array that was already empty would pass even if the
  // query never cleared it.
  PbArrayOfInt cells;
  cells.add(7);
  mesh.getNodeOwnerCellsInd(0, cells);
  EXPECT_EQ(cells.getNum(), 0);
  cells.add(7);
  mesh.getAdjacentCellsIndByFacet(0, cells);
  EXPECT_EQ(cells.getNum(), 0);
  cells.add(7);
  mesh.getAdjacentCellsIndByNode(0, cells);
  EXPECT_EQ(cells.getNum(), 0);
  cells.add(7);
  // One array serves as both input and output, so the query must cope with the two being the same
  // object.
  mesh.getNodesOwnerCellsInd(cells, cells);
  EXPECT_EQ(cells.getNum(), 0);
  SbVec3f pcoord;
  EXPECT_EQ(mesh.getCell(0), nullptr);
  EXPECT_EQ(mesh.findContainingCell(SbVec3f(1, 0, 0), 0.5f, pcoord), nullptr);
  EXPECT_EQ(mesh.getVolume(), 0.0f);
  EXPECT_EQ(mesh.getArea(), 0.0f);
  EXPECT_EQ(mesh.getLongestEdgeLength(), 0.0f);
  int index = 5;
  EXPECT_TRUE(mesh.getSmallestCellBox(index).isEmpty());
  EXPECT_EQ(index, -1);
}

TEST(PbMesh1D, APerCellValuesSetHoldsNoValue)
{
  PbRegularMesh1D mesh(3, 0, 2);
  const float values[3] = {1, 2, 3};
  // Three values are passed, but with no cells the set has length zero. The minimum query
  // therefore returns 0 and leaves 11 in place, and the printed header is followed directly by a
  // blank line.
  mesh.addValuesSet(4, values, PbMesh::PER_CELL, "cells");
  float min = 11;
  EXPECT_EQ(mesh.getMinValuesSet(4, min), 0);
  EXPECT_EQ(min, 11.0f);
  EXPECT_NE(printedText(mesh).find("index 4, name : cells, scalars ...\n\n"), std::string::npos);
}

TEST(PbMesh1D, PrintAddsSizeAndGeometry)
{
  PbRegularMesh1D regular(2, -1, 1);
  const std::string r = printedText(regular);
  EXPECT_NE(r.find("isDataDuplicate = TRUE\n"), std::string::npos) << "1D meshes always copy";
  EXPECT_NE(r.find("PbMesh1D:: size = 2\nPbRegularMesh1D:: m_xMin : -1.000000, m_xMax : 1.000000\n"), std::string::npos)
    << r;
  const float x[] = {0.5f, 2};
  PbIrregularMesh1D irregular(2, x);
  int size = 0;
  const float* array = nullptr;
  // The dump includes the address of the mesh's own array, so the expected text can only be built
  // at run time.
  irregular.getGeometry(size, array);
  char tail[96];
  snprintf(tail, sizeof tail, "PbIrregularMesh1D:: m_x (adress %p)\n0.500000 \n2.000000 \n",
           static_cast<const void*>(array));
  EXPECT_NE(printedText(irregular).find(tail), std::string::npos);
}

} // namespace
