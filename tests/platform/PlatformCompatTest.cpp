/*
 * Checks conversions into Inventor's narrower types: 32-bit pixels to short vectors, a size with a
 * scale to a viewport region, and double-precision maths to single. Each test builds its inputs in
 * place and compares the returned or filled value. No scene graph or library initialisation is
 * involved.
 */
#include <gtest/gtest.h>

#include <Tessaro/platform/PlatformCompat.h>

namespace {

struct PixelsCase {
  const char* name;
  SbVec2i32 origin, size;
  SbVec2s expectedOrigin, expectedSize;
};

// 32-bit pixel values are clamped to what the region keeps, never wrapped.
TEST(PlatformCompat, ViewportPixelsAreClampedNotWrapped)
{
  const PixelsCase cases[] = {
    {"in range", SbVec2i32(10, 20), SbVec2i32(300, 200), SbVec2s(10, 20), SbVec2s(300, 200)},
    {"too large", SbVec2i32(0, 0), SbVec2i32(40000, 70000), SbVec2s(0, 0), SbVec2s(32767, 32767)},
    {"too small", SbVec2i32(-40000, 5), SbVec2i32(10, 10), SbVec2s(-32768, 5), SbVec2s(10, 10)},
  };
  for (const PixelsCase& c : cases) {
    SCOPED_TRACE(c.name);
    SbViewportRegion region(100, 100);
    // SbVec2s holds 16-bit shorts, so 40000 and 70000 both stop at 32767; a plain cast would turn
    // 40000 into -25536.
    plSetViewportPixels(region, c.origin, c.size);
    EXPECT_EQ(region.getViewportOriginPixels(), c.expectedOrigin);
    EXPECT_EQ(region.getViewportSizePixels(), c.expectedSize);
  }
}

TEST(PlatformCompat, ViewportRegionOfAGivenSize)
{
  const SbViewportRegion unit = plViewportRegion(0, 0, 1.0f);
  EXPECT_EQ(unit.getWindowSize(), SbVec2s(0, 0));
  EXPECT_FLOAT_EQ(unit.getPixelsPerInch(), 72.0f);
  const SbViewportRegion scaled = plViewportRegion(20, 10, 2.0f);
  EXPECT_EQ(scaled.getWindowSize(), SbVec2s(20, 10));
  // The scale multiplies the 72 pixels per inch but leaves the window size alone.
  EXPECT_FLOAT_EQ(scaled.getPixelsPerInch(), 144.0f);
}

TEST(PlatformCompat, DoublePrecisionToSingle)
{
  SbMatrixd matrix;
  matrix.setTranslate(SbVec3d(1.0, 2.0, 3.0));
  const SbMatrix single = plToSingle(matrix);
  // Inventor matrices keep the translation in row 3.
  EXPECT_FLOAT_EQ(single[3][0], 1.0f);
  EXPECT_FLOAT_EQ(single[3][2], 3.0f);
  EXPECT_EQ(plToSingle(SbVec3d(0.5, -1.0, 2.0)), SbVec3f(0.5f, -1.0f, 2.0f));
  const SbRotationd rotation(SbVec3d(0, 0, 1), 0.5);
  SbVec3f axis;
  float angle;
  plToSingle(rotation).getValue(axis, angle);
  EXPECT_NEAR(angle, 0.5f, 1e-6f);
  EXPECT_NEAR(axis[2], 1.0f, 1e-6f);
}

} // namespace
