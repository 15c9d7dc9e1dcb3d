// PoScatter and PoGeneralizedScatter: markers at the kept points, z values, colours, marker
// sizes, cycling lists.
#include "MeshChartFixture.h"

#include <Tessaro/charts/PoGeneralizedScatter.h>
#include <Tessaro/charts/PoScatter.h>
#include <Tessaro/properties/PoPeriodIndexFilter.h>

#include <Inventor/SbBox3f.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoMarkerSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSphere.h>

#include <gtest/gtest.h>

using namespace charttest;

namespace {

// Each test adds a chart, runs traverse() and then reads the nodes the chart built under its
// "scatter" part. Positions are compared as text, so a wrong or missing point shows up in the
// failure message.
class ScatterTest : public MeshChartFixture {
protected:
  PoScatter* scatter() { return static_cast<PoScatter*>(kit); }
  // Gives the marker positions in the order they are stored. Without a coordinate node the loop
  // does not run and the result is the text of an empty list.
  std::string places()
  {
    std::vector<std::string> out;
    SoCoordinate3* coords = childOf<SoCoordinate3>(part("scatter"));
    for (int i = 0; coords && i < coords->point.getNum(); ++i)
      out.push_back(vecText(coords->point[i]));
    return listText(out);
  }
};

// The hints reshape lines, not markers.
TEST_F(ScatterTest, OneMarkerPerNodeWhateverTheHints)
{
  setValues({{0, 1}, {1, 3}, {2, 2}});
  auto* hints = new PoMesh1DHints;
  hints->geomInterpretation = PoMesh1DHints::STAIRS_X;
  addProperty(hints);
  // Two marker indices serve three points: the field must reach the marker set as "5 7 ", not
  // padded to three entries. The temporary vector lives until the end of this statement, long
  // enough for setValues to copy from it.
  add(new PoScatter)->markerIndex.setValues(0, 2, std::vector<int32_t>{5, 7}.data());
  traverse();
  EXPECT_EQ(
    listText(std::vector<std::string>{vecText(SbVec3f(0, 1, 0)), vecText(SbVec3f(1, 3, 0)), vecText(SbVec3f(2, 2, 0))}),
    places());
  EXPECT_EQ("5 7 ", fieldText(childOf<SoMarkerSet>(part("scatter"))->markerIndex));
  EXPECT_EQ(nullptr, childOf<SoMaterialBinding>(part("scatter")));
  EXPECT_EQ(1, postRebuilds);
}

TEST_F(ScatterTest, ZFromAValuesSetFollowsTheFilter)
{
  // Period 2 keeps nodes 0, 2 and 4. Their z values must be looked up by node index, giving 10, 12
  // and 14; a lookup by position among the kept points would give 10, 11 and 12.
  setValues({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}});
  addSet(3, {10, 11, 12, 13, 14});
  filter = new PoPeriodIndexFilter;
  filter->ref();
  static_cast<PoPeriodIndexFilter*>(filter)->period = 2;
  add(new PoScatter)->zValuesIndex = 3;
  traverse();
  EXPECT_EQ(listText(std::vector<std::string>{vecText(SbVec3f(0, 0, 10)), vecText(SbVec3f(2, 2, 12)),
                                              vecText(SbVec3f(4, 4, 14))}),
            places());
  // No set was added at index 9, so z falls back to 0 while the filter still applies. Changing
  // this field alone has to make the next traversal rebuild the points.
  scatter()->zValuesIndex = 9;
  traverse();
  EXPECT_EQ(
    listText(std::vector<std::string>{vecText(SbVec3f(0, 0, 0)), vecText(SbVec3f(2, 2, 0)), vecText(SbVec3f(4, 4, 0))}),
    places());
}

TEST_F(ScatterTest, OneColourPerMarkerForEitherBinding)
{
  setOrdinates({0, 1, 0.5f});
  add(new PoScatter)->colorBinding = PoChart::PER_PART;
  traverse();
  ASSERT_NE(nullptr, childOf<SoMaterialBinding>(part("scatter")));
  // PER_PART must end up as PER_VERTEX, because in a marker set one vertex is one marker.
  EXPECT_EQ(SoMaterialBinding::PER_VERTEX, childOf<SoMaterialBinding>(part("scatter"))->value.getValue());
  // FALSE keeps getPart from creating the material, so a null result means that the chart made
  // none.
  auto* material = static_cast<SoMaterial*>(kit->getPart("appearance.material", FALSE));
  ASSERT_NE(nullptr, material);
  EXPECT_EQ(3, material->diffuseColor.getNum());
}

TEST_F(ScatterTest, NoMeshLeavesTheScatterNull)
{
  hasMesh = false;
  add(new PoScatter);
  traverse();
  EXPECT_EQ(nullptr, part("scatter"));
  // A missing mesh stops the chart before the rebuild is counted, unlike an empty marker list,
  // which still counts as a rebuild.
  EXPECT_EQ(0, postRebuilds);
}

// Under the "scatter" part lies one group per drawn point. It holds the point's matrix transform
// and, as its last child, the marker; with colours on, a material comes first.
class GeneralizedScatterTest : public MeshChartFixture {
protected:
  PoGeneralizedScatter* scatter() { return static_cast<PoGeneralizedScatter*>(kit); }
  // Neither the part nor the child is checked here, so a test has to assert the number of children
  // first.
  SoGroup* item(int i) { return static_cast<SoGroup*>(part("scatter")->getChild(i)); }
  // The box of a marker as placed for item i.
  SbBox3f placed(int i, const SbBox3f& own)
  {
    SbBox3f box = own;
    // The transformed box is again aligned to the axes. It is exact for a matrix that scales and
    // moves but does not rotate.
    box.transform(childOf<SoMatrixTransform>(item(i))->matrix.getValue());
    return box;
  }
};

TEST_F(GeneralizedScatterTest, MarkersCycleOverThePoints)
{
  setOrdinates({1, 2, 3, 4, 5});
  auto* a = new SoCube;
  auto* b = new SoSphere;
  add(new PoGeneralizedScatter)->markers.setNum(2);
  scatter()->markers.set1Value(0, a);
  scatter()->markers.set1Value(1, b);
  traverse();
  ASSERT_EQ(5, part("scatter")->getNumChildren());
  // Five points and two markers give a, b, a, b, a. Pointers are compared, so the items must hold
  // the very nodes from the list, not copies.
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(i % 2 == 0 ? static_cast<SoNode*>(a) : b, item(i)->getChild(item(i)->getNumChildren() - 1)) << i;
}

// A 2 x 1 x 1 box sized 4 measures 4 along every axis, centred on its point.
TEST_F(GeneralizedScatterTest, SizeValuesSetTheBoxOfEachMarker)
{
  setValues({{3, 5}});
  addSet(2, {4});
  auto* cube = new SoCube;
  cube->width = 2;
  cube->height = 1;
  cube->depth = 1;
  add(new PoGeneralizedScatter)->markers.setValue(cube);
  scatter()->sizeValuesIndex = 2;
  traverse();
  // The scales are 4/2 = 2 along x and 4/1 = 4 along y and z, so the half sizes all become 2.
  // Around (3, 5, 0) that gives 1 to 5, 3 to 7 and -2 to 2. The box passed in must match the
  // cube's dimensions above.
  const SbBox3f box = placed(0, SbBox3f(-1, -0.5f, -0.5f, 1, 0.5f, 0.5f));
  EXPECT_EQ(vecText(SbVec3f(1, 3, -2)), vecText(box.getMin()));
  EXPECT_EQ(vecText(SbVec3f(5, 7, 2)), vecText(box.getMax()));

  // Without sizes: the marker's own size times the factor, centred on its point.
  scatter()->sizeValuesIndex = -1;
  // The width becomes 2 * 2 = 4, so x runs from 1 to 5. Height and depth stay 1, which gives 4.5
  // to 5.5 and -0.5 to 0.5.
  scatter()->scaleFactor.setValue(SbVec3f(2, 1, 1));
  traverse();
  const SbBox3f own = placed(0, SbBox3f(-1, -0.5f, -0.5f, 1, 0.5f, 0.5f));
  EXPECT_EQ(vecText(SbVec3f(1, 4.5f, -0.5f)), vecText(own.getMin()));
  EXPECT_EQ(vecText(SbVec3f(5, 5.5f, 0.5f)), vecText(own.getMax()));
}

// A flat marker has no depth to size: the factor alone applies along z.
TEST_F(GeneralizedScatterTest, FlatMarkersGiveNoNaN)
{
  setValues({{0, 0}});
  addSet(2, {4});
  auto* cube = new SoCube;
  // Dividing size 4 by a depth of 0 would put an infinity into the matrix.
  cube->depth = 0;
  add(new PoGeneralizedScatter)->markers.setValue(cube);
  scatter()->sizeValuesIndex = 2;
  traverse();
  const SbMatrix m = childOf<SoMatrixTransform>(item(0))->matrix.getValue();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_TRUE(std::isfinite(m[r][c]));
  // The scale along z sits on the diagonal at [2][2], as the matrix does not rotate.
  EXPECT_FLOAT_EQ(1.0f, m[2][2]);
}

TEST_F(GeneralizedScatterTest, EmptyListsDrawNothingOrScaleByOne)
{
  setOrdinates({1, 2});
  add(new PoGeneralizedScatter);
  traverse();
  ASSERT_NE(nullptr, part("scatter")) << "default null markers: an empty group";
  EXPECT_EQ(0, part("scatter")->getNumChildren());
  EXPECT_EQ(1, postRebuilds);

  // A list of length zero is a different case from the default list holding null: picking markers
  // by remainder would divide by zero here.
  scatter()->markers.setNum(0);
  traverse();
  EXPECT_EQ(0, part("scatter")->getNumChildren());

  scatter()->markers.setValue(new SoCube);
  // With no factor to cycle through, the scale has to be 1, and both points are still drawn.
  scatter()->scaleFactor.setNum(0);
  traverse();
  ASSERT_EQ(2, part("scatter")->getNumChildren());
  EXPECT_FLOAT_EQ(1.0f, childOf<SoMatrixTransform>(item(0))->matrix.getValue()[0][0]);
}

TEST_F(GeneralizedScatterTest, EachMarkerStartsWithItsPointsColour)
{
  setOrdinates({0, 1});
  add(new PoGeneralizedScatter)->markers.setValue(new SoCube);
  scatter()->colorBinding = PoChart::PER_VERTEX;
  traverse();
  ASSERT_EQ(2, part("scatter")->getNumChildren());
  for (int i = 0; i < 2; ++i) {
    // A material affects only what is traversed after it, so it has to come before the marker in
    // the group.
    ASSERT_TRUE(item(i)->getChild(0)->isOfType(SoMaterial::getClassTypeId()));
    // The lower value, 0, gives blue and the higher one, 1, gives red.
    EXPECT_EQ(i == 0 ? SbColor(0, 0, 1) : SbColor(1, 0, 0),
              static_cast<SoMaterial*>(item(i)->getChild(0))->diffuseColor[0]);
  }
}

} // namespace
