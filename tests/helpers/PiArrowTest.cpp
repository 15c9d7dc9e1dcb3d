/*
 * Checks the scene-graph nodes PiArrow produces for the start, end and body of an arrow, and the
 * bare corner points it computes without nodes. Each fixture test sets the points, chooses types
 * and sizes, calls a build method on the shared group and reads the children back by index. The
 * group is emptied between builds so that indices count from 0 again, while the arrow keeps its
 * settings from one build to the next. Head sizes are 0.05 along the arrow and 0.03 to each side
 * unless a test changes them.
 */
#include "HelperTestSupport.h"
#include <Tessaro/attributes/PbDomain.h>
#include <Tessaro/helpers/PiArrow.h>

#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoTransformSeparator.h>
#include <cmath>
#include <vector>

namespace {
class Arrow : public NodeTest {
protected:
  // The points are stored in the fixture before their address is handed over, so the array stays
  // valid until the next setPoints call.
  void setPoints(std::vector<SbVec3f> p)
  {
    points = p;
    arrow.setCoordinates((int)points.size(), points.data());
  }
  // A missing or differently typed child gives an empty vector, so the caller's comparison fails
  // on the size instead of reading through a null pointer.
  std::vector<SbVec3f> coordinates(int index) const
  {
    SoCoordinate3* coords = child<SoCoordinate3>(index);
    if (!coords)
      return {};
    return std::vector<SbVec3f>(coords->point.getValues(0), coords->point.getValues(0) + coords->point.getNum());
  }
  void expectPoints(const std::vector<SbVec3f>& actual, const std::vector<SbVec3f>& expected) const
  {
    // The sizes must agree before the loop indexes both vectors. A failed ASSERT leaves only this
    // helper; the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); i++)
      EXPECT_VEC3_NEAR(actual[i], expected[i], 1e-6f);
  }
  // Maps a point of a solid's own space through the matrices of its separator.
  static SbVec3f throughSolid(SoTransformSeparator* sep, const SbVec3f& local)
  {
    // Coin multiplies row vectors from the left, and the transform nearest the shape acts first.
    // The product is therefore child 1 times child 0: the local point passes through the inner
    // matrix, then the outer one. Swapping them would give another point as soon as both differ
    // from the identity.
    SbMatrix m = static_cast<SoMatrixTransform*>(sep->getChild(1))->matrix.getValue();
    m.multRight(static_cast<SoMatrixTransform*>(sep->getChild(0))->matrix.getValue());
    SbVec3f out;
    m.multVecMatrix(local, out);
    return out;
  }

  PiArrow arrow;
  std::vector<SbVec3f> points;
};
} // namespace

TEST_F(Arrow, DefaultChevronAndLineBody)
{
  setPoints({SbVec3f(0, 0, 0), SbVec3f(1, 0, 0)});
  arrow.buildEnd(group, nullptr);
  ASSERT_EQ(group->getNumChildren(), 2);
  // The head points back from the tip: x = 1 - 0.05 = 0.95, with one corner 0.03 to each side.
  expectPoints(coordinates(0), {SbVec3f(0.95f, -0.03f, 0), SbVec3f(1, 0, 0), SbVec3f(0.95f, 0.03f, 0)});
  ASSERT_TRUE(child<SoLineSet>(1));
  EXPECT_EQ(child<SoLineSet>(1)->numVertices[0], 3);

  group->removeAllChildren();
  arrow.buildBody(group, nullptr);
  ASSERT_EQ(group->getNumChildren(), 2) << "no draw style for a body radius of 0.01";
  // An open chevron does not shorten the body, which runs right up to the tip at x = 1.
  expectPoints(coordinates(0), {SbVec3f(0, 0, 0), SbVec3f(1, 0, 0)});
  ASSERT_TRUE(child<SoLineSet>(1));

  group->removeAllChildren();
  arrow.buildStart(group, nullptr);
  EXPECT_EQ(group->getNumChildren(), 0) << "no start pattern by default";
}

TEST_F(Arrow, FlatPatterns)
{
  struct Row {
    const char* name;
    PiArrow::PatternType type;
    std::vector<SbVec3f> corners;
    bool face;
    // Where the body line must stop. Only the direct triangle takes its height off the line (1 -
    // 0.05 = 0.95). The indirect shapes lie beyond the tip, up to x = 1.05, and the rectangle is
    // centred on it, from 0.975 to 1.025, so there the line keeps its full length.
    SbVec3f bodyEnd;
  } rows[] = {
    {"triangle",
     PiArrow::TRIANGLE,
     {SbVec3f(0.95f, -0.03f, 0), SbVec3f(1, 0, 0), SbVec3f(0.95f, 0.03f, 0)},
     true,
     SbVec3f(0.95f, 0, 0)},
    {"indirect triangle",
     PiArrow::INDIRECT_TRIANGLE,
     {SbVec3f(1.05f, 0.03f, 0), SbVec3f(1, 0, 0), SbVec3f(1.05f, -0.03f, 0)},
     true,
     SbVec3f(1, 0, 0)},
    {"indirect chevron",
     PiArrow::INDIRECT_CHEVRON,
     {SbVec3f(1.05f, 0.03f, 0), SbVec3f(1, 0, 0), SbVec3f(1.05f, -0.03f, 0)},
     false,
     SbVec3f(1, 0, 0)},
    {"rectangle",
     PiArrow::RECTANGLE,
     {SbVec3f(0.975f, -0.03f, 0), SbVec3f(1.025f, -0.03f, 0), SbVec3f(1.025f, 0.03f, 0), SbVec3f(0.975f, 0.03f, 0)},
     true,
     SbVec3f(1, 0, 0)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    group->removeAllChildren();
    setPoints({SbVec3f(0, 0, 0), SbVec3f(1, 0, 0)});
    arrow.setEndPattern(row.type);
    arrow.buildEnd(group, nullptr);
    ASSERT_EQ(group->getNumChildren(), 2);
    expectPoints(coordinates(0), row.corners);
    // The two checks together demand exactly one kind of shape: a face set for the filled
    // patterns, a line set for the open one.
    EXPECT_EQ(child<SoFaceSet>(1) != nullptr, row.face);
    EXPECT_EQ(child<SoLineSet>(1) != nullptr, !row.face);

    group->removeAllChildren();
    arrow.buildBody(group, nullptr);
    expectPoints(coordinates(0), {SbVec3f(0, 0, 0), row.bodyEnd});
  }
}

TEST_F(Arrow, DiagonalUsesThePerpendicularInXY)
{
  setPoints({SbVec3f(0, 0, 0), SbVec3f(1, 1, 1)});
  arrow.buildEnd(group, nullptr);
  // d = (-1,-1,-1): the perpendicular is (-dy, dx, 0) = (1,-1,0); axis d/sqrt(2).
  const float h = 0.05f, r = 0.03f, k = 1 / std::sqrt(2.0f);
  // The axis is divided by the length of d in XY, sqrt(2), not by its full length sqrt(3). Each
  // coordinate of the base moves by 0.05 / 1.41421 = 0.03536, so the base lies 0.0612 from the tip
  // instead of 0.05. The last check of this test pins that ratio of sqrt(3) / sqrt(2).
  const SbVec3f base = SbVec3f(1, 1, 1) + SbVec3f(-1, -1, -1) * (h * k);
  const SbVec3f side = SbVec3f(1, -1, 0) * k;
  expectPoints(coordinates(0), {base + side * r, SbVec3f(1, 1, 1), base - side * r});
  EXPECT_NEAR((base - SbVec3f(1, 1, 1)).length() / h, std::sqrt(3.0f) / std::sqrt(2.0f), 1e-5f);
}

TEST_F(Arrow, SetSizesAndWideLine)
{
  setPoints({SbVec3f(0, 0, 0), SbVec3f(1, 0, 0)});
  // The first size is the height along the arrow, the second the full width of the head: 0.04 puts
  // the corners at y = 0.02 and -0.02.
  arrow.setSizes(0.1f, 0.04f);
  arrow.setStartPattern(PiArrow::CHEVRON);
  arrow.setBodyRadius(3);
  SoMaterial* material = new SoMaterial;
  material->ref(); // survives the group's removeAllChildren below
  arrow.buildStart(group, material);
  ASSERT_EQ(group->getNumChildren(), 3);
  EXPECT_EQ(group->getChild(0), material);
  // At the start, d runs from the tip at 0 towards x = 1, so the perpendicular (-dy, dx, 0) is +y
  // and the first corner has positive y. At the end of the same arrow d is reversed and the first
  // corner is the negative one.
  expectPoints(coordinates(1), {SbVec3f(0.1f, 0.02f, 0), SbVec3f(0, 0, 0), SbVec3f(0.1f, -0.02f, 0)});

  group->removeAllChildren();
  arrow.buildBody(group, material);
  ASSERT_EQ(group->getNumChildren(), 4) << "material, draw style, coordinates, line set";
  EXPECT_EQ(group->getChild(0), material);
  ASSERT_TRUE(child<SoDrawStyle>(1));
  EXPECT_FLOAT_EQ(child<SoDrawStyle>(1)->lineWidth.getValue(), 3.0f);
  material->unref();
}

TEST_F(Arrow, SolidPatternsPlaceTheirApexOnTheTip)
{
  setPoints({SbVec3f(0, 0, 0), SbVec3f(1, 0, 0)});
  // The shapes are centred on their own origin with their axis along y, so a height of 0.05 puts
  // the two ends at y = 0.025 and -0.025. Each cone needs two rows because the apex alone does not
  // show the direction: both kinds have it at x = 1, but the base is at 0.95 for the direct cone
  // and at 1.05 for the indirect one.
  struct Row {
    const char* name;
    PiArrow::PatternType type;
    SbVec3f localApex; // in the shape's own space
    SbVec3f expectedApex;
  } rows[] = {
    {"cone", PiArrow::CONE, SbVec3f(0, 0.025f, 0), SbVec3f(1, 0, 0)},
    {"cone base", PiArrow::CONE, SbVec3f(0, -0.025f, 0), SbVec3f(0.95f, 0, 0)},
    {"indirect cone", PiArrow::INDIRECT_CONE, SbVec3f(0, 0.025f, 0), SbVec3f(1, 0, 0)},
    {"indirect cone base", PiArrow::INDIRECT_CONE, SbVec3f(0, -0.025f, 0), SbVec3f(1.05f, 0, 0)},
    {"box centre", PiArrow::BOX, SbVec3f(0, 0, 0), SbVec3f(1, 0, 0)},
    {"box top", PiArrow::BOX, SbVec3f(0, 0.025f, 0), SbVec3f(1.025f, 0, 0)},
    {"sphere centre", PiArrow::SPHERE, SbVec3f(0, 0, 0), SbVec3f(1, 0, 0)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    group->removeAllChildren();
    arrow.setEndPattern(row.type);
    arrow.buildEnd(group, nullptr);
    ASSERT_EQ(group->getNumChildren(), 1);
    SoTransformSeparator* sep = child<SoTransformSeparator>(0);
    ASSERT_TRUE(sep);
    // Two matrix transforms come first and the shape last; throughSolid relies on this order.
    ASSERT_EQ(sep->getNumChildren(), 3);
    EXPECT_VEC3_NEAR(throughSolid(sep, row.localApex), row.expectedApex, 1e-6f);
  }
  group->removeAllChildren();
  arrow.setEndPattern(PiArrow::BOX);
  arrow.buildEnd(group, nullptr);
  SoCube* cube = static_cast<SoCube*>(child<SoTransformSeparator>(0)->getChild(2));
  // A square of side r * sqrt(2) has its corners at distance r from the axis. With r = 0.03 the
  // side is 0.0424 and half the diagonal is 0.03, so the box fits the same radius as the other
  // heads.
  EXPECT_FLOAT_EQ(cube->width.getValue(), 0.03f * 1.414213562f);
  EXPECT_FLOAT_EQ(cube->depth.getValue(), 0.03f * 1.414213562f);
  EXPECT_FLOAT_EQ(cube->height.getValue(), 0.05f);
}

TEST_F(Arrow, PointPatternAndUnknownType)
{
  setPoints({SbVec3f(0, 0, 0), SbVec3f(1, 2, 3)});
  arrow.setEndPattern(PiArrow::POINT);
  arrow.buildEnd(group, nullptr);
  ASSERT_EQ(group->getNumChildren(), 3);
  ASSERT_TRUE(child<SoDrawStyle>(0));
  // For a point the head radius is taken over directly as the point size, and the head height
  // plays no part in the nodes checked here.
  EXPECT_FLOAT_EQ(child<SoDrawStyle>(0)->pointSize.getValue(), 0.03f);
  expectPoints(coordinates(1), {SbVec3f(1, 2, 3)});
  ASSERT_TRUE(child<SoPointSet>(2));

  group->removeAllChildren();
  SoMaterial* material = new SoMaterial;
  material->ref();
  // A value for which no shape is built. The material is still added, unlike the NO_BODY case
  // below, which leaves the group empty.
  arrow.setEndPattern((PiArrow::PatternType)11);
  arrow.buildEnd(group, material);
  ASSERT_EQ(group->getNumChildren(), 1) << "only the material";
  EXPECT_EQ(group->getChild(0), material);

  group->removeAllChildren();
  arrow.setBodyType(PiArrow::NO_BODY);
  arrow.buildBody(group, material);
  EXPECT_EQ(group->getNumChildren(), 0) << "not even the material";
  material->unref();
}

TEST_F(Arrow, CylinderBodyDropsSegmentsShorterThanTheHead)
{
  // The first segment is 0.03 long, less than the start cone's height of 0.05, so it is dropped
  // whole. The missing 0.02 is not taken from the second segment, which still begins at x = 0.03.
  setPoints({SbVec3f(0, 0, 0), SbVec3f(0.03f, 0, 0), SbVec3f(1, 0, 0)});
  arrow.setBodyType(PiArrow::CYLINDER);
  arrow.setStartPattern(PiArrow::CONE);
  arrow.setEndPattern(PiArrow::TRIANGLE);
  arrow.setName("shaft");
  arrow.buildBody(group, nullptr);
  ASSERT_EQ(group->getNumChildren(), 1);
  SoTransformSeparator* sep = child<SoTransformSeparator>(0);
  ASSERT_TRUE(sep);
  ASSERT_EQ(sep->getNumChildren(), 2) << "inverse normalisation and one cylinder";
  SoTransformSeparator* piece = static_cast<SoTransformSeparator*>(sep->getChild(1));
  SoCylinder* cylinder = static_cast<SoCylinder*>(piece->getChild(1));
  ASSERT_TRUE(cylinder->isOfType(SoCylinder::getClassTypeId()));
  // The second segment measures 1 - 0.03 = 0.97, and the triangle at the end takes off its height
  // of 0.05, which leaves 0.92.
  EXPECT_NEAR(cylinder->height.getValue(), 0.97f - 0.05f, 1e-6f);
  EXPECT_FLOAT_EQ(cylinder->radius.getValue(), 0.01f);
  EXPECT_EQ(cylinder->getName(), SbName("shaft"));
  SbVec3f bottom;
  // The cylinder is centred on its own origin, so half of 0.92 below it, y = -0.46, is its lower
  // end. It must land where the second segment starts.
  static_cast<SoMatrixTransform*>(piece->getChild(0))->matrix.getValue().multVecMatrix(SbVec3f(0, -0.46f, 0), bottom);
  EXPECT_VEC3_NEAR(bottom, SbVec3f(0.03f, 0, 0), 1e-6f);

  // The line body leaves the short segment out in the same way.
  group->removeAllChildren();
  arrow.setBodyType(PiArrow::LINE);
  arrow.buildBody(group, nullptr);
  expectPoints(coordinates(0), {SbVec3f(0.03f, 0, 0), SbVec3f(0.95f, 0, 0)});
  EXPECT_EQ(child<SoLineSet>(1)->getName(), SbName("shaft"));
}

TEST_F(Arrow, CoincidentPointsBuildNoDirectedPattern)
{
  setPoints({SbVec3f(1, 1, 1), SbVec3f(1, 1, 1)});
  // With both points equal there is no direction to lay these shapes along, so the build has to
  // add no nodes instead of dividing by a zero length.
  for (PiArrow::PatternType type :
       {PiArrow::CHEVRON, PiArrow::TRIANGLE, PiArrow::RECTANGLE, PiArrow::CONE, PiArrow::INDIRECT_CONE, PiArrow::BOX}) {
    SCOPED_TRACE(type);
    group->removeAllChildren();
    arrow.setEndPattern(type);
    arrow.buildEnd(group, nullptr);
    EXPECT_EQ(group->getNumChildren(), 0);
  }
  // A triangle head on a zero-length body leaves nothing to draw; a cylinder body likewise.
  group->removeAllChildren();
  arrow.setEndPattern(PiArrow::TRIANGLE);
  arrow.buildBody(group, nullptr);
  EXPECT_EQ(group->getNumChildren(), 0);
  arrow.setEndPattern(PiArrow::CHEVRON);
  arrow.setBodyType(PiArrow::CYLINDER);
  arrow.buildBody(group, nullptr);
  EXPECT_EQ(group->getNumChildren(), 0);

  // Fewer than two points: nothing at all.
  setPoints({SbVec3f(0, 0, 0)});
  // One check serves all three builds, because the group is empty beforehand and a node from any
  // of them would be counted.
  arrow.buildStart(group, nullptr);
  arrow.buildEnd(group, nullptr);
  arrow.buildBody(group, nullptr);
  EXPECT_EQ(group->getNumChildren(), 0);
}

TEST_F(Arrow, PatternsAreSizedInTheDomainsNormalisedSpace)
{
  // The box is 10 wide in x and 100 in y, and head sizes are fractions of it. The height becomes
  // 0.05 * 10 = 0.5 in x and the radius 0.03 * 100 = 3 in y, which gives corners at (9.5, -3) and
  // (9.5, 3).
  PbDomain domain(0, 0, 0, 10, 100, 1);
  arrow.setDomain(&domain);
  setPoints({SbVec3f(0, 0, 0), SbVec3f(10, 0, 0)});
  arrow.buildEnd(group, nullptr);
  expectPoints(coordinates(0), {SbVec3f(9.5f, -3, 0), SbVec3f(10, 0, 0), SbVec3f(9.5f, 3, 0)});

  // The TRIANGLE head shortens the line by its normalised height: the line meets its base.
  group->removeAllChildren();
  arrow.setEndPattern(PiArrow::TRIANGLE);
  arrow.buildBody(group, nullptr);
  expectPoints(coordinates(0), {SbVec3f(0, 0, 0), SbVec3f(9.5f, 0, 0)});

  // A cone's apex on the tip in data space.
  group->removeAllChildren();
  arrow.setEndPattern(PiArrow::CONE);
  arrow.buildEnd(group, nullptr);
  ASSERT_TRUE(child<SoTransformSeparator>(0));
  // Neighbouring floats near 10 are about 1e-6 apart, so the wider tolerance leaves room for the
  // rounding in the matrix products.
  EXPECT_VEC3_NEAR(throughSolid(child<SoTransformSeparator>(0), SbVec3f(0, 0.025f, 0)), SbVec3f(10, 0, 0), 1e-5f);

  // Without a domain the sizes count in data units again: 10 - 0.05 = 9.95, and 0.03 to each side.
  // The domain is a local variable and ends before the fixture's arrow does, so the arrow should
  // not be left pointing to it.
  arrow.setDomain(nullptr);
  group->removeAllChildren();
  arrow.setEndPattern(PiArrow::CHEVRON);
  arrow.buildEnd(group, nullptr);
  expectPoints(coordinates(0), {SbVec3f(9.95f, -0.03f, 0), SbVec3f(10, 0, 0), SbVec3f(9.95f, 0.03f, 0)});
}

TEST(PiArrowShape, CornerPointsWithoutNodes)
{
  PbDomain domain(0, 0, 0, 10, 100, 1);
  const float tip[] = {10, 0, 0}, other[] = {0, 0, 0};
  // count is the number of corners the type writes, and first and last are compared with out[0]
  // and out[count - 1]. With the domain, the rectangle's half height is 0.025 * 10 = 0.25, hence x
  // = 9.75.
  struct Row {
    const char* name;
    PiArrow::PatternType type;
    const PbDomain* domain;
    int count;
    SbVec3f first, last;
  } rows[] = {
    {"chevron, unit box", PiArrow::CHEVRON, nullptr, 3, SbVec3f(9.95f, -0.03f, 0), SbVec3f(9.95f, 0.03f, 0)},
    {"chevron, domain", PiArrow::CHEVRON, &domain, 3, SbVec3f(9.5f, -3, 0), SbVec3f(9.5f, 3, 0)},
    {"indirect triangle", PiArrow::INDIRECT_TRIANGLE, &domain, 3, SbVec3f(10.5f, 3, 0), SbVec3f(10.5f, -3, 0)},
    {"rectangle", PiArrow::RECTANGLE, &domain, 4, SbVec3f(9.75f, -3, 0), SbVec3f(9.75f, 3, 0)},
    {"cone has no corners", PiArrow::CONE, &domain, 0, SbVec3f(), SbVec3f()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SbVec3f out[4];
    // No expected corner is (-7, -7, -7), so a slot that was not written can be told from a
    // computed one.
    for (SbVec3f& p : out)
      p.setValue(-7, -7, -7);
    PiArrow::computeArrowShapePoint(tip, other, row.type, 0.03f, 0.05f, row.domain, out);
    if (row.count == 0) {
      EXPECT_EQ(out[0], SbVec3f(-7, -7, -7));
      continue;
    }
    EXPECT_VEC3_NEAR(out[0], row.first, 1e-5f);
    EXPECT_VEC3_NEAR(out[row.count - 1], row.last, 1e-5f);
    // With 3 corners the index is 3, the slot that must keep its mark. With 4 corners the array is
    // full; 4 % 4 = 0 keeps the index in range and compares out[0] with itself.
    EXPECT_EQ(out[row.count % 4], row.count == 3 ? SbVec3f(-7, -7, -7) : out[0]) << "nothing written past the corners";
  }
  // Only out[0] receives the mark here, and it is the only element examined afterwards.
  SbVec3f out[4] = {SbVec3f(-7, -7, -7)};
  PiArrow::computeArrowShapePoint(tip, tip, PiArrow::TRIANGLE, 0.03f, 0.05f, nullptr, out);
  EXPECT_EQ(out[0], SbVec3f(-7, -7, -7)) << "coincident points";
}
