/*
 * Checks a single axis-aligned rectangular cell built without a mesh, set either from four extents
 * or from axis arrays with a cell position. Each test calls set first, then reads the location,
 * measures or dump that follow from the extents.
 */
#include <gtest/gtest.h>

#include <Tessaro/mesh/PbPixelCell.h>

#include "PrintedText.h"

#include <string>

namespace {

// A pixel of zero width contains no point, not even one on its own edge (0/0).
TEST(PbPixelCell, ZeroWidthContainsNoPoint)
{
  PbPixelCell cell(nullptr);
  // The extents are passed as xmin, ymin, xmax, ymax, so both x ends are 2 here.
  ASSERT_EQ(cell.set(2.0f, 0.0f, 2.0f, 1.0f, 3, 3, 0, 0), 1);
  for (float px : {1.0f, 2.0f, 3.0f}) {
    SbVec3f pcoord;
    EXPECT_EQ(cell.locatePoint(SbVec3f(px, 0.5f, 0), 1.0f, pcoord), 0) << "x = " << px;
  }
}

TEST(PbPixelCell, ExtentGivesBoxCentreAndMeasures)
{
  const float x[3] = {0, 1, 4}, y[3] = {-1, 1, 2};
  PbPixelCell cell(nullptr);
  // Cell (1, 0) spans x 1 to 4 and y -1 to 1. With two cells along y its index is 1 * 2 + 0 = 2.
  ASSERT_EQ(cell.set(x, y, 3, 3, 1, 0), 1);
  EXPECT_EQ(cell.getIndex(), 2);
  EXPECT_EQ(cell.getBoundingBox().getMin(), SbVec3f(1, -1, 0));
  EXPECT_EQ(cell.getBoundingBox().getMax(), SbVec3f(4, 1, 0));
  EXPECT_EQ(cell.getCenter(), SbVec3f(2.5f, 0, 0));
  EXPECT_FLOAT_EQ(cell.getArea(), 6.0f);
  EXPECT_FLOAT_EQ(cell.getLongestEdgeLength(), 3.0f);
  // The point's z is ignored.
  SbVec3f pcoord;
  EXPECT_EQ(cell.locatePoint(SbVec3f(2.5f, 0.5f, 100), 0, pcoord), 1);
  // The local coordinates are (2.5 - 1) / 3 = 0.5 and (0.5 + 1) / 2 = 0.75.
  EXPECT_EQ(pcoord, SbVec3f(0.5f, 0.75f, 0));
}

TEST(PbPixelCell, PrintAddsTheExtent)
{
  PbPixelCell cell(nullptr);
  cell.set(1.0f, 2.0f, 3.0f, 4.0f, 2, 2, 0, 0);
  const std::string dump = printedText(cell);
  EXPECT_NE(dump.find("PbCell:: node 3 : 3.000000 4.000000 0.000000\n"
                      "PbCell:: node 1 : 1.000000 4.000000 0.000000\n"
                      "PbPixelCell:: xmin xmax : 1.000000 3.000000\n"
                      "PbPixelCell:: ymin ymax : 2.000000 4.000000\n"),
            std::string::npos)
    << dump;
}

} // namespace
