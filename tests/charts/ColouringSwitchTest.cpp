// Kits with several colourings: what one colouring writes into a material must not outlive a
// switch to another. A transparent mapping's transparency left behind by the colour list made
// histogram bars invisible; the same switches are run on the other kits with a colouring field.

#include <gtest/gtest.h>

#include "RenderHelper.h"
#include "TessaroTest.h"

#include <Tessaro/charts/PoMultipleHistogram.h>
#include <Tessaro/charts/PoSingleHistogram.h>
#include <Tessaro/mesh/PbRegularCartesianGrid2D.h>
#include <Tessaro/meshnodes/PoMeshFilled.h>
#include <Tessaro/meshnodes/PoMeshLines.h>
#include <Tessaro/properties/PoLinearDataMapping.h>
#include <Tessaro/properties/PoNonLinearDataMapping2.h>
#include <Tessaro/properties/PoRegularCartesianGrid2D.h>

#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

const int kSize = 96;

// Mappings under which some colouring writes a transparency.
PoDataMapping* transparentLinear()
{
  auto* mapping = new PoLinearDataMapping;
  mapping->value1 = 0.0f;
  mapping->value2 = 10.0f;
  mapping->color1.setValue(1, 0, 0);
  mapping->color2.setValue(0, 0, 1);
  mapping->transparency1 = 0.9f;
  mapping->transparency2 = 0.9f;
  mapping->transparencyEnabled = TRUE;
  return mapping;
}

PoDataMapping* transparentLevels()
{
  auto* mapping = new PoNonLinearDataMapping2;
  const float values[] = {0.0f, 10.0f};
  const SbColor colors[] = {SbColor(1, 1, 0), SbColor(0, 1, 1)};
  const float transparencies[] = {1.0f, 1.0f};
  mapping->value.setValues(0, 2, values);
  mapping->color.setValues(0, 2, colors);
  mapping->transparency.setValues(0, 2, transparencies);
  mapping->transparencyEnabled = TRUE;
  return mapping;
}

SoNode* singleHistogram()
{
  const float values[] = {2, 5, 8};
  auto* kit = new PoSingleHistogram(SbVec2f(0, 0), 1, PoHistogram::X, 3, values, nullptr);
  const SbColor colors[] = {SbColor(1, 0, 0), SbColor(0, 1, 0), SbColor(0, 0, 1)};
  kit->color.setValues(0, 3, colors);
  kit->valueVisibility = PoHistogram::VISIBILITY_OFF;
  kit->nameVisibility = PoHistogram::VISIBILITY_OFF;
  return kit;
}

SoNode* multipleHistogram()
{
  auto* kit = new PoMultipleHistogram;
  kit->numRows = 2;
  kit->numColumns = 2;
  const float values[] = {2, 5, 8, 4};
  kit->value.setValues(0, 4, values);
  const SbColor colors[] = {SbColor(1, 0, 0), SbColor(0, 1, 0)};
  kit->color.setValues(0, 2, colors);
  kit->valueVisibility = PoHistogram::VISIBILITY_OFF;
  kit->nameVisibility = PoHistogram::VISIBILITY_OFF;
  kit->sumVisibility = PoHistogram::VISIBILITY_OFF;
  return kit;
}

// A 5 x 5 grid over [0, 10]^2 whose values run from 0 to 10 along x.
SoNode* gridNode()
{
  PbRegularCartesianGrid2D grid(5, 5, 0.0f, 0.0f, 10.0f, 10.0f, TRUE);
  std::vector<float> values;
  for (int n = 0; n < grid.getNumNodes(); ++n)
    values.push_back(grid.getNodeCoord(n)[0]);
  grid.addValuesSet(0, values.data(), "x");
  auto* node = new PoRegularCartesianGrid2D;
  node->mesh.setValue(grid);
  return node;
}

template <class Kit>
SoNode* meshKit()
{
  auto* kit = new Kit;
  kit->valuesIndex = 0;
  return kit;
}

struct SwitchCase {
  const char* name;
  std::function<PoDataMapping*()> mapping;
  bool withMesh;
  std::function<SoNode*()> kit;
  // Field settings of the kit, applied one after the other; the first and the last name the
  // same colouring.
  std::vector<const char*> steps;
};

class ColouringSwitch : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    setenv("COIN_FORCE_FREETYPE_OFF", "1", 1);
    tessaroTestInit();
  }
};

TEST_F(ColouringSwitch, SwitchingBackDrawsAsBefore)
{
  const std::vector<SwitchCase> cases = {
    {"single histogram, list - linear - list",
     transparentLinear,
     false,
     singleHistogram,
     {"coloring COLOR_LIST", "coloring DATA_MAPPING", "coloring COLOR_LIST"}},
    {"single histogram, list - levels - list",
     transparentLevels,
     false,
     singleHistogram,
     {"coloring COLOR_LIST", "coloring DATA_MAPPING", "coloring COLOR_LIST"}},
    {"multiple histogram, list - linear - list",
     transparentLinear,
     false,
     multipleHistogram,
     {"coloring COLOR_LIST", "coloring DATA_MAPPING", "coloring COLOR_LIST"}},
    {"multiple histogram, list - levels - list",
     transparentLevels,
     false,
     multipleHistogram,
     {"coloring COLOR_LIST", "coloring DATA_MAPPING", "coloring COLOR_LIST"}},
    {"filled mesh, inherited - mapping - inherited",
     transparentLinear,
     true,
     meshKit<PoMeshFilled>,
     {"coloringType COLOR_INHERITED", "coloringType COLOR_MAPPING", "coloringType COLOR_INHERITED"}},
    {"filled mesh, inherited - contouring - inherited",
     transparentLevels,
     true,
     meshKit<PoMeshFilled>,
     {"coloringType COLOR_INHERITED", "coloringType COLOR_CONTOURING", "coloringType COLOR_INHERITED"}},
    {"mesh lines, inherited - mapping - inherited",
     transparentLinear,
     true,
     meshKit<PoMeshLines>,
     {"coloringType COLOR_INHERITED", "coloringType COLOR_MAPPING", "coloringType COLOR_INHERITED"}},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* root = new SoSeparator;
    root->ref();
    root->addChild(c.mapping());
    if (c.withMesh)
      root->addChild(gridNode());
    auto* kit = static_cast<SoBaseKit*>(c.kit());
    root->addChild(kit);
    std::vector<int> drawn;
    for (const char* step : c.steps) {
      ASSERT_TRUE(kit->SoFieldContainer::set(step)) << step;
      const std::vector<unsigned char> rgba = tessaroRenderRGBA(root, kSize, kSize);
      if (rgba.empty()) {
        root->unref();
        GTEST_SKIP() << "no headless GL context";
      }
      drawn.push_back(tessaroCountNonBackground(rgba));
    }
    EXPECT_GT(drawn.front(), kSize * kSize / 40);
    EXPECT_EQ(drawn.back(), drawn.front()) << "pixels after each step: " << ::testing::PrintToString(drawn);
    root->unref();
  }
}

// The histograms' material after each switch: both colourings write the transparency of every
// bar, and the mapping's own only when it has transparency.
TEST_F(ColouringSwitch, HistogramBarsCarryTheTransparencyOfTheLastColouring)
{
  struct Step {
    const char* setting;
    bool mappingTransparent;
    float expected;
  };
  const Step steps[] = {
    {"coloring DATA_MAPPING", true, 0.9f}, {"coloring COLOR_LIST", true, 0.0f},
    {"coloring DATA_MAPPING", true, 0.9f}, {"coloring DATA_MAPPING", false, 0.0f},
    {"coloring DATA_MAPPING", true, 0.9f}, {"coloring COLOR_LIST", false, 0.0f},
  };
  for (auto make : {singleHistogram, multipleHistogram}) {
    auto* root = new SoSeparator;
    root->ref();
    auto* mapping = static_cast<PoLinearDataMapping*>(transparentLinear());
    root->addChild(mapping);
    auto* kit = static_cast<PoHistogram*>(make());
    root->addChild(kit);
    SCOPED_TRACE(kit->getTypeId().getName().getString());
    for (const Step& step : steps) {
      SCOPED_TRACE(step.setting);
      mapping->transparencyEnabled = step.mappingTransparent;
      ASSERT_TRUE(kit->SoFieldContainer::set(step.setting));
      SoGetBoundingBoxAction action{SbViewportRegion()};
      action.apply(root);
      auto* material = static_cast<SoMaterial*>(kit->getPart("barApp.material", FALSE));
      ASSERT_NE(material, nullptr);
      ASSERT_GE(material->transparency.getNum(), 3);
      for (int bar = 0; bar < 3; ++bar)
        EXPECT_FLOAT_EQ(material->transparency[bar], step.expected) << "bar " << bar;
    }
    root->unref();
  }
}

} // namespace
