// The README's recipe for a pie that shows every slice, rendered as the README's pictures are
// (1024 x 768 on black): under a domain of its own its names are sized for the pie, and every
// slice shows its own colour. With grouping on, the grouped slice takes the list's last colour.
#include "MessageCapture.h"
#include "PixelRegions.h"
#include "RenderHelper.h"
#include "SceneText.h"

#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The README's fragment, as it stands there.
const char* const EVERY_SLICE = R"(
    PoDomain { min 0 0 0  max 10 10 1 }       # texts 0.025 x 10 = 0.25 high
    PoPieChart2D {
      center 5 5  radius 3  sliceGroupActive FALSE
      sliceText [ "A", "B", "C", "D", "E", "F", "G", "H" ]  sliceValue [ 40, 30, 15, 4, 4, 3, 2, 2 ]
      sliceColor [ 0.9 0.25 0.2, 0.95 0.6 0.1, 0.9 0.85 0.2, 0.3 0.7 0.3, 0.2 0.7 0.7,
                   0.25 0.45 0.9, 0.55 0.35 0.8, 0.85 0.4 0.7, 0.6 0.6 0.6 ]   # the last: "Others"
      intAnnotValueVisibility FALSE           # values inside slices of 2 to 4 % would overlap
    }
)";

const float COLOURS[9][3] = {{0.9f, 0.25f, 0.2f},  {0.95f, 0.6f, 0.1f}, {0.9f, 0.85f, 0.2f},
                             {0.3f, 0.7f, 0.3f},   {0.2f, 0.7f, 0.7f},  {0.25f, 0.45f, 0.9f},
                             {0.55f, 0.35f, 0.8f}, {0.85f, 0.4f, 0.7f}, {0.6f, 0.6f, 0.6f}};

class PieRecipe : public MessageCapture {
protected:
  static void SetUpTestSuite() { setenv("COIN_FORCE_FREETYPE_OFF", "1", 1); }

  // The picture of the fragment, its names drawn green (the outlines share their grey).
  std::vector<unsigned char> render(std::string fragment)
  {
    const std::string pie = "PoPieChart2D {";
    const size_t at = fragment.find(pie);
    EXPECT_NE(at, std::string::npos);
    if (at == std::string::npos)
      return {};
    fragment.insert(at + pie.size(), " extAnnotTextApp AppearanceKit { material Material { diffuseColor 0 1 0 } }\n");
    SoSeparator* scene = readSceneText("#Inventor V2.1 ascii\nSeparator {\n" + fragment + "}\n");
    EXPECT_NE(scene, nullptr) << fragment;
    if (!scene)
      return {};
    scene->ref();
    std::vector<unsigned char> rgba = tessaroRenderRGBA(scene, WIDTH, HEIGHT);
    scene->unref();
    EXPECT_FALSE(rgba.empty());
    return rgba;
  }

  // Pixels of each of the nine colours of the list.
  static std::vector<int> colourCounts(const std::vector<unsigned char>& rgba)
  {
    std::vector<int> counts;
    for (const float* c : COLOURS) {
      unsigned char colour[3];
      colourOf(c[0], c[1], c[2], colour);
      counts.push_back(colourCount(rgba, colour));
    }
    return counts;
  }

  static constexpr int WIDTH = 1024, HEIGHT = 768;
  static constexpr unsigned char GREEN[3] = {0, 255, 0};
};

TEST_F(PieRecipe, EverySliceShowsItsColourAndAReadableName)
{
  const std::vector<unsigned char> rgba = render(EVERY_SLICE);
  ASSERT_FALSE(rgba.empty());
  const std::vector<int> counts = colourCounts(rgba);
  // The smallest slices (2 % of a pie about 380 pixels across) cover over 2000 pixels each.
  for (int i = 0; i < 8; ++i)
    EXPECT_GT(counts[size_t(i)], 1000) << "slice " << i;
  EXPECT_EQ(counts[8], 0) << "no slice is grouped";
  // Capitals of 0.25 units beside a pie of radius 3: about 12 pixels, where the default domain
  // made them a pixel or two.
  EXPECT_GE(tallestRegion(rgba, WIDTH, GREEN), 9);
  EXPECT_TRUE(messages.empty()) << messages.front().text;
}

TEST_F(PieRecipe, TheGroupedSliceTakesTheLastColour)
{
  std::string grouped = EVERY_SLICE;
  const std::string off = "  sliceGroupActive FALSE";
  grouped.erase(grouped.find(off), off.size());
  const std::vector<int> counts = colourCounts(render(grouped));
  ASSERT_EQ(counts.size(), 9u);
  // A, B and C keep their colours; D to H (15 %) are drawn as one slice in the ninth.
  for (int i = 0; i < 3; ++i)
    EXPECT_GT(counts[size_t(i)], 10000) << "slice " << i;
  for (int i = 3; i < 8; ++i)
    EXPECT_EQ(counts[size_t(i)], 0) << "slice " << i;
  EXPECT_GT(counts[8], 10000);
  EXPECT_TRUE(messages.empty()) << messages.front().text;
}

} // namespace
