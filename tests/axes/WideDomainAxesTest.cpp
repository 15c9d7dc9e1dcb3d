// Under a domain far wider or narrower than single precision frames comfortably, every axis kit
// (alone, in an axis group or in the axis box) keeps a finite or empty bounding box: what its
// rebuild generates is checked where Coin places it, through the domain, the axis placement and
// every transform above and inside its parts, and what cannot be framed is left out with at
// most one warning per kit rebuild.
#include "MessageCapture.h"
#include "RenderHelper.h"
#include "SceneText.h"
#include "TessaroTest.h"

#include <Tessaro/base/PoBase.h>

#include <Inventor/SbBox3f.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct AxisKit {
  const char* name;
  const char* scene; ///< the kit as a scene file writes it
};

const std::vector<AxisKit>& axisKits()
{
  static const std::vector<AxisKit> kits = {
    {"linear", "PoLinearAxis { titleString \"t\" }"},
    {"logarithmic", "PoLogAxis { start 1 0 0 end 1000 titleString \"t\" }"},
    {"generalised", "PoGenAxis { gradList [ \"a\", \"b\", \"c\" ] }"},
    {"time", "PoTimeAxis { }"},
    {"polar linear", "PoPolarLinAxis { }"},
    {"polar logarithmic", "PoPolarLogAxis { }"},
    {"angular", "PoAngularAxis { }"},
    {"coordinate system", "PoCoordinateSystemAxis { }"},
    {"two-axis group", "PoGroup2Axis { }"},
    {"three-axis group", "PoGroup3Axis3 { }"},
    {"four-axis group", "PoGroup4Axis { }"},
    {"six-axis group", "PoGroup6Axis3 { }"},
    {"axis box", "PoAutoCubeAxis { }"},
  };
  return kits;
}

struct Domain {
  const char* name;
  const char* scene;
};

const std::vector<Domain>& domains()
{
  static const std::vector<Domain> rows = {
    {"1e25 wide, negative", "PoDomain { min -1e25 0 0 max 10 10 10 }"},
    {"1e25 wide, positive", "PoDomain { min 0 0 0 max 1e25 1 1 }"},
    {"1e19 wide", "PoDomain { min 0 0 0 max 1e19 10 10 }"},
    {"1e19 high", "PoDomain { min 0 0 0 max 10 1e19 10 }"},
    {"1e-30 wide", "PoDomain { min 0 0 0 max 1e-30 1 1 }"},
    {"1e-30 deep", "PoDomain { min 0 0 0 max 1 1 1e-30 }"},
  };
  return rows;
}

bool finiteOrEmpty(const SbBox3f& box)
{
  if (box.isEmpty())
    return true;
  for (int k = 0; k < 3; ++k)
    if (!std::isfinite(box.getMin()[k]) || !std::isfinite(box.getMax()[k]))
      return false;
  return true;
}

int libraryKitsBelow(SoNode* root)
{
  const SbBool wasSearching = SoBaseKit::isSearchingChildren();
  SoBaseKit::setSearchingChildren(TRUE);
  SoSearchAction search;
  search.setType(PoBase::getClassTypeId());
  search.setInterest(SoSearchAction::ALL);
  search.setSearchingAll(TRUE);
  search.apply(root);
  SoBaseKit::setSearchingChildren(wasSearching);
  return search.getPaths().getLength();
}

class WideDomainAxesTest : public MessageCapture {
protected:
  static void SetUpTestSuite() { tessaroTestInit(); }
};

TEST_F(WideDomainAxesTest, EveryAxisKitKeepsAFiniteBoxWithAtMostOneWarningPerKit)
{
  for (const AxisKit& kit : axisKits()) {
    for (const Domain& domain : domains()) {
      SCOPED_TRACE(std::string(kit.name) + " under a domain " + domain.name);
      messages.clear();
      SoSeparator* root =
        readSceneText(std::string("#Inventor V2.1 ascii\nSeparator { ") + domain.scene + " " + kit.scene + " }");
      ASSERT_NE(root, nullptr);
      root->ref();
      SoGetBoundingBoxAction bbox{SbViewportRegion(64, 64)};
      bbox.apply(root);
      EXPECT_TRUE(finiteOrEmpty(bbox.getBoundingBox()));
      // A second traversal rebuilds nothing and says nothing more.
      bbox.apply(root);
      EXPECT_TRUE(finiteOrEmpty(bbox.getBoundingBox()));
      EXPECT_LE(count("left out"), libraryKitsBelow(root));
      EXPECT_EQ(count("left out"), int(messages.size())) << messages[0].text.substr(0, 300);
      // Drawing the scene fitted to that box stays finite too.
      const std::vector<unsigned char> rgba = tessaroRenderRGBA(root, 32, 32);
      (void)rgba;
      root->unref();
    }
  }
}

// A part that fits only once placed is kept: an axis 1e19 long in a domain that maps it into the
// unit box is a unit axis in the view, with its ticks and texts below it.
TEST_F(WideDomainAxesTest, PartsThatFitOncePlacedAreKept)
{
  SoSeparator* root = readSceneText("#Inventor V2.1 ascii\nSeparator { PoDomain { min 0 0 0 max 1e19 1e19 1 "
                                    "transformType TRANSFORM_01 } PoLinearAxis { end 1e19 } }");
  ASSERT_NE(root, nullptr);
  root->ref();
  SoGetBoundingBoxAction bbox{SbViewportRegion(64, 64)};
  bbox.apply(root);
  EXPECT_TRUE(messages.empty()) << messages[0].text.substr(0, 300);
  const SbBox3f box = bbox.getBoundingBox();
  ASSERT_FALSE(box.isEmpty());
  EXPECT_NEAR(box.getMax()[0] - box.getMin()[0], 1.0f, 0.2f);
  EXPECT_LT(box.getMin()[1], 0.0f);
  root->unref();
}

} // namespace
