/*
 * Checks the points of PiEllipse2 and the nodes it builds from them. The points start on the
 * positive x axis, run counter-clockwise and end on an exact copy of the first, so the outline
 * closes without a gap.
 */
#include "HelperTestSupport.h"
#include <Tessaro/helpers/PiEllipse2.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoShapeHints.h>

using PiEllipse2Build = NodeTest;

TEST(PiEllipse2, QuarterStepsGiveTheFourApices)
{
  PiEllipse2 ellipse;
  ellipse.setValues(SbVec2f(0, 0), 2, 1);
  ellipse.setAngleStep(1.5707964f);
  int n = 0;
  const SbVec3f* p = ellipse.getPoints(n);
  ASSERT_EQ(n, 5);
  EXPECT_VEC3_NEAR(p[0], SbVec3f(2, 0, 0), 1e-6f);
  EXPECT_VEC3_NEAR(p[1], SbVec3f(0, 1, 0), 1e-6f);
  EXPECT_VEC3_NEAR(p[2], SbVec3f(-2, 0, 0), 1e-6f);
  EXPECT_VEC3_NEAR(p[3], SbVec3f(0, -1, 0), 1e-6f);
  EXPECT_EQ(p[4], p[0]) << "the closing point repeats the first exactly";
}

TEST(PiEllipse2, DefaultCircleClosesExactly)
{
  PiEllipse2 ellipse;
  ellipse.setValues(SbVec3f(1, 2, 3), 1, 0.5f);
  int n = 0;
  const SbVec3f* p = ellipse.getPoints(n);
  ASSERT_EQ(n, 181);
  EXPECT_EQ(p[n - 1], p[0]);
  for (int i = 0; i < n; i++) {
    // Undoing the centre (1, 2) and the radii 1 and 0.5 maps each point back to the unit circle,
    // where x * x + y * y must be 1.
    const float x = (p[i][0] - 1) / 1, y = (p[i][1] - 2) / 0.5f;
    EXPECT_NEAR(x * x + y * y, 1.0f, 1e-5f) << "point " << i;
    EXPECT_EQ(p[i][2], 3.0f);
  }
}

TEST_F(PiEllipse2Build, EllipseBuildsOneFilledFace)
{
  PiEllipse2 ellipse;
  ellipse.setAngleStep(1.5707964f);
  ellipse.build(group);
  ASSERT_EQ(group->getNumChildren(), 3);
  ASSERT_TRUE(child<SoShapeHints>(0));
  // An unknown face type keeps Inventor from assuming that the face is convex.
  EXPECT_EQ(child<SoShapeHints>(0)->faceType.getValue(), SoShapeHints::UNKNOWN_FACE_TYPE);
  ASSERT_TRUE(child<SoCoordinate3>(1));
  EXPECT_EQ(child<SoCoordinate3>(1)->point.getNum(), 5);
  ASSERT_TRUE(child<SoFaceSet>(2));
  // The single face uses all five points: four apices and the closing one.
  EXPECT_EQ(child<SoFaceSet>(2)->numVertices[0], 5);
}
