// The README's recipe for legends beside a chart whose domain is not square: the legend in a
// Separator with a square domain of its own keeps its boxes square, where the chart's domain
// alone flattens them; the pie below it is drawn in the legend's colours with readable texts.
#include "MessageCapture.h"
#include "PixelRegions.h"
#include "RenderHelper.h"
#include "SceneText.h"

#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The README's fragment, as it stands there.
const char* const RECIPE = R"(
    PoDomain { min 0 0 0  max 50 120 1 }      # the chart's domain
    PoGroup2Axis { start 0 0  end 50 120 }
    Separator {
      PoDomain { min 0 0 0  max 50 50 1 }     # square, with the chart's x range
      PoItemLegend { start 55 30  end 75 50  item [ "Rain", "Snow" ]  boxColor [ 0.2 0.4 0.9, 0.9 0.3 0.2 ] }
      PoPieChart2D { center 65 12  radius 10  sliceText [ "Rain", "Snow" ]  sliceValue [ 60, 40 ]
                     sliceColor [ 0.2 0.4 0.9, 0.9 0.3 0.2 ]                   # the legend's colours
                     extAnnotTextFontSize 0.035  intAnnotValueFontSize 0.035 }  # 0.035 x 50: 1.75 high
    }
)";

const char* const OWN_DOMAIN = "      PoDomain { min 0 0 0  max 50 50 1 }     # square, with the chart's x range\n";

// Width and height in pixels of the region of one colour (unlit, so drawn as given).
struct Extent {
  int width = 0;
  int height = 0;
  int below = 0; ///< pixels of the colour under the region's rows
};

// The topmost rows holding the colour, up to the first row without it: the legend's box, above
// the pie slice of the same colour.
Extent extentOf(const std::vector<unsigned char>& rgba, int width, const unsigned char colour[3])
{
  const int height = int(rgba.size() / 4) / width;
  int x0 = width, x1 = -1, y0 = -1, y1 = -1;
  for (int y = 0; y < height && (y1 < 0 || y1 == y - 1); ++y)
    for (int x = 0; x < width; ++x) {
      if (!isColour(&rgba[size_t(y * width + x) * 4], colour))
        continue;
      if (y0 < 0)
        y0 = y;
      y1 = y;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
    }
  if (x1 < 0)
    return {};
  const std::vector<unsigned char> under(rgba.begin() + size_t(y1 + 1) * width * 4, rgba.end());
  return Extent{x1 - x0 + 1, y1 - y0 + 1, colourCount(under, colour)};
}

class LegendOwnDomain : public MessageCapture {
protected:
  static void SetUpTestSuite() { setenv("COIN_FORCE_FREETYPE_OFF", "1", 1); }

  static std::vector<unsigned char> render(const std::string& parts, int width, int height)
  {
    SoSeparator* scene = readSceneText("#Inventor V2.1 ascii\nSeparator {\n" + parts + "}\n");
    EXPECT_NE(scene, nullptr) << parts;
    if (!scene)
      return {};
    scene->ref();
    std::vector<unsigned char> rgba = tessaroRenderRGBA(scene, width, height);
    scene->unref();
    EXPECT_FALSE(rgba.empty());
    return rgba;
  }

  // The legend boxes' extents of the scene, rendered width x height.
  static std::vector<Extent> boxes(const std::string& parts, int width = 600, int height = 400)
  {
    const std::vector<unsigned char> rgba = render(parts, width, height);
    if (rgba.empty())
      return {};
    return {extentOf(rgba, width, RAIN), extentOf(rgba, width, SNOW)};
  }

  static constexpr unsigned char RAIN[3] = {51, 102, 230}, SNOW[3] = {230, 77, 51};
};

TEST_F(LegendOwnDomain, KeepsTheBoxesSquareUnderAChartDomainThatIsNot)
{
  for (const Extent& box : boxes(RECIPE)) {
    ASSERT_GT(box.height, 10);
    EXPECT_NEAR(double(box.width) / box.height, 1.0, 0.08) << box.width << " x " << box.height;
  }
  EXPECT_TRUE(messages.empty()) << messages.front().text;

  // Without the square domain the chart's flattens the boxes to 50/120 of their height.
  std::string inChartDomain = RECIPE;
  inChartDomain.erase(inChartDomain.find(OWN_DOMAIN), std::string(OWN_DOMAIN).size());
  for (const Extent& box : boxes(inChartDomain)) {
    ASSERT_GT(box.height, 4);
    EXPECT_GT(double(box.width) / box.height, 1.8) << box.width << " x " << box.height;
  }
}

TEST_F(LegendOwnDomain, ThePieBelowIsDrawnInTheLegendsColoursWithReadableTexts)
{
  // As the README's pictures are rendered: 1024 x 768 on black.
  const int width = 1024, height = 768;
  const std::vector<Extent> shares = boxes(RECIPE, width, height);
  ASSERT_EQ(shares.size(), 2u);
  ASSERT_GT(shares[1].below, 1000) << "the pie's slices are coloured";
  // Rain 60, Snow 40, less the black value box over each.
  EXPECT_NEAR(double(shares[0].below) / shares[1].below, 60.0 / 40.0, 0.3);

  // The pie's texts, drawn green to tell them from the outlines: 1.75 units of a chart 120
  // units high, about 10 pixels, where the default 1.25 units drew them about 7.
  std::string greenTexts = RECIPE;
  const std::string pie = "PoPieChart2D {";
  greenTexts.insert(greenTexts.find(pie) + pie.size(),
                    " extAnnotTextApp AppearanceKit { material Material { diffuseColor 0 1 0 } }\n"
                    " intAnnotValueApp AppearanceKit { material Material { diffuseColor 0 1 0 } }\n");
  const unsigned char green[3] = {0, 255, 0};
  EXPECT_GE(tallestRegion(render(greenTexts, width, height), width, green), 9);
  EXPECT_TRUE(messages.empty()) << messages.front().text;
}

} // namespace
