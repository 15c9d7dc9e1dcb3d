// Scene files are outside input: whatever one holds, reading it, framing it, drawing it, picking
// in it and converting it to VRML2 finish quickly with a finite picture of what is valid and at
// most the one expected warning per rebuild, never a crash or undefined behaviour.
#include "CpuTime.h"
#include "MessageCapture.h"
#include "RenderHelper.h"
#include "SceneText.h"
#include "TessaroTest.h"

#include <Tessaro/axes/PoAngularAxis.h>
#include <Tessaro/charts/PoConicBar.h>
#include <Tessaro/charts/PoCylindricalBar.h>
#include <Tessaro/charts/PoPieChart2D.h>
#include <Tessaro/legends/PoCircleArcThreePts.h>
#include <Tessaro/legends/PoLinearValueLegend.h>
#include <Tessaro/streamnodes/PoStreamSphereMotion.h>
#include <Tessaro/streamnodes/PoStreamTadpoleMotion.h>
#include <Tessaro/vrml/PoToVRML2Action.h>

#include <Inventor/SbBox3f.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// The 1D mesh the chart kits read: three nodes, one value set.
const std::string kMesh1D = "PoRegularMesh1D { mesh 3 0 2  1 0  1 2 3 } ";
// A font name far longer than any font's: Coin cannot hold it as a name.
const std::string kLongName = "\"" + std::string(100 * 1024, 'F') + "\"";
// A 3D grid spanning +-3e38 on every axis.
const std::string kHugeGrid3D = "PoRegularCartesianGrid3D { mesh 2 2 2  -3e38 -3e38 -3e38  3e38 3e38 3e38  1 0 "
                                " 0 1 0 1 0 1 0 1 } PoLinearDataMapping { value1 0 value2 1 } ";

// A 3D grid of eight nodes whose one value set spans +-3e38.
const std::string kHugeValues3D = "PoRegularCartesianGrid3D { mesh 2 2 2  0 0 0  1 1 1  1 0 "
                                  " -3e38 3e38 -3e38 3e38 3e38 -3e38 3e38 -3e38 } ";
// A cross section coloured through a texture by a mapping over +-3e38.
const std::string kTextureSection =
  "PoLinearDataMapping { value1 -3e38 value2 3e38 } "
  "PoMeshCrossSection { plane 0 0 1 0.5 valuesIndex 0 coloringType COLOR_TEXTURE_CONTOURING } ";
// A 3D grid of eight nodes with one vectors set, flowing along x.
const std::string kFlow3D = "PoRegularCartesianGrid3D { mesh 2 2 2  0 0 0  1 1 1  0 1 "
                            " 1 0 0.1  1 0.1 0  1 0 0.1  1 0.1 0  1 0 0.1  1 0.1 0  1 0 0.1  1 0.1 0 } ";
// A pie chart of three slices, every annotation shown, with `fields` set.
std::string pieChart(const std::string& fields)
{
  return "PoPieChart2D { sliceValue [ 1, 2, 3 ] sliceText [ \"a\", \"b\", \"c\" ] intAnnotTextVisibility TRUE "
         "intAnnotPercentVisibility TRUE extAnnotValueVisibility TRUE " +
         fields + " }";
}

struct HostileScene {
  const char* name;
  std::string scene;   ///< nodes of the scene file, after the header
  const char* message; ///< part of the one expected warning; null when none is expected
};

// One family of hostile input per group of rows.
const std::vector<HostileScene>& hostileScenes()
{
  static const std::vector<HostileScene> rows = {
    // Marker indices Coin has no marker for.
    {"no marker index", kMesh1D + "PoScatter { markerIndex [] }", nullptr},
    {"unknown marker index", kMesh1D + "PoScatter { markerIndex [ 2, 2147483647, -7 ] }",
     "markerIndex 2147483647 is not a marker index"},
    // Font names Coin cannot hold.
    {"axis font name",
     "PoLinearAxis { gradFontName " + kLongName + " titleString \"t\" titleFontName " + kLongName + " }",
     "a font name of 102400 characters is refused"},
    {"log axis decade font name", "PoLogAxis { start 0 0 0 end 1000 decadeFontName " + kLongName + " }",
     "a font name of 102400 characters is refused"},
    {"histogram font name",
     "PoSingleHistogram { value [ 1, 2 ] name [ \"a\", \"b\" ] valueVisibility VISIBILITY_ON nameVisibility "
     "VISIBILITY_ON valueFontName " +
       kLongName + " nameFontName " + kLongName + " }",
     "a font name of 102400 characters is refused"},
    {"pie chart font name",
     "PoPieChart2D { sliceValue [ 1, 2 ] intAnnotValueFontName " + kLongName + " extAnnotTextFontName " + kLongName +
       " }",
     "a font name of 102400 characters is refused"},
    {"legend font name",
     "PoLinearDataMapping { value1 0 value2 1 } PoIsovaluesList { isovaluesList [ 0, 0.5, 1 ] } "
     "PoLinearValueLegend { titleString \"t\" titleFontName " +
       kLongName + " valueFontName " + kLongName + " }",
     "a font name of 102400 characters is refused"},
    // Margins far beyond an int's range (undefined behaviour when converted).
    {"angular axis margin 3e9", "PoAngularAxis { marginType FIXED_MARGIN marginStart 3e9 marginEnd 3e9 }", nullptr},
    {"angular axis margin 2^31", "PoAngularAxis { marginType FIXED_MARGIN marginStart 2147483648 }", nullptr},
    {"angular axis margin 1e38", "PoAngularAxis { marginStart 1e38 marginEnd -1e38 }", nullptr},
    // Finite fields whose geometry is not finite or too wide for single precision.
    {"circle of radius 1e38", "PoCircle3CenterRadius { radius 1e38 }", "left out"},
    {"pie chart of radius 1e38", "PoPieChart2D { sliceValue [ 1, 2 ] radius 1e38 }", "left out"},
    {"pie chart rep radiusMin -1e38", kMesh1D + "PoPieChartRep { radiusMin -1e38 }", "left out"},
    {"log axis to 3e38", "PoLogAxis { start 1e-38 0 0 end 3e38 }", "left out"},
    {"log axis arrow 1e38", "PoLogAxis { start 1 0 0 end 1000 arrowHeight 1e38 }", "left out"},
    {"angular axis arrow 1e38", "PoAngularAxis { arrowHeight 1e38 }", "left out"},
    {"histogram of +-3e38", "PoSingleHistogram { value [ 3e38, -3e38, 1 ] }", "left out"},
    {"3D mesh of +-3e38", kHugeGrid3D + "PoMeshSkin { valuesIndex 0 }", "left out"},
    // Values spanning more than single precision: the texture coordinates stay finite.
    {"texture cross section of values +-3e38, regular isovalues",
     kHugeValues3D + "PoIsovaluesList { isovaluesList [ -3e38, 0, 3e38 ] } " + kTextureSection, nullptr},
    {"texture cross section of values +-3e38, irregular isovalues",
     kHugeValues3D + "PoIsovaluesList { isovaluesList [ -3e38, 1, 3e38 ] } " + kTextureSection, nullptr},
    {"texture cross section of values +-3e38, one isovalue",
     kHugeValues3D + "PoIsovaluesList { isovaluesList [ 3e38 ] } " + kTextureSection, nullptr},
    {"texture cross section of values +-3e38, isovalues within",
     kHugeValues3D + "PoIsovaluesList { isovaluesList [ -1, 1 ] } " + kTextureSection, nullptr},
    // Annotation distances far beyond the chart (0 or less takes the default).
    {"pie chart internal annotations at 1e38", pieChart("intAnnotDistance 1e38"), "left out"},
    {"pie chart internal annotations at -1e38", pieChart("intAnnotDistance -1e38"), nullptr},
    {"pie chart external annotations at 1e38",
     pieChart("extAnnotDistance1 1e38 extAnnotDistance2 1e38 extAnnotDistance3 1e38"), "left out"},
    {"pie chart external annotations at -1e38",
     pieChart("extAnnotDistance1 -1e38 extAnnotDistance2 -1e38 extAnnotDistance3 -1e38"), nullptr},
  };
  return rows;
}

bool isFiniteBox(const SbBox3f& box)
{
  for (int k = 0; k < 3; ++k)
    if (!std::isfinite(box.getMin()[k]) || !std::isfinite(box.getMax()[k]))
      return false;
  return true;
}

class HostileScenesTest : public MessageCapture {
protected:
  static void SetUpTestSuite() { tessaroTestInit(); }
};

// Each scene also holds a small honest cube: it stays in the picture whatever the rest holds.
TEST_F(HostileScenesTest, EveryUseEndsQuicklyWithAFinitePictureAndOneWarning)
{
  const double kLimit = 20.0 * kCpuLimitScale; // processor seconds for each use
  for (const HostileScene& row : hostileScenes()) {
    SCOPED_TRACE(row.name);
    messages.clear();
    SoSeparator* root =
      readSceneText("#Inventor V2.1 ascii\nSeparator { Cube { width 0.1 height 0.1 depth 0.1 } " + row.scene + " }");
    ASSERT_NE(root, nullptr);
    root->ref();

    CpuStopwatch watch;
    SoGetBoundingBoxAction bbox{SbViewportRegion(64, 64)};
    bbox.apply(root);
    EXPECT_LT(watch.seconds(), kLimit);
    EXPECT_FALSE(bbox.getBoundingBox().isEmpty());
    EXPECT_TRUE(isFiniteBox(bbox.getBoundingBox()));
    // One warning for the one rebuild.
    if (row.message) {
      EXPECT_EQ(count(row.message), 1);
    } else {
      EXPECT_TRUE(messages.empty()) << messages[0].text.substr(0, 300);
    }

    watch.restart();
    const std::vector<unsigned char> rgba = tessaroRenderRGBA(root, 64, 64);
    EXPECT_LT(watch.seconds(), kLimit);
    if (!rgba.empty()) {
      EXPECT_GT(tessaroCountNonBackground(rgba), 0);
    }

    watch.restart();
    SoRayPickAction pick{SbViewportRegion(64, 64)};
    pick.setRay(SbVec3f(0.01f, 0.01f, 10.0f), SbVec3f(0.0f, 0.0f, -1.0f));
    pick.setPickAll(TRUE);
    pick.apply(root);
    EXPECT_LT(watch.seconds(), kLimit);

    watch.restart();
    PoToVRML2Action vrml;
    vrml.apply(root);
    EXPECT_NE(vrml.getVRML2SceneGraph(), nullptr);
    EXPECT_LT(watch.seconds(), kLimit);
    if (row.message) {
      EXPECT_GE(count(row.message), 1);
    }
    root->unref();
  }
}

const float kNan = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// `kit` below a separator that first holds a small flow field.
SoNode* overFlow(SoNode* kit)
{
  SoSeparator* root = readSceneText("#Inventor V2.1 ascii\n" + kFlow3D);
  root->addChild(kit);
  return root;
}

SoNode* sphereMotion(float radius)
{
  auto* motion = new PoStreamSphereMotion;
  motion->vecsIndex = 0;
  motion->startPoints.setValue(0.1f, 0.5f, 0.5f);
  motion->sphereRadius = radius;
  return motion;
}

SoNode* tadpoleMotion(float factor)
{
  auto* motion = new PoStreamTadpoleMotion;
  motion->vecsIndex = 0;
  motion->startPoints.setValue(0.1f, 0.5f, 0.5f);
  motion->lengthFactor = factor;
  return motion;
}

PoPieChart2D* annotatedPie()
{
  auto* pie = new PoPieChart2D;
  pie->sliceValue.setValues(0, 3, std::vector<float>{1.0f, 2.0f, 3.0f}.data());
  pie->sliceText.setValues(0, 3, std::vector<SbString>{"a", "b", "c"}.data());
  pie->intAnnotTextVisibility = TRUE;
  pie->extAnnotValueVisibility = TRUE;
  return pie;
}

struct HostileValue {
  const char* name;
  std::function<SoNode*()> make; ///< a kit with a hostile value set through its fields
};

// Values set through the programming interface reach the same checks: whatever is built of them
// is left out with one warning, and the bounding box stays finite.
TEST_F(HostileScenesTest, HostileFieldValuesLeaveTheirPartsOutOfAFiniteBox)
{
  const std::vector<HostileValue> rows = {
    {"legend corner NaN",
     [] {
       auto* legend = new PoLinearValueLegend;
       legend->start.setValue(kNan, 0.0f);
       return legend;
     }},
    {"legend corner 1e38",
     [] {
       auto* legend = new PoLinearValueLegend;
       legend->end.setValue(1e38f, 1e38f);
       return legend;
     }},
    {"pie chart arrow height inf",
     [] {
       auto* pie = new PoPieChart2D;
       pie->sliceValue.setValues(0, 2, std::vector<float>{1.0f, 2.0f}.data());
       pie->arrowHeight = kInf;
       return pie;
     }},
    {"cylindrical bar radius NaN",
     [] {
       auto* bar = new PoCylindricalBar;
       bar->radius = kNan;
       return bar;
     }},
    {"conic bar radius inf",
     [] {
       auto* bar = new PoConicBar;
       bar->bottomRadius = kInf;
       return bar;
     }},
    {"angular axis arrow 1e38",
     [] {
       auto* axis = new PoAngularAxis;
       axis->arrowHeight = 1e38f;
       return axis;
     }},
    {"arc through points at 1e38",
     [] {
       auto* arc = new PoCircleArcThreePts;
       arc->startPoint.setValue(1e38f, 0.0f);
       arc->middlePoint.setValue(0.0f, 1e38f);
       arc->endPoint.setValue(-1e38f, 0.0f);
       return arc;
     }},
    {"stream spheres of radius NaN", [] { return overFlow(sphereMotion(kNan)); }},
    {"stream spheres of radius inf", [] { return overFlow(sphereMotion(kInf)); }},
    {"stream tadpoles of length factor NaN", [] { return overFlow(tadpoleMotion(kNan)); }},
    {"stream tadpoles of length factor -inf", [] { return overFlow(tadpoleMotion(-kInf)); }},
    {"pie chart internal annotations at inf",
     [] {
       PoPieChart2D* pie = annotatedPie();
       pie->intAnnotDistance = kInf;
       return pie;
     }},
    {"pie chart external annotations at inf",
     [] {
       PoPieChart2D* pie = annotatedPie();
       pie->extAnnotDistance1 = kInf;
       pie->extAnnotDistance2 = kInf;
       pie->extAnnotDistance3 = kInf;
       return pie;
     }},
  };
  for (const HostileValue& row : rows) {
    SCOPED_TRACE(row.name);
    messages.clear();
    SoSeparator* root = readSceneText("#Inventor V2.1 ascii\nSeparator { Cube { width 0.1 height 0.1 depth 0.1 } " +
                                      kMesh1D + "PoLinearDataMapping { value1 0 value2 1 } }");
    ASSERT_NE(root, nullptr);
    root->ref();
    root->addChild(row.make());
    SoGetBoundingBoxAction bbox{SbViewportRegion(64, 64)};
    bbox.apply(root);
    EXPECT_TRUE(isFiniteBox(bbox.getBoundingBox()));
    EXPECT_EQ(messages.size(), 1u);
    root->unref();
  }
}

} // namespace
