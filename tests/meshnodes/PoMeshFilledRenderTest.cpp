// Headless renders of filled meshes: the surface is drawn and coloured as the scene says.

#include <gtest/gtest.h>

#include "MeshNodesTestSupport.h"
#include "RenderHelper.h"

#include <Tessaro/meshnodes/PoMeshFilled.h>

#include <cmath>
#include <functional>
#include <utility>

using namespace meshnodes_test;

namespace {

// Side of the square image in pixels. The thresholds on drawn pixels below are fractions of its
// 128 * 128 = 16384.
const int kSize = 128;

// A hill over [-1, 1]^2 on 31 x 31 nodes: 2 at the centre, about 0 in the corners.
PbMesh2D* makeHill()
{
  // An odd number puts node 15 exactly at -1 + 2 * 15 / 30 = 0, so the peak value 2 is reached at
  // a node. In a corner the value is 2 * exp(-4), about 0.04.
  const int n = 31;
  auto* grid = new PbRegularCartesianGrid2D(n, n, -1.0f, -1.0f, 1.0f, 1.0f, TRUE);
  std::vector<float> values;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const float x = -1.0f + 2.0f * float(i) / float(n - 1);
      const float y = -1.0f + 2.0f * float(j) / float(n - 1);
      values.push_back(2.0f * std::exp(-2.0f * (x * x + y * y)));
    }
  grid->addValuesSet(NODE_SET, values.data(), "hill");
  return grid;
}

struct PixelStats {
  int drawn = 0;
  int reddish = 0;
  int bluish = 0;
};

// Reads four bytes per pixel and ignores alpha. A pure black pixel counts as background.
PixelStats stats(const std::vector<unsigned char>& rgba)
{
  PixelStats s;
  for (size_t p = 0; p + 3 < rgba.size(); p += 4) {
    const int r = rgba[p], g = rgba[p + 1], b = rgba[p + 2];
    if (r + g + b == 0)
      continue;
    ++s.drawn;
    // The comparison adds 0 or 1. (200, 50, 40) is reddish; (90, 60, 50) is not, as 90 does not
    // exceed 100. The floor of 40 keeps nearly black pixels out of both counts.
    s.reddish += r > 2 * b && r > 40;
    s.bluish += b > 2 * r && b > 40;
  }
  return s;
}

} // namespace

class PoMeshFilledRender : public ::testing::TestWithParam<int> {};

// The hill fills the view; its centre is red and its corners blue, per node and in bands.
TEST_P(PoMeshFilledRender, ColouredSurfaceFillsTheView)
{
  std::unique_ptr<PbMesh2D> hill(makeHill());
  KitScene<PoMeshFilled> scene(hill.get());
  scene.kit->valuesIndex = NODE_SET;
  scene.kit->coloringType = GetParam();
  const std::vector<unsigned char> rgba = tessaroRenderRGBA(scene.root, kSize, kSize);
  // An empty image means that nothing could be rendered, so the test is skipped before any pixel
  // is judged.
  if (rgba.empty())
    GTEST_SKIP() << "no headless GL context";
  // Shows that the requested colouring was really used and not replaced by another; it can be read
  // only after the render.
  EXPECT_EQ(scene.kit->getEffectiveColoring(), GetParam());
  const PixelStats s = stats(rgba);
  EXPECT_GT(s.drawn, kSize * kSize / 3) << "the square fills much of the view";
  EXPECT_GT(s.reddish, 50) << "the top of the hill";
  EXPECT_GT(s.bluish, 50) << "the foot of the hill";
}

std::string colouringName(const ::testing::TestParamInfo<int>& info)
{
  // Looked up by the numeric value of the colouring, so the order must follow the enumeration and
  // the values must stay within 0 to 4.
  static const char* const names[] = {"Inherited", "Average", "Mapping", "Contouring", "TextureContouring"};
  return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Colourings, PoMeshFilledRender,
                         ::testing::Values(int(PoMesh::COLOR_MAPPING), int(PoMesh::COLOR_AVERAGE),
                                           int(PoMesh::COLOR_CONTOURING), int(PoMesh::COLOR_TEXTURE_CONTOURING)),
                         colouringName);

TEST(PoMeshFilledRender, FullyTransparentFacesLeaveAHole)
{
  std::unique_ptr<PbMesh2D> hill(makeHill());
  KitScene<PoMeshFilled> scene(hill.get());
  // Values above 1 become fully transparent. The hill exceeds 1 where 2 * exp(-2 r^2) > 1, a disc
  // of radius about 0.59 covering some 27 percent of the square.
  scene.mapping->transparencyEnabled = TRUE;
  scene.mapping->maxThresholdEnabled = TRUE;
  scene.mapping->maxThreshold = 1.0f;
  scene.mapping->maxThresholdTransparency = 1.0f;
  scene.kit->valuesIndex = NODE_SET;
  scene.kit->coloringType = PoMesh::COLOR_AVERAGE;
  const std::vector<unsigned char> rgba = tessaroRenderRGBA(scene.root, kSize, kSize);
  if (rgba.empty())
    GTEST_SKIP() << "no headless GL context";
  // The centre pixel lies in the pruned top of the hill.
  const size_t centre = 4 * size_t((kSize / 2) * kSize + kSize / 2);
  EXPECT_EQ(rgba[centre] + rgba[centre + 1] + rgba[centre + 2], 0);
  EXPECT_GT(stats(rgba).drawn, kSize * kSize / 4) << "the foot of the hill stays";
}

// The quad meshes of curved, polar and lifted grids are lit from the viewer's side like the flat
// grids, not left dark.
TEST(PoMeshFilledRender, QuadMeshesAreLit)
{
  const float r[] = {0.5f, 1.0f, 1.5f, 2.0f};
  const float t[] = {0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f};
  std::vector<float> lift;
  // 31 * 31 heights, one per node. The remainder makes them depend on the second index only, a
  // wave of height 0.3 whose slopes face both ways.
  for (int n = 0; n < 31 * 31; ++n)
    lift.push_back(0.3f * std::sin(0.2f * float(n % 31)));
  // The lambdas hold references to r, t and lift, so they must be called while those arrays exist,
  // as the loop below does.
  const std::vector<std::pair<const char*, std::function<PbMesh2D*()>>> grids = {
    {"polar", [&] { return static_cast<PbMesh2D*>(new PbPolarGrid2D(4, 6, r, t, TRUE)); }},
    {"cartesian", makeCartesian},
    {"lifted",
     [&] { return static_cast<PbMesh2D*>(new PbRegularCartesianGrid2D(31, 31, -1, -1, 1, 1, lift.data(), TRUE)); }},
  };
  for (const auto& grid : grids) {
    SCOPED_TRACE(grid.first);
    std::unique_ptr<PbMesh2D> mesh(grid.second());
    KitScene<PoMeshFilled> scene(mesh.get());
    const std::vector<unsigned char> rgba = tessaroRenderRGBA(scene.root, kSize, kSize);
    if (rgba.empty())
      GTEST_SKIP() << "no headless GL context";
    // Averaged over drawn pixels only, so the share of the view a grid covers does not matter. The
    // sum joins three channels, hence the limit of 3 * 100, and the check on drawn also rules out
    // a division by zero.
    long brightness = 0;
    int drawn = 0;
    for (size_t p = 0; p + 3 < rgba.size(); p += 4) {
      const int sum = rgba[p] + rgba[p + 1] + rgba[p + 2];
      drawn += sum > 0;
      brightness += sum;
    }
    ASSERT_GT(drawn, 100);
    EXPECT_GT(brightness / drawn, 3 * 100) << "the default grey material under the headlight";
  }
}
