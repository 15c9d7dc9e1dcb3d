// The kits coloured value by value through a data mapping: bars on points and valued markers
// (geometry, colouring, the transparency cut, marker sizes, empty and bad data).
#include "OwnFieldKitSupport.h"

#include <Tessaro/attributes/PbLinearDataMapping.h>
#include <Tessaro/charts/PoPointsFieldBars.h>
#include <Tessaro/charts/PoValuedMarkerField.h>

#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/nodes/SoTransformSeparator.h>
#include <Inventor/nodes/SoTranslation.h>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace ownkit;

namespace {

// Blue at 0 to red at 10; values of 8 and more meet a maximum threshold of transparency
// `cutTransparency` and, when `cutColor`, red.
void setMapping(PbLinearDataMapping& mapping, float cutTransparency, bool cutColor)
{
  // Without cutColor the threshold is set by value alone and cutTransparency is not used.
  mapping.setValues(0.0f, SbColor(0, 0, 1), 10.0f, SbColor(1, 0, 0));
  if (cutColor)
    mapping.setMaxThreshold(8.0f, SbColor(1, 0, 0), cutTransparency);
  else
    mapping.setMaxThreshold(8.0f);
  // Only the maximum threshold is switched on, so low values are always coloured by the linear
  // ramp.
  mapping.enableThresholds(FALSE, TRUE);
  // This is the limit the cut cases are measured against: an item whose transparency reaches 0.5
  // counts as deleted.
  mapping.setTransparencyValueDeletedParts(0.5f);
}

// Collects direct children only, in child order, and accepts derived types as well. A null group
// gives an empty vector, so a part that does not exist can be passed straight in.
template <class T>
std::vector<T*> childrenOf(SoGroup* group)
{
  std::vector<T*> out;
  for (int i = 0; group && i < group->getNumChildren(); ++i)
    if (group->getChild(i)->isOfType(T::getClassTypeId()))
      out.push_back(static_cast<T*>(group->getChild(i)));
  return out;
}

// The mapping belongs to this derived class and is therefore destroyed before the base fixture. A
// case that hands it to the kit takes it back with setDataMapping(nullptr) at its end.
class PointsFieldBarsTest : public KitFixture<PoPointsFieldBars> {
protected:
  SoGroup* bars() { return part("pointsFieldBars"); }
  PbLinearDataMapping mapping;
};

// A bar reaches from z = 0 to its point, so its centre lies at half the point's z and its depth is
// the absolute z. For z = 4 that gives centre 2 and depth 4; for z = -2, centre -1 and depth 2.
// Width and height keep their default of 1.
TEST_F(PointsFieldBarsTest, BarsStandOnThePlane)
{
  kit->point.setValues(0, 2, std::vector<SbVec3f>{{1, 2, 4}, {3, 1, -2}}.data());
  traverse();
  const auto separators = childrenOf<SoTransformSeparator>(bars());
  ASSERT_EQ(separators.size(), 2u);
  EXPECT_TRUE(childrenOf<SoMaterial>(bars()).empty()) << "no data mapping anywhere";
  const SbVec3f centres[2] = {{1, 2, 2}, {3, 1, -1}};
  const float depths[2] = {4, 2};
  for (int i = 0; i < 2; ++i) {
    SoTranslation* t = childOf<SoTranslation>(separators[i]);
    SoCube* cube = childOf<SoCube>(separators[i]);
    ASSERT_TRUE(t && cube);
    EXPECT_EQ(t->translation.getValue(), centres[i]);
    EXPECT_FLOAT_EQ(cube->width.getValue(), 1.0f);
    EXPECT_FLOAT_EQ(cube->height.getValue(), 1.0f);
    EXPECT_FLOAT_EQ(cube->depth.getValue(), depths[i]);
  }
  EXPECT_EQ(postRebuilds, 1);
}

// Bars take colours only when the number of values equals the number of points. Two or four values
// for three points still draw all bars, but without any material.
TEST_F(PointsFieldBarsTest, ColoursNeedOneValuePerPoint)
{
  setMapping(mapping, 0.0f, true);
  kit->setDataMapping(&mapping);
  kit->point.setValues(0, 3, std::vector<SbVec3f>{{0, 0, 1}, {1, 0, 1}, {2, 0, 1}}.data());
  kit->value.setValues(0, 2, std::vector<float>{0, 10}.data());
  traverse();
  EXPECT_EQ(childrenOf<SoTransformSeparator>(bars()).size(), 3u);
  EXPECT_TRUE(childrenOf<SoMaterial>(bars()).empty());

  kit->value.setValues(0, 4, std::vector<float>{0, 5, 10, 1}.data());
  traverse();
  EXPECT_TRUE(childrenOf<SoMaterial>(bars()).empty()) << "four values for three points";

  // Cutting the field to three entries keeps 0, 5 and 10 and makes the counts match, so each bar
  // now gets its material.
  kit->value.setNum(3);
  traverse();
  EXPECT_EQ(childrenOf<SoMaterial>(bars()).size(), 3u);
  kit->setDataMapping(nullptr);
}

// The three counts are what is left of two items per kit, one with value 2 below the threshold of
// 8 and one with value 9 above it.
struct CutCase {
  const char* name;
  float transparency;
  bool color;
  int bars;
  int markers;
  int markerMaterials;
};

class TransparencyCut : public ::testing::TestWithParam<CutCase> {
protected:
  static void SetUpTestSuite() { tessaroTestInit(); }
};

// Both kits share one mapping and the same values, which lets one case show where bars and markers
// differ.
TEST_P(TransparencyCut, DropsTheItemsTheMappingDeletes)
{
  const CutCase& c = GetParam();
  PbLinearDataMapping mapping;
  setMapping(mapping, c.transparency, c.color);
  auto* root = new SoSeparator;
  root->ref();
  auto* bars = new PoPointsFieldBars;
  auto* markers = new PoValuedMarkerField;
  root->addChild(bars);
  root->addChild(markers);
  bars->setDataMapping(&mapping);
  markers->setDataMapping(&mapping);
  bars->point.setValues(0, 2, std::vector<SbVec3f>{{0, 0, 1}, {1, 0, 1}}.data());
  bars->value.setValues(0, 2, std::vector<float>{2, 9}.data());
  markers->point.setValues(0, 2, std::vector<SbVec2f>{{0, 0}, {1, 0}}.data());
  markers->value.setValues(0, 2, std::vector<float>{2, 9}.data());
  // One traversal of the common root builds both kits.
  SoGetBoundingBoxAction action(SbViewportRegion(100, 100));
  action.apply(root);
  auto* barGroup = static_cast<SoGroup*>(bars->getPart("pointsFieldBars", FALSE));
  auto* markerGroup = static_cast<SoGroup*>(markers->getPart("valuedMarkerField", FALSE));
  EXPECT_EQ(int(childrenOf<SoTransformSeparator>(barGroup).size()), c.bars);
  EXPECT_EQ(int(childrenOf<SoPointSet>(markerGroup).size()), c.markers);
  EXPECT_EQ(int(childrenOf<SoMaterial>(markerGroup).size()), c.markerMaterials);
  // The mapping is a local object, so both kits let go of it before it goes out of scope.
  bars->setDataMapping(nullptr);
  markers->setDataMapping(nullptr);
  root->unref();
}

INSTANTIATE_TEST_SUITE_P(Cases, TransparencyCut,
                         ::testing::Values(CutCase{"Opaque", 0.0f, true, 2, 2, 2},
                                           CutCase{"AboveTheLimit", 0.6f, true, 1, 1, 1},
                                           CutCase{"AtTheLimit", 0.5f, true, 1, 1, 1},
                                           // Without colour the bar goes, the marker stays.
                                           CutCase{"NoColour", 0.0f, false, 1, 2, 1}),
                         [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

// With no points the bar part still exists as a group without children, and the rebuild is
// counted. The marker field differs: there the part becomes null.
TEST_F(PointsFieldBarsTest, NoPointsGiveAnEmptyGroup)
{
  kit->point.setNum(0);
  traverse();
  ASSERT_NE(bars(), nullptr);
  EXPECT_EQ(bars()->getNumChildren(), 0);
  EXPECT_EQ(postRebuilds, 1);
}

// One infinite coordinate suppresses the whole part and leaves a message, unlike an empty point
// list, which gives an empty group.
TEST_F(PointsFieldBarsTest, NonFinitePointsAreReported)
{
  kit->point.setValue(1, std::numeric_limits<float>::infinity(), 1);
  traverse();
  EXPECT_EQ(bars(), nullptr);
  EXPECT_TRUE(contains("point is not finite"));
}

class ValuedMarkerFieldTest : public KitFixture<PoValuedMarkerField> {
protected:
  SoGroup* markers() { return part("valuedMarkerField"); }

  // Reads sizes from draw styles for dots and from fonts for texts. A field draws one kind at a
  // time, so the result is in point order.
  std::vector<float> sizes()
  {
    std::vector<float> out;
    for (SoDrawStyle* style : childrenOf<SoDrawStyle>(markers()))
      out.push_back(style->pointSize.getValue());
    for (SoFont* font : childrenOf<SoFont>(markers()))
      out.push_back(font->size.getValue());
    return out;
  }

  // setValues() can lengthen a field but never shortens it, so setNum() is needed to drop entries
  // left over from a longer list.
  void setSizes(const std::vector<float>& values)
  {
    kit->size.setValues(0, int(values.size()), values.data());
    kit->size.setNum(int(values.size()));
  }
};

// The marker "." is drawn as dots, other strings as text; expected holds the sizes found after the
// traversal, empty when no size node is made.
struct SizeCase {
  const char* name;
  const char* marker;
  std::vector<float> sizes;
  std::vector<float> expected;
};

class MarkerSizes : public ValuedMarkerFieldTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(MarkerSizes, SizesMapOntoTheRangeOfTheMarkerKind)
{
  const SizeCase& c = GetParam();
  kit->point.setValues(0, 3, std::vector<SbVec2f>{{0, 0}, {1, 0}, {2, 0}}.data());
  kit->markerString = c.marker;
  setSizes(c.sizes);
  traverse();
  EXPECT_EQ(sizes(), c.expected);
}

// The smallest size maps to the lower end of the range and the largest to the upper: 5 to 30 for
// dots, 10 to 60 for texts. The middle size 2 of 1 to 3 gives 5 + 0.5 * 25 = 17.5 for dots and 10
// + 0.5 * 50 = 35 for texts. Equal sizes have no spread and all take the lower end. If the count
// does not match the points, no sizes are applied.
INSTANTIATE_TEST_SUITE_P(Cases, MarkerSizes,
                         ::testing::Values(SizeCase{"Dots", ".", {1, 2, 3}, {5, 17.5f, 30}},
                                           SizeCase{"Texts", "x", {1, 2, 3}, {10, 35, 60}},
                                           SizeCase{"EqualDots", ".", {2, 2, 2}, {5, 5, 5}},
                                           SizeCase{"EqualTexts", "x", {2, 2, 2}, {10, 10, 10}},
                                           SizeCase{"TwoSizesForThreePoints", ".", {1, 2}, {}}),
                         [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

// The default marker gives one point set per point. After the switch to "+" the point sets must be
// gone, and the font nodes made for the texts take their name from the kit's own font part.
TEST_F(ValuedMarkerFieldTest, DotsAndTexts)
{
  kit->point.setValues(0, 2, std::vector<SbVec2f>{{1, 2}, {3, 4}}.data());
  traverse();
  const auto points = childrenOf<SoPointSet>(markers());
  EXPECT_EQ(points.size(), 2u);
  EXPECT_EQ(postRebuilds, 1);

  kit->markerString = "+";
  // TRUE makes the kit create the font part if it has none yet, so the pointer can be written to
  // at once.
  auto* font = static_cast<SoFont*>(kit->getPart("appearance.font", TRUE));
  font->name = "Serif";
  setSizes({1, 2});
  traverse();
  EXPECT_TRUE(childrenOf<SoPointSet>(markers()).empty());
  for (SoFont* f : childrenOf<SoFont>(markers()))
    EXPECT_STREQ(f->name.getValue().getString(), "Serif");
}

// Surplus values are ignored here: three points use the first three of four values, whereas bars
// would stay uncoloured. The value 10 is beyond the threshold but opaque, so its marker is kept
// and red.
TEST_F(ValuedMarkerFieldTest, ColoursFromTheFirstValues)
{
  PbLinearDataMapping mapping;
  setMapping(mapping, 0.0f, true);
  kit->setDataMapping(&mapping);
  kit->point.setValues(0, 3, std::vector<SbVec2f>{{0, 0}, {1, 0}, {2, 0}}.data());
  kit->value.setValues(0, 4, std::vector<float>{0, 5, 10, 7}.data());
  traverse();
  const auto materials = childrenOf<SoMaterial>(markers());
  ASSERT_EQ(materials.size(), 3u);
  EXPECT_EQ(materials[0]->diffuseColor[0], SbColor(0, 0, 1));
  EXPECT_EQ(materials[2]->diffuseColor[0], SbColor(1, 0, 0));
  kit->setDataMapping(nullptr);
}

// The first traversal builds a marker from the default point. Removing the points then nulls the
// part, and this still counts as the second rebuild.
TEST_F(ValuedMarkerFieldTest, NoPointsNullThePart)
{
  traverse();
  kit->point.setNum(0);
  traverse();
  EXPECT_EQ(markers(), nullptr);
  EXPECT_EQ(postRebuilds, 2);
}

// The mapping is on the heap so that it can be deleted while the kit still refers to it. The next
// traversal must neither use it nor keep the material made from it.
TEST_F(ValuedMarkerFieldTest, DestroyedMappingIsDropped)
{
  auto* mapping = new PbLinearDataMapping;
  setMapping(*mapping, 0.0f, true);
  kit->setDataMapping(mapping);
  traverse();
  EXPECT_EQ(childrenOf<SoMaterial>(markers()).size(), 1u);
  delete mapping;
  traverse();
  EXPECT_TRUE(childrenOf<SoMaterial>(markers()).empty());
}

} // namespace
