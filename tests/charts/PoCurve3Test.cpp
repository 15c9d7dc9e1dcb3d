// PoCurve3: the polyline and the spline through 3D points, markers at the data points.
#include "OwnFieldKitSupport.h"

#include <Tessaro/charts/PoCurve3.h>

#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/nodes/SoTransformSeparator.h>
#include <Inventor/nodes/SoTranslation.h>

#include <gtest/gtest.h>

#include <limits>

using namespace ownkit;

namespace {

class PoCurve3Test : public KitFixture<PoCurve3> {
protected:
  void setPoints(const Points3& points)
  {
    // setValues can enlarge a multiple-value field but never shrinks it, so the size is set first.
    // Otherwise two points written over five would leave three old ones behind.
    kit->point.setNum(int(points.size()));
    kit->point.setValues(0, int(points.size()), points.data());
  }
  // The origin of every marker, dots and texts alike.
  Points3 markerPlaces()
  {
    Points3 places;
    SoGroup* markers = part("marker");
    // A missing marker part gives an empty list. Dots are found by a coordinate node directly in
    // the group, of which only the first point is read; texts by the translation inside their own
    // separator.
    for (int i = 0; markers && i < markers->getNumChildren(); ++i) {
      SoNode* child = markers->getChild(i);
      if (child->isOfType(SoCoordinate3::getClassTypeId()))
        places.push_back(static_cast<SoCoordinate3*>(child)->point[0]);
      else if (child->isOfType(SoTransformSeparator::getClassTypeId()))
        places.push_back(childOf<SoTranslation>(static_cast<SoGroup*>(child))->translation.getValue());
    }
    return places;
  }
};

TEST_F(PoCurve3Test, DefaultNodeDrawsOneVertexAndNoMarker)
{
  traverse();
  EXPECT_EQ(toString({SbVec3f(0, 0, 0)}), toString(coordsOf(part("curvePoint"))));
  EXPECT_EQ(intsText({1}), intsText(countsOf(part("curvePoint"))));
  EXPECT_EQ(nullptr, part("marker"));
  EXPECT_EQ(1, postRebuilds);
}

TEST_F(PoCurve3Test, EmptyPointsLeaveBothPartsNull)
{
  kit->isMarkerVisible = TRUE;
  kit->point.setNum(0);
  traverse();
  EXPECT_EQ(nullptr, part("curvePoint"));
  EXPECT_EQ(nullptr, part("marker"));
  EXPECT_EQ(1, postRebuilds);
  // An empty result still counts as a finished build, with its rebuild callback called once.
  EXPECT_TRUE(kit->isBuilt());
}

TEST_F(PoCurve3Test, SmoothCurveWithMarkersAtTheDataPoints)
{
  const Points3 points = {SbVec3f(0, 0, 1), SbVec3f(1, 2, 2), SbVec3f(2, 0, 3)};
  setPoints(points);
  kit->curveRep = PoCurve3::CURVE_SMOOTH;
  kit->isMarkerVisible = TRUE;
  traverse();
  const Points3 v = coordsOf(part("curvePoint"));
  // Three points make two spans of ten steps each plus the end vertex: 2 * 10 + 1 = 21. The middle
  // data point therefore falls on index 10, where the spline must pass through it exactly.
  ASSERT_EQ(21u, v.size());
  EXPECT_EQ(intsText({21}), intsText(countsOf(part("curvePoint"))));
  EXPECT_EQ(toString({points[1]}), toString({v[10]}));
  EXPECT_EQ(toString(points), toString(markerPlaces())) << "markers at their points, at their z";
  // No marker text is set here, so no font is needed.
  EXPECT_EQ(nullptr, kit->getPart("markerApp.font", FALSE));
}

TEST_F(PoCurve3Test, SmoothDegenerateClosedInputStaysAPolyline)
{
  setPoints({SbVec3f(0, 0, 0), SbVec3f(1, 1, 1), SbVec3f(0, 0, 0)});
  kit->curveRep = PoCurve3::CURVE_SMOOTH;
  traverse();
  // The first and last points coincide, leaving only two distinct ones. A smoothed curve would
  // have far more than these 3 vertices.
  EXPECT_EQ(3u, coordsOf(part("curvePoint")).size());
}

TEST_F(PoCurve3Test, CurveNoneDrawsNeitherLineNorMarkers)
{
  kit->curveRep = PoCurve3::CURVE_NONE;
  kit->isMarkerVisible = TRUE;
  traverse();
  EXPECT_EQ(nullptr, part("curvePoint"));
  EXPECT_EQ(nullptr, part("marker"));
  // CURVE_NONE is a valid choice and stays silent, unlike a value out of range. It also overrides
  // isMarkerVisible.
  EXPECT_TRUE(messages.empty());
}

TEST_F(PoCurve3Test, TextMarkersUseTheMarkerFont)
{
  setPoints({SbVec3f(0, 0, 0), SbVec3f(1, 1, 1)});
  kit->isMarkerVisible = TRUE;
  kit->markerString = "+";
  traverse();
  SoGroup* markers = part("marker");
  ASSERT_NE(nullptr, markers);
  // Each text marker is a single child of the group, so child 1 belongs to the second point.
  ASSERT_EQ(2, markers->getNumChildren());
  SoText2* text = childOf<SoText2>(static_cast<SoGroup*>(markers->getChild(1)));
  ASSERT_NE(nullptr, text);
  EXPECT_STREQ("+", text->string[0].getString());
  EXPECT_EQ(SoText2::CENTER, text->justification.getValue());
  EXPECT_EQ(toString({SbVec3f(1, 1, 1)}), toString({markerPlaces()[1]}));
  EXPECT_NE(nullptr, kit->getPart("markerApp.font", FALSE));
}

TEST_F(PoCurve3Test, NonFinitePointsAreLeftOutWithOneWarning)
{
  const float inf = std::numeric_limits<float>::infinity();
  setPoints({SbVec3f(0, 0, 0), SbVec3f(1, 1, 1), SbVec3f(2, inf, 0), SbVec3f(3, 0, 0), SbVec3f(4, 1, 0)});
  kit->isMarkerVisible = TRUE;
  traverse();
  // The bad point splits the line into two pieces of two vertices instead of joining its
  // neighbours across the gap. It gets no marker either, which leaves four.
  EXPECT_EQ(intsText({2, 2}), intsText(countsOf(part("curvePoint"))));
  EXPECT_EQ(4u, markerPlaces().size());
  ASSERT_EQ(1u, messages.size());
  EXPECT_TRUE(contains("PoCurve3::rebuild")) << messages[0].text;
  // The text reports 2 vertices for the one bad point, with markers switched on, yet only one
  // message is sent.
  EXPECT_TRUE(contains("PoCurve3: 2 vertices with a non-finite coordinate")) << messages[0].text;
}

TEST_F(PoCurve3Test, CurveRepOutOfRangeDrawsNothingAloud)
{
  // The enum field stores a number outside its named values, so the range check has to happen
  // during the rebuild.
  kit->curveRep.setValue(7);
  kit->isMarkerVisible = TRUE;
  traverse();
  EXPECT_EQ(nullptr, part("curvePoint"));
  EXPECT_EQ(nullptr, part("marker"));
  EXPECT_TRUE(contains("curveRep 7 is not in [0, 2]"));
}

} // namespace
