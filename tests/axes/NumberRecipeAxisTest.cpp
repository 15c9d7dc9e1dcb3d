// The README's recipe for plain numbers (a numeric display format in a Separator with the contour
// kit and the legend) beside an axis graduated every 0.5: scoped, the format leaves the axis as
// it was; unscoped, the axis takes it, reads "0 1 1 2 2 ..." and says so once a build.
#include <Tessaro/axes/PoLinearAxis.h>
#include <Tessaro/axes/PoPolarLinAxis.h>
#include <Tessaro/legends/PoNonLinearValueLegend2.h>

#include "AxisTestSupport.h"
#include "NodeSearch.h"
#include "RenderHelper.h"
#include "SceneText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using axistest::group;
using axistest::texts;

// Heights in metres over a 5 x 3 km map.
const char* const MAP = R"(
  PoRegularCartesianGrid2D {
    mesh
      3 2    # num_x, num_y
      0 0    # x_min, y_min
      5 3    # x_max, y_max
      0   # 2D mesh
      0   # number of string data-set
      1   # number of scalar data-set
      0   # number of vector data-set
      # set of scalars, index 0, binding per node
      "height"   # set name
      300 400 600 700 900 1000
  }
  PoNonLinearDataMapping2 {
    type NON_LINEAR_PER_LEVEL
    value [ 500, 700, 900 ]
    color [ 0.1 0.1 0.4, 0.2 0.4 0.8, 0.9 0.9 0.6, 0.8 0.3 0.1 ]
  }
  PoIsovaluesList { isovaluesList [ 500, 700, 900 ] }
)";

// The README's recipe, as it stands there.
const char* const SCOPED_RECIPE = R"(
  Separator {
    PoNumericDisplayFormat { formatType INTEGER_FORMAT }
    PoMeshContouring { valuesIndex 0  annotIsVisible TRUE }
    PoNonLinearValueLegend2 { start 11 0  end 13 6 }
  }
)";

// The same nodes with the format left to reach what follows.
const char* const UNSCOPED_RECIPE = R"(
  PoNumericDisplayFormat { formatType INTEGER_FORMAT }
  PoMeshContouring { valuesIndex 0  annotIsVisible TRUE }
  PoNonLinearValueLegend2 { start 11 0  end 13 6 }
)";

const char* const WARNING = "prints equal neighbouring labels";

class NumberRecipeAxis : public axistest::AxisScene {
protected:
  static void SetUpTestSuite() { setenv("COIN_FORCE_FREETYPE_OFF", "1", 1); }

  // The scene of the parts followed by a kilometre axis graduated every `step`; held by the test.
  SoSeparator* scene(const std::string& parts, float step)
  {
    const std::string text = "#Inventor V2.1 ascii\nSeparator {\n" + parts +
                             "  PoLinearAxis { start 0 -0.5 0  end 5  step " + std::to_string(step) + " }\n}\n";
    SoSeparator* read = readSceneText(text);
    EXPECT_NE(read, nullptr) << text;
    if (read)
      read->ref();
    return read;
  }

  static std::vector<std::string> axisLabels(SoSeparator* scene)
  {
    return texts(group(firstOfType<PoLinearAxis>(scene), "mainGradText"));
  }

  static void render(SoSeparator* scene) { EXPECT_FALSE(tessaroRenderRGBA(scene, 200, 150).empty()); }
};

TEST_F(NumberRecipeAxis, FormatScopedLeavesTheAxisAsItWas)
{
  SoSeparator* alone = scene(MAP, 0.5f);
  render(alone);
  const std::vector<std::string> asItWas = axisLabels(alone);
  alone->unref();
  ASSERT_EQ(asItWas.size(), 11u);
  for (size_t i = 1; i < asItWas.size(); ++i)
    EXPECT_NE(asItWas[i], asItWas[i - 1]) << i;

  SoSeparator* recipe = scene(std::string(MAP) + SCOPED_RECIPE, 0.5f);
  render(recipe);
  render(recipe);
  EXPECT_EQ(axisLabels(recipe), asItWas);
  // The recipe still does its work: the legend writes the plain values.
  const std::vector<std::string> legend =
    texts(firstOfType<PoNonLinearValueLegend2>(recipe)->getPart("valueText", FALSE));
  EXPECT_NE(std::find(legend.begin(), legend.end(), "500"), legend.end()) << ::testing::PrintToString(legend);
  EXPECT_EQ(count(WARNING), 0);
  EXPECT_TRUE(messages.empty()) << messages.front().text;
  recipe->unref();
}

TEST_F(NumberRecipeAxis, FormatUnscopedReachesTheAxisWithOneWarningPerBuild)
{
  SoSeparator* recipe = scene(std::string(MAP) + UNSCOPED_RECIPE, 0.5f);
  render(recipe);
  render(recipe);
  // The labels stay as the format makes them.
  EXPECT_EQ(axisLabels(recipe), axistest::strs({"0", "1", "1", "2", "2", "3", "3", "4", "4", "5", "5"}));
  EXPECT_EQ(count(WARNING), 1);
  EXPECT_EQ(count("PoLinearAxis: graduated every 0.5, it prints equal neighbouring labels (\"1\" twice)"), 1);
  EXPECT_EQ(messages.size(), 1u);

  // A new build says it again.
  auto* axis = firstOfType<PoLinearAxis>(recipe);
  axis->gradFontSize = 0.05f;
  render(recipe);
  EXPECT_EQ(count(WARNING), 2);

  // Hidden labels print nothing to confuse.
  axis->gradVisibility = PoAxis::VISIBILITY_OFF;
  render(recipe);
  EXPECT_EQ(count(WARNING), 2);
  recipe->unref();

  // Whole-number graduations stay told apart under the same format, with no word.
  SoSeparator* whole = scene(std::string(MAP) + UNSCOPED_RECIPE, 1.0f);
  render(whole);
  EXPECT_EQ(axisLabels(whole), axistest::strs({"0", "1", "2", "3", "4", "5"}));
  EXPECT_EQ(count(WARNING), 2);
  whole->unref();
}

// The polar axis of radii writes its graduations through the same format, and says it too.
TEST_F(NumberRecipeAxis, PolarRadiusAxisUnderTheUnscopedFormatWarns)
{
  const std::string text = "#Inventor V2.1 ascii\nSeparator {\n" + std::string(MAP) + UNSCOPED_RECIPE +
                           "  PoPolarLinAxis { startRadius 0  endRadius 2  step 0.5 }\n}\n";
  SoSeparator* recipe = readSceneText(text);
  ASSERT_NE(recipe, nullptr);
  recipe->ref();
  render(recipe);
  render(recipe);
  EXPECT_EQ(texts(group(firstOfType<PoPolarLinAxis>(recipe), "mainGradText")),
            axistest::strs({"0", "1", "1", "2", "2"}));
  EXPECT_EQ(count("PoPolarLinAxis: graduated every 0.5, it prints equal neighbouring labels (\"1\" twice)"), 1);
  EXPECT_EQ(messages.size(), 1u);
  recipe->unref();
}

} // namespace
