/*
 * Builds pie chart kits from small value lists, lets them lay themselves out through a bounding
 * box traversal, and compares the resulting nodes with shares and angles worked out by hand. The
 * fixture supplies the common path: pie() makes a referenced chart, the case sets fields on it,
 * build() traverses it, and getPart() or allOfType() reads the generated faces, coordinates and
 * materials. Field changes must come before build(), since the parts are inspected only after the
 * traversal. Messages raised on refused or bad data are read back through the inherited capture.
 * Each case gives up its own reference at the end.
 */
#include <gtest/gtest.h>

#include "MessageCapture.h"
#include "NodeSearch.h"
#include "TessaroTest.h"

#include <Tessaro/charts/PoPieChart2D.h>
#include <Tessaro/charts/PoPieChart3D.h>

#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoAnnotation.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Inherits the message capture so that cases can check with contains() what the chart reported,
// not only what it drew.
class PieChartTest : public MessageCapture {
protected:
  // The environment variable goes in before tessaroTestInit(), so it is already visible to
  // whatever that call starts. The last argument of setenv makes it replace a value inherited from
  // the shell.
  static void SetUpTestSuite()
  {
    setenv("COIN_FORCE_FREETYPE_OFF", "1", 1);
    tessaroTestInit();
  }

  // A bounding box action visits the whole graph without needing a window or a GL context, which
  // is why it serves as the trigger for the layout.
  static void build(SoNode* node)
  {
    SoGetBoundingBoxAction action{SbViewportRegion()};
    action.apply(node);
  }

  // Names of the slice faces, in drawing order.
  static std::string sliceNames(PoPieChart* chart)
  {
    // Each name is followed by a blank, the last one included, so expected strings must end with a
    // blank too. The FALSE given to getPart() asks for the part as it stands, without creating it.
    std::string out;
    for (SoFaceSet* face : allOfType<SoFaceSet>(chart->getPart("slice", FALSE)))
      out += std::string(face->getName().getString()) + " ";
    return out;
  }

  // Returns a 2D chart at the origin with radius 1 that already carries one reference, which the
  // caller must release with unref(). Every slice gets the same text, as these cases do not look
  // at it.
  static PoPieChart2D* pie(std::vector<float> values)
  {
    // The character pointers refer into this vector's strings, so the vector must stay unchanged
    // once they are collected, and they hold only until pie() returns.
    std::vector<std::string> texts(values.size(), "t");
    std::vector<const char*> pointers;
    for (const std::string& t : texts)
      pointers.push_back(t.c_str());
    auto* chart = new PoPieChart2D(SbVec2f(0, 0), 1, short(values.size()), pointers.data(), values.data(), 0, nullptr);
    chart->ref();
    return chart;
  }
};

// One grouping case: minValue is a share in percent or a plain value, depending on status, and
// expected is the output of sliceNames() with its closing blank.
struct GroupCase {
  const char* name;
  std::vector<float> values;
  PoPieChart::PercentStatus status;
  float minValue;
  const char* expected;
};

class Grouping : public PieChartTest, public ::testing::WithParamInterface<GroupCase> {};

// Leaves sliceGroupActive alone, so the grouping seen here is what the chart does by default;
// cases that want every slice separate switch it off.
TEST_P(Grouping, SmallSlicesGoLastAsOne)
{
  const GroupCase& c = GetParam();
  PoPieChart2D* chart = pie(c.values);
  chart->sliceGroupFlagMin = c.status;
  chart->sliceGroupMinValue = c.minValue;
  build(chart);
  EXPECT_EQ(sliceNames(chart), c.expected);
  chart->unref();
}

// In the first case the total is 100, so 3 and 2 fall below 5 percent and merge into Slice-1,
// drawn last. A single small slice keeps its own face, and a share of exactly 5 is not small. With
// the absolute threshold 4 and 3 merge while 6 stays, although it is under one percent of 1013.
// Zero and negative values yield no face, yet the others keep their original index, hence Slice0
// and Slice3.
INSTANTIATE_TEST_SUITE_P(
  Cases, Grouping,
  ::testing::Values(
    GroupCase{"TwoSmallShares", {40, 30, 3, 2, 25}, PoPieChart::PERCENTAGE, 5, "Slice0 Slice1 Slice4 Slice-1 "},
    GroupCase{"OneSmallShareStays", {40, 30, 3, 27}, PoPieChart::PERCENTAGE, 5, "Slice0 Slice1 Slice2 Slice3 "},
    GroupCase{"EqualToTheThresholdIsNotSmall", {90, 5, 5}, PoPieChart::PERCENTAGE, 5, "Slice0 Slice1 Slice2 "},
    GroupCase{"AbsoluteThreshold", {1000, 4, 3, 6}, PoPieChart::ABSOLUTE, 5, "Slice0 Slice3 Slice-1 "},
    GroupCase{"NonPositiveValuesAreNotDrawn", {10, 0, -5, 10}, PoPieChart::PERCENTAGE, 5, "Slice0 Slice3 "}),
  [](const ::testing::TestParamInfo<GroupCase>& info) { return std::string(info.param.name); });

TEST_F(PieChartTest, SlicesTurnCounterClockwiseWithCyclicColours)
{
  PoPieChart2D* chart = pie({1, 1, 2});
  // Two colours for three slices: the third slice wraps round to the first colour.
  chart->sliceColor.setValues(0, 2, std::vector<SbColor>{SbColor(1, 0, 0), SbColor(0, 1, 0)}.data());
  build(chart);
  std::vector<SoMaterial*> materials = allOfType<SoMaterial>(chart->getPart("slice", FALSE));
  ASSERT_EQ(materials.size(), 3u);
  EXPECT_EQ(materials[0]->diffuseColor[0], SbColor(1, 0, 0));
  EXPECT_EQ(materials[1]->diffuseColor[0], SbColor(0, 1, 0));
  EXPECT_EQ(materials[2]->diffuseColor[0], SbColor(1, 0, 0));
  std::vector<SoCoordinate3*> coords = allOfType<SoCoordinate3>(chart->getPart("slice", FALSE));
  ASSERT_EQ(coords.size(), 3u);
  // The values 1, 1, 2 take a quarter, a quarter and a half of the turn, so on the unit circle the
  // slices start at 0, 90 and 180 degrees.
  const SbVec3f expectedStart[3] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
  for (int i = 0; i < 3; ++i) {
    const SbVec3f first = coords[i]->point[0];
    EXPECT_NEAR((first - expectedStart[i]).length(), 0.0f, 1e-5f) << "slice " << i;
    EXPECT_EQ(coords[i]->point[coords[i]->point.getNum() - 1], SbVec3f(0, 0, 0)) << "closed through the centre";
  }
  chart->unref();
}

// A value of 1 out of 4 spans a quarter turn, about 1.571 radians, which holds three whole steps
// of 0.5. Three intervals need four arc points, and the centre makes five vertices.
TEST_F(PieChartTest, AngleStepSetsTheArcPoints)
{
  PoPieChart2D* chart = pie({1, 3});
  chart->sliceAngleStep = 0.5f;
  chart->sliceGroupActive = FALSE;
  build(chart);
  std::vector<SoFaceSet*> faces = allOfType<SoFaceSet>(chart->getPart("slice", FALSE));
  ASSERT_FALSE(faces.empty());
  EXPECT_EQ(faces[0]->numVertices[0], 5) << "four arc points of a quarter and the centre";
  chart->unref();
}

TEST_F(PieChartTest, SolidSlicesAndTheirAnnotationHeights)
{
  const float values[] = {1, 1};
  const char* texts[] = {"a", "b"};
  auto* chart = new PoPieChart3D(SbVec3f(0, 0, 0), 1, 1, 2, texts, values, 0, nullptr);
  chart->ref();
  chart->sliceGroupActive = FALSE;
  build(chart);
  std::vector<SoFaceSet*> faces = allOfType<SoFaceSet>(chart->getPart("slice", FALSE));
  ASSERT_EQ(faces.size(), 2u);
  // The first face lists the arc points and then one more vertex, which is taken off here. Half a
  // turn in steps of 2 degrees has 90 intervals and so 91 points.
  const int n = faces[0]->numVertices[0] - 1;
  EXPECT_EQ(n, 91) << "half a turn every 2 degrees";
  // One face per arc interval plus four others: 4 + 90 = 94 faces in a single face set.
  ASSERT_EQ(faces[0]->numVertices.getNum(), 4 + (n - 1));
  EXPECT_EQ(faces[0]->numVertices[2], 4);
  EXPECT_EQ(chart->getPart("sliceBorder", FALSE), nullptr);
  std::vector<SoCoordinate3*> boxes = allOfType<SoCoordinate3>(chart->getPart("intAnnotBox", FALSE));
  ASSERT_FALSE(boxes.empty());
  // Internal and external boxes lie at different heights: 1.1 for the first, about 0.4833 for the
  // second.
  EXPECT_NEAR(boxes[0]->point[0][2], 1.1f, 1e-5f);
  std::vector<SoCoordinate3*> external = allOfType<SoCoordinate3>(chart->getPart("extAnnotBox", FALSE));
  ASSERT_FALSE(external.empty());
  EXPECT_NEAR(external[0]->point[0][2], 0.5f - 1.0f / 60.0f, 1e-5f);
  chart->unref();
}

TEST_F(PieChartTest, TranslatedSliceMovesWithItsAnnotation)
{
  PoPieChart2D* chart = pie({1, 1});
  chart->sliceGroupActive = FALSE;
  // Setting the same slice twice overwrites its entry instead of adding one, so the list keeps
  // length 1 and the later distance 0.5 counts. A slice without an entry, such as 7, reads as 0.
  chart->setSliceToTranslate(0, 0.2f);
  chart->setSliceToTranslate(0, 0.5f);
  EXPECT_EQ(chart->sliceToTranslateNumber.getNum(), 1);
  EXPECT_FLOAT_EQ(chart->getSliceToTranslate(0), 0.5f);
  EXPECT_FLOAT_EQ(chart->getSliceToTranslate(7), 0.0f);
  build(chart);
  std::vector<SoCoordinate3*> coords = allOfType<SoCoordinate3>(chart->getPart("slice", FALSE));
  ASSERT_EQ(coords.size(), 2u);
  // The last point of a slice is its tip, normally the origin. Slice 0 covers 0 to 180 degrees, so
  // its middle direction is +y and a distance of 0.5 moves the tip to (0, 0.5, 0).
  const SbVec3f centre = coords[0]->point[coords[0]->point.getNum() - 1];
  EXPECT_NEAR((centre - SbVec3f(0, 0.5f, 0)).length(), 0.0f, 1e-5f) << "pulled along its middle direction";

  // A refused number leaves a message and no entry, so the list length is unchanged.
  chart->setSliceToTranslate(40000, 1.0f);
  EXPECT_TRUE(contains("slice number 40000 is refused"));
  EXPECT_EQ(chart->sliceToTranslateNumber.getNum(), 1);
  chart->unref();
}

TEST_F(PieChartTest, PickedPathsGiveTheirSlice)
{
  auto* root = new SoSeparator;
  root->ref();
  PoPieChart2D* chart = pie({1, 1});
  root->addChild(chart);
  auto* cube = new SoCube;
  // The cube bears a name that would parse as a slice, so that only its place outside the chart
  // can make the lookup fail.
  cube->setName("Slice3");
  root->addChild(cube);
  build(root);
  // A path down to the first slice face, through the kit's parts.
  const SbBool searching = SoBaseKit::isSearchingChildren();
  // Search actions skip the inside of node kits unless this flag is set. It is global to all kits,
  // so the earlier value is put back right after the search.
  SoBaseKit::setSearchingChildren(TRUE);
  SoSearchAction search;
  search.setType(SoFaceSet::getClassTypeId());
  search.setInterest(SoSearchAction::FIRST);
  search.apply(root);
  SoBaseKit::setSearchingChildren(searching);
  ASSERT_NE(search.getPath(), nullptr);
  SoPath* slicePath = search.getPath()->copy();
  slicePath->ref();
  // The first slice face, the tail of that path.
  SoNode* face = firstOfType<SoFaceSet>(chart->getPart("slice", FALSE));
  struct Case {
    const char* tailName;
    int result;
    int number;
  };
  // The number is parsed from the name of the path's tail, and -1, the grouped slice, is a valid
  // result. With no digits or a different prefix the call returns FALSE and leaves the output at
  // 99.
  for (const Case& c : {Case{"Slice12", TRUE, 12}, Case{"Slice-1", TRUE, -1}, Case{"Slice", FALSE, 99},
                        Case{"SliceX", FALSE, 99}, Case{"Box", FALSE, 99}}) {
    SCOPED_TRACE(c.tailName);
    face->setName(c.tailName);
    int number = 99;
    EXPECT_EQ(chart->getPickedSliceNumber(slicePath, number), c.result);
    EXPECT_EQ(number, c.number);
  }
  SoPath* cubePath = new SoPath(root);
  cubePath->ref();
  // Child 1 of the root is the cube, so this path never passes through the chart.
  cubePath->append(1);
  int number = 99;
  EXPECT_FALSE(chart->getPickedSliceNumber(cubePath, number)) << "a path without the chart";
  cubePath->unref();
  slicePath->unref();
  chart->unref();
  root->unref();
}

// Of 400 equal values only 360 faces are expected, and the translation set for slice 380, beyond
// that count, must not disturb the build.
TEST_F(PieChartTest, ManySlicesAndBadValues)
{
  std::vector<float> values(400, 1.0f);
  PoPieChart2D* chart = pie(values);
  chart->sliceGroupActive = FALSE;
  chart->setSliceToTranslate(380, 1.0f);
  build(chart);
  EXPECT_EQ(allOfType<SoFaceSet>(chart->getPart("slice", FALSE)).size(), 360u);

  // One NaN among the values is enough to remove the whole slice part, with a message. Emptying
  // the field afterwards also leaves the part null.
  chart->sliceValue.set1Value(3, NAN);
  build(chart);
  EXPECT_EQ(chart->getPart("slice", FALSE), nullptr);
  EXPECT_TRUE(contains("sliceValue is not finite"));

  chart->sliceValue.setNum(0);
  build(chart);
  EXPECT_EQ(chart->getPart("slice", FALSE), nullptr);
  chart->unref();
}

TEST_F(PieChartTest, DefaultAnnotations)
{
  PoPieChart2D* chart = pie({1, 1});
  chart->sliceGroupActive = FALSE;
  build(chart);
  EXPECT_NE(chart->getPart("intAnnotValue", FALSE), nullptr);
  EXPECT_EQ(allOfType<SoAnnotation>(chart->getPart("intAnnotText", FALSE)).size(), 1u) << "an empty group of its own";
  EXPECT_NE(chart->getPart("extAnnotText", FALSE), nullptr);
  EXPECT_NE(chart->getPart("arrow", FALSE), nullptr);
  // Hiding the external text takes the arrow away as well.
  chart->extAnnotTextVisibility = FALSE;
  build(chart);
  EXPECT_EQ(chart->getPart("extAnnotText", FALSE), nullptr);
  EXPECT_EQ(chart->getPart("arrow", FALSE), nullptr);
  // The internal box of slice 0 (middle direction pi/2) stands 0.6667 radius up.
  std::vector<SoCoordinate3*> boxes = allOfType<SoCoordinate3>(chart->getPart("intAnnotBox", FALSE));
  ASSERT_EQ(boxes.size(), 2u);
  // Points 0 and 2 are opposite corners of the box, so their mean is its centre.
  const SbVec3f c0 = (boxes[0]->point[0] + boxes[0]->point[2]) / 2.0f;
  EXPECT_NEAR(c0[0], 0.0f, 1e-5f);
  EXPECT_NEAR(c0[1], 0.6667f, 1e-4f);
  chart->unref();
}

} // namespace
