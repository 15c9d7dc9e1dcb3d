// The mesh pie chart: slices of the current 1D mesh (angles, numbering, heights, colours, pulled
// out slices, bevel), picking, and the annotations with their label lines.
#include "ChartTestSupport.h"
#include "../../src/internal/PathAccess.h"
#include "MessageCapture.h"
#include "NodeSearch.h"
#include "SceneText.h"

#include <Tessaro/attributes/PbNumericDisplayFormat.h>
#include <Tessaro/charts/PoPieChartRep.h>
#include <Tessaro/elements/PoBevelEdgeElement.h>
#include <Tessaro/elements/PoLabelHintsElement.h>
#include <Tessaro/elements/PoNumericDisplayFormatElement.h>

#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoAsciiText.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoTranslation.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

using namespace charttest;

namespace {

// Feeds a one-dimensional mesh to the pie chart kit and checks the slices, materials, messages,
// picking and annotations it generates. A state node ahead of the kit puts the fixture's mesh,
// mapping, format, bevel and label hints into the traversal state. Tests alter fixture members or
// kit fields, call changed() when no field announces the change, and traverse() to let the kit
// rebuild. The helper methods then read the generated parts, and a counter records the finished
// rebuilds.
const float kPi = 3.14159265f;

// Scene: the state (mesh, mapping, integer number format, optional bevel and label hints), then
// the kit.
class PieChartRepTest : public MessageCapture {
public:
  static void SetUpTestSuite()
  {
    // Comes before the node classes are initialised, so that Coin finds the variable from the
    // start.
    setenv("COIN_FORCE_FREETYPE_OFF", "1", 1);
    tessaroTestNodesInit();
  }

  void SetUp() override
  {
    // The base set-up runs first and its tear-down last, so the scene lives entirely between them.
    MessageCapture::SetUp();
    root = new SoSeparator;
    root->ref();
    state = new PoTestProperty;
    // The lambda reads the members at each traversal and not now, so a test can change them after
    // the set-up.
    state->setter = [this](SoState* s, PoTestProperty* n) {
      if (hasMesh)
        PoMeshElement::set(s, n, &mesh);
      PoDataMappingElement::set(s, n, &mapping);
      PoNumericDisplayFormatElement::set(s, n, &integers);
      PoBevelEdgeElement::set(s, n, bevelOn, 0.2f, PoBevelEdge::PERCENTAGE_RADIUS, 0.5f);
      // Without a label line or an added string no hints are set at all. Setting path or
      // justification alone therefore has no effect; a test must also set one of these two.
      if (labelLines || !addString.empty())
        PoLabelHintsElement::set(s, n, path, justification, addString.c_str(), 0, labelLines);
    };
    // Inventor passes state from earlier to later children, so this node must precede the kit.
    root->addChild(state);
    setBlueToRed(mapping);
    kit = new PoPieChartRep;
    root->addChild(kit);
    // The counter is passed by address and raised by the kit after a rebuild; tests compare it to
    // tell a finished rebuild from one given up.
    kit->addPostRebuildCallback([](void* count, PoBase*) { ++*static_cast<int*>(count); }, &postRebuilds);
  }
  void TearDown() override
  {
    // Releases the reference taken in SetUp(), which deletes the scene with the state node and the
    // kit.
    root->unref();
    MessageCapture::TearDown();
  }

  // Abscissas of the nodes; values set 1 the colours (the abscissas again).
  void setAbscissas(const std::vector<float>& x)
  {
    mesh.setGeometry(int(x.size()), x.data());
    mesh.addValuesSet(1, x.data(), "colour");
    changed();
  }
  // The mesh, the mapping and the fixture's members are not fields, so editing them notifies
  // nobody. A new field value on the state node does, and the kit sees the change at the next
  // traversal.
  void changed() { state->value = state->value.getValue() + 1; }

  void traverse()
  {
    // A bounding box action makes the kit rebuild without needing a window or a graphics context.
    SoGetBoundingBoxAction action(SbViewportRegion(100, 100));
    action.apply(root);
  }

  // FALSE keeps getPart() from creating the part, so null means that the kit has not built it.
  SoGroup* part(const char* name) const { return static_cast<SoGroup*>(kit->getPart(name, FALSE)); }

  // The slice separators, in order.
  std::vector<SoSeparator*> slices() const
  {
    std::vector<SoSeparator*> out;
    SoGroup* group = part("slice");
    // The group also holds a shape hints node, so children are filtered by type, and an index in
    // the result counts slices only.
    for (int i = 0; group && i < group->getNumChildren(); ++i)
      if (group->getChild(i)->isOfType(SoSeparator::getClassTypeId()))
        out.push_back(static_cast<SoSeparator*>(group->getChild(i)));
    return out;
  }

  template <class T>
  static T* childOf(SoGroup* group)
  {
    // Looks at direct children only and returns the first match; a null group gives null.
    for (int i = 0; group && i < group->getNumChildren(); ++i)
      if (group->getChild(i)->isOfType(T::getClassTypeId()))
        return static_cast<T*>(group->getChild(i));
    return nullptr;
  }

  // The lines of every annotation text, a text's lines joined by "|".
  std::vector<std::string> texts() const
  {
    std::vector<std::string> out;
    for (SoAsciiText* text : allOfType<SoAsciiText>(part("annotation"))) {
      std::string joined;
      for (int i = 0; i < text->string.getNum(); ++i)
        joined += (i ? "|" : "") + std::string(text->string[i].getString());
      out.push_back(joined);
    }
    return out;
  }

  // The two ends of each label line.
  std::vector<std::pair<SbVec3f, SbVec3f>> lineEnds() const
  {
    std::vector<std::pair<SbVec3f, SbVec3f>> out;
    // Point 0 is the end at the text, point 1 the foot on the slice.
    for (SoCoordinate3* coords : allOfType<SoCoordinate3>(part("annotationLine")))
      out.emplace_back(coords->point[0], coords->point[1]);
    return out;
  }

  // Radial distances and z of the extrusion vertices of a slice, in the slice's own frame.
  static std::vector<SbVec2f> radialProfile(SoSeparator* slice)
  {
    std::vector<SbVec2f> out;
    if (SoCoordinate3* coords = childOf<SoCoordinate3>(slice))
      for (int i = 0; i < coords->point.getNum(); ++i) {
        // The slice's translation node is not applied, so radii are measured from the pie's axis
        // even for a slice pulled out.
        const SbVec3f p = coords->point[i];
        out.emplace_back(std::hypot(p[0], p[1]), p[2]);
      }
    return out;
  }

  // The z span of the vertices lying at radial distance r.
  static float zSpanAt(const std::vector<SbVec2f>& profile, float r)
  {
    // The bounds start crossed over. If no vertex lies at r they stay so, and the result is -1,
    // which cannot be mistaken for a real span.
    float lo = std::numeric_limits<float>::max(), hi = -lo;
    for (const SbVec2f& p : profile)
      if (std::fabs(p[0] - r) < 1e-4f) {
        lo = std::min(lo, p[1]);
        hi = std::max(hi, p[1]);
      }
    return hi >= lo ? hi - lo : -1.0f;
  }

  static void expectNear(const SbVec3f& actual, const SbVec3f& expected, const char* what)
  {
    EXPECT_NEAR((actual - expected).length(), 0.0f, 1e-4f)
      << what << ": (" << actual[0] << ", " << actual[1] << ", " << actual[2] << ")";
  }

  SoSeparator* root = nullptr;
  PoTestProperty* state = nullptr;
  PoPieChartRep* kit = nullptr;
  PbIrregularMesh1D mesh;
  PbLinearDataMapping mapping;
  // Writes numbers without decimals, so a quarter appears as "25%".
  PbNumericDisplayFormat integers{PbNumericDisplayFormat::INTEGER_FORMAT, 0, 0};
  bool hasMesh = true;
  int bevelOn = 0;
  int labelLines = 0;
  std::string addString;
  PoLabelHints::LabelPath path = PoLabelHints::PATH_DEPEND;
  PoLabelHints::Justification justification = PoLabelHints::DEPEND;
  int postRebuilds = 0;
};

TEST_F(PieChartRepTest, SlicesTurnCounterClockwiseInProportionToTheAbscissas)
{
  setAbscissas({1, 1, 2});
  traverse();
  const std::vector<SoSeparator*> s = slices();
  ASSERT_EQ(s.size(), 3u);
  // The shares 1, 1, 2 of a total of 4 give a quarter, a quarter and a half, so the boundaries are
  // 0, pi/2, pi and 2 pi.
  const float bounds[4] = {0, kPi / 2, kPi, 2 * kPi};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_STREQ(s[k]->getName().getString(), ("Slice" + std::to_string(k)).c_str());
    EXPECT_EQ(childOf<SoMaterial>(s[k]), nullptr) << "colours are inherited by default";
    // Unbevelled: the block spans radius 0 to 1 and stands on z = -0.15 after its translation.
    const std::vector<SbVec2f> profile = radialProfile(s[k]);
    ASSERT_FALSE(profile.empty());
    EXPECT_NEAR(zSpanAt(profile, 0.0f), 0.3f, 1e-4f);
    EXPECT_NEAR(zSpanAt(profile, 1.0f), 0.3f, 1e-4f);
    EXPECT_NEAR(childOf<SoTranslation>(s[k])->translation.getValue()[2], 0.0f, 1e-6f);
    // The outer bottom corners of the first and the last sections (section corner 1) lie on the
    // slice's bounding angles.
    SoCoordinate3* coords = childOf<SoCoordinate3>(s[k]);
    const SbVec3f first = coords->point[1];
    // A section has four corners, so corner 1 of the last one is at num - 4 + 1 = num - 3.
    const SbVec3f last = coords->point[coords->point.getNum() - 3];
    // atan2() returns angles from -pi to pi, while the boundaries run to 2 pi. The remainder
    // removes whole turns, so an angle near 0 matches the boundary 2 pi.
    EXPECT_NEAR(std::remainder(std::atan2(first[1], first[0]) - bounds[k], 2 * kPi), 0.0f, 1e-4f);
    EXPECT_NEAR(std::remainder(std::atan2(last[1], last[0]) - bounds[k + 1], 2 * kPi), 0.0f, 1e-4f);
    EXPECT_NE(childOf<SoIndexedFaceSet>(s[k]), nullptr);
  }
  EXPECT_EQ(texts(), (std::vector<std::string>{"25%", "25%", "50%"}));
  EXPECT_TRUE(lineEnds().empty());
  auto* font = static_cast<SoFont*>(kit->getPart("annotationApp.font", FALSE));
  ASSERT_NE(font, nullptr);
  EXPECT_FLOAT_EQ(font->size.getValue(), 0.1f);
  EXPECT_EQ(postRebuilds, 1);
}

TEST_F(PieChartRepTest, NodesWithoutSliceAreLeftOutOfTheNumbering)
{
  // Nodes 1 and 2 have no positive share and get no slice. Nodes 0 and 3 share the circle equally
  // and become Slice0 and Slice1.
  setAbscissas({2, -1, 0, 2});
  auto* colours = new SoMaterial;
  colours->diffuseColor.setValues(0, 4, std::vector<SbColor>{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}}.data());
  kit->material = colours;
  kit->colorBinding = PoChart::PER_PART;
  // Slices to pull out are given by node number, not by slice number: 3 means the slice named
  // "Slice1".
  kit->sliceToTranslateNumber.setValue(3);
  kit->sliceToTranslateRadius.setValue(0.2f);
  traverse();
  const std::vector<SoSeparator*> s = slices();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_STREQ(s[1]->getName().getString(), "Slice1");
  ASSERT_NE(childOf<SoMaterial>(s[1]), nullptr);
  EXPECT_EQ(childOf<SoMaterial>(s[1])->diffuseColor[0], SbColor(1, 1, 0)) << "node 3's colour";
  // Node 3 covers pi to 2 pi, so its mid angle is 3 pi / 2 and a radius of 0.2 moves it by (0,
  // -0.2).
  expectNear(childOf<SoTranslation>(s[1])->translation.getValue(), SbVec3f(0, -0.2f, 0), "node 3 pulled out");
  expectNear(childOf<SoTranslation>(s[0])->translation.getValue(), SbVec3f(0, 0, 0), "node 0 stays");
  EXPECT_EQ(texts(), (std::vector<std::string>{"50%", "50%"}));
}

TEST_F(PieChartRepTest, ChartMaterialCyclesOverTheNodes)
{
  setAbscissas({1, 1, 1, 1, 1});
  auto* colours = new SoMaterial;
  colours->diffuseColor.setValues(0, 3, std::vector<SbColor>{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}.data());
  // An emptied transparency field gives nothing to copy, so the slice's material must keep its own
  // single default entry.
  colours->transparency.setNum(0);
  kit->material = colours;
  kit->colorBinding = PoChart::PER_PART;
  traverse();
  const std::vector<SoSeparator*> s = slices();
  ASSERT_EQ(s.size(), 5u);
  // Three colours serve five nodes, with the index taken modulo 3.
  const int expected[5] = {0, 1, 2, 0, 1};
  for (int k = 0; k < 5; ++k) {
    SoMaterial* m = childOf<SoMaterial>(s[k]);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->diffuseColor[0], colours->diffuseColor[expected[k]]) << "slice " << k;
    EXPECT_EQ(m->transparency.getNum(), 1) << "an empty field keeps the default";
  }
  // The annotations take the slice's material, the same node.
  EXPECT_EQ(allOfType<SoMaterial>(part("annotation")).front(), childOf<SoMaterial>(s[0]));
}

TEST_F(PieChartRepTest, MappedColoursAndAThresholdWithoutColour)
{
  setAbscissas({1, 2, 3});
  // Colours come from values set 1, here 1, 2 and 3. Only node 0 lies below the lower threshold of
  // 1.5; the upper one is left off.
  mapping.setMinThreshold(1.5f);
  mapping.enableThresholds(TRUE, FALSE);
  kit->colorBinding = PoChart::PER_PART;
  traverse();
  const std::vector<SoSeparator*> s = slices();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(childOf<SoMaterial>(s[0]), nullptr) << "no colour at the threshold: the slice keeps the inherited one";
  ASSERT_NE(childOf<SoMaterial>(s[2]), nullptr);
  EXPECT_EQ(childOf<SoMaterial>(s[2])->diffuseColor[0], SbColor(1, 0, 0));
}

TEST_F(PieChartRepTest, HeightsFromAValuesSetStandOnOnePlane)
{
  setAbscissas({1, 1});
  // The tallest slice gives H = 3. Slice 0 is centred at 1/2 - 3/2 = -1 and slice 1 at 3/2 - 3/2 =
  // 0, so both stand on z = -1.5.
  const float heights[2] = {1, 3};
  mesh.addValuesSet(2, heights, "height");
  changed();
  kit->yValuesIndex = 2;
  labelLines = 1;
  traverse();
  const std::vector<SoSeparator*> s = slices();
  ASSERT_EQ(s.size(), 2u);
  // z of slice k spans -H/2 .. h_k - H/2: its centre at h_k/2 - H/2.
  EXPECT_NEAR(childOf<SoTranslation>(s[0])->translation.getValue()[2], -1.0f, 1e-6f);
  EXPECT_NEAR(childOf<SoTranslation>(s[1])->translation.getValue()[2], 0.0f, 1e-6f);
  EXPECT_NEAR(zSpanAt(radialProfile(s[0]), 1.0f), 1.0f, 1e-4f);
  EXPECT_NEAR(zSpanAt(radialProfile(s[1]), 1.0f), 3.0f, 1e-4f);
  // Every text above the highest top; each label line ends on its own slice's top.
  const auto lines = lineEnds();
  ASSERT_EQ(lines.size(), 2u);
  // The highest top is at 3/2 = 1.5 and the texts float 0.2 above it. The feet follow each slice's
  // own top: 1 - 1.5 = -0.5 and 3 - 1.5 = 1.5.
  EXPECT_NEAR(lines[0].first[2], 1.7f, 1e-5f);
  EXPECT_NEAR(lines[0].second[2], -0.5f, 1e-5f);
  EXPECT_NEAR(lines[1].second[2], 1.5f, 1e-5f);

  // A set bound per cell holds no value per node: the field gives the heights.
  mesh.addValuesSet(2, heights, PbMesh::PER_CELL, "height");
  changed();
  traverse();
  ASSERT_EQ(slices().size(), 2u);
  EXPECT_NEAR(zSpanAt(radialProfile(slices()[1]), 1.0f), 0.3f, 1e-4f);
}

TEST_F(PieChartRepTest, NothingToDrawNullsTheGroupsWithoutPostRebuild)
{
  setAbscissas({1, 2});
  // A first successful build makes the parts exist, so the nulls below show that they were taken
  // away.
  traverse();
  ASSERT_EQ(postRebuilds, 1);
  kit->radiusMin = 0.5f;
  // Equal radii leave a ring of no width, so there is nothing to draw.
  kit->radiusMax = 0.5f;
  traverse();
  EXPECT_EQ(part("slice"), nullptr);
  EXPECT_EQ(part("annotation"), nullptr);
  EXPECT_EQ(part("annotationLine"), nullptr);
  EXPECT_NE(kit->getPart("annotationApp.font", FALSE), nullptr) << "the font stays";
  EXPECT_EQ(postRebuilds, 1);

  // The radii are valid again, which leaves the missing mesh as the only reason for the null part.
  kit->radiusMax = 1.0f;
  hasMesh = false;
  changed();
  traverse();
  EXPECT_EQ(part("slice"), nullptr);
  EXPECT_EQ(postRebuilds, 1);
}

TEST_F(PieChartRepTest, NoPositiveAbscissaGivesEmptyGroups)
{
  // Unlike equal radii or a missing mesh, this is a finished build without slices: the groups
  // exist, the slice group holds only its shape hints, and the rebuild is counted.
  setAbscissas({0, -2});
  traverse();
  ASSERT_NE(part("slice"), nullptr);
  EXPECT_EQ(part("slice")->getNumChildren(), 1);
  EXPECT_NE(childOf<SoShapeHints>(part("slice")), nullptr);
  EXPECT_EQ(part("annotation")->getNumChildren(), 0);
  EXPECT_EQ(part("annotationLine")->getNumChildren(), 0);
  EXPECT_EQ(postRebuilds, 1);
}

TEST_F(PieChartRepTest, NonFiniteInputIsReportedAndNotDrawn)
{
  setAbscissas({1, std::numeric_limits<float>::infinity(), 2});
  traverse();
  EXPECT_EQ(part("slice"), nullptr);
  EXPECT_TRUE(contains("abscissa of node 1 is not finite"));

  // A valid mesh again, so the next failure can only come from the height.
  setAbscissas({1, 2});
  kit->height = std::numeric_limits<float>::quiet_NaN();
  traverse();
  EXPECT_EQ(part("slice"), nullptr);
  EXPECT_TRUE(contains("height is not finite"));

  kit->height = 0.3f;
  // Each radius is a finite float, but their difference of 6e38 is above the largest float, about
  // 3.4e38.
  kit->radiusMin = -3e38f;
  kit->radiusMax = 3e38f;
  traverse();
  EXPECT_EQ(part("slice"), nullptr);
  EXPECT_TRUE(contains("beyond the float range"));
}

TEST_F(PieChartRepTest, SceneFileKeepsFieldsNotGeneratedParts)
{
  setAbscissas({1, 2});
  // These fields are set away from their defaults, since Inventor leaves default values out when
  // writing.
  kit->radiusMin = 0.25f;
  kit->isNameVisible = TRUE;
  traverse();
  ASSERT_NE(part("slice"), nullptr);
  const std::string text = writtenText(kit);
  EXPECT_NE(text.find("radiusMin 0.25"), std::string::npos) << text;
  EXPECT_NE(text.find("isNameVisible TRUE"), std::string::npos) << text;
  // The generated slices and coordinates must not reach the file; they are rebuilt from the fields
  // after reading.
  EXPECT_FALSE(mentions(text, "Slice0")) << text;
  EXPECT_FALSE(mentions(text, "Coordinate3")) << text;
  SoSeparator* read = readSceneText(text);
  ASSERT_NE(read, nullptr);
  read->ref();
  auto* copy = static_cast<PoPieChartRep*>(read->getChild(0));
  ASSERT_TRUE(copy->isOfType(PoPieChartRep::getClassTypeId()));
  EXPECT_FLOAT_EQ(copy->radiusMin.getValue(), 0.25f);
  EXPECT_EQ(copy->yValuesIndex.getValue(), -1);
  read->unref();
}

TEST_F(PieChartRepTest, TranslationFields)
{
  setAbscissas({1, 1, 1, 1});
  // Two numbers but a single radius: the entries are paired by index, so node 2 has no radius and
  // stays in place.
  kit->sliceToTranslateNumber.setValues(0, 2, std::vector<short>{1, 2}.data());
  kit->sliceToTranslateRadius.setValue(0.2f);
  traverse();
  const std::vector<SoSeparator*> s = slices();
  ASSERT_EQ(s.size(), 4u);
  // Node 1 spans a quarter from pi/2: its mid angle is 3pi/4.
  expectNear(childOf<SoTranslation>(s[1])->translation.getValue(),
             SbVec3f(0.2f * std::cos(0.75f * kPi), 0.2f * std::sin(0.75f * kPi), 0), "node 1");
  expectNear(childOf<SoTranslation>(s[2])->translation.getValue(), SbVec3f(0, 0, 0), "node 2 has no radius");

  // Each setValue() cuts its field down to one entry, so the call below has to append a second
  // pair.
  kit->sliceToTranslateNumber.setValue(0);
  kit->sliceToTranslateRadius.setValue(0.0f);
  kit->setSliceToTranslate(2, 0.3f);
  ASSERT_EQ(kit->sliceToTranslateNumber.getNum(), 2);
  EXPECT_EQ(kit->sliceToTranslateNumber[1], 2);
  EXPECT_FLOAT_EQ(kit->sliceToTranslateRadius[1], 0.3f);
  EXPECT_FLOAT_EQ(kit->getSliceToTranslate(2), 0.3f);
  // A slice that is not listed reads as radius 0, the same as one that is not moved.
  EXPECT_FLOAT_EQ(kit->getSliceToTranslate(5), 0.0f);
  // The numbers are stored as short, whose largest value is 32767, so 40000 is refused and the
  // lists stay as they were.
  kit->setSliceToTranslate(40000, 1.0f);
  EXPECT_TRUE(contains("slice number 40000 is refused"));
  EXPECT_EQ(kit->sliceToTranslateNumber.getNum(), 2);
}

TEST_F(PieChartRepTest, PickedPathsGiveTheSliceNumber)
{
  // Node 1 gets no slice, so the four slices come from nodes 0, 2, 3 and 4, and Slice3 belongs to
  // node 4.
  setAbscissas({1, -1, 1, 1, 1});
  traverse();
  // Searches skip the insides of a kit unless this flag is set. It is shared by all kits, so the
  // old value is kept and put back at the end.
  const SbBool searching = SoBaseKit::isSearchingChildren();
  SoBaseKit::setSearchingChildren(TRUE);
  SoSearchAction search;
  search.setName("Slice3");
  search.apply(root);
  ASSERT_NE(search.getPath(), nullptr);
  // Copied because the path is extended below and the search is later reset and used again.
  SoPath* path = search.getPath()->copy();
  path->ref();
  auto* sep = static_cast<SoSeparator*>(tessaro::pathaccess::fromTail(path, 0));
  // Extends the path from the separator to its face set, so that it ends on a shape as a picked
  // path does.
  path->append(sep->findChild(childOf<SoIndexedFaceSet>(sep)));
  int number = -5;
  EXPECT_TRUE(kit->getPickedSliceNumber(path, number));
  EXPECT_EQ(number, 3) << "the slices made count, not the nodes";
  path->unref();

  search.reset();
  search.setType(SoAsciiText::getClassTypeId());
  search.apply(root);
  ASSERT_NE(search.getPath(), nullptr);
  // A value that is no slice number: a refused path must return false and leave it untouched.
  number = -5;
  EXPECT_FALSE(kit->getPickedSliceNumber(search.getPath(), number)) << "an annotation text";
  EXPECT_EQ(number, -5);

  // A slice of another chart is no slice of this one.
  auto* other = new SoSeparator;
  other->ref();
  // The name and the shape look like a slice, so only the missing connection with this chart can
  // make the path fail.
  other->setName("Slice2");
  auto* shape = new SoIndexedFaceSet;
  other->addChild(shape);
  SoPath* foreign = new SoPath(other);
  foreign->ref();
  foreign->append(0);
  EXPECT_FALSE(kit->getPickedSliceNumber(foreign, number));
  foreign->unref();
  other->unref();
  SoBaseKit::setSearchingChildren(searching);
}

struct BevelCase {
  const char* name;
  float radiusMin;
  // True where the edge at the smallest radius must stay unrounded.
  bool innerSharp;
  bool faces; ///< faces, else triangle strips
};

class Bevel : public PieChartRepTest, public ::testing::WithParamInterface<BevelCase> {};

TEST_P(Bevel, AFullPieKeepsItsAxisCornersSharp)
{
  const BevelCase& c = GetParam();
  setAbscissas({1, 1});
  // Must be set before the traversal, because the setter hands it to the bevel element at that
  // moment.
  bevelOn = 1;
  kit->radiusMin = c.radiusMin;
  traverse();
  const std::vector<SoSeparator*> s = slices();
  ASSERT_EQ(s.size(), 2u);
  const std::vector<SbVec2f> profile = radialProfile(s[0]);
  float inner = std::numeric_limits<float>::max(), outer = 0.0f;
  for (const SbVec2f& p : profile) {
    // The extreme radii are taken from the vertices themselves, so the checks below find vertices
    // at exactly those distances.
    inner = std::min(inner, p[0]);
    outer = std::max(outer, p[0]);
  }
  // A sharp edge keeps both corners, the full height apart; a rounded one only its tangent
  // points, closer together.
  if (c.innerSharp)
    EXPECT_NEAR(zSpanAt(profile, inner), 0.3f, 1e-4f);
  else
    EXPECT_LT(zSpanAt(profile, inner), 0.3f - 1e-3f);
  EXPECT_LT(zSpanAt(profile, outer), 0.3f - 1e-3f);
  // A strip set has to be present in the ring case and absent in the full pie, so one comparison
  // covers both.
  EXPECT_EQ(childOf<SoIndexedTriangleStripSet>(s[0]) != nullptr, !c.faces);
}

// With radius 0 the inner edge shrinks to the pie's axis and stays sharp; a ring has a real inner
// edge, which is rounded like the outer one.
INSTANTIATE_TEST_SUITE_P(Cases, Bevel,
                         ::testing::Values(BevelCase{"FullPie", 0.0f, true, true},
                                           BevelCase{"Ring", 0.2f, false, false}),
                         [](const ::testing::TestParamInfo<BevelCase>& info) { return std::string(info.param.name); });

// One text distance with the radius at which its label line must meet the slice.
struct LabelLineCase {
  const char* name;
  float radiusMin;
  float distance;
  float footRadius;
};

class LabelLine : public PieChartRepTest, public ::testing::WithParamInterface<LabelLineCase> {};

TEST_P(LabelLine, EndsOnTheSliceTop)
{
  const LabelLineCase& c = GetParam();
  setAbscissas({1, 1, 2});
  labelLines = 1;
  kit->radiusMin = c.radiusMin;
  kit->annoDistToCenter = c.distance;
  traverse();
  const auto lines = lineEnds();
  ASSERT_EQ(lines.size(), 3u);
  const float m = kPi / 4; // slice 0 from 0 to pi/2
  // The default height 0.3 puts the top at z = 0.15, and the text is anchored 0.2 above it, at
  // 0.35.
  expectNear(lines[0].first, SbVec3f(c.distance * std::cos(m), c.distance * std::sin(m), 0.35f), "anchor");
  expectNear(lines[0].second, SbVec3f(c.footRadius * std::cos(m), c.footRadius * std::sin(m), 0.15f), "foot");
}

// The foot is the text's distance kept within the slice's radii: 1.3 is cut to the outer radius 1,
// 0.5 stays, and 0.2 is raised to the inner radius 0.4.
INSTANTIATE_TEST_SUITE_P(Cases, LabelLine,
                         ::testing::Values(LabelLineCase{"Outside", 0.0f, 1.3f, 1.0f},
                                           LabelLineCase{"OverTheRing", 0.0f, 0.5f, 0.5f},
                                           LabelLineCase{"InsideTheHole", 0.4f, 0.2f, 0.4f}),
                         [](const ::testing::TestParamInfo<LabelLineCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(PieChartRepTest, PulledSliceTakesItsAnnotationAlong)
{
  setAbscissas({1, 1});
  labelLines = 1;
  kit->setSliceToTranslate(0, 0.2f);
  traverse();
  const auto lines = lineEnds();
  ASSERT_EQ(lines.size(), 2u);
  // Slice 0 is the upper half with mid angle pi/2, so its text goes from (0, 0.5) to (0, 0.7);
  // slice 1 keeps (0, -0.5).
  expectNear(lines[0].first, SbVec3f(0, 0.7f, 0.35f), "moved by (0, 0.2)");
  expectNear(lines[1].first, SbVec3f(0, -0.5f, 0.35f), "not moved");
}

TEST_F(PieChartRepTest, AnnotationLinesAndAddedString)
{
  setAbscissas({1, 3});
  const SbString names[2] = {"a", "b"};
  mesh.addStringsSet(0, names, "names");
  changed();
  kit->isNameVisible = TRUE;
  kit->isValueVisible = TRUE;
  addString = "u";
  traverse();
  // The order is name, percentage, value, one line each. The added string follows the value only
  // and not the percentage: 1 of 4 gives "25%", then "1u".
  EXPECT_EQ(texts(), (std::vector<std::string>{"a|25%|1u", "b|75%|3u"}));

  kit->isNameVisible = FALSE;
  kit->isPercentageVisible = FALSE;
  addString.clear();
  // Clearing the string changes no field of the scene, so it is announced here. With no label
  // lines either, the setter then leaves the hints out.
  changed();
  traverse();
  EXPECT_EQ(texts(), (std::vector<std::string>{"1", "3"})) << "nothing after the value without hints";
}

TEST_F(PieChartRepTest, AnnotationTextIsRaisedByItsPartCount)
{
  // A single node fills the whole circle, so there is just one annotation to measure.
  setAbscissas({1});
  struct {
    bool name, percentage, value;
    PoBase::TextType type;
    // For annotation text the height is 0.35 + 0.1 * (parts - 1): one part gives 0.35, three give
    // 0.55 and none gives 0.25.
    float z;
  } cases[] = {
    {false, true, false, PoBase::ANNO_TEXT3, 0.35f},  // one part: not raised
    {true, true, true, PoBase::ANNO_TEXT3, 0.55f},    // three parts: by 0.2
    {false, false, false, PoBase::ANNO_TEXT3, 0.25f}, // none: lowered by 0.1
    {true, true, true, PoBase::TEXT3, 0.35f},         // 3D text stays at the anchor
  };
  // The text type is a static setting and would carry over into later tests, so it is saved here
  // and restored after the loop.
  const PoBase::TextType before = PoBase::getTextType();
  for (const auto& c : cases) {
    PoBase::setTextType(c.type);
    kit->isNameVisible = c.name;
    kit->isPercentageVisible = c.percentage;
    kit->isValueVisible = c.value;
    // A static setting belongs to no field of this kit, so the rebuild is asked for explicitly.
    kit->touchKit();
    traverse();
    std::vector<SoMatrixTransform*> matrices = allOfType<SoMatrixTransform>(part("annotation"));
    ASSERT_EQ(matrices.size(), 1u);
    EXPECT_NEAR(matrices[0]->matrix.getValue()[3][2], c.z, 1e-5f)
      << c.name << c.percentage << c.value << " type " << c.type;
  }
  PoBase::setTextType(before);
}

TEST_F(PieChartRepTest, LabelHintsPlaceTheText)
{
  setAbscissas({1});
  // Needed even though the lines are not checked: it makes the setter pass the path and
  // justification on to the kit.
  labelLines = 1;
  path = PoLabelHints::PATH_UP;
  justification = PoLabelHints::RIGHT;
  traverse();
  std::vector<SoAsciiText*> found = allOfType<SoAsciiText>(part("annotation"));
  ASSERT_EQ(found.size(), 1u);
  // The justification of the hints must arrive as the text node's own enumeration value.
  EXPECT_EQ(found[0]->justification.getValue(), SoAsciiText::RIGHT);
}

} // namespace
