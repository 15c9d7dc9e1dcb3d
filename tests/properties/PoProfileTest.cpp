/*
 * Checks the outlines and bounding boxes that the profile nodes deliver through PoProfileElement.
 * readProfile puts nodes in front of a callback, asks the element for the profile at a given angle
 * step, and returns a copy for the test to compare. Circle and ellipse are sampled by the step,
 * while the square and the point list have points of their own. The last test takes the nodes
 * through scene text and back.
 */
#include "PropertyNodeTestSupport.h"
#include <Tessaro/elements/PoProfileElement.h>
#include <Tessaro/properties/PoCircularProfile.h>
#include <Tessaro/properties/PoEllipticProfile.h>
#include <Tessaro/properties/PoProfileCoordinate2.h>
#include <Tessaro/properties/PoSquareProfile.h>

#include <Inventor/SbBox2f.h>
#include <cmath>
#include <vector>

namespace {
const float c_pi = 3.14159265f;

// The result of one reading. points is a copy that stays valid; array is the element's own
// pointer, kept for comparing, since the nodes may be gone once the traversal is over. count
// starts at -5, a number no profile can have, so that an untouched count can be told from a count
// of 0.
struct Profile {
  std::vector<SbVec2f> points;
  const SbVec2f* array = nullptr;
  int count = -5;
  SbBox2f box;
};

// Reads the profile and its box below the given nodes in a callback traversal.
Profile readProfile(std::initializer_list<SoNode*> nodes, float angleStep, ProbeAction action = ProbeAction::CALLBACK)
{
  Profile p;
  probeState(action, nodes, [&](SoState* state) {
    p.array = PoProfileElement::getProfile(state, angleStep, p.count);
    // With no profile in the state the pointer is null and count keeps its start value, so there
    // is nothing to copy.
    if (p.array)
      p.points.assign(p.array, p.array + p.count);
    p.box = PoProfileElement::getBBox(state);
  });
  return p;
}

::testing::AssertionResult near2(const SbVec2f& a, const SbVec2f& b)
{
  if (std::fabs(a[0] - b[0]) < 1e-5f && std::fabs(a[1] - b[1]) < 1e-5f)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a[0] << ", " << a[1] << ") vs (" << b[0] << ", " << b[1] << ")";
}
} // namespace

TEST(PoProfile, CircleEllipseAndSquare)
{
  tessaroTestInit();
  PoCircularProfile* circle = new PoCircularProfile;
  // A step of a quarter of pi gives 2 pi / (pi / 4) = 8 points. Point 0 lies at angle 0 and point
  // 2 at 90 degrees, which is (0, 1) only if the points run counter-clockwise.
  Profile p = readProfile({circle}, c_pi / 4);
  ASSERT_EQ(p.count, 8);
  EXPECT_TRUE(near2(p.points[0], SbVec2f(1, 0)));
  EXPECT_TRUE(near2(p.points[2], SbVec2f(0, 1))) << "counter-clockwise";
  EXPECT_EQ(p.box, SbBox2f(-1, -1, 1, 1));

  PoEllipticProfile* ellipse = new PoEllipticProfile;
  p = readProfile({ellipse}, c_pi / 2);
  ASSERT_EQ(p.count, 4);
  // The default ellipse has half-axes 2 and 1, and a step of 90 degrees hits just its four apices.
  const SbVec2f apices[] = {SbVec2f(2, 0), SbVec2f(0, 1), SbVec2f(-2, 0), SbVec2f(0, -1)};
  for (int i = 0; i < 4; i++)
    EXPECT_TRUE(near2(p.points[i], apices[i])) << i;
  EXPECT_EQ(p.box, SbBox2f(-2, -1, 2, 1));

  PoSquareProfile* square = new PoSquareProfile;
  square->width = 2;
  p = readProfile({square}, 1);
  ASSERT_EQ(p.count, 4);
  // Width 2 and the default height 1, centred on the origin, give x = ±1 and y = ±0.5,
  // counter-clockwise from the lower right.
  const SbVec2f corners[] = {SbVec2f(1, -0.5f), SbVec2f(1, 0.5f), SbVec2f(-1, 0.5f), SbVec2f(-1, -0.5f)};
  for (int i = 0; i < 4; i++)
    EXPECT_TRUE(near2(p.points[i], corners[i])) << i;
  EXPECT_EQ(p.box, SbBox2f(-1, -0.5f, 1, 0.5f));
}

TEST(PoProfile, PointListIsReturnedItself)
{
  tessaroTestInit();
  PoProfileCoordinate2* list = new PoProfileCoordinate2;
  // Each readProfile call puts the list under a temporary separator and releases it; without this
  // reference the first call would delete the list.
  list->ref();
  list->point.setValues(0, 3, std::vector<SbVec2f>{SbVec2f(0, 0), SbVec2f(3, 1), SbVec2f(-1, 2)}.data());
  Profile p = readProfile({list}, 1);
  EXPECT_EQ(p.count, 3);
  // Same address, not just equal values: the element hands out the field's own array without
  // copying it.
  EXPECT_EQ(p.array, list->point.getValues(0));
  EXPECT_EQ(p.box, SbBox2f(-1, 0, 3, 2));

  list->point.setValues(0, 1, std::vector<SbVec2f>{SbVec2f(5, 5)}.data());
  // setValues overwrites point 0 but does not shrink the field, which would still hold 3 points.
  list->point.setNum(1);
  p = readProfile({list}, 1);
  EXPECT_EQ(p.count, 1);
  EXPECT_TRUE(near2(p.points[0], SbVec2f(5, 5)));

  list->point.setNum(0);
  // An empty list is still a profile: count is set to 0, unlike the case with no profile at all,
  // where it is left alone.
  p = readProfile({list}, 1);
  EXPECT_EQ(p.count, 0);
  EXPECT_TRUE(p.box.isEmpty());
  list->unref();
}

TEST(PoProfile, NoProfileAbove)
{
  for (ProbeAction action : c_probeActions) {
    SCOPED_TRACE(probeActionName(action));
    Profile p = readProfile({}, 0.1f, action);
    EXPECT_EQ(p.array, nullptr);
    EXPECT_EQ(p.count, -5) << "count untouched";
    EXPECT_TRUE(p.box.isEmpty());
    // The node below is created before readProfile gets to run its own initialisation, so the
    // types must be ready here.
    tessaroTestInit();
    p = readProfile({new PoCircularProfile}, 0.1f, action);
    EXPECT_NE(p.array, nullptr);
  }
}

TEST(PoProfile, FinestAngleStepFitsTheProfileArray)
{
  // Half a degree gives 720 points per turn; a smaller step is raised to half a degree.
  for (float step : {0.008726646f, 0.0f, -1.0f, 1e-6f}) {
    SCOPED_TRACE(step);
    tessaroTestInit();
    Profile p = readProfile({new PoEllipticProfile}, step);
    // 360 degrees / 0.5 = 720, for zero and negative steps too.
    ASSERT_EQ(p.count, 720);
    // Each point must satisfy the ellipse equation x²/4 + y² = 1 for half-axes 2 and 1.
    for (const SbVec2f& v : p.points)
      EXPECT_NEAR(v[0] * v[0] / 4 + v[1] * v[1], 1.0f, 1e-5f);
    p = readProfile({new PoCircularProfile}, step);
    ASSERT_EQ(p.count, 720);
  }
}

TEST(PoProfile, SceneFiles)
{
  // A Group, unlike a Separator, does not restore the state when it is left, so a profile set
  // inside it is still there for the callback that follows. As the top node is no separator,
  // readAll wraps it in one, and the group becomes child 0.
  SoSeparator* root = readScene("#Inventor V2.1 ascii\n Group {"
                                " PoCircularProfile { radius 3 }"
                                " PoEllipticProfile { xRadius 4 yRadius 5 }"
                                " PoSquareProfile { width 6 height 7 }"
                                " PoProfileCoordinate2 { point [ 1 2, 3 4 ] } }");
  ASSERT_TRUE(root);
  EXPECT_EQ(firstOfType<PoCircularProfile>(root)->radius.getValue(), 3.0f);
  EXPECT_EQ(firstOfType<PoEllipticProfile>(root)->yRadius.getValue(), 5.0f);
  EXPECT_EQ(firstOfType<PoSquareProfile>(root)->height.getValue(), 7.0f);
  EXPECT_EQ(firstOfType<PoProfileCoordinate2>(root)->point.getNum(), 2);
  // The last profile in the group is the one in effect after it.
  Profile p = readProfile({root->getChild(0)}, 1);
  // The two points of PoProfileCoordinate2; the square before it would give 4.
  EXPECT_EQ(p.count, 2);
  const std::string written = writtenText(root);
  SoSeparator* again = readScene(written);
  ASSERT_TRUE(again);
  // Compared with the first written text and not with the source, whose layout the writer need not
  // keep.
  EXPECT_EQ(writtenText(again), written);
  again->unref();
  root->unref();
  EXPECT_EQ(readScene("#Inventor V2.1 ascii\n PoProfile { }"), nullptr) << "abstract";
}
