// PoErrorPointField and PoBiErrorPointField: shapes, skeletons, variation types, lists of
// unequal length, switches, VRML 2 depths.
#include "OwnFieldKitSupport.h"

#include <Tessaro/charts/PoBiErrorPointField.h>
#include <Tessaro/charts/PoErrorPointField.h>

#include <Inventor/nodes/SoShapeHints.h>

#include <gtest/gtest.h>

using namespace ownkit;

namespace {

class PoErrorPointFieldTest : public KitFixture<PoErrorPointField> {
protected:
  // One point at the origin, so expected coordinates are plain multiples of ex and ey. Assigning a
  // single value cuts each list to length one.
  void setOne(float ex, float ey)
  {
    kit->point.setValue(SbVec2f(0, 0));
    kit->errorX = ex;
    kit->errorY = ey;
  }
};

// The face lists its vertices in drawing order; the comparison is by text, so another start vertex
// or direction fails.
struct ShapeCase {
  const char* name;
  PoErrorPointField::ShapeType shape;
  Points3 face;
};

class ErrorShapes : public PoErrorPointFieldTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ErrorShapes, OneFaceOfFourVerticesPerPoint)
{
  kit->point.setValue(SbVec2f(10, 20));
  kit->errorX = 2.0f;
  kit->errorY = 1.0f;
  kit->shapeType = GetParam().shape;
  traverse();
  EXPECT_EQ(toString(GetParam().face), toString(coordsOf(part("shape"))));
  EXPECT_EQ(intsText({4}), intsText(countsOf(part("shape"))));
}

// The errors are half extents: 10 ± 2 and 20 ± 1 give the box from (8, 19) to (12, 21). The
// rectangle takes its corners clockwise from the top left, the quadrangle the midpoints of its
// sides clockwise from the top.
INSTANTIATE_TEST_SUITE_P(Shapes, ErrorShapes,
                         ::testing::Values(ShapeCase{"Rectangle", PoErrorPointField::RECTANGLE_SHAPE,
                                                     xy({{8, 21}, {12, 21}, {12, 19}, {8, 19}})},
                                           ShapeCase{"Quadrangle", PoErrorPointField::QUADRANGLE_SHAPE,
                                                     xy({{10, 21}, {12, 20}, {10, 19}, {8, 20}})}),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

// Each pair of consecutive points in segments is one line, so the list must have an even length.
struct SkeletonCase {
  const char* name;
  PoErrorPointField::ShapeType shape;
  PoErrorPointField::SkeletonType skeleton;
  float ex, ey;
  Points3 segments;
};

class ErrorSkeletons : public PoErrorPointFieldTest, public ::testing::WithParamInterface<SkeletonCase> {};

TEST_P(ErrorSkeletons, SegmentsPerPoint)
{
  const SkeletonCase& c = GetParam();
  setOne(c.ex, c.ey);
  kit->shapeType = c.shape;
  kit->skeletonType = c.skeleton;
  traverse();
  EXPECT_EQ(toString(c.segments), toString(coordsOf(part("skeleton"))));
  // Eight points, as for Cross3, become four lines of two vertices.
  EXPECT_EQ(intsText(std::vector<int>(c.segments.size() / 2, 2)), intsText(countsOf(part("skeleton"))));
}

// Where the ellipse with half axes 2 and 1 meets the diagonal y = x / 2: x = 2 / sqrt(2), y = 1 /
// sqrt(2).
const float kA = 1.41421356f, kB = 0.70710678f;
// The reach of CROSS1 depends on the shape: the corners of the rectangle, the outline of the
// ellipse, and (1, 0.5), the middle of a side, for the quadrangle. In the flat ellipse ex = 0
// makes both diagonals vertical, so the two lines coincide and reach the full ey of 1, not 0.707.
// CROSS3 is CROSS2 followed by the two diagonals, and BAR goes only upwards from the point and
// ignores ex.
INSTANTIATE_TEST_SUITE_P(
  Skeletons, ErrorSkeletons,
  ::testing::Values(SkeletonCase{"Cross1Rectangle", PoErrorPointField::RECTANGLE_SHAPE,
                                 PoErrorPointField::CROSS1_SKELETON, 2, 1, xy({{2, 1}, {-2, -1}, {-2, 1}, {2, -1}})},
                    // On the ellipse, on the diagonals of its box.
                    SkeletonCase{"Cross1Ellipse", PoErrorPointField::ELLIPSE_SHAPE, PoErrorPointField::CROSS1_SKELETON,
                                 2, 1, xy({{kA, kB}, {-kA, -kB}, {-kA, kB}, {kA, -kB}})},
                    SkeletonCase{"Cross1FlatEllipse", PoErrorPointField::ELLIPSE_SHAPE,
                                 PoErrorPointField::CROSS1_SKELETON, 0, 1, xy({{0, 1}, {0, -1}, {0, 1}, {0, -1}})},
                    SkeletonCase{"Cross1Quadrangle", PoErrorPointField::QUADRANGLE_SHAPE,
                                 PoErrorPointField::CROSS1_SKELETON, 2, 1,
                                 xy({{1, 0.5f}, {-1, -0.5f}, {-1, 0.5f}, {1, -0.5f}})},
                    SkeletonCase{"Cross2", PoErrorPointField::RECTANGLE_SHAPE, PoErrorPointField::CROSS2_SKELETON, 2, 1,
                                 xy({{0, 1}, {0, -1}, {-2, 0}, {2, 0}})},
                    SkeletonCase{"Cross3", PoErrorPointField::RECTANGLE_SHAPE, PoErrorPointField::CROSS3_SKELETON, 2, 1,
                                 xy({{0, 1}, {0, -1}, {-2, 0}, {2, 0}, {-2, 1}, {2, -1}, {2, 1}, {-2, -1}})},
                    SkeletonCase{"Bar", PoErrorPointField::RECTANGLE_SHAPE, PoErrorPointField::BAR_SKELETON, 2, 1,
                                 xy({{0, 0}, {0, 1}})}),
  [](const ::testing::TestParamInfo<SkeletonCase>& info) { return std::string(info.param.name); });

TEST_F(PoErrorPointFieldTest, EllipsesAreOnePolygonEach)
{
  kit->point.setValues(0, 2, std::vector<SbVec2f>{SbVec2f(0, 0), SbVec2f(5, 5)}.data());
  kit->errorX.setValues(0, 2, std::vector<float>{2, 1}.data());
  kit->errorY.setValues(0, 2, std::vector<float>{1, 1}.data());
  kit->shapeType = PoErrorPointField::ELLIPSE_SHAPE;
  traverse();
  SoGroup* shape = part("shape");
  ASSERT_NE(nullptr, shape);
  // Counts only the direct children of the part; each ellipse must be a face set of its own there.
  int faceSets = 0;
  for (int i = 0; i < shape->getNumChildren(); ++i)
    faceSets += shape->getChild(i)->isOfType(SoFaceSet::getClassTypeId());
  EXPECT_EQ(2, faceSets);
}

TEST_F(PoErrorPointFieldTest, ShortestListGivesTheCountAndEmptyListsDrawNothing)
{
  kit->point.setValues(0, 3, std::vector<SbVec2f>{SbVec2f(0, 0), SbVec2f(5, 5), SbVec2f(9, 9)}.data());
  kit->errorX.setValues(0, 2, std::vector<float>{1, 1}.data());
  kit->errorY.setValues(0, 3, std::vector<float>{1, 1, 1}.data());
  traverse();
  // Two faces from lists of 3, 2 and 3 values: the shortest one decides.
  EXPECT_EQ(intsText({4, 4}), intsText(countsOf(part("shape"))));
  // One empty list is enough to clear both parts, although point and errorX still hold values. The
  // traversal still counts as a rebuild.
  kit->errorY.setNum(0);
  traverse();
  EXPECT_EQ(nullptr, part("shape"));
  EXPECT_EQ(nullptr, part("skeleton"));
  EXPECT_EQ(2, postRebuilds);
}

TEST_F(PoErrorPointFieldTest, DefaultNodeDrawsADegenerateRectangleAndCross)
{
  // Each list holds one zero by default. The parts are not dropped: the rectangle keeps four equal
  // vertices, the cross two lines of zero length.
  traverse();
  EXPECT_EQ(toString(Points3(4, SbVec3f(0, 0, 0))), toString(coordsOf(part("shape"))));
  EXPECT_EQ(toString(Points3(4, SbVec3f(0, 0, 0))), toString(coordsOf(part("skeleton"))));
}

TEST_F(PoErrorPointFieldTest, ShapesGoBehindTheSkeletonInVrml2Mode)
{
  kit->point.setValues(0, 2, std::vector<SbVec2f>{SbVec2f(0, 0), SbVec2f(5, 5)}.data());
  kit->errorX.setValues(0, 2, std::vector<float>{1, 3}.data());
  kit->errorY.setValues(0, 2, std::vector<float>{1, 1}.data());
  // A static switch on PoBase, not a field of this kit; it is set before the traversal that builds
  // the coordinates.
  PoBase::setVRML2Mode(TRUE);
  traverse();
  // -0.02 is 0.01 of 2, the full width at errorX = 1. Both rectangles share this depth; the width
  // 6 of the second would give -0.06.
  for (const SbVec3f& p : coordsOf(part("shape")))
    EXPECT_FLOAT_EQ(-0.02f, p[2]);
  for (const SbVec3f& p : coordsOf(part("skeleton")))
    EXPECT_EQ(0.0f, p[2]);
  // With no skeleton to keep in front, the shapes return to z = 0.
  kit->skeletonType = PoErrorPointField::NO_SKELETON;
  traverse();
  for (const SbVec3f& p : coordsOf(part("shape")))
    EXPECT_EQ(0.0f, p[2]);
  EXPECT_EQ(nullptr, part("skeleton"));
}

TEST_F(PoErrorPointFieldTest, EnumerationsOutOfRangeDrawNothingOfTheirKindAloud)
{
  // setValue takes the raw integer, which lets values outside the enumeration in. Both fields are
  // bad at once, and each must be reported in its own message.
  kit->shapeType.setValue(8);
  kit->skeletonType.setValue(-2);
  traverse();
  EXPECT_EQ(nullptr, part("shape"));
  EXPECT_EQ(nullptr, part("skeleton"));
  EXPECT_TRUE(contains("shapeType 8 is not in [0, 3]"));
  EXPECT_TRUE(contains("skeletonType -2 is not in [0, 4]"));
}

class PoBiErrorPointFieldTest : public KitFixture<PoBiErrorPointField> {
protected:
  // Point (10, 20), lows (1, 2), highs (3, 4).
  void setExample()
  {
    // The lows and highs differ between x and y, so a mix-up of the two axes changes the expected
    // box.
    kit->point.setValue(SbVec2f(10, 20));
    kit->lowX = 1.0f;
    kit->lowY = 2.0f;
    kit->highX = 3.0f;
    kit->highY = 4.0f;
  }
};

// The box expected for setExample(): x0 and x1 come from lowX and highX, y0 and y1 from lowY and
// highY.
struct BoxCase {
  const char* name;
  PoBiErrorPointField::VariationType type;
  float x0, x1, y0, y1;
};

class BiBoxes : public PoBiErrorPointFieldTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BiBoxes, RectangleAndCrossOfTheBox)
{
  const BoxCase& c = GetParam();
  setExample();
  kit->variationType = c.type;
  traverse();
  // Clockwise from the lower left corner, whereas PoErrorPointField starts its rectangle at the
  // upper left.
  EXPECT_EQ(toString(xy({{c.x0, c.y0}, {c.x0, c.y1}, {c.x1, c.y1}, {c.x1, c.y0}})), toString(coordsOf(part("shape"))));
  // The cross goes through the data point, not through the middle of the box. For the relative
  // case the box from (9, 18) to (13, 24) has its middle at (11, 21), yet the lines meet at (10,
  // 20). In the fixed case the box does not even contain the point.
  EXPECT_EQ(toString(xy({{10, c.y1}, {10, c.y0}, {c.x0, 20}, {c.x1, 20}})), toString(coordsOf(part("skeleton"))));
  EXPECT_EQ(intsText({2, 2}), intsText(countsOf(part("skeleton"))));
}

// The same arithmetic as for the bounds of PoErrorCurve, once per axis. For x = 10 with 1 and 3,
// relative gives 9 and 13, percent relative 10 * (1 - 1) = 0 and 10 * (1 + 3) = 40. For y = 20
// with 2 and 4, percent relative gives -20 and 100.
INSTANTIATE_TEST_SUITE_P(
  Types, BiBoxes,
  ::testing::Values(BoxCase{"Fixed", PoBiErrorPointField::FIXED_VARIATION, 1, 3, 2, 4},
                    BoxCase{"Relative", PoBiErrorPointField::REL_VARIATION, 9, 13, 18, 24},
                    BoxCase{"PercentFixed", PoBiErrorPointField::PERCENT_FIXED_VARIATION, 10, 30, 40, 80},
                    BoxCase{"PercentRelative", PoBiErrorPointField::PERCENT_REL_VARIATION, 0, 40, -20, 100}),
  [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

TEST_F(PoBiErrorPointFieldTest, SwitchesAndEmptyLists)
{
  setExample();
  kit->isShapeVisible = FALSE;
  traverse();
  EXPECT_EQ(nullptr, part("shape"));
  EXPECT_NE(nullptr, part("skeleton"));
  kit->isSkeletonVisible = FALSE;
  traverse();
  EXPECT_EQ(nullptr, part("skeleton"));
  // Both switches are on again, so the empty highX is the only reason left for the null parts.
  kit->isShapeVisible = TRUE;
  kit->isSkeletonVisible = TRUE;
  kit->highX.setNum(0);
  traverse();
  EXPECT_EQ(nullptr, part("shape"));
  EXPECT_EQ(nullptr, part("skeleton"));
  EXPECT_EQ(3, postRebuilds);
}

TEST_F(PoBiErrorPointFieldTest, RectanglesGoBehindTheCrossInVrml2Mode)
{
  // variationType keeps its default, and the width 4 is 13 - 9 from REL_VARIATION. The height 24 -
  // 18 = 6 plays no part in the depth.
  setExample();
  PoBase::setVRML2Mode(TRUE);
  traverse();
  for (const SbVec3f& p : coordsOf(part("shape")))
    EXPECT_FLOAT_EQ(-0.04f, p[2]) << "0.01 of the width 4";
  kit->isSkeletonVisible = FALSE;
  traverse();
  for (const SbVec3f& p : coordsOf(part("shape")))
    EXPECT_EQ(0.0f, p[2]);
}

TEST_F(PoBiErrorPointFieldTest, VariationOutOfRangeDrawsNothingAloud)
{
  // 4 is the first value past the range. Rectangle and cross both need the bounds that the
  // variation type defines, so both parts stay null, but the rebuild still completes and is
  // counted.
  kit->variationType.setValue(4);
  traverse();
  EXPECT_EQ(nullptr, part("shape"));
  EXPECT_EQ(nullptr, part("skeleton"));
  EXPECT_TRUE(contains("variationType 4 is not in [0, 3]"));
  EXPECT_EQ(1, postRebuilds);
}

} // namespace
