// Chart base: the colour source rule, the rebuild dependency on the data mapping, the angular
// step of circular shapes and the split of a multi-valued material.
#include "ChartTestSupport.h"

#include <Tessaro/charts/PoCurveLine.h>

#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/lists/SoNodeList.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoOrthographicCamera.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace charttest;

namespace {

// Opens the protected helpers of the chart base to the tests.
class ChartProbe : public PoCurveLine {
public:
  using PoChart::computeStepAngle;
  using PoChart::decomposeSoMaterial;
};

// Each test gets its own chart, and the fixture holds one reference to it from SetUp to TearDown.
// A test may therefore put the chart in a scene and release that scene without destroying the
// chart.
class ChartTest : public ::testing::Test {
protected:
  // Runs once before the first SetUp, so the node initialisation precedes the creation of any
  // chart.
  static void SetUpTestSuite() { tessaroTestNodesInit(); }

  void SetUp() override
  {
    chart = new ChartProbe;
    // An Inventor node starts with a count of zero. Without this reference, removing the chart
    // from a parent would delete it while the fixture still points to it.
    chart->ref();
  }
  void TearDown() override { chart->unref(); }

  ChartProbe* chart = nullptr;
};

TEST_F(ChartTest, RegisteredUnderPoPloxanWithItsFieldsInOrder)
{
  const SoType type = SoType::fromName("PoChart");
  ASSERT_FALSE(type.isBad());
  EXPECT_EQ(SoType::fromName("PoPloxan"), type.getParent());
  EXPECT_EQ(type, SoType::fromName("PoCurveLine").getParent());
  const SoFieldData* fields = static_cast<SoFieldContainer*>(chart)->getFieldData();
  std::vector<std::string> names;
  for (int i = 0; i < fields->getNumFields(); ++i)
    names.push_back(fields->getFieldName(i).getString());
  const std::vector<std::string> expected = {"colorBinding",   "yValuesIndex",     "colorValuesIndex", "material",
                                             "thicknessIndex", "thicknessBinding", "thicknessFactor"};
  // Fields inherited from the base classes may come before this run and those of the derived class
  // after it, so only the seven consecutive names from colorBinding onwards are compared.
  const auto first = std::find(names.begin(), names.end(), expected[0]);
  // If colorBinding is missing, first equals end and the distance is 0, so the test stops here
  // instead of building a range past the end of names.
  ASSERT_LE(expected.size(), size_t(names.end() - first));
  EXPECT_EQ(expected, std::vector<std::string>(first, first + long(expected.size())));
  EXPECT_EQ(PoChart::INHERITED, chart->colorBinding.getValue());
  EXPECT_EQ(0, chart->yValuesIndex.getValue());
  EXPECT_EQ(1, chart->colorValuesIndex.getValue());
  EXPECT_EQ(nullptr, chart->material.getValue());

  // Made by type name (as a scene file naming it would), it draws nothing.
  ASSERT_TRUE(type.canCreateInstance());
  auto* made = static_cast<PoChart*>(type.createInstance());
  made->ref();
  EXPECT_EQ(type, made->getTypeId());
  made->rebuild();
  // FALSE asks for the part without creating it. With TRUE the query itself could make the part
  // and hide that rebuild left it empty.
  EXPECT_EQ(nullptr, made->getPart("alternateRep", FALSE));
  made->unref();
}

TEST_F(ChartTest, ColourSourceFollowsTheFields)
{
  struct Row {
    const char* name;
    PoChart::ColorBinding binding;
    bool material;
    bool materialIgnored;
    int colorValuesIndex;
    bool indexIgnored;
    PoChart::ColorSource expected;
  };
  // The rows fix a precedence: an inherited binding beats everything, then a material, then a
  // colour set index. An ignored field counts as absent: the fifth row has a material but falls
  // through to the values, and the last one, with no material and its index ignored, ends at
  // inherited.
  const std::vector<Row> rows = {
    {"inherited binding wins", PoChart::INHERITED, true, false, 1, false, PoChart::COLOR_SOURCE_INHERITED},
    {"material before values", PoChart::PER_VERTEX, true, false, 1, false, PoChart::COLOR_SOURCE_MATERIAL},
    {"values", PoChart::PER_PART, false, false, 1, false, PoChart::COLOR_SOURCE_VALUES},
    {"no colour set", PoChart::PER_PART, false, false, -1, false, PoChart::COLOR_SOURCE_INHERITED},
    {"ignored material", PoChart::PER_VERTEX, true, true, 1, false, PoChart::COLOR_SOURCE_VALUES},
    {"ignored colour set", PoChart::PER_VERTEX, false, false, 1, true, PoChart::COLOR_SOURCE_INHERITED},
  };
  for (const Row& row : rows) {
    // One chart serves all rows, so every row writes all three fields and both ignore flags. A
    // field left out would carry its state over from the row before.
    chart->colorBinding = row.binding;
    chart->material = row.material ? new SoMaterial : nullptr;
    chart->material.setIgnored(row.materialIgnored);
    chart->colorValuesIndex = row.colorValuesIndex;
    chart->colorValuesIndex.setIgnored(row.indexIgnored);
    EXPECT_EQ(row.expected, chart->getColorSource()) << row.name;
  }
}

// The mapping is a rebuild dependency only while the colours come from values.
TEST_F(ChartTest, DataMappingChangeRebuildsOnlyWhenColouringByValues)
{
  PbIrregularMesh1D mesh;
  setPoints(mesh, {{0, 0}, {1, 1}});
  // Set 1 is the one the default colorValuesIndex selects, so with no material a PER_VERTEX
  // binding takes its colours from it.
  mesh.addValuesSet(1, std::vector<float>{0, 1}.data(), "colour");
  PbLinearDataMapping mapping;
  setBlueToRed(mapping);

  SoSeparator* root = new SoSeparator;
  root->ref();
  // With caching on, a repeated apply could be answered from the separator's cache without
  // reaching the chart, and the rebuild count would prove nothing.
  root->boundingBoxCaching = SoSeparator::OFF;
  PoTestProperty* meshNode = new PoTestProperty;
  // The setters capture the local mesh and mapping by reference, so both objects must outlive
  // every traversal of the scene.
  meshNode->setter = [&](SoState* s, PoTestProperty* n) { PoMeshElement::set(s, n, &mesh); };
  PoTestProperty* mappingNode = new PoTestProperty;
  mappingNode->setter = [&](SoState* s, PoTestProperty* n) { PoDataMappingElement::set(s, n, &mapping); };
  root->addChild(meshNode);
  root->addChild(mappingNode);
  // The chart comes after the two property nodes because state elements only reach nodes traversed
  // later.
  root->addChild(chart);
  int rebuilds = 0;
  chart->addPostRebuildCallback([](void* count, PoBase*) { ++*static_cast<int*>(count); }, &rebuilds);

  SoGetBoundingBoxAction action(SbViewportRegion(100, 100));
  for (PoChart::ColorBinding binding : {PoChart::INHERITED, PoChart::PER_VERTEX}) {
    chart->colorBinding = binding;
    // This pass absorbs the rebuild caused by the new binding, so the count taken next is a
    // settled baseline.
    action.apply(root);
    const int before = rebuilds;
    action.apply(root);
    EXPECT_EQ(before, rebuilds) << "binding " << binding << ": nothing changed";
    mappingNode->value = mappingNode->value.getValue() + 1; // a new mapping node identity
    action.apply(root);
    // The mapping object is the same throughout; only its node has changed. From a baseline of 2,
    // for example, the inherited binding must stay at 2 and PER_VERTEX must reach 3.
    EXPECT_EQ(before + (binding == PoChart::INHERITED ? 0 : 1), rebuilds) << "binding " << binding;
  }
  root->unref();
}

// Runs computeStepAngle inside a callback traversal below a complexity node (and a camera).
float stepAngle(ChartProbe* chart, SoComplexity::Type type, float value, float size)
{
  SoSeparator* root = new SoSeparator;
  root->ref();
  SoOrthographicCamera* camera = new SoOrthographicCamera;
  // A height of 2 on the 500 pixel viewport makes one unit 250 pixels, which gives the screen
  // space cases a known scale.
  camera->height = 2.0f;
  root->addChild(camera);
  SoComplexity* complexity = new SoComplexity;
  complexity->type = type;
  complexity->value = value;
  root->addChild(complexity);
  struct Probe {
    ChartProbe* chart;
    float size;
    // The start value of -1 survives if the callback never computes a step. The tests expect
    // positive steps, or one step smaller than another, so they fail in that case.
    float step;
  } probe = {chart, size, -1.0f};
  SoCallback* callback = new SoCallback;
  callback->setCallback(
    [](void* data, SoAction* action) {
      auto* p = static_cast<Probe*>(data);
      // A callback node is called for other actions as well, so the step is computed only for the
      // action this helper applies.
      if (action->isOfType(SoCallbackAction::getClassTypeId()))
        p->step = p->chart->computeStepAngle(action->getState(), p->size);
    },
    &probe);
  root->addChild(callback);
  SoCallbackAction action(SbViewportRegion(500, 500));
  action.apply(root);
  root->unref();
  return probe.step;
}

TEST_F(ChartTest, ObjectSpaceStepFollowsTheTwoPieces)
{
  struct Row {
    float complexity;
    float expected;
  };
  // Up to 0.5 the step is 2.094395 - 3.403392 * c, which gives 1.243547 at 0.25 and 0.392699 at
  // 0.5. Above that it is 0.392699 - 0.294525 * c, which gives 0.171805 at 0.75 and 0.098174 at 1.
  // The second formula would give 0.245437 at 0.5, so the middle row pins that value to the first
  // piece.
  const std::vector<Row> rows = {
    {0.0f, 2.094395f},
    {0.25f, 2.094395f - 3.403392f * 0.25f},
    {0.5f, 0.392699f}, // the pieces do not meet
    {0.75f, 0.392699f - 0.294525f * 0.75f},
    {1.0f, 0.098174f},
  };
  for (const Row& row : rows)
    EXPECT_NEAR(row.expected, stepAngle(chart, SoComplexity::OBJECT_SPACE, row.complexity, 1.0f), 1e-5f)
      << "complexity " << row.complexity;
}

TEST_F(ChartTest, ScreenSpaceStepShrinksWithTheScreenSizeDownToItsFloor)
{
  // With equal complexity only the size differs: 0.05 spans 12.5 pixels and 0.5 spans 125.
  const float coarse = stepAngle(chart, SoComplexity::SCREEN_SPACE, 0.1f, 0.05f);
  const float fine = stepAngle(chart, SoComplexity::SCREEN_SPACE, 0.1f, 0.5f);
  EXPECT_LT(fine, coarse);
  EXPECT_LT(coarse, 2.094395f);
  // Full complexity at 250 pixels ends at the same smallest step as object space does at
  // complexity 1.
  EXPECT_FLOAT_EQ(0.098174f, stepAngle(chart, SoComplexity::SCREEN_SPACE, 1.0f, 1.0f));
}

TEST_F(ChartTest, DecomposeMaterialGivesOneMaterialPerValueCyclingEachField)
{
  SoMaterial* m = new SoMaterial;
  m->ref();
  const SbColor diffuse[3] = {SbColor(1, 0, 0), SbColor(0, 1, 0), SbColor(0, 0, 1)};
  m->diffuseColor.setValues(0, 3, diffuse);
  const float transparency[2] = {0.25f, 0.75f};
  m->transparency.setValues(0, 2, transparency);
  const float shininess[2] = {0.1f, 0.9f};
  m->shininess.setValues(0, 2, shininess);
  m->ambientColor.setValue(0.1f, 0.1f, 0.1f);
  // The caller owns the returned list. Deleting it drops its references to the materials, so the
  // pointers taken from it are valid only while it lives.
  std::unique_ptr<SoNodeList> list(ChartProbe::decomposeSoMaterial(m));
  ASSERT_EQ(3, list->getLength());
  for (int i = 0; i < 3; ++i) {
    auto* single = static_cast<SoMaterial*>((*list)[i]);
    EXPECT_EQ(1, single->diffuseColor.getNum());
    EXPECT_EQ(diffuse[i], single->diffuseColor[0]) << "material " << i;
    // Three diffuse colours set the number of materials, and the two transparencies wrap round:
    // 0.25, 0.75, 0.25.
    EXPECT_FLOAT_EQ(transparency[i % 2], single->transparency[0]) << "material " << i;
    EXPECT_EQ(SbColor(0.1f, 0.1f, 0.1f), single->ambientColor[0]);
    EXPECT_EQ(2, single->shininess.getNum()) << "the whole shininess field is copied";
  }
  m->unref();
}

// A field with no value has nothing to cycle: the split materials keep its default.
TEST_F(ChartTest, DecomposeMaterialWithAnEmptyFieldKeepsItsDefault)
{
  SoMaterial* m = new SoMaterial;
  m->ref();
  m->diffuseColor.setNum(0);
  const float transparency[2] = {0.25f, 0.75f};
  m->transparency.setValues(0, 2, transparency);
  std::unique_ptr<SoNodeList> list(ChartProbe::decomposeSoMaterial(m));
  ASSERT_EQ(2, list->getLength());
  // The second material shows both rules at once: transparency supplies its own second value,
  // while the empty diffuse field falls back to the default grey.
  auto* second = static_cast<SoMaterial*>((*list)[1]);
  EXPECT_EQ(SbColor(0.8f, 0.8f, 0.8f), second->diffuseColor[0]);
  EXPECT_FLOAT_EQ(0.75f, second->transparency[0]);

  // Diffuse is already empty, so all colours and the transparency now have no values. Shininess is
  // left untouched and still does not count towards the number of materials, which is 0.
  m->transparency.setNum(0);
  m->ambientColor.setNum(0);
  m->specularColor.setNum(0);
  m->emissiveColor.setNum(0);
  std::unique_ptr<SoNodeList> none(ChartProbe::decomposeSoMaterial(m));
  EXPECT_EQ(0, none->getLength());
  m->unref();
}

} // namespace
