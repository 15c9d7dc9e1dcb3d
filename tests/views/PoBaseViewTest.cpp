/*
 * Checks how a view's rectangle, given in fractions of the window, reaches the nodes after it and
 * decides which view a mouse position belongs to. The traversal tests build a small scene with
 * probe nodes that record the state they meet, inside the view's separator and after it, then
 * compare the records with figures worked out by hand. Tiled passes add a driver node in front of
 * the views. The portion and logical size of a pass are static members of PoBaseView, so they
 * outlast a traversal and are read after it. Lookup tests use a 200 x 100 render area instead.
 */
#include <gtest/gtest.h>

#include "MessageCapture.h"
#include "RenderHelper.h"
#include "TessaroTest.h"
#include "ViewTestSupport.h"

#include <Tessaro/platform/SoGetView.h>
#include <Tessaro/platform/SoWinRenderArea.h>
#include <Tessaro/platform/SoWinViewer.h>
#include <Tessaro/views/PoBaseView.h>
#include <Tessaro/views/PoSceneView.h>
#include <Tessaro/views/PoView.h>

#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cmath>
#include <limits>

namespace {

class PoBaseViewTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { tessaroTestInit(); }
  void SetUp() override
  {
    // Made through the type system, as a file reader would make it, so the class must be
    // registered and creatable.
    view = static_cast<PoBaseView*>(PoBaseView::getClassTypeId().createInstance());
    ASSERT_NE(view, nullptr);
    view->ref();
  }
  void TearDown() override { view->unref(); }
  PoBaseView* view = nullptr;
};

TEST_F(PoBaseViewTest, AnswersTheViewQueryWithItsRectangle)
{
  view->viewportOrigin.setValue(0.25f, 0.5f);
  view->viewportSize.setValue(0.5f, 0.25f);
  // Starting from SoNode makes the cast a run-time lookup, which is what code holding a plain node
  // from a traversal has to do.
  SoNode* node = view;
  auto* query = dynamic_cast<SoGetView*>(node);
  ASSERT_NE(query, nullptr);
  EXPECT_TRUE(query->getViewportIsEnabled());
  EXPECT_EQ(query->getViewportOrigin(), SbVec2f(0.25f, 0.5f));
  EXPECT_EQ(query->getViewportSize(), SbVec2f(0.5f, 0.25f));
  EXPECT_FALSE(view->isSensitiveOnEvents());
}

struct PointCase {
  const char* name;
  float x, y;
  bool inside;
};

// The far corner is origin plus size: 0.25 + 0.5 = 0.75 and 0.5 + 0.25 = 0.75. These are exact in
// binary, so the corner cases test the comparison itself and not rounding.
TEST_F(PoBaseViewTest, EdgesOfTheRectangleCountAsInside)
{
  view->viewportOrigin.setValue(0.25f, 0.5f);
  view->viewportSize.setValue(0.5f, 0.25f);
  const PointCase cases[] = {
    {"centre", 0.5f, 0.6f, true},
    {"lower-left corner", 0.25f, 0.5f, true},
    {"upper-right corner", 0.75f, 0.75f, true},
    {"left of it", 0.2f, 0.6f, false},
    {"above it", 0.5f, 0.8f, false},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(bool(view->isPointWithinViewport(c.x, c.y)), c.inside);
  }
}

// ---------------------------------------------------------------------------------------------
// The rectangle in traversals

// Separator { PoView, probe inside } probe after
struct ViewScene {
  // The root's children are the view's separator at 0 and the later probe at 1; tests reach nodes
  // by these indices, and a driver put in front shifts them by one.
  SoSeparator* root = nullptr;
  PoView* view = nullptr;
  // The probes write through pointers to these records, so the scene must stay in place and
  // outlive any traversal of its nodes.
  ProbeRecord inside, after;

  explicit ViewScene(SbVec2f origin, SbVec2f size)
  {
    root = new SoSeparator;
    root->ref();
    SoSeparator* viewSep = new SoSeparator;
    view = new PoView;
    view->viewportOrigin.setValue(origin);
    view->viewportSize.setValue(size);
    viewSep->addChild(view);
    viewSep->addChild(newProbe(&inside));
    // Gives the bounding box some geometry and the search test a node to find.
    viewSep->addChild(new SoCube);
    root->addChild(viewSep);
    root->addChild(newProbe(&after));
  }
  ~ViewScene() { root->unref(); }
};

class PoViewTraversalTest : public MessageCapture {};

// The view's rectangle scales with the window: origin 0.5 x 200 = 100 and 0.25 x 100 = 25, size
// 100 x 50. The probe after the separator must see the full 200 x 100 again, which shows that the
// change is undone with the state.
TEST_F(PoViewTraversalTest, ActionsGetTheViewRectangleInTheirWindow)
{
  ViewScene scene(SbVec2f(0.5f, 0.25f), SbVec2f(0.5f, 0.5f));
  {
    SoGetBoundingBoxAction bbox(SbViewportRegion(200, 100));
    bbox.apply(scene.root);
    SCOPED_TRACE("bounding box");
    EXPECT_EQ(scene.inside.region.getWindowSize(), SbVec2s(200, 100));
    EXPECT_EQ(scene.inside.region.getViewportOriginPixels(), SbVec2s(100, 25));
    EXPECT_EQ(scene.inside.region.getViewportSizePixels(), SbVec2s(100, 50));
    EXPECT_EQ(scene.after.region.getViewportSizePixels(), SbVec2s(200, 100));
  }
  {
    // The callback action starts from a default region, whatever region it carries.
    SoCallbackAction callback(SbViewportRegion(640, 480));
    callback.apply(scene.root);
    SCOPED_TRACE("callback");
    // Window size is compared with a default region and the rectangle in fractions, so no pixel
    // size is assumed here.
    const SbViewportRegion defaultRegion;
    EXPECT_EQ(scene.inside.region.getWindowSize(), defaultRegion.getWindowSize());
    EXPECT_EQ(scene.inside.region.getViewportOrigin(), SbVec2f(0.5f, 0.25f));
    EXPECT_EQ(scene.inside.region.getViewportSize(), SbVec2f(0.5f, 0.5f));
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(PoViewTraversalTest, SearchAndWriteActionsChangeNothing)
{
  ViewScene scene(SbVec2f(0.5f, 0.25f), SbVec2f(0.5f, 0.5f));
  // A value no pass would produce, so that any write to the static member shows.
  const SbVec4f marker(0.1f, 0.2f, 0.3f, 0.4f);
  PoBaseView::m_vvPortion = marker;
  SoSearchAction search;
  search.setType(SoCube::getClassTypeId());
  search.setInterest(SoSearchAction::ALL);
  search.apply(scene.root);
  EXPECT_EQ(PoBaseView::m_vvPortion, marker);
  // Any other action traverses the whole picture.
  SoGetBoundingBoxAction bbox(SbViewportRegion(200, 100));
  // Shows that the marker does not survive by accident: a bounding box on the same scene does
  // overwrite it.
  bbox.apply(scene.root);
  EXPECT_EQ(PoBaseView::m_vvPortion, SbVec4f(0, 0, 1, 1));
}

TEST_F(PoViewTraversalTest, RenderSetsViewportAndAnUpdateAreaOnePixelLarger)
{
  ViewScene scene(SbVec2f(0.0f, 0.0f), SbVec2f(1.0f, 1.0f));
  const auto pixels = tessaroRenderRGBA(scene.root, 200, 100);
  if (pixels.empty())
    GTEST_SKIP() << "no off-screen GL context";
  // Without a call the record would hold only its initial values, and the checks below would say
  // nothing about the render.
  ASSERT_GT(scene.inside.calls, 0);
  EXPECT_EQ(scene.inside.info, -1);
  EXPECT_EQ(scene.inside.region.getViewportSizePixels(), SbVec2s(200, 100));
  EXPECT_EQ(scene.inside.updateOrigin, SbVec2f(0, 0));
  // One pixel as a fraction of the window is added on each axis: 1 + 1/200 = 1.005 across and 1 +
  // 1/100 = 1.01 up.
  EXPECT_FLOAT_EQ(scene.inside.updateSize[0], 1.0f + 1.0f / 200.0f);
  EXPECT_FLOAT_EQ(scene.inside.updateSize[1], 1.0f + 1.0f / 100.0f);
  EXPECT_EQ(PoBaseView::m_vvPortion, SbVec4f(0, 0, 1, 1));
}

struct TileCase {
  const char* name;
  SbVec2f origin, size;
  // The tile's corners (left, bottom, right, top) measured in the view's own rectangle, where 0 to
  // 1 spans the view; values outside that range lie beyond the view.
  SbVec4f relativePortion;
  SbVec4i32 scissor; // in the 200 x 100 tile
  // The view's rectangle in pixels of the whole picture, not of the tile.
  SbVec2i32 logicalOrigin, logicalSize;
};

// The pass draws the left half (0, 0, 0.5, 1) of an 800 x 400 picture into a 200 x 100 tile.
TEST_F(PoViewTraversalTest, TiledPassClipsToTheViewWithinTheTile)
{
  // Worked for the last case: the tile's left edge is (0 - 0.25) / 0.5 = -0.5 and its right edge
  // (0.5 - 0.25) / 0.5 = 0.5. The view starts halfway across and halfway up the tile, so the
  // scissor box is 100, 50 with size 100 x 50. In the picture the view starts at 0.25 x 800 = 200
  // and 0.5 x 400 = 200.
  const TileCase cases[] = {
    {"view outside the tile draws nothing",
     {0.5f, 0.0f},
     {0.5f, 1.0f},
     {-1, 0, 0, 1},
     {0, 0, 0, 0},
     {400, 0},
     {400, 400}},
    {"view filling the tile", {0.0f, 0.0f}, {0.5f, 1.0f}, {0, 0, 1, 1}, {0, 0, 200, 100}, {0, 0}, {400, 400}},
    {"view across the tile edge",
     {0.25f, 0.5f},
     {0.5f, 0.5f},
     {-0.5f, -1, 0.5f, 1},
     {100, 50, 100, 50},
     {200, 200},
     {400, 200}},
  };
  for (const TileCase& c : cases) {
    SCOPED_TRACE(c.name);
    ViewScene scene(c.origin, c.size);
    // The driver must come first, since the view picks up the tile settings from the state when it
    // is traversed.
    scene.root->insertChild(newTileDriver(SbVec4f(0, 0, 0.5f, 1), SbVec2i32(800, 400)), 0);
    const auto pixels = tessaroRenderRGBA(scene.root, 200, 100);
    if (pixels.empty())
      GTEST_SKIP() << "no off-screen GL context";
    // Holds for the view outside the tile too: its nodes are still traversed, and the empty
    // scissor box keeps them from drawing.
    ASSERT_GT(scene.inside.calls, 0);
    EXPECT_EQ(scene.inside.info, 1);
    EXPECT_EQ(PoBaseView::m_vvPortion, SbVec4f(0, 0, 0.5f, 1));
    EXPECT_EQ(PoBaseView::m_currentLogicalViewportSize, SbVec2i32(800, 400));
    for (int i = 0; i < 4; ++i)
      EXPECT_FLOAT_EQ(scene.inside.portion[i], c.relativePortion[i]) << "component " << i;
    EXPECT_TRUE(scene.inside.scissorEnabled);
    EXPECT_EQ(scene.inside.scissorBox, c.scissor);
    EXPECT_EQ(scene.inside.logicalOrigin, c.logicalOrigin);
    EXPECT_EQ(scene.inside.logicalSize, c.logicalSize);
    // The viewport is not changed in a tiled pass.
    EXPECT_EQ(scene.inside.region.getViewportSizePixels(), SbVec2s(200, 100));
    // The clipping ends with the view's separator; the pass keeps its marker.
    EXPECT_FALSE(scene.after.scissorEnabled);
    EXPECT_EQ(scene.after.info, 1);
    EXPECT_EQ(scene.after.portion, SbVec4f(0, 0, 0.5f, 1));
  }
}

// Tiled pictures are the large ones: their pixel sizes pass the 16-bit range.
TEST_F(PoViewTraversalTest, LogicalViewportsOfLargePicturesKeepTheirSize)
{
  // The view starts at 0.5 x 80000 = 40000 and 0.25 x 40000 = 10000, and measures 40000 x 30000.
  // 40000 is above 32767, the largest value a short vector can hold. The tile lies wholly within
  // the view, hence the full scissor box.
  ViewScene scene(SbVec2f(0.5f, 0.25f), SbVec2f(0.5f, 0.75f));
  scene.root->insertChild(newTileDriver(SbVec4f(0.5f, 0.5f, 0.75f, 0.75f), SbVec2i32(80000, 40000)), 0);
  const auto pixels = tessaroRenderRGBA(scene.root, 200, 100);
  if (pixels.empty())
    GTEST_SKIP() << "no off-screen GL context";
  EXPECT_EQ(PoBaseView::m_currentLogicalViewportSize, SbVec2i32(80000, 40000));
  EXPECT_EQ(scene.inside.logicalOrigin, SbVec2i32(40000, 10000));
  EXPECT_EQ(scene.inside.logicalSize, SbVec2i32(40000, 30000));
  EXPECT_EQ(scene.inside.scissorBox, SbVec4i32(0, 0, 200, 100));
}

TEST_F(PoViewTraversalTest, LaterViewsOfATiledPassReuseTheCapturedPortion)
{
  ViewScene scene(SbVec2f(0.0f, 0.0f), SbVec2f(0.5f, 1.0f));
  scene.root->insertChild(newTileDriver(SbVec4f(0, 0, 0.5f, 1), SbVec2i32(800, 400)), 0);
  // A second view in a sibling separator, and a third nested below the first one.
  ProbeRecord second, nested;
  SoSeparator* secondSep = new SoSeparator;
  PoView* secondView = new PoView;
  secondView->viewportOrigin.setValue(0.25f, 0.0f);
  secondView->viewportSize.setValue(0.25f, 1.0f);
  secondSep->addChild(secondView);
  secondSep->addChild(newProbe(&second));
  scene.root->addChild(secondSep);
  // Index 1, because the driver now holds index 0.
  SoGroup* firstSep = static_cast<SoGroup*>(scene.root->getChild(1));
  PoView* nestedView = new PoView;
  nestedView->viewportOrigin.setValue(0.0f, 0.0f);
  nestedView->viewportSize.setValue(0.25f, 1.0f);
  // Added after the first view's probe and cube, so the nested rectangle applies only to what
  // follows it in that separator.
  firstSep->addChild(nestedView);
  firstSep->addChild(newProbe(&nested));

  const auto pixels = tessaroRenderRGBA(scene.root, 200, 100);
  if (pixels.empty())
    GTEST_SKIP() << "no off-screen GL context";
  // Relative to each view, from the captured portion, not from an enclosing view's.
  EXPECT_EQ(second.portion, SbVec4f(-1, 0, 1, 1));
  // The tile covers 0 to 0.5 across and this view 0.25 to 0.5, so it fills the right half of the
  // 200 pixels.
  EXPECT_EQ(second.scissorBox, SbVec4i32(100, 0, 100, 100));
  // The right edge is 0.5 / 0.25 = 2. Measured from the enclosing view's relative portion, which
  // ends at 1, it would be 4.
  EXPECT_EQ(nested.portion, SbVec4f(0, 0, 2, 1));
  EXPECT_EQ(nested.scissorBox, SbVec4i32(0, 0, 100, 100));

  // The next pass without a driver draws the whole picture again.
  scene.root->removeChild(0);
  const auto again = tessaroRenderRGBA(scene.root, 200, 100);
  // The first render has shown that a context can be made, so an empty buffer is now a failure and
  // no reason to skip.
  ASSERT_FALSE(again.empty());
  EXPECT_EQ(scene.inside.info, -1);
  // The first view's own half-width rectangle sets the viewport again, instead of clipping.
  EXPECT_EQ(scene.inside.region.getViewportSizePixels(), SbVec2s(100, 100));
  EXPECT_EQ(PoBaseView::m_vvPortion, SbVec4f(0, 0, 1, 1));
}

TEST_F(PoViewTraversalTest, ARectangleThatCannotBeUsedIsReportedOnceAndLeavesTheViewport)
{
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* name;
    SbVec2f origin, size;
  } cases[] = {
    {"negative width", {0, 0}, {-0.5f, 1}},
    {"NaN origin", {nan, 0}, {1, 1}},
    {"infinite height", {0, 0}, {1, std::numeric_limits<float>::infinity()}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case counts from zero, with a new scene and so a view that has reported nothing yet.
    messages.clear();
    ViewScene scene(c.origin, c.size);
    SoGetBoundingBoxAction bbox(SbViewportRegion(200, 100));
    bbox.apply(scene.root);
    // The second pass is what tests "once": with a report per traversal the count below would be
    // 2.
    bbox.apply(scene.root);
    // The unusable rectangle is left out and the probe sees the whole window.
    EXPECT_EQ(scene.inside.region.getViewportSizePixels(), SbVec2s(200, 100));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find("PoBaseView::catchActionCB"), std::string::npos) << messages[0].text;
    EXPECT_NE(messages[0].text.find("viewportSize"), std::string::npos) << messages[0].text;
    // Mended values are used again.
    scene.view->viewportOrigin.setValue(0.5f, 0.0f);
    scene.view->viewportSize.setValue(0.5f, 1.0f);
    // The same view node is used, so its earlier failure must not stick: half of 200 gives 100 x
    // 100.
    bbox.apply(scene.root);
    EXPECT_EQ(scene.inside.region.getViewportSizePixels(), SbVec2s(100, 100));
  }
}

TEST_F(PoViewTraversalTest, ACopiedViewUsesItsOwnRectangleAfterTheOriginalIsGone)
{
  // On the heap so that it can be destroyed in mid-test, while the copy is still in use.
  ViewScene* original = new ViewScene(SbVec2f(0.0f, 0.0f), SbVec2f(0.5f, 0.5f));
  SoSeparator* copy = static_cast<SoSeparator*>(original->root->copy());
  copy->ref();
  delete original;
  // The copied probe still fills the record of the deleted scene; find the copied view and
  // give it a rectangle of its own, then probe with a new node.
  auto* copiedSep = static_cast<SoGroup*>(copy->getChild(0));
  auto* copiedView = static_cast<PoView*>(copiedSep->getChild(0));
  ASSERT_TRUE(copiedView->isOfType(PoView::getClassTypeId()));
  // Only the origin is changed; the size of 0.5 x 0.5 comes over with the copy, which gives 100 x
  // 50 pixels at 100, 50.
  copiedView->viewportOrigin.setValue(0.5f, 0.5f);
  ProbeRecord probe;
  // Both old probes have to go before the copy is traversed, since they would write into freed
  // records.
  copiedSep->replaceChild(1, newProbe(&probe));
  copy->replaceChild(1, new SoGroup);
  SoGetBoundingBoxAction bbox(SbViewportRegion(200, 100));
  bbox.apply(copy);
  EXPECT_EQ(probe.region.getViewportOriginPixels(), SbVec2s(100, 50));
  EXPECT_EQ(probe.region.getViewportSizePixels(), SbVec2s(100, 50));
  copy->unref();
}

// ---------------------------------------------------------------------------------------------
// View lookup and camera

class PoBaseViewLookupTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { tessaroTestInit(); }
  void SetUp() override
  {
    // The fixture takes no reference of its own; the scene is handed to the area at once.
    root = new SoSeparator;
    area.setSceneGraph(root);
    area.setSize(SbVec2s(200, 100));
  }
  // The parent holds the view, and the returned pointer is good only while it stays there. Order
  // of adding matters: later views are drawn over earlier ones.
  PoSceneView* addView(SoGroup* parent, SbVec2f origin, SbVec2f size, bool sensitive)
  {
    PoSceneView* view = new PoSceneView;
    view->viewportOrigin.setValue(origin);
    view->viewportSize.setValue(size);
    view->setSensitiveOnEvents(sensitive);
    parent->addChild(view);
    return view;
  }
  SoWinRenderArea area;
  SoSeparator* root = nullptr;
};

TEST_F(PoBaseViewLookupTest, NoViewOrNoSensitiveViewGivesNull)
{
  // Three ways to find nothing: no view in the scene, a view that does not take events, and no
  // area to look in.
  EXPECT_EQ(PoBaseView::getView(&area, 10, 10), nullptr);
  addView(root, SbVec2f(0, 0), SbVec2f(1, 1), false);
  EXPECT_EQ(PoBaseView::getView(&area, 10, 10), nullptr);
  EXPECT_EQ(PoBaseView::getView(nullptr, 10, 10), nullptr);
}

TEST_F(PoBaseViewLookupTest, TheViewDrawnLastWinsAndMouseYCountsFromTheTop)
{
  // In fractions from the bottom, (150, 20) is (0.75, 0.8), within both views, and (150, 80) is
  // (0.75, 0.2), within the full-window one only.
  PoSceneView* below = addView(root, SbVec2f(0, 0), SbVec2f(1, 1), true);
  PoSceneView* top = addView(root, SbVec2f(0.5f, 0.5f), SbVec2f(0.5f, 0.5f), true);
  // (150, 20) is in the upper right quarter of a 200 x 100 window.
  EXPECT_EQ(PoBaseView::getView(&area, 150, 20), top);
  EXPECT_EQ(PoBaseView::getView(&area, 150, 80), below);
  // The upper view's lower-left corner belongs to it.
  EXPECT_EQ(PoBaseView::getView(&area, 100, 50), top);
  // An insensitive view does not block the one beneath it.
  top->setSensitiveOnEvents(FALSE);
  EXPECT_EQ(PoBaseView::getView(&area, 150, 20), below);
}

TEST_F(PoBaseViewLookupTest, FindsAViewNestedInAnotherViewsScene)
{
  PoSceneView* outer = addView(root, SbVec2f(0, 0), SbVec2f(1, 1), true);
  SoGroup* scene = new SoGroup;
  PoSceneView* inner = addView(scene, SbVec2f(0, 0), SbVec2f(0.25f, 0.5f), true);
  outer->setPart("scene", scene);
  // (10, 90) is (0.05, 0.1) from the lower left, inside the inner view's 0.25 x 0.5; (150, 20) is
  // (0.75, 0.8), where only the outer view lies.
  EXPECT_EQ(PoBaseView::getView(&area, 10, 90), inner);
  EXPECT_EQ(PoBaseView::getView(&area, 150, 20), outer);
  // The search setting of the application is left as it was.
  EXPECT_FALSE(SoBaseKit::isSearchingChildren());
}

TEST_F(PoBaseViewLookupTest, AWindowWithoutPixelsHasNoView)
{
  addView(root, SbVec2f(0, 0), SbVec2f(1, 1), true);
  // With no pixels, a mouse position has no fraction of the window to compare, so even a view over
  // the full window must not be found.
  area.setSize(SbVec2s(0, 0));
  EXPECT_EQ(PoBaseView::getView(&area, 0, 0), nullptr);
}

TEST_F(PoBaseViewLookupTest, SetCameraHandsTheViewsOwnCameraToTheViewer)
{
  PoView* view = new PoView;
  view->ref();
  SoWinViewer viewer;
  view->setCamera(&viewer);
  // FALSE asks for the part without making it, so a camera found here is the one the view already
  // had.
  SoNode* camera = view->getPart("cameraKit.camera", FALSE);
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(viewer.getCamera(), camera);
  // A null viewer must be accepted without a crash.
  view->setCamera(nullptr);
  view->unref();
  // The view is gone by now, so this reads a live node only if the viewer keeps its own reference
  // to the camera.
  EXPECT_TRUE(viewer.getCamera()->isOfType(SoCamera::getClassTypeId()));
}

} // namespace
