// PoTube: the profile swept along the curve, bends, steps, one point, coinciding points.
#include "MeshChartFixture.h"

#include <Tessaro/charts/PoTube.h>
#include <Tessaro/properties/PoCircularProfile.h>
#include <Tessaro/properties/PoProfileCoordinate2.h>
#include <Tessaro/properties/PoSquareProfile.h>

#include <Inventor/SbBox3f.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>

#include <gtest/gtest.h>

#include <set>

using namespace charttest;

namespace {

// The tests set a profile and a curve, traverse, and inspect the "curve" part in two ways: by the
// stored vertices, and by the bounding box of the shapes drawn from them.
class TubeTest : public MeshChartFixture {
protected:
  PoTube* tube() { return static_cast<PoTube*>(kit); }
  void square(float side)
  {
    // The profile is centred on the curve, so a side of 2 reaches 1 to either side of it.
    auto* profile = new PoSquareProfile;
    profile->width = side;
    profile->height = side;
    addProperty(profile);
  }
  // Every vertex of every extrusion, rounded.
  std::set<std::string> vertices()
  {
    // A set merges vertices with the same rounded text, so its size is the number of distinct
    // places, and count() gives 0 or 1.
    std::set<std::string> out;
    SoGroup* group = part("curve");
    for (int c = 0; group && c < group->getNumChildren(); ++c)
      if (group->getChild(c)->isOfType(SoCoordinate3::getClassTypeId())) {
        auto* coords = static_cast<SoCoordinate3*>(group->getChild(c));
        for (int i = 0; i < coords->point.getNum(); ++i)
          out.insert(vecText(coords->point[i]));
      }
    return out;
  }
  int extrusions()
  {
    int count = 0;
    SoGroup* group = part("curve");
    for (int c = 0; group && c < group->getNumChildren(); ++c)
      count += group->getChild(c)->isOfType(SoCoordinate3::getClassTypeId());
    return count;
  }
  SbBox3f box()
  {
    SoGetBoundingBoxAction action(SbViewportRegion(100, 100));
    action.apply(part("curve"));
    return action.getBoundingBox();
  }
};

TEST_F(TubeTest, NoProfileLeavesTheCurveNull)
{
  setValues({{0, 0}, {1, 0}});
  add(new PoTube);
  traverse();
  EXPECT_EQ(nullptr, part("curve"));
  // Without a profile the rebuild is not counted at all; a curve of one point also leaves the part
  // null but does count.
  EXPECT_EQ(0, postRebuilds);
}

TEST_F(TubeTest, StraightCurveKeepsTheProfile)
{
  setValues({{0, 0}, {1, 0}, {2, 0}});
  square(2);
  add(new PoTube);
  traverse();
  EXPECT_EQ(1, extrusions());
  const SbBox3f b = box();
  // The curve runs along x, so the square lies in the y-z plane. The ends stay at x = 0 and x = 2,
  // so the sweep adds no length.
  EXPECT_EQ(vecText(SbVec3f(0, -1, -1)), vecText(b.getMin()));
  EXPECT_EQ(vecText(SbVec3f(2, 1, 1)), vecText(b.getMax()));
}

// At a right angle the middle section turns by 45 degrees and stretches by sqrt(2) in the plane.
TEST_F(TubeTest, RightAngleBendIsMitred)
{
  setValues({{0, 0}, {1, 0}, {1, 1}});
  square(2);
  add(new PoTube);
  traverse();
  const std::set<std::string> v = vertices();
  // The bend is at (1, 0). A half side of 1 stretched by sqrt(2) along the diagonal is an offset
  // of (1, -1) or (-1, 1), which gives (2, -1) and (0, 1). The z offsets stay at 1 and -1.
  for (const SbVec3f& p : {SbVec3f(2, -1, 1), SbVec3f(0, 1, 1), SbVec3f(0, 1, -1), SbVec3f(2, -1, -1)})
    EXPECT_EQ(1u, v.count(vecText(p))) << vecText(p);
}

TEST_F(TubeTest, OnePointDrawsNoTube)
{
  setValues({{1, 1}});
  square(1);
  add(new PoTube);
  traverse();
  EXPECT_EQ(nullptr, part("curve"));
  EXPECT_EQ(1, postRebuilds);
}

TEST_F(TubeTest, CoincidingPointsGiveNoNaN)
{
  // The first and last segments have length zero, so normalizing their direction would divide zero
  // by zero.
  setValues({{0, 0}, {0, 0}, {1, 0}, {1, 0}});
  square(1);
  add(new PoTube);
  traverse();
  for (const std::string& p : vertices())
    EXPECT_EQ(std::string::npos, p.find("nan")) << p;
  // The loop above also passes on an empty set; this count shows that a tube was really built.
  EXPECT_EQ(1, extrusions());
}

TEST_F(TubeTest, SteppedThicknessCutsTheTubeAtInnerNodes)
{
  setValues({{0, 0}, {1, 0}});
  addSet(2, {1, 2});
  square(1);
  add(new PoTube)->thicknessIndex = 2;
  tube()->thicknessBinding = PoCurveLine::PER_PART_THICKNESS;
  traverse();
  EXPECT_EQ(1, extrusions()) << "a step at the last point starts no part";
  EXPECT_NEAR(1.0f, box().getMax()[1] - box().getMin()[1], 1e-5f) << "scale 1 from node 0 to node 1";

  // Now node 1 is an inner node, so the tube is cut there into parts 0-1 and 1-2. The second part
  // has scale 2, and the box around both is 2 high.
  setValues({{0, 0}, {1, 0}, {2, 0}});
  addSet(2, {1, 2, 2});
  traverse();
  EXPECT_EQ(2, extrusions());
  EXPECT_NEAR(2.0f, box().getMax()[1] - box().getMin()[1], 1e-5f);
}

// A two-point profile sweeps a band: caps of two vertices would be no faces.
TEST_F(TubeTest, TwoPointProfileHasNoCaps)
{
  setValues({{0, 0}, {1, 0}});
  auto* profile = new PoProfileCoordinate2;
  profile->point.setValues(0, 2, std::vector<SbVec2f>{SbVec2f(-1, 0), SbVec2f(1, 0)}.data());
  addProperty(profile);
  add(new PoTube);
  traverse();
  // This has to stop the test on failure, as the next line looks for a child inside the part.
  ASSERT_EQ(1, extrusions());
  EXPECT_EQ(nullptr, childOf<SoFaceSet>(part("curve")));
}

TEST_F(TubeTest, ComplexityRefinesARoundProfile)
{
  setValues({{0, 0}, {1, 0}});
  auto* complexity = new SoComplexity;
  complexity->value = 0.1f;
  addProperty(complexity);
  auto* profile = new PoCircularProfile;
  addProperty(profile);
  add(new PoTube);
  traverse();
  // The size is taken before the second traversal, because vertices() reads whatever the part
  // holds at the time. Changing the complexity alone must then lead to a rebuild.
  const size_t coarse = vertices().size();
  complexity->value = 0.9f;
  traverse();
  EXPECT_GT(vertices().size(), coarse);
}

} // namespace
