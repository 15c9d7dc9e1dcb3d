/*
 * Checks how PiStreamPath records a line: newPoint() opens an entry, then the save calls fill in
 * its point, value, speed or time. Each array is allocated on its first store and grows when full,
 * so a quantity that was never saved has a null getter. clear() resets the count but keeps the
 * arrays.
 */
#include <gtest/gtest.h>

#include <Tessaro/meshalgo/PiStreamPath.h>

namespace {

// Entry i gets x = offset + i and value offset + i / 2, so a batch is recognised later by its
// offset.
void record(PiStreamPath& path, int count, float offset)
{
  for (int i = 0; i < count; ++i) {
    SbVec3f p(offset + i, 2.0f * i, 0.0f);
    path.newPoint();
    path.savePoint(p);
    path.saveValue(offset + 0.5f * i);
  }
}

TEST(PiStreamPathTest, RecordsPointsAndValuesAcrossGrowth)
{
  PiStreamPath path;
  EXPECT_EQ(path.getNumPoints(), 0);
  EXPECT_EQ(path.getPoints(), nullptr);
  EXPECT_EQ(path.getSpeeds(), nullptr) << "arrays that were never written stay unallocated";

  record(path, 50, 0.0f);
  const float(*first)[3] = path.getPoints();
  ASSERT_NE(first, nullptr);
  record(path, 1, 100.0f);
  EXPECT_NE(path.getPoints(), first) << "50 entries at the first store, then grown";

  record(path, 200, 1000.0f);
  ASSERT_EQ(path.getNumPoints(), 251);
  EXPECT_EQ(path.getPoints()[10][1], 20.0f);
  EXPECT_EQ(path.getPoints()[50][0], 100.0f);
  // 50 + 1 + 200 entries make index 250 the last of the third batch, where i is 199: 1000 + 99.5 =
  // 1099.5.
  EXPECT_EQ(path.getValues()[250], 1000.0f + 0.5f * 199);
  EXPECT_EQ(path.getTimes(), nullptr);
}

TEST(PiStreamPathTest, ClearKeepsTheArraysForTheNextLine)
{
  PiStreamPath path;
  record(path, 120, 0.0f);
  const float(*points)[3] = path.getPoints();
  const float* values = path.getValues();
  path.endsAtSkin(1);
  path.clear();
  EXPECT_EQ(path.getNumPoints(), 0);
  record(path, 100, 7.0f);
  EXPECT_EQ(path.getNumPoints(), 100);
  // 100 entries fit where 120 did, so refilling must not move the arrays.
  EXPECT_EQ(path.getPoints(), points);
  EXPECT_EQ(path.getValues(), values);
  EXPECT_EQ(path.getPoints()[0][0], 7.0f);
}

TEST(PiStreamPathTest, SpeedsAndTimesSavedForLaterPointsOnly)
{
  // A store that starts at a point beyond the first capacity must grow far enough at once.
  PiStreamPath path;
  for (int i = 0; i < 180; ++i) {
    path.newPoint();
    if (i >= 120) {
      SbVec3f speed(float(i), 0, 0);
      path.saveSpeed(speed);
      path.saveTime(0.1f * i);
    }
  }
  ASSERT_NE(path.getSpeeds(), nullptr);
  EXPECT_EQ(path.getSpeeds()[179][0], 179.0f);
  EXPECT_EQ(path.getSpeeds()[120][0], 120.0f);
  EXPECT_FLOAT_EQ(path.getTimes()[179], 17.9f);
  EXPECT_EQ(path.getPoints(), nullptr);
}

TEST(PiStreamPathTest, StoresBeforeTheFirstPointAreIgnored)
{
  PiStreamPath path;
  SbVec3f p(1, 2, 3);
  path.savePoint(p);
  path.saveValue(4.0f);
  EXPECT_EQ(path.getNumPoints(), 0);
  EXPECT_EQ(path.getPoints(), nullptr);
}

} // namespace
