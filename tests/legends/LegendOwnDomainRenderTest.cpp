// The README's recipe for legends beside a chart whose domain is not square: the legend in a
// Separator with a square domain of its own keeps its boxes square, where the chart's domain
// alone flattens them.
#include "MessageCapture.h"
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
      PoPieChart2D { center 65 12  radius 8  sliceText [ "Rain", "Snow" ]  sliceValue [ 60, 40 ] }
    }
)";

const char* const OWN_DOMAIN = "      PoDomain { min 0 0 0  max 50 50 1 }     # square, with the chart's x range\n";

// Width and height in pixels of the region of one colour (unlit, so drawn as given).
struct Extent {
  int width = 0;
  int height = 0;
};

Extent extentOf(const std::vector<unsigned char>& rgba, int width, const unsigned char colour[3])
{
  int x0 = width, x1 = -1, y0 = 1 << 30, y1 = -1;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    if (std::abs(rgba[i] - colour[0]) > 2 || std::abs(rgba[i + 1] - colour[1]) > 2 ||
        std::abs(rgba[i + 2] - colour[2]) > 2)
      continue;
    const int x = int(i / 4) % width, y = int(i / 4) / width;
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
  }
  return x1 < 0 ? Extent{} : Extent{x1 - x0 + 1, y1 - y0 + 1};
}

class LegendOwnDomain : public MessageCapture {
protected:
  static void SetUpTestSuite() { setenv("COIN_FORCE_FREETYPE_OFF", "1", 1); }

  // The legend boxes' extents of the scene, rendered 600 x 400.
  std::vector<Extent> boxes(const std::string& parts)
  {
    SoSeparator* scene = readSceneText("#Inventor V2.1 ascii\nSeparator {\n" + parts + "}\n");
    EXPECT_NE(scene, nullptr) << parts;
    if (!scene)
      return {};
    scene->ref();
    const int width = 600, height = 400;
    const std::vector<unsigned char> rgba = tessaroRenderRGBA(scene, width, height);
    scene->unref();
    EXPECT_FALSE(rgba.empty());
    const unsigned char rain[3] = {51, 102, 230}, snow[3] = {230, 77, 51};
    return {extentOf(rgba, width, rain), extentOf(rgba, width, snow)};
  }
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

} // namespace
