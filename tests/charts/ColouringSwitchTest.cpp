// Kits with several colourings: what one colouring writes into a material must not outlive a
// switch to another. A transparent mapping's transparency left behind by the colour list made
// histogram bars invisible; the same switches are run on the other kits with a colouring field.
// A histogram whose colour list does not fit its bars is not coloured by the kit: after a mapping
// coloured it, it must draw as it did before the mapping, not in the mapping's colours.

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
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cstdio>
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

// The default mapping: one level 0 in black, the background colour of the renders.
PoDataMapping* defaultLevels()
{
  return new PoNonLinearDataMapping2;
}

// Histograms with the default colour list (one black colour), which does not fit their bars:
// the kit leaves them uncoloured. Their texts are drawn.
SoNode* plainSingleHistogram()
{
  const float values[] = {1, 2, 3};
  const char* names[] = {"a", "b", "c"};
  return new PoSingleHistogram(SbVec2f(0, 0), 1, PoHistogram::X, 3, values, names);
}

SoNode* plainMultipleHistogram()
{
  auto* kit = new PoMultipleHistogram;
  kit->numRows = 2;
  kit->numColumns = 2;
  const float values[] = {2, 5, 8, 4};
  kit->value.setValues(0, 4, values);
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
    {"single histogram, list - default levels - list",
     defaultLevels,
     false,
     singleHistogram,
     {"coloring COLOR_LIST", "coloring DATA_MAPPING", "coloring COLOR_LIST"}},
    {"multiple histogram, list - default levels - list",
     defaultLevels,
     false,
     multipleHistogram,
     {"coloring COLOR_LIST", "coloring DATA_MAPPING", "coloring COLOR_LIST"}},
    {"single histogram without colours, list - default levels - list",
     defaultLevels,
     false,
     plainSingleHistogram,
     {"coloring COLOR_LIST", "coloring DATA_MAPPING", "coloring COLOR_LIST"}},
    {"multiple histogram without colours, list - default levels - list",
     defaultLevels,
     false,
     plainMultipleHistogram,
     {"coloring COLOR_LIST", "coloring DATA_MAPPING", "coloring COLOR_LIST"}},
    {"single histogram without colours, list - linear - list",
     transparentLinear,
     false,
     plainSingleHistogram,
     {"coloring COLOR_LIST", "coloring DATA_MAPPING", "coloring COLOR_LIST"}},
    {"multiple histogram without colours, list - levels - list",
     transparentLevels,
     false,
     plainMultipleHistogram,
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
    if (c.mapping)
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

// What the bars of a histogram are drawn with: the kit's bar material, its values, and whether
// each bar takes its own.
std::string barLook(PoHistogram* kit)
{
  auto* material = static_cast<SoMaterial*>(kit->getPart("barApp.material", FALSE));
  if (!material)
    return "no material";
  std::string out;
  char text[64];
  for (int i = 0; i < material->diffuseColor.getNum(); ++i) {
    const SbColor& c = material->diffuseColor[i];
    std::snprintf(text, sizeof text, "(%g %g %g)", c[0], c[1], c[2]);
    out += text;
  }
  out += " transparency";
  for (int i = 0; i < material->transparency.getNum(); ++i) {
    std::snprintf(text, sizeof text, " %g", material->transparency[i]);
    out += text;
  }
  auto* bar = static_cast<SoGroup*>(kit->getPart("bar", FALSE));
  bool perFace = false;
  for (int i = 0; bar && i < bar->getNumChildren(); ++i)
    perFace = perFace || bar->getChild(i)->isOfType(SoMaterialBinding::getClassTypeId());
  return out + (perFace ? ", per face" : ", overall");
}

// A colouring that does not colour the bars (a colour list that does not fit them, a mapping
// colouring without a mapping) leaves them as the kit had them before any colouring: a switch
// list - mapping - list gives back the bar material of the first step, and a colouring that does
// not colour shows the bars of a kit that never coloured them.
TEST_F(ColouringSwitch, BarMaterialAfterASwitchBackIsTheOneBefore)
{
  struct Kit {
    const char* name;
    std::function<SoNode*()> make;
    bool listFits;
  };
  const Kit kits[] = {
    {"single histogram with colours", singleHistogram, true},
    {"multiple histogram with colours", multipleHistogram, true},
    {"single histogram without colours", plainSingleHistogram, false},
    {"multiple histogram without colours", plainMultipleHistogram, false},
  };
  struct Mapping {
    const char* name;
    std::function<PoDataMapping*()> make;
  };
  const Mapping mappings[] = {
    {"default levels", defaultLevels},
    {"transparent linear", transparentLinear},
    {"transparent levels", transparentLevels},
    {"no mapping", nullptr},
  };
  // A material of the application's own in the bar appearance, read from a file: what an
  // uncoloured kit shows.
  const std::vector<std::string> ownMaterials = {"", "diffuseColor 1 0.5 0 transparency 0.25"};
  for (const Kit& k : kits)
    for (const Mapping& m : mappings)
      for (const std::string& own : ownMaterials) {
        SCOPED_TRACE(std::string(k.name) + ", " + m.name + (own.empty() ? "" : ", own material"));
        auto* root = new SoSeparator;
        root->ref();
        if (m.make)
          root->addChild(m.make());
        auto* kit = static_cast<PoHistogram*>(k.make());
        root->addChild(kit);
        if (!own.empty()) {
          auto* material = static_cast<SoMaterial*>(kit->getPart("barApp.material", TRUE));
          ASSERT_TRUE(material->set(own.c_str()));
        }
        auto look = [&](const char* setting) {
          EXPECT_TRUE(kit->SoFieldContainer::set(setting)) << setting;
          SoGetBoundingBoxAction action{SbViewportRegion()};
          action.apply(root);
          return barLook(kit);
        };
        const std::string uncoloured = own.empty() ? "no material" : barLook(kit);
        const std::string before = look("coloring COLOR_LIST");
        const std::string mapped = look("coloring DATA_MAPPING");
        const std::string after = look("coloring COLOR_LIST");
        EXPECT_EQ(after, before) << "coloured by the mapping as " << mapped;
        if (!k.listFits)
          EXPECT_EQ(before, uncoloured);
        if (!m.make)
          EXPECT_EQ(mapped, uncoloured) << "mapping colouring without a mapping";
        else
          EXPECT_NE(mapped, before);
        root->unref();
      }
}

} // namespace
