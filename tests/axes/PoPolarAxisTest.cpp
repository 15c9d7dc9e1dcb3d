// Polar radial axes and the angular axis: placement around the pole, arc grids, angular
// graduations and texts, degenerate input.
#include <Tessaro/axes/PoAngularAxis.h>
#include <Tessaro/axes/PoPolarLinAxis.h>
#include <Tessaro/axes/PoPolarLogAxis.h>

#include "AxisTestSupport.h"
#include "MessageCapture.h"

#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace axistest;

namespace {

// Builds polar and angular axes in a small scene and checks the geometry, texts and messages they
// produce. A test adds axes under the shared root, sets their fields, calls traverse() to rebuild
// them, and only then reads the points or texts of the named parts. For the radial axes, points
// are taken through the axis's own transform first, so that distances are measured from the pole
// in scene coordinates. Refused input is judged by isBuilt(), by the missing body part and by the
// captured messages.
class PolarAxisTest : public AxisScene {
protected:
  template <class T>
  T* add(T* node)
  {
    // The parent holds the reference to the node, so the returned pointer is good only until
    // root->removeAllChildren().
    root->addChild(node);
    return node;
  }
  void traverse() { rebuildAll(root); }
};

SbMatrix placement(SoBaseKit* axis)
{
  // FALSE looks the part up without creating it; an axis that has no transform yet is taken as
  // unmoved.
  auto* t = dynamic_cast<SoMatrixTransform*>(axis->getPart("transform", FALSE));
  return t ? t->matrix.getValue() : SbMatrix::identity();
}

SbVec3f toScene(const SbMatrix& m, const SbVec3f& p)
{
  SbVec3f out;
  m.multVecMatrix(p, out);
  return out;
}

// Distances from a centre of every point below a node, in scene coordinates.
std::vector<float> radii(SoNode* node, const SbMatrix& m, const SbVec3f& centre)
{
  std::vector<float> out;
  for (const SbVec3f& p : allPoints(node))
    out.push_back((toScene(m, p) - centre).length());
  return out;
}

void expectNear(const SbVec3f& a, const SbVec3f& b)
{
  EXPECT_NEAR(a[0], b[0], 1e-5);
  EXPECT_NEAR(a[1], b[1], 1e-5);
  EXPECT_NEAR(a[2], b[2], 1e-5);
}

// Radii are offset plus graduation: with offset 1 and range 0 to 4, the line runs from 1 to 5, and
// the angle of pi/2 puts it on the y axis.
TEST_F(PolarAxisTest, LinearAxisIsARayFromThePoleWithArcsAroundIt)
{
  auto* axis = add(new PoPolarLinAxis(1, 0, 4, float(M_PI / 2), 1));
  axis->gridVisibility = PoAxis::VISIBILITY_ON;
  axis->gridLengthGradSide = float(M_PI / 2);
  traverse();
  ASSERT_TRUE(axis->isBuilt());
  const SbMatrix m = placement(axis);
  const std::vector<SbVec3f> line = allPoints(group(axis, "body"));
  ASSERT_EQ(line.size(), 2u);
  expectNear(toScene(m, line[0]), SbVec3f(0, 1, 0));
  expectNear(toScene(m, line[1]), SbVec3f(0, 5, 0));
  EXPECT_EQ(texts(group(axis, "mainGradText")), strs({"0", "1", "2", "3", "4"}));
  // Grid arcs of radius 1 + graduation around the origin, from the axis counter-clockwise.
  const std::vector<float> r = radii(group(axis, "mainGradGrid"), m, SbVec3f(0, 0, 0));
  // The loop below would pass on an empty list, so the arcs have to exist first.
  ASSERT_FALSE(r.empty());
  for (float v : r) {
    const float nearest = std::round(v);
    EXPECT_NEAR(v, nearest, 1e-4);
    EXPECT_GE(nearest, 1.0f);
    EXPECT_LE(nearest, 5.0f);
  }
  // The call returns 0 here even though the axis has just drawn five graduations.
  const float* coords = nullptr;
  EXPECT_EQ(axis->getMainGradCoords(coords), 0);
}

// Full circles: on the graduation side for GRAD_ABOVE, on the clockwise side for GRAD_BELOW.
TEST_F(PolarAxisTest, FullCircleGrid)
{
  for (int position : {PoAxis::GRAD_ABOVE, PoAxis::GRAD_BELOW}) {
    SCOPED_TRACE(position);
    // Each pass starts from an empty scene, so the axis of the previous position is not rebuilt
    // along with the new one.
    root->removeAllChildren();
    auto* axis = add(new PoPolarLinAxis(0, 0, 2, 0, 1));
    axis->gridVisibility = PoAxis::VISIBILITY_ON;
    axis->gridLengthGradSide = float(2 * M_PI);
    axis->gridLengthGradOtherSide = 0;
    axis->gradPosition = position;
    traverse();
    // Graduations 0, 1, 2: the arc at the pole is left out, two circles remain.
    SoGroup* grid = group(axis, "mainGradGrid");
    ASSERT_NE(grid, nullptr);
    int lineSets = 0;
    // Counts only line sets directly under the grid group; isOfType() adds 1 for each of them and
    // 0 for other nodes.
    for (int i = 0; i < grid->getNumChildren(); ++i)
      lineSets += grid->getChild(i)->isOfType(SoLineSet::getClassTypeId());
    EXPECT_EQ(lineSets, 2);
    const std::vector<float> r = radii(grid, placement(axis), SbVec3f(0, 0, 0));
    EXPECT_NEAR(*std::max_element(r.begin(), r.end()), 2.0f, 1e-4);
  }
}

TEST_F(PolarAxisTest, NothingRebuiltForAxesThatPassThePoleOrHaveNoLength)
{
  // With the offset added, the rows run from 2 to 2, from -0.5 to 2 across the pole, and from 3
  // down to 1.
  struct Row {
    const char* name;
    float offset, start, end;
  } rows[] = {{"equal radii", 0, 2, 2}, {"passes the pole", -1, 0.5f, 3}, {"reversed", 0, 3, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    root->removeAllChildren();
    auto* axis = add(new PoPolarLinAxis(row.offset, row.start, row.end, 0));
    traverse();
    EXPECT_FALSE(axis->isBuilt());
    EXPECT_EQ(axis->getPart("body", FALSE), nullptr);
  }
  // These three cases are passed over in silence, unlike the NaN angle below, which is reported
  // and leaves isBuilt() true.
  EXPECT_TRUE(messages.empty());
  root->removeAllChildren();
  auto* axis = add(new PoPolarLinAxis(0, 0, 1, std::numeric_limits<float>::quiet_NaN()));
  traverse();
  EXPECT_TRUE(axis->isBuilt()) << "refused fields end the rebuild";
  EXPECT_EQ(axis->getPart("body", FALSE), nullptr);
  EXPECT_TRUE(contains("PoPolarLinAxis: theta is not finite"));
}

TEST_F(PolarAxisTest, FactorOrSuffixForAPowerOfTen)
{
  // Both axes end at 50000, which is 50 times 10^3. They differ only in where the power goes: a
  // separate "x 10" with exponent 3, or "E3" after the number.
  auto* factor = add(new PoPolarLinAxis(0, 0, 50000, 0));
  auto* suffix = add(new PoPolarLinAxis(0, 0, 50000, 0));
  suffix->multFactorPosition = PoPolarAxis::MULT_FACTOR_GRAD;
  traverse();
  // The number format divides by 10^3.
  EXPECT_EQ(texts(group(factor, "multFactor")), strs({"x 10", "3"}));
  EXPECT_EQ(texts(group(factor, "mainGradText")).back(), "50");
  EXPECT_TRUE(texts(group(suffix, "multFactor")).empty());
  EXPECT_EQ(texts(group(suffix, "mainGradText")).back(), "50E3");
}

// Translated, then turned: the axis stays radial and its arcs stay on the pole.
TEST_F(PolarAxisTest, LogAxisStaysRadialForAnyOffsetAndAngle)
{
  // Start and end are exponents, so the line covers decades 0 to 3 and, with offset 2, radii 2 to
  // 5.
  auto* axis = add(new PoPolarLogAxis(2, 0, 3, float(M_PI / 3), PoPolarLogAxis::DECADE_LIST_AUTO, nullptr, 0));
  axis->gridVisibility = PoAxis::VISIBILITY_ON;
  axis->gridLengthGradSide = 0.5f;
  traverse();
  ASSERT_TRUE(axis->isBuilt());
  const SbMatrix m = placement(axis);
  const std::vector<SbVec3f> line = allPoints(group(axis, "body"));
  ASSERT_EQ(line.size(), 2u);
  // Unit vector at 60 degrees, about (0.5, 0.87, 0); the ends are expected at 2 and 5 times it.
  const SbVec3f dir(std::cos(M_PI / 3), std::sin(M_PI / 3), 0);
  expectNear(toScene(m, line[0]), dir * 2);
  expectNear(toScene(m, line[1]), dir * 5);
  for (float r : radii(group(axis, "mainGradGrid"), m, SbVec3f(0, 0, 0)))
    EXPECT_NEAR(r, std::round(r), 1e-4); // 2 + decade
  EXPECT_EQ(texts(group(axis, "mainGradText")).size(), 8u);
}

// Exponents 0.2 and 0.9 span about 1.58 to 7.94. No power of ten lies between them, so there is no
// main text, but the whole numbers 2 to 7 give six small ticks of two points each.
TEST_F(PolarAxisTest, LogAxisWithoutDecade)
{
  auto* axis = add(new PoPolarLogAxis(0, 0.2f, 0.9f, 0, PoPolarLogAxis::DECADE_LIST_AUTO, nullptr, 0));
  // Ten values for a list with room for eight: getLogGrad() has to stop at 8, or it would write
  // past the end of the caller's array.
  const unsigned short ten[] = {2, 3, 4, 5, 6, 7, 8, 9, 9, 9};
  axis->decadeList.setValues(0, 10, ten);
  unsigned short num = 0, list[8];
  PoPolarLogAxis::TenPowGradRep tenPower;
  PoPolarLogAxis::DecadeRep decade;
  SbString font;
  float size;
  axis->getLogGrad(num, list, tenPower, decade, font, size);
  EXPECT_EQ(num, 8);
  traverse();
  ASSERT_TRUE(axis->isBuilt());
  EXPECT_TRUE(texts(group(axis, "mainGradText")).empty());
  EXPECT_TRUE(texts(group(axis, "multFactor")).empty());            // the power is 0
  EXPECT_EQ(allPoints(group(axis, "subGradTick")).size(), 2u * 6u); // 2 to 7
}

// ---------------------------------------------------------------------------------------------

std::vector<std::string> degrees(int from, int to, int step)
{
  std::vector<std::string> out;
  // The upper bound is included when a step lands on it: 0 to 15 by 15 gives "0" and "15". The
  // step must be positive, or the loop would not end.
  for (int d = from; d <= to; d += step)
    out.push_back(std::to_string(d));
  return out;
}

TEST_F(PolarAxisTest, AngularDefaultsReadZeroToOneEighty)
{
  auto* axis = add(new PoAngularAxis);
  traverse();
  ASSERT_TRUE(axis->isBuilt());
  EXPECT_NEAR(axis->getAngleStep(), 10 * M_PI / 180, 1e-6);
  EXPECT_EQ(texts(group(axis, "mainGradText")), degrees(0, 180, 10));
  // The arc of radius 1 from 0 to pi.
  const std::vector<SbVec3f> arc = allPoints(group(axis, "body"));
  // Two points would only be a chord; the arc needs points in between.
  ASSERT_GT(arc.size(), 2u);
  for (const SbVec3f& p : arc) {
    EXPECT_NEAR(p.length(), 1.0f, 1e-5);
    // The small tolerance allows for rounding at the ends, where the sine of 0 or pi should be
    // exactly 0.
    EXPECT_GE(p[1], -1e-5f);
  }
  // Texts inside the arc (GRAD_ABOVE is towards the centre), measured in their font.
  SoSearchAction search;
  search.setNode(group(axis, "mainGradText"));
  search.setSearchingAll(TRUE);
  // Lets the search enter the parts inside node kits, where the text group sits. The switch is
  // static and shared by all searches, so it is turned off again straight after.
  SoBaseKit::setSearchingChildren(TRUE);
  search.apply(root);
  SoBaseKit::setSearchingChildren(FALSE);
  ASSERT_NE(search.getPath(), nullptr);
  SoGetBoundingBoxAction bbox(SbViewportRegion(100, 100));
  // Applied to the path rather than to the group alone, so that the font and transforms set above
  // the texts take part in the measurement.
  bbox.apply(search.getPath());
  const SbBox3f box = bbox.getBoundingBox();
  EXPECT_LT(box.getMax()[0], 1.0f);
  EXPECT_GT(box.getMin()[0], -1.0f);
  EXPECT_TRUE(messages.empty());
}

TEST_F(PolarAxisTest, AngularStepsAndOffsets)
{
  // Angles go in as radians and the expected texts are degrees; a step of 0 leaves the choice to
  // the axis. A step of 0.2 is 11.46 degrees and rounds to 11, so the last text is 176, since 187
  // would pass 180. The 20 degree arc stops at 15 because 30 lies beyond it.
  struct Row {
    const char* name;
    float start, end, step, offset, radius;
    int fit;
    std::vector<std::string> texts;
  } rows[] = {
    {"given step rounds to 11", 0, float(M_PI), 0.2f, 0, 1, PoAngularAxis::GRAD_UNFIT, degrees(0, 176, 11)},
    {"offset keeps the texts", 0, float(M_PI), 0, float(M_PI / 2), 1, PoAngularAxis::GRAD_UNFIT, degrees(0, 180, 10)},
    {"fit from minus ninety", float(-M_PI / 2), float(M_PI / 2), 0, 0, 1, PoAngularAxis::GRAD_FIT,
     degrees(-90, 90, 10)},
    {"short arc, small radius", 0, float(20 * M_PI / 180), 0, 0, 0.1f, PoAngularAxis::GRAD_UNFIT, degrees(0, 15, 15)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    root->removeAllChildren();
    auto* axis = add(new PoAngularAxis);
    axis->startAngle = row.start;
    axis->endAngle = row.end;
    axis->angleStep = row.step;
    axis->offset = row.offset;
    axis->radius = row.radius;
    axis->gradFit = row.fit;
    traverse();
    ASSERT_TRUE(axis->isBuilt());
    EXPECT_EQ(texts(group(axis, "mainGradText")), row.texts);
    // The offset turns the arc: from 90 to 270 degrees.
    if (row.offset != 0.0f) {
      // Between 90 and 270 degrees the cosine is at most 0, so x must not be positive. The points
      // are read without placement(), so the turn has to be in the arc's own coordinates.
      for (const SbVec3f& p : allPoints(group(axis, "body")))
        EXPECT_LE(p[0], 1e-5f);
    }
  }
}

TEST_F(PolarAxisTest, AngularDegenerateArcs)
{
  auto* full = add(new PoAngularAxis);
  full->endAngle = float(2 * M_PI);
  auto* almost = add(new PoAngularAxis);
  // About 355 degrees, just short of a full turn: it still builds, where 2 pi does not, and
  // ten-degree steps give well over 30 texts.
  almost->endAngle = 6.2f;
  auto* zero = add(new PoAngularAxis);
  zero->radius = 0;
  traverse();
  EXPECT_FALSE(full->isBuilt());
  EXPECT_EQ(full->getPart("body", FALSE), nullptr);
  EXPECT_TRUE(almost->isBuilt());
  EXPECT_GT(texts(group(almost, "mainGradText")).size(), 30u);
  EXPECT_TRUE(zero->isBuilt()) << "a refused radius ends the rebuild";
  EXPECT_EQ(zero->getPart("body", FALSE), nullptr);
  EXPECT_TRUE(contains("radius 0 must be positive"));
  EXPECT_TRUE(allFinite(allPoints(almost)));
}

// Margins wider than a turn leave no range for graduations: the arc is drawn without any.
// Margins wider than a turn are held to the arc as any margin beyond it is: the axis draws what
// margins of just over the arc give, and nothing overflows on the way.
TEST_F(PolarAxisTest, AngularMarginsWiderThanATurnCrossLikeAnyOther)
{
  auto* crossing = add(new PoAngularAxis);
  crossing->marginType = PoAxis::FIXED_MARGIN;
  // 7 radians exceeds both the default arc of pi and a whole turn of about 6.28, which makes this
  // axis the reference for the huge margins.
  crossing->marginStart = 7.0f;
  crossing->marginEnd = 7.0f;
  auto* huge = add(new PoAngularAxis);
  huge->marginType = PoAxis::FIXED_MARGIN;
  // 3e9 is beyond the range of a 32-bit int, so an unbounded conversion to a whole number of steps
  // would overflow.
  huge->marginStart = 3e9f;
  huge->marginEnd = 3e9f;
  traverse();
  ASSERT_TRUE(huge->isBuilt());
  EXPECT_GT(allPoints(group(huge, "body")).size(), 2u);
  EXPECT_EQ(texts(group(huge, "mainGradText")), texts(group(crossing, "mainGradText")));
  EXPECT_TRUE(allFinite(allPoints(huge)));
}

TEST_F(PolarAxisTest, AngularTicksStopAtTheCentre)
{
  auto* axis = add(new PoAngularAxis);
  axis->tickMainLength = 5; // five times the along scale, far beyond the radius
  axis->gridVisibility = PoAxis::VISIBILITY_ON;
  axis->gridLengthGradSide = 3;
  axis->gridLengthGradOtherSide = 0.5f;
  traverse();
  // Ticks start on the arc of radius 1 and run inwards. One that ran far past the centre would
  // come out on the opposite side at a distance above 1.
  for (const SbVec3f& p : allPoints(group(axis, "mainGradTick")))
    EXPECT_LE(p.length(), 1.0f + 1e-5f);
  // Starting values outside the expected results: with no grid points, inner would stay 10 and the
  // check for 0 would fail.
  float inner = 10, outer = 0;
  for (const SbVec3f& p : allPoints(group(axis, "mainGradGrid"))) {
    inner = std::min(inner, p.length());
    outer = std::max(outer, p.length());
  }
  // The length of 3 towards the centre is cut at the centre itself, while the other side keeps its
  // full 0.5 and reaches 1 + 0.5 = 1.5.
  EXPECT_NEAR(inner, 0.0f, 1e-5);
  EXPECT_NEAR(outer, 1.5f, 1e-5);
}

} // namespace
