/*
 * Checks the two forms in which PiMarker draws itself at its origin. Without a marker type it adds
 * a coordinate and a point set straight to the group; with a string it adds one separator that
 * holds a translation and a centred text.
 */
#include "HelperTestSupport.h"
#include <Tessaro/helpers/PiMarker.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/nodes/SoTransformSeparator.h>
#include <Inventor/nodes/SoTranslation.h>

using PiMarkerBuild = NodeTest;

TEST_F(PiMarkerBuild, MarkerDotIsAPoint)
{
  PiMarker marker;
  marker.setOrigin(3, 4);
  marker.build(group);
  ASSERT_EQ(group->getNumChildren(), 2);
  ASSERT_TRUE(child<SoCoordinate3>(0));
  EXPECT_EQ(child<SoCoordinate3>(0)->point[0], SbVec3f(3, 4, 0));
  ASSERT_TRUE(child<SoPointSet>(1));
  EXPECT_EQ(child<SoPointSet>(1)->numPoints.getValue(), 1);
}

TEST_F(PiMarkerBuild, MarkerStringIsCentredText)
{
  // The empty string has to take the text form too, and each string must reach the node unchanged.
  for (const char* marker : {"+", "", ".."}) {
    SCOPED_TRACE(marker);
    group->removeAllChildren();
    PiMarker m;
    m.setOrigin(SbVec2f(1, 2));
    m.setMarkerType(marker);
    m.setSize(30);
    m.setFontName("Times");
    m.build(group);
    ASSERT_EQ(group->getNumChildren(), 1);
    SoTransformSeparator* sep = child<SoTransformSeparator>(0);
    ASSERT_TRUE(sep);
    ASSERT_EQ(sep->getNumChildren(), 2);
    // The translation has to come before the text, because Inventor applies a transform only to
    // nodes traversed after it. The type is checked first since the cast below does not check.
    ASSERT_TRUE(sep->getChild(0)->isOfType(SoTranslation::getClassTypeId()));
    EXPECT_EQ(static_cast<SoTranslation*>(sep->getChild(0))->translation.getValue(), SbVec3f(1, 2, 0));
    ASSERT_TRUE(sep->getChild(1)->isOfType(SoText2::getClassTypeId()));
    SoText2* text = static_cast<SoText2*>(sep->getChild(1));
    EXPECT_EQ(text->justification.getValue(), SoText2::CENTER);
    ASSERT_EQ(text->string.getNum(), 1);
    EXPECT_STREQ(text->string[0].getString(), marker);
  }
}
