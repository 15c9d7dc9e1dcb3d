// The bar charts of the current 1D mesh: cones, cylinders and line bars (the rebuild frame,
// orientation, colours, filters, empty data), fitted bars and extruded bars.
#include "ChartTestSupport.h"
#include "MessageCapture.h"
#include "SceneText.h"

#include <Tessaro/charts/PoConicBar.h>
#include <Tessaro/charts/PoCylindricalBar.h>
#include <Tessaro/charts/PoGeneralizedBar.h>
#include <Tessaro/charts/PoLinearBar.h>
#include <Tessaro/charts/PoProfileBar.h>
#include <Tessaro/properties/PoCircularProfile.h>
#include <Tessaro/properties/PoPeriodIndexFilter.h>

#include <Inventor/SbBox3f.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSphere.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <limits>
#include <string>
#include <vector>

using namespace charttest;

namespace {

// Builds a small scene, traverses it so that the bar kits rebuild, and compares the parts they
// made with geometry worked out by hand. The fixture's state node is the first child of the root
// and puts the mesh, mapping and filter into the traversal state, so a kit must come after it.
// Changing the mesh alone is not enough: setOrdinates also touches the state node. Bar placement
// is checked by sending local points through a bar's matrix and comparing them as text, rounded to
// four decimals. One counter collects the post-rebuild calls of all kits.
std::string vecText(const SbVec3f& v)
{
  std::ostringstream out;
  out << "(";
  for (int k = 0; k < 3; ++k) {
    // Rounding hides the small errors that rotations leave behind, so 0.99999994 and 1 give the
    // same text. Differences below about 0.00005 are therefore not seen by these comparisons.
    const float r = std::round(v[k] * 10000.0f) / 10000.0f;
    // Negative zero equals zero, so this test replaces it and the text never shows -0 where the
    // expected vector shows 0.
    out << (r == 0.0f ? 0.0f : r) << (k < 2 ? ", " : ")");
  }
  return out.str();
}

// Scene: mesh, filter, mapping and profile (each set only when asked), then the bar kit.
class BarTest : public MessageCapture {
public:
  static void SetUpTestSuite() { tessaroTestNodesInit(); }

  void SetUp() override
  {
    MessageCapture::SetUp();
    root = new SoSeparator;
    // The root keeps the state node and all added kits alive; the tests hold only bare pointers to
    // them, which are valid until TearDown.
    root->ref();
    auto* state = new PoTestProperty;
    // Captures the fixture and not its values, so a test may change hasMesh or filter after SetUp
    // and the next run of the setter uses the new value.
    state->setter = [this](SoState* s, PoTestProperty* n) {
      // When this is false the element is not set at all, which is how the tests produce a scene
      // without a current mesh.
      if (hasMesh)
        PoMeshElement::set(s, n, &mesh);
      PoDataMappingElement::set(s, n, &mapping);
      if (filter)
        PoMesh1DFilterElement::set(s, n, filter);
    };
    stateNode = state;
    root->addChild(state);
    setBlueToRed(mapping);
  }
  void TearDown() override
  {
    // The test that installs a filter takes the reference, and the fixture gives it back here.
    if (filter)
      filter->unref();
    root->unref();
    MessageCapture::TearDown();
  }

  // Appends the kit after the state node and returns it with its own type, so the caller can set
  // its fields without a cast.
  template <class Kit>
  Kit* add(Kit* kit)
  {
    root->addChild(kit);
    // The counter's address travels as the callback's user data. All kits of a test share it, so a
    // count of 0 proves that none of them finished a rebuild.
    kit->addPostRebuildCallback([](void* count, PoBase*) { ++*static_cast<int*>(count); }, &postRebuilds);
    return kit;
  }

  // A bounding box action walks the scene without needing a GL context. The tests read the parts
  // of the kits only after this call.
  void traverse()
  {
    SoGetBoundingBoxAction action(SbViewportRegion(100, 100));
    action.apply(root);
  }

  // Ordinates over abscissas 0, 1, 2, ...; values set 1 the colours (the ordinates again).
  void setOrdinates(const std::vector<float>& y)
  {
    Points points;
    for (size_t i = 0; i < y.size(); ++i)
      points.emplace_back(float(i), y[i]);
    setPoints(mesh, points);
    // Using the ordinates as colour values ties the colour to the height: with the blue-to-red
    // mapping, 0 gives blue, 0.5 the mix of both, and 1 red.
    mesh.addValuesSet(1, y.data(), "colour");
    // The mesh is a plain object and not a field, so the scene does not learn that it changed.
    // Storing a new value in this field notifies the scene instead.
    stateNode->value = stateNode->value.getValue() + 1;
  }

  // FALSE keeps getPart from creating the part, so null means that the kit has built no bars.
  static SoGroup* barPart(PoBar* kit) { return static_cast<SoGroup*>(kit->getPart("bar", FALSE)); }

  // Returns the first child of the type or of a class derived from it, and null if there is none.
  // A null group is accepted and also gives null.
  template <class T>
  static T* childOf(SoGroup* group)
  {
    for (int i = 0; group && i < group->getNumChildren(); ++i)
      if (group->getChild(i)->isOfType(T::getClassTypeId()))
        return static_cast<T*>(group->getChild(i));
    return nullptr;
  }

  // The matrix of bar separator i.
  static SbMatrix matrixOf(PoBar* kit, int i)
  {
    // Needs a built bar part and an index below its number of children, so the tests check the
    // count first. The index counts the bars that were made, which differs from the point index
    // once a point is skipped.
    auto* sep = static_cast<SoGroup*>(barPart(kit)->getChild(i));
    SoMatrixTransform* transform = childOf<SoMatrixTransform>(sep);
    EXPECT_NE(nullptr, transform);
    // The expectation records a failure but does not stop the test; the identity matrix keeps the
    // caller from using a null pointer.
    return transform ? transform->matrix.getValue() : SbMatrix::identity();
  }

  static SbVec3f apply(const SbMatrix& m, const SbVec3f& p)
  {
    SbVec3f out;
    m.multVecMatrix(p, out);
    return out;
  }

  SoSeparator* root = nullptr;
  PoTestProperty* stateNode = nullptr;
  PbIrregularMesh1D mesh;
  bool hasMesh = true;
  PbLinearDataMapping mapping;
  // Null lets all points through. A test that sets it must also ref it, because TearDown calls
  // unref.
  PoMesh1DFilter* filter = nullptr;
  int postRebuilds = 0;
};

// Ordinates 2, -1, 0 with the default threshold 0: up, down, none.
TEST_F(BarTest, ConesPointFromTheThresholdToThePoint)
{
  setOrdinates({2, -1, 0});
  PoConicBar* kit = add(new PoConicBar);
  traverse();
  SoGroup* bars = barPart(kit);
  ASSERT_NE(nullptr, bars);
  ASSERT_EQ(2, bars->getNumChildren()) << "no cone where the ordinate equals the threshold";
  for (int i = 0; i < 2; ++i) {
    auto* sep = static_cast<SoGroup*>(bars->getChild(i));
    ASSERT_TRUE(sep->isOfType(SoSeparator::getClassTypeId()));
    EXPECT_EQ(nullptr, childOf<SoMaterial>(sep)) << "inherited colours";
    SoCone* cone = childOf<SoCone>(sep);
    ASSERT_NE(nullptr, cone);
    // The height is the distance from the threshold to the ordinate: 2 for the first point and 1
    // for the ordinate -1, never negative.
    EXPECT_FLOAT_EQ(i == 0 ? 2.0f : 1.0f, cone->height.getValue());
    EXPECT_FLOAT_EQ(1.0f, cone->bottomRadius.getValue());
  }
  // Centre, and apex (the cone's local top) at the point.
  EXPECT_EQ(vecText(SbVec3f(0, 1, 0)), vecText(apply(matrixOf(kit, 0), SbVec3f(0, 0, 0))));
  // A cone is centred on its local origin with the apex at half its height, so the local point (0,
  // 1, 0) of the cone of height 2 has to land on the data point (0, 2).
  EXPECT_EQ(vecText(SbVec3f(0, 2, 0)), vecText(apply(matrixOf(kit, 0), SbVec3f(0, 1, 0))));
  EXPECT_EQ(vecText(SbVec3f(1, -0.5f, 0)), vecText(apply(matrixOf(kit, 1), SbVec3f(0, 0, 0))));
  // This cone hangs down: its apex, at local height 0.5, must end at y = -1, which needs a turn
  // and not just a shift.
  EXPECT_EQ(vecText(SbVec3f(1, -1, 0)), vecText(apply(matrixOf(kit, 1), SbVec3f(0, 0.5f, 0))));
  EXPECT_EQ(1, postRebuilds);
}

TEST_F(BarTest, HorizontalConesLieAtTheirHeight)
{
  // With horizontal bars the threshold applies to x. The point at x = 3 gives a cone from 1 to 3
  // centred at 2, and the point at x = 0 one from 1 to 0 centred at 0.5; y is kept at 5.
  setPoints(mesh, {{3, 5}, {0, 5}});
  PoConicBar* kit = add(new PoConicBar);
  kit->orientation = PoBar::HORIZONTAL;
  kit->threshold = 1.0f;
  traverse();
  ASSERT_EQ(2, barPart(kit)->getNumChildren());
  EXPECT_EQ(vecText(SbVec3f(2, 5, 0)), vecText(apply(matrixOf(kit, 0), SbVec3f(0, 0, 0))));
  EXPECT_EQ(vecText(SbVec3f(3, 5, 0)), vecText(apply(matrixOf(kit, 0), SbVec3f(0, 1, 0)))) << "apex towards +x";
  EXPECT_EQ(vecText(SbVec3f(0.5f, 5, 0)), vecText(apply(matrixOf(kit, 1), SbVec3f(0, 0, 0))));
  EXPECT_EQ(vecText(SbVec3f(0, 5, 0)), vecText(apply(matrixOf(kit, 1), SbVec3f(0, 0.5f, 0)))) << "apex towards -x";
}

TEST_F(BarTest, CylindersStandUprightOrLieAlongX)
{
  setOrdinates({2, -1, 0});
  PoCylindricalBar* kit = add(new PoCylindricalBar);
  kit->radius = 0.25f;
  traverse();
  ASSERT_EQ(2, barPart(kit)->getNumChildren());
  SoCylinder* cylinder = childOf<SoCylinder>(static_cast<SoGroup*>(barPart(kit)->getChild(1)));
  ASSERT_NE(nullptr, cylinder);
  EXPECT_FLOAT_EQ(1.0f, cylinder->height.getValue());
  EXPECT_FLOAT_EQ(0.25f, cylinder->radius.getValue());
  // The local top lands on y = 0 although the bar goes down to -1, so the cylinder is shifted but
  // not turned over as the cone is.
  EXPECT_EQ(vecText(SbVec3f(1, 0, 0)), vecText(apply(matrixOf(kit, 1), SbVec3f(0, 0.5f, 0))));

  kit->orientation = PoBar::HORIZONTAL;
  traverse();
  // Point (0, 2) lies on the threshold x = 0: no bar; (1, -1) gives a bar from x = 0 to 1.
  ASSERT_EQ(2, barPart(kit)->getNumChildren());
  const SbMatrix m = matrixOf(kit, 0);
  EXPECT_EQ(vecText(SbVec3f(0.5f, -1, 0)), vecText(apply(m, SbVec3f(0, 0, 0))));
  // Checks only that the end of the local axis keeps the height y = -1. Which end of the cylinder
  // points to +x is left open.
  EXPECT_NEAR(0.0f, apply(m, SbVec3f(0, 0.5f, 0))[1] + 1.0f, 1e-5f) << "the axis lies along x";
}

TEST_F(BarTest, LineBarsIncludeZeroLengthSegments)
{
  setOrdinates({2, -1, 0});
  PoLinearBar* kit = add(new PoLinearBar);
  traverse();
  SoGroup* group = barPart(kit);
  ASSERT_NE(nullptr, group);
  EXPECT_EQ(nullptr, childOf<SoMaterialBinding>(group));
  EXPECT_EQ(nullptr, kit->getPart("appearance.material", FALSE));
  SoCoordinate3* coords = childOf<SoCoordinate3>(group);
  ASSERT_NE(nullptr, coords);
  // Each point gives two coordinates, the point itself and then its foot on the threshold, so
  // point i owns the entries 2i and 2i + 1. Point 2 lies on the threshold and both of its entries
  // are equal.
  ASSERT_EQ(6, coords->point.getNum());
  EXPECT_EQ(vecText(SbVec3f(0, 2, 0)), vecText(coords->point[0]));
  EXPECT_EQ(vecText(SbVec3f(0, 0, 0)), vecText(coords->point[1]));
  EXPECT_EQ(vecText(SbVec3f(2, 0, 0)), vecText(coords->point[4]));
  EXPECT_EQ(vecText(SbVec3f(2, 0, 0)), vecText(coords->point[5]));
  SoLineSet* lines = childOf<SoLineSet>(group);
  ASSERT_EQ(3, lines->numVertices.getNum());
  // The segment without length is still listed with its two vertices, so segment i goes on
  // matching point i.
  EXPECT_EQ(2, lines->numVertices[2]);

  kit->orientation = PoBar::HORIZONTAL;
  kit->threshold = -2.0f;
  traverse();
  // Point (0, 2) now has its foot at x = -2 and keeps its height. The coordinates are fetched
  // again, as the change of fields calls for a rebuild.
  EXPECT_EQ(vecText(SbVec3f(-2, 2, 0)), vecText(childOf<SoCoordinate3>(barPart(kit))->point[1]));
}

TEST_F(BarTest, LineBarsTakeOneColourPerSegment)
{
  setOrdinates({0, 1, 0.5f});
  PoLinearBar* kit = add(new PoLinearBar);
  kit->colorBinding = PoChart::PER_PART;
  traverse();
  ASSERT_NE(nullptr, childOf<SoMaterialBinding>(barPart(kit)));
  // Each line has two vertices and so a single part, which makes one colour per part the same as
  // one colour per bar.
  EXPECT_EQ(SoMaterialBinding::PER_PART, childOf<SoMaterialBinding>(barPart(kit))->value.getValue());
  auto* material = static_cast<SoMaterial*>(kit->getPart("appearance.material", FALSE));
  ASSERT_NE(nullptr, material);
  ASSERT_EQ(3, material->diffuseColor.getNum());
  EXPECT_EQ(SbColor(1, 0, 0), material->diffuseColor[1]);
}

// A segment with a non-finite end is left out, and its colour with it.
TEST_F(BarTest, LineBarsLeaveOutNonFinitePointsAndTheirColours)
{
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The bad value sits in the middle, so leaving out its segment but not its colour would move a
  // wrong colour onto the last segment.
  setOrdinates({0, nan, 1});
  PoLinearBar* kit = add(new PoLinearBar);
  kit->colorBinding = PoChart::PER_PART;
  traverse();
  EXPECT_EQ(2, childOf<SoLineSet>(barPart(kit))->numVertices.getNum());
  for (int i = 0; i < childOf<SoCoordinate3>(barPart(kit))->point.getNum(); ++i)
    EXPECT_TRUE(std::isfinite(childOf<SoCoordinate3>(barPart(kit))->point[i][1]));
  auto* material = static_cast<SoMaterial*>(kit->getPart("appearance.material", FALSE));
  ASSERT_NE(nullptr, material);
  ASSERT_EQ(2, material->diffuseColor.getNum());
  EXPECT_EQ(SbColor(0, 0, 1), material->diffuseColor[0]);
  // Red belongs to the ordinate 1 of node 2, which is now the second segment.
  EXPECT_EQ(SbColor(1, 0, 0), material->diffuseColor[1]);
  EXPECT_TRUE(contains("PoLinearBar: 1 nodes with a non-finite abscissa or value are left out"));
}

struct EmptyCase {
  // Becomes the suffix of the test's name, so it may hold only characters that GoogleTest accepts
  // there.
  const char* name;
  bool hasMesh;
  // An index such as 7, at which the mesh has no values set, stands for missing ordinates.
  int yIndex;
};

class BarsOnEmptyData : public BarTest, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(BarsOnEmptyData, LeaveThePartNullWithoutPostRebuild)
{
  setOrdinates({1, 2});
  // Must be set before traverse(), since the state node's setter reads it then.
  hasMesh = GetParam().hasMesh;
  // All five kinds of bar share one scene, so a single traversal must leave all of them unbuilt.
  std::vector<PoBar*> kits = {add(new PoConicBar), add(new PoCylindricalBar), add(new PoLinearBar),
                              add(new PoGeneralizedBar), add(new PoProfileBar)};
  for (PoBar* kit : kits)
    kit->yValuesIndex = GetParam().yIndex;
  traverse();
  for (PoBar* kit : kits) {
    EXPECT_EQ(nullptr, barPart(kit)) << kit->getTypeId().getName().getString();
    EXPECT_FALSE(kit->isBuilt()) << kit->getTypeId().getName().getString();
  }
  EXPECT_EQ(0, postRebuilds);
}

INSTANTIATE_TEST_SUITE_P(Cases, BarsOnEmptyData,
                         ::testing::Values(EmptyCase{"NoMesh", false, 0}, EmptyCase{"NoValuesSet", true, 7}),
                         [](const ::testing::TestParamInfo<EmptyCase>& info) { return std::string(info.param.name); });

TEST_F(BarTest, EachBarStartsWithTheMaterialOfItsPoint)
{
  // Period 2 keeps nodes 0 and 2 with the ordinates 0.5 and 0.25. Those are also their colour
  // values, so the expected colours follow directly; the colours of nodes 0 and 1 would show that
  // the filter was ignored.
  setOrdinates({0.5f, 1, 0.25f, 2});
  filter = new PoPeriodIndexFilter;
  filter->ref();
  static_cast<PoPeriodIndexFilter*>(filter)->period = 2;
  PoConicBar* kit = add(new PoConicBar);
  kit->colorBinding = PoChart::PER_PART;
  traverse();
  SoGroup* bars = barPart(kit);
  ASSERT_EQ(2, bars->getNumChildren()) << "nodes 0 and 2";
  const SbColor expected[2] = {SbColor(0.5f, 0, 0.5f), SbColor(0.25f, 0, 0.75f)};
  for (int i = 0; i < 2; ++i) {
    auto* sep = static_cast<SoGroup*>(bars->getChild(i));
    // A material affects only what comes after it inside its separator, so it has to precede the
    // shape.
    ASSERT_TRUE(sep->getChild(0)->isOfType(SoMaterial::getClassTypeId())) << "material first";
    const SoMaterial* m = static_cast<SoMaterial*>(sep->getChild(0));
    ASSERT_EQ(1, m->diffuseColor.getNum());
    EXPECT_TRUE(m->diffuseColor[0].equals(expected[i], 1e-5f)) << i;
  }
  // Bar 1 stands for node 2: it is centred at x = 2 and at half of its height of 0.25.
  EXPECT_EQ(vecText(SbVec3f(2, 0.125f, 0)), vecText(apply(matrixOf(kit, 1), SbVec3f(0, 0, 0))));
}

// A chart material of single values gives one material, shared by every bar.
TEST_F(BarTest, ASingleValuedChartMaterialColoursEveryBar)
{
  setOrdinates({1, 2, 3});
  PoCylindricalBar* kit = add(new PoCylindricalBar);
  auto* material = new SoMaterial;
  material->diffuseColor.setValue(0, 1, 0);
  // The state still carries the mapping, yet the bars are expected in the green of this material,
  // so the chart's own material comes first.
  kit->material = material;
  kit->colorBinding = PoChart::PER_PART;
  traverse();
  SoGroup* bars = barPart(kit);
  ASSERT_EQ(3, bars->getNumChildren());
  for (int i = 0; i < 3; ++i) {
    auto* m = childOf<SoMaterial>(static_cast<SoGroup*>(bars->getChild(i)));
    ASSERT_NE(nullptr, m) << i;
    EXPECT_EQ(SbColor(0, 1, 0), m->diffuseColor[0]);
  }
}

// A value under a threshold without a colour keeps the default colour.
TEST_F(BarTest, AColourlessThresholdKeepsTheDefaultColour)
{
  setOrdinates({-1, 0.5f});
  // The ordinate -1 is also the colour value of its point and lies below this threshold, for which
  // no colour is set. The grey expected below is the default diffuse colour of SoMaterial.
  mapping.setMinThreshold(0.0f);
  mapping.enableThresholds(TRUE, FALSE);
  PoConicBar* kit = add(new PoConicBar);
  kit->colorBinding = PoChart::PER_PART;
  traverse();
  SoGroup* bars = barPart(kit);
  ASSERT_EQ(2, bars->getNumChildren());
  auto* first = childOf<SoMaterial>(static_cast<SoGroup*>(bars->getChild(0)));
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(SbColor(0.8f, 0.8f, 0.8f), first->diffuseColor[0]);
}

// ---------------------------------------------------------------------------------------------
// Fitted bars

class GeneralizedBarTest : public BarTest {
protected:
  PoGeneralizedBar* makeKit(std::vector<SoNode*> nodes)
  {
    PoGeneralizedBar* kit = add(new PoGeneralizedBar);
    // Sets the exact length first, because the field starts with one null entry; the entries are
    // then filled in order.
    kit->bars.setNum(int(nodes.size()));
    for (size_t i = 0; i < nodes.size(); ++i)
      kit->bars.set1Value(int(i), nodes[i]);
    return kit;
  }
  // The node's box through the bar's matrix.
  static SbBox3f placedBox(PoBar* kit, int i, const SbBox3f& box)
  {
    // Transforming a box gives the axis-aligned box around the result. For bars that are scaled,
    // shifted or turned by half a turn, this is the exact extent.
    SbBox3f placed = box;
    placed.transform(matrixOf(kit, i));
    return placed;
  }
};

TEST_F(GeneralizedBarTest, NodesAreScaledToTheBarAndTurned)
{
  // The cube is 2 high, so the bar of length 4 scales y by 2 and covers 0 to 4, while x and z keep
  // -1 to 1. The ordinate -2 gives a bar of length 2 centred at (1, -1).
  setOrdinates({4, -2});
  SoCube* cube = new SoCube;
  PoGeneralizedBar* kit = makeKit({cube});
  traverse();
  ASSERT_EQ(2, barPart(kit)->getNumChildren());
  // With inherited colours there is no material, so the cube follows the transform as child 1. The
  // same node is expected, not a copy of it.
  EXPECT_EQ(cube, barPart(kit)->getChild(0)->isOfType(SoGroup::getClassTypeId())
                    ? static_cast<SoGroup*>(barPart(kit)->getChild(0))->getChild(1)
                    : nullptr);
  const SbBox3f unit(-1, -1, -1, 1, 1, 1);
  const SbBox3f first = placedBox(kit, 0, unit);
  EXPECT_EQ(vecText(SbVec3f(-1, 0, -1)), vecText(first.getMin()));
  EXPECT_EQ(vecText(SbVec3f(1, 4, 1)), vecText(first.getMax()));
  const SbBox3f second = placedBox(kit, 1, unit);
  EXPECT_EQ(vecText(SbVec3f(1, -1, 0)), vecText(second.getCenter()));
  EXPECT_NEAR(2.0f, second.getMax()[1] - second.getMin()[1], 1e-5f);
  // Turned by pi: the cube's top now at the bottom.
  EXPECT_EQ(vecText(SbVec3f(1, -2, 0)), vecText(apply(matrixOf(kit, 1), SbVec3f(0, 1, 0))));
}

TEST_F(GeneralizedBarTest, NegativeScaleFactorsFollowTheBarLength)
{
  setOrdinates({4});
  PoGeneralizedBar* kit = makeKit({new SoCube});
  // Here r is the scale along the bar, 4 / 2 = 2 for a cube of height 2. A negative factor
  // multiplies it by its size, so the bar becomes 2 wide, while the positive factor in z is used
  // as it is.
  kit->scaleFactor.setValue(1, -0.5f, 1);
  traverse();
  const SbBox3f box = placedBox(kit, 0, SbBox3f(-1, -1, -1, 1, 1, 1));
  // x takes the y component for vertical bars: 0.5 * |r| = 1; z keeps 1.
  EXPECT_NEAR(2.0f, box.getMax()[0] - box.getMin()[0], 1e-5f);
  EXPECT_NEAR(2.0f, box.getMax()[2] - box.getMin()[2], 1e-5f);
}

TEST_F(GeneralizedBarTest, NodesCycleOverThePoints)
{
  setOrdinates({1, 2, 3, 4, 5});
  SoCube* a = new SoCube;
  SoSphere* b = new SoSphere;
  PoGeneralizedBar* kit = makeKit({a, b});
  traverse();
  SoGroup* bars = barPart(kit);
  ASSERT_EQ(5, bars->getNumChildren());
  for (int i = 0; i < 5; ++i) {
    auto* sep = static_cast<SoGroup*>(bars->getChild(i));
    // The shape is the last child of its separator, whatever precedes it. Point i takes entry i
    // modulo 2, so cube and sphere alternate.
    EXPECT_EQ(i % 2 == 0 ? static_cast<SoNode*>(a) : b, sep->getChild(sep->getNumChildren() - 1)) << i;
  }
}

// A point on the threshold makes no bar, a non-finite one is left out aloud; neither shifts the
// nodes of the points after it.
TEST_F(GeneralizedBarTest, SkippedPointsKeepTheCycleOfNodes)
{
  // Only the points 0 and 3 make bars. The second ordinate lies on the threshold and the third is
  // NaN, and only the NaN is counted in the message.
  setOrdinates({1, 0, std::numeric_limits<float>::quiet_NaN(), 4});
  SoCube* a = new SoCube;
  SoSphere* b = new SoSphere;
  PoGeneralizedBar* kit = makeKit({a, b});
  traverse();
  SoGroup* bars = barPart(kit);
  ASSERT_EQ(2, bars->getNumChildren());
  auto last = [&](int i) {
    auto* sep = static_cast<SoGroup*>(bars->getChild(i));
    return sep->getChild(sep->getNumChildren() - 1);
  };
  EXPECT_EQ(static_cast<SoNode*>(a), last(0));
  EXPECT_EQ(static_cast<SoNode*>(b), last(1)) << "point 3 takes node 3 modulo 2";
  EXPECT_TRUE(contains("PoGeneralizedBar: 1 nodes with a non-finite abscissa or value are left out"));
}

TEST_F(GeneralizedBarTest, EmptyBarsDrawNothingAndNullEntriesAnEmptyGroup)
{
  setOrdinates({1, 2});
  PoGeneralizedBar* kit = add(new PoGeneralizedBar);
  traverse();
  ASSERT_NE(nullptr, barPart(kit)) << "the default null entry is not empty data";
  // The part is built but holds no bar, and the post-rebuild callback runs; a null entry draws
  // nothing without counting as missing data.
  EXPECT_EQ(0, barPart(kit)->getNumChildren());
  EXPECT_EQ(1, postRebuilds);

  kit->bars.setNum(0);
  traverse();
  // With no entry at all the earlier part is removed, and the counter stays at 1 because this
  // traversal ends without a finished rebuild.
  EXPECT_EQ(nullptr, barPart(kit));
  EXPECT_EQ(1, postRebuilds);
}

// A node without height gives no finite scale: its bars are left out, aloud.
TEST_F(GeneralizedBarTest, NodesWithoutHeightAreLeftOutAloud)
{
  setOrdinates({1, 2});
  auto* flat = new SoCube;
  flat->height = 0.0f;
  // Both kinds of node without height: a cube that is flat and a group that is empty. The two
  // points take one each, hence the 2 bars in the message.
  PoGeneralizedBar* kit = makeKit({flat, new SoGroup});
  // The message begins with the name of the kit, so that a scene with several charts shows which
  // one is meant.
  kit->setName("flat");
  traverse();
  EXPECT_EQ(0, barPart(kit)->getNumChildren());
  EXPECT_TRUE(contains("PoGeneralizedBar::rebuild")) << (messages.empty() ? "" : messages[0].text);
  EXPECT_TRUE(contains("flat: 2 bars are left out: their bar nodes have no height along y"));
}

// ---------------------------------------------------------------------------------------------
// Extruded bars

TEST_F(BarTest, ProfileBarsNeedAProfile)
{
  // The data is complete, so the null part can only come from the profile that is not in the
  // scene.
  setOrdinates({1, 2});
  PoProfileBar* kit = add(new PoProfileBar);
  traverse();
  EXPECT_EQ(nullptr, barPart(kit));
  EXPECT_EQ(0, postRebuilds);
}

TEST_F(BarTest, ProfileBarsSweepTheProfileToTheThreshold)
{
  setOrdinates({3, 0, -1});
  auto* profile = new PoCircularProfile;
  profile->radius = 0.25f;
  // Position 1 is after the state node and before the kit that is added next; a property node
  // affects only what is traversed after it.
  root->insertChild(profile, 1);
  PoProfileBar* kit = add(new PoProfileBar);
  traverse();
  SoGroup* bars = barPart(kit);
  ASSERT_NE(nullptr, bars);
  ASSERT_EQ(3, bars->getNumChildren()) << "a flat one on the threshold too";
  SoGetBoundingBoxAction box{SbViewportRegion(100, 100)};
  box.apply(bars->getChild(0));
  // The action is applied to the one bar alone, so the box is that of the bar: a circle of radius
  // 0.25 around x = 0, swept from the threshold 0 up to 3.
  EXPECT_EQ(vecText(SbVec3f(-0.25f, 0, -0.25f)), vecText(box.getBoundingBox().getMin()));
  EXPECT_EQ(vecText(SbVec3f(0.25f, 3, 0.25f)), vecText(box.getBoundingBox().getMax()));

  // A changed profile reaches the bars at the next traversal.
  profile->radius = 0.5f;
  traverse();
  // The part is fetched again because the rebuild may have replaced the group. Bar 2 has the
  // ordinate -1, so it spans y from -1 to 0 and x from 2 - 0.5 to 2 + 0.5.
  box.apply(barPart(kit)->getChild(2));
  EXPECT_EQ(vecText(SbVec3f(1.5f, -1, -0.5f)), vecText(box.getBoundingBox().getMin()));
  EXPECT_EQ(vecText(SbVec3f(2.5f, 0, 0.5f)), vecText(box.getBoundingBox().getMax()));
}

TEST_F(BarTest, SceneFileKeepsFieldsNotBars)
{
  setOrdinates({1, 2});
  PoConicBar* kit = add(new PoConicBar);
  kit->orientation = PoBar::HORIZONTAL;
  kit->bottomRadius = 0.5f;
  // The bars exist by the time the kit is written, so the missing Cone in the text shows that
  // built parts are left out of the file.
  traverse();
  const std::string text = writtenText(kit);
  EXPECT_NE(std::string::npos, text.find("orientation HORIZONTAL")) << text;
  EXPECT_NE(std::string::npos, text.find("bottomRadius 0.5")) << text;
  EXPECT_FALSE(mentions(text, "Cone")) << text;
  SoSeparator* read = readSceneText(text);
  ASSERT_NE(nullptr, read);
  // The scene that was read has no owner yet; this reference keeps it alive while its fields are
  // compared, and the unref below frees it.
  read->ref();
  ASSERT_TRUE(read->getChild(0)->isOfType(PoConicBar::getClassTypeId()));
  EXPECT_FLOAT_EQ(0.5f, static_cast<PoConicBar*>(read->getChild(0))->bottomRadius.getValue());
  read->unref();
}

} // namespace
