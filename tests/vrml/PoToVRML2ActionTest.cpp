/*
 * Checks how PoToVRML2Action turns a scene graph with scene views into a VRML 2 graph, by building
 * small graphs in memory, applying the action and examining the nodes that come out. A conversion
 * works in two stages: the records of the scene views are made first, and the VRML group each
 * record points to is then filled with a viewpoint or a viewer-following chain. The tests read
 * both the records and the finished graph, so they must apply the action before asking for either.
 * Expected positions and scales are worked out from the view's origin and size as fractions of the
 * window.
 */
#include <gtest/gtest.h>

#include "NodeSearch.h"
#include "RenderHelper.h"
#include "SceneText.h"
#include "TessaroTest.h"

#include <Tessaro/base/PoBase.h>
#include <Tessaro/views/PoSceneView.h>
#include <Tessaro/views/PoView.h>
#include <Tessaro/vrml/PoConvertGuts.h>
#include <Tessaro/vrml/PoToVRML2Action.h>

#include <Inventor/SoPath.h>
#include <Inventor/VRMLnodes/SoVRMLCollision.h>
#include <Inventor/VRMLnodes/SoVRMLProximitySensor.h>
#include <Inventor/VRMLnodes/SoVRMLShape.h>
#include <Inventor/VRMLnodes/SoVRMLTransform.h>
#include <Inventor/VRMLnodes/SoVRMLViewpoint.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>

#include <cfloat>
#include <cmath>

namespace {

// Gives access to the first-stage records.
class InspectedAction : public PoToVRML2Action {
public:
  // The cast is unchecked: it relies on the action keeping a PoConvertGuts behind the base class's
  // accessor.
  PoConvertGuts* guts() { return static_cast<PoConvertGuts*>(getConvertGuts()); }
};

// Returns the view unreferenced, so the caller must add it to a parent or reference it. A null
// camera or null content leaves that part unset, which is how the incomplete views are made.
PoSceneView* newSceneView(SbVec2f origin, SbVec2f size, SoCamera* camera, SoNode* content)
{
  PoSceneView* view = new PoSceneView;
  view->viewportOrigin.setValue(origin);
  view->viewportSize.setValue(size);
  if (camera)
    view->setPart("cameraKit.camera", camera);
  if (content) {
    // The wrapping group lets a bare shape such as an SoCube be passed as content.
    SoGroup* scene = new SoGroup;
    scene->addChild(content);
    view->setPart("scene", scene);
  }
  return view;
}

// Googletest builds a new fixture for each test, so no test sees the graph or the action of
// another.
class PoToVRML2ActionTest : public ::testing::Test {
protected:
  // Initialisation has to happen here and not in SetUp(), because the action member is constructed
  // with the fixture, before SetUp() runs.
  static void SetUpTestSuite() { tessaroTestInit(); }
  void SetUp() override
  {
    root = new SoSeparator;
    // The test's own reference keeps the root alive while actions are applied to it; TearDown()
    // gives it back and so frees the graph.
    root->ref();
  }
  void TearDown() override { root->unref(); }
  // The VRML group that stands for record i.
  SoGroup* viewGroup(int i)
  {
    PoConvertGuts::SceneViewInfo* info = action.guts()->getSceneViewInfo(i);
    // A missing record gives null instead of a crash, so tests assert on the result before they
    // use it. The group itself belongs to the action's result and is not referenced here.
    return info ? static_cast<SoGroup*>(info->node) : nullptr;
  }
  SoSeparator* root = nullptr;
  InspectedAction action;
};

TEST_F(PoToVRML2ActionTest, AGraphWithoutSceneViewsGoesBelowANonCollidingGroup)
{
  root->addChild(new SoCube);
  action.apply(root);
  SoVRMLGroup* result = action.getVRML2SceneGraph();
  ASSERT_NE(result, nullptr);
  ASSERT_TRUE(result->isOfType(SoVRMLCollision::getClassTypeId()));
  EXPECT_FALSE(static_cast<SoVRMLCollision*>(result)->collide.getValue());
  EXPECT_EQ(result->getNumChildren(), 1);
  EXPECT_EQ(countOfType(result, SoVRMLShape::getClassTypeId()), 1);
  EXPECT_EQ(action.guts()->getSceneViewInfoNum(), 0);
}

TEST_F(PoToVRML2ActionTest, TheFirstViewBecomesAViewpointWhenTheActionIsSoSet)
{
  root->addChild(new SoCube);
  root->addChild(newSceneView(SbVec2f(0, 0), SbVec2f(0.5f, 1), new SoPerspectiveCamera, new SoSphere));
  root->addChild(newSceneView(SbVec2f(0.5f, 0), SbVec2f(0.5f, 0.25f), new SoPerspectiveCamera, new SoCube));
  // Must be set before apply(), since it decides what the first view's group is filled with.
  action.setFirstSceneViewSensitive(TRUE);
  action.apply(root);

  ASSERT_EQ(action.guts()->getSceneViewInfoNum(), 2);
  SoGroup* first = viewGroup(0);
  ASSERT_NE(first, nullptr);
  // The viewpoint is a sibling of the placed content, so this view's shapes do not follow the
  // viewer.
  ASSERT_EQ(first->getNumChildren(), 2);
  EXPECT_TRUE(first->getChild(0)->isOfType(SoVRMLViewpoint::getClassTypeId()));
  auto* placing = static_cast<SoVRMLTransform*>(first->getChild(1));
  ASSERT_TRUE(placing->isOfType(SoVRMLTransform::getClassTypeId()));
  // The smaller side of the view gives the scale: min(0.5, 1) = 0.5, here applied to z as well.
  EXPECT_EQ(placing->scale.getValue(), SbVec3f(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(countOfType(placing, SoVRMLShape::getClassTypeId()), 1);

  SoGroup* second = viewGroup(1);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(second->getNumChildren(), 2);
  auto* sensor = static_cast<SoVRMLProximitySensor*>(second->getChild(0));
  ASSERT_TRUE(sensor->isOfType(SoVRMLProximitySensor::getClassTypeId()));
  // The largest finite box, kept centred on the viewer by the connection below, so that the viewer
  // stays inside and the sensor goes on reporting.
  EXPECT_EQ(sensor->size.getValue(), SbVec3f(FLT_MAX, FLT_MAX, FLT_MAX));
  SoField* master = nullptr;
  ASSERT_TRUE(sensor->center.getConnectedField(master));
  EXPECT_EQ(master, &sensor->position_changed);
  // The chain runs from the outside in: follow the viewer, place the view in the window, then
  // apply the camera's viewing transform to the shapes.
  auto* following = static_cast<SoVRMLTransform*>(second->getChild(1));
  ASSERT_TRUE(following->translation.getConnectedField(master));
  EXPECT_EQ(master, &sensor->position_changed);
  ASSERT_TRUE(following->rotation.getConnectedField(master));
  EXPECT_EQ(master, &sensor->orientation_changed);
  ASSERT_EQ(following->getNumChildren(), 1);
  auto* secondPlacing = static_cast<SoVRMLTransform*>(following->getChild(0));
  // min(0.5, 0.25) = 0.25 in x and y; unlike the first view's, the depth stays unscaled.
  EXPECT_EQ(secondPlacing->scale.getValue(), SbVec3f(0.25f, 0.25f, 1.0f));
  ASSERT_EQ(secondPlacing->getNumChildren(), 1);
  auto* viewing = static_cast<SoVRMLTransform*>(secondPlacing->getChild(0));
  ASSERT_TRUE(viewing->isOfType(SoVRMLTransform::getClassTypeId()));
  // The default perspective camera stands at (0, 0, 1): its viewing matrix moves by -1 in z.
  EXPECT_NEAR(viewing->translation.getValue()[2], -1.0f, 1e-6f);
  EXPECT_EQ(countOfType(viewing, SoVRMLShape::getClassTypeId()), 1);

  // The placing translation: the view's centre relative to the window's, in view-volume heights.
  const float height = 2.0f * 5.0f * std::tan(float(M_PI) / 8.0f);
  // The height is that of the view volume at focal distance 5 for a 45 degree camera, about 4.14.
  // The first view's centre is at x = 0 + 0.5 / 2 = 0.25, which is -0.25 from the window's centre
  // at 0.5. The second's is at (0.75, 0.125), giving +0.25 and -0.375.
  EXPECT_NEAR(placing->translation.getValue()[0], height * -0.25f, 1e-5f);
  EXPECT_NEAR(secondPlacing->translation.getValue()[0], height * 0.25f, 1e-5f);
  EXPECT_NEAR(secondPlacing->translation.getValue()[1], height * -0.375f, 1e-5f);
}

// The setting is left untouched, so this also pins down its default: the first view gets no
// viewpoint.
TEST_F(PoToVRML2ActionTest, WithoutTheSettingEveryViewFollowsTheViewer)
{
  root->addChild(newSceneView(SbVec2f(0, 0), SbVec2f(1, 1), new SoPerspectiveCamera, new SoSphere));
  root->addChild(newSceneView(SbVec2f(0, 0), SbVec2f(1, 1), new SoPerspectiveCamera, new SoCube));
  action.apply(root);
  ASSERT_EQ(action.guts()->getSceneViewInfoNum(), 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    SoGroup* group = viewGroup(i);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->getNumChildren(), 2);
    EXPECT_TRUE(group->getChild(0)->isOfType(SoVRMLProximitySensor::getClassTypeId()));
    // A full-window view is not moved and keeps its size.
    auto* placing = static_cast<SoVRMLTransform*>(static_cast<SoGroup*>(group->getChild(1))->getChild(0));
    EXPECT_EQ(placing->translation.getValue(), SbVec3f(0, 0, 0));
    EXPECT_EQ(placing->scale.getValue(), SbVec3f(1, 1, 1));
  }
}

TEST_F(PoToVRML2ActionTest, AnOrthographicCameraIsSeenAsThePerspectiveOneOfTheSameHeight)
{
  SoOrthographicCamera* camera = new SoOrthographicCamera;
  camera->height = 2.0f;
  camera->focalDistance = 5.0f;
  root->addChild(newSceneView(SbVec2f(0, 0), SbVec2f(1, 1), camera, new SoCube));
  action.setFirstSceneViewSensitive(TRUE);
  action.apply(root);
  SoGroup* group = viewGroup(0);
  ASSERT_NE(group, nullptr);
  ASSERT_GE(group->getNumChildren(), 1);
  auto* viewpoint = static_cast<SoVRMLViewpoint*>(group->getChild(0));
  ASSERT_TRUE(viewpoint->isOfType(SoVRMLViewpoint::getClassTypeId()));
  // Half the height over the focal distance is 1 / 5 = 0.2, so the full angle is 2 atan(0.2),
  // about 0.395 radians.
  EXPECT_FLOAT_EQ(viewpoint->fieldOfView.getValue(), 2.0f * std::atan(0.2f));
}

// An incomplete view still gets its record and an empty group, so record indices keep matching the
// order of the views in the scene.
TEST_F(PoToVRML2ActionTest, AViewWithoutSceneOrCameraStaysEmpty)
{
  root->addChild(newSceneView(SbVec2f(0, 0), SbVec2f(1, 1), nullptr, new SoCube));
  root->addChild(newSceneView(SbVec2f(0, 0), SbVec2f(1, 1), new SoPerspectiveCamera, nullptr));
  root->addChild(newSceneView(SbVec2f(0, 0), SbVec2f(1, 1), new SoPerspectiveCamera, new SoSphere));
  action.apply(root);
  ASSERT_EQ(action.guts()->getSceneViewInfoNum(), 3);
  ASSERT_NE(viewGroup(0), nullptr);
  EXPECT_EQ(viewGroup(0)->getNumChildren(), 0);
  ASSERT_NE(viewGroup(1), nullptr);
  EXPECT_EQ(viewGroup(1)->getNumChildren(), 0);
  ASSERT_NE(viewGroup(2), nullptr);
  EXPECT_EQ(viewGroup(2)->getNumChildren(), 2);
  // Only the third view's sphere was converted; nothing of the views leaks into the rest.
  EXPECT_EQ(countOfType(action.getVRML2SceneGraph(), SoVRMLShape::getClassTypeId()), 1);
}

TEST_F(PoToVRML2ActionTest, ASceneViewAtTheRootIsPlacedToo)
{
  PoSceneView* view = newSceneView(SbVec2f(0, 0), SbVec2f(1, 1), new SoPerspectiveCamera, new SoCube);
  // No parent holds this view, so the test needs a reference of its own, released once the checks
  // are done.
  view->ref();
  action.apply(view);
  ASSERT_EQ(action.guts()->getSceneViewInfoNum(), 1);
  ASSERT_NE(viewGroup(0), nullptr);
  EXPECT_EQ(viewGroup(0)->getNumChildren(), 2);
  EXPECT_EQ(countOfType(action.getVRML2SceneGraph(), SoVRMLShape::getClassTypeId()), 1);
  view->unref();
}

TEST_F(PoToVRML2ActionTest, APlainViewIsConvertedLikeAnyKit)
{
  PoView* plain = new PoView;
  root->addChild(plain);
  root->addChild(new SoCube);
  action.apply(root);
  EXPECT_EQ(action.guts()->getSceneViewInfoNum(), 0);
  // The single shape is the cube's: the empty PoView adds none and gets no record.
  EXPECT_EQ(countOfType(action.getVRML2SceneGraph(), SoVRMLShape::getClassTypeId()), 1);
}

TEST_F(PoToVRML2ActionTest, RepeatedConversionsSeeTheirOwnViewsAndReleaseTheLastResult)
{
  root->addChild(newSceneView(SbVec2f(0, 0), SbVec2f(1, 1), new SoPerspectiveCamera, new SoCube));
  action.apply(root);
  SoVRMLGroup* first = action.getVRML2SceneGraph();
  ASSERT_NE(first, nullptr);
  first->ref();
  // One reference is the action's, the other the test's. The latter keeps the node alive, so that
  // its count can still be read after the next conversion.
  EXPECT_EQ(first->getRefCount(), 2);

  SoSeparator* other = new SoSeparator;
  other->ref();
  other->addChild(new SoSphere);
  action.apply(other);
  EXPECT_EQ(action.guts()->getSceneViewInfoNum(), 0);
  // The second apply() dropped the action's reference to the earlier result, leaving only the
  // test's.
  EXPECT_EQ(first->getRefCount(), 1);
  first->unref();
  other->unref();
}

TEST_F(PoToVRML2ActionTest, TheApplicationsRebuildBlockIsRestored)
{
  root->addChild(newSceneView(SbVec2f(0, 0), SbVec2f(1, 1), new SoPerspectiveCamera, new SoCube));
  // Both values are tried because a conversion that ended by setting a fixed one would pass with
  // the other left out.
  for (int blocked : {TRUE, FALSE}) {
    SCOPED_TRACE(blocked);
    PoBase::blockRebuild(blocked);
    action.apply(root);
    // Deriving from PoBase gives access to the static flag; no Reader is ever created.
    struct Reader : PoBase {
      static int blocked() { return m_isRebuildBlocked; }
    };
    EXPECT_EQ(Reader::blocked(), blocked);
  }
  // The flag is static and outlives the fixture, so it is cleared for the tests that follow.
  PoBase::blockRebuild(FALSE);
}

TEST_F(PoToVRML2ActionTest, TheApplicationsGraphIsLeftAsItWas)
{
  PoSceneView* view = newSceneView(SbVec2f(0, 0), SbVec2f(1, 1), new SoPerspectiveCamera, new SoCube);
  root->addChild(view);
  root->addChild(new SoSphere);
  const std::string before = writtenText(root);
  action.apply(root);
  EXPECT_EQ(writtenText(root), before);
  // Equal text would not reveal a view swapped for an identical copy, so the pointer is compared
  // too.
  EXPECT_EQ(root->getChild(0), view);
}

// Applied to a path, the action makes no view records and does not put the result below a
// collision group, even though the graph holds a scene view.
TEST_F(PoToVRML2ActionTest, APathIsConvertedByTheBaseActionAlone)
{
  root->addChild(newSceneView(SbVec2f(0, 0), SbVec2f(1, 1), new SoPerspectiveCamera, new SoCube));
  SoPath* path = new SoPath(root);
  path->ref();
  action.apply(path);
  path->unref();
  EXPECT_EQ(action.guts()->getSceneViewInfoNum(), 0);
  SoVRMLGroup* result = action.getVRML2SceneGraph();
  ASSERT_NE(result, nullptr);
  EXPECT_FALSE(result->isOfType(SoVRMLCollision::getClassTypeId()));
}

TEST_F(PoToVRML2ActionTest, TheResultIsWrittenWithItsRoutes)
{
  root->addChild(newSceneView(SbVec2f(0, 0), SbVec2f(0.5f, 0.5f), new SoPerspectiveCamera, new SoCube));
  action.apply(root);
  const std::string text = writtenText(action.getVRML2SceneGraph());
  // The sensor's field connections have to come out as ROUTE statements, or the view would not
  // follow the viewer once the file is read back.
  EXPECT_NE(text.find("ROUTE"), std::string::npos) << text;
  EXPECT_NE(text.find("ProximitySensor"), std::string::npos) << text;
}

} // namespace

namespace {

TEST_F(PoToVRML2ActionTest, TheViewerFollowingChainCanBeTraversed)
{
  root->addChild(newSceneView(SbVec2f(0, 0), SbVec2f(0.5f, 0.5f), new SoPerspectiveCamera, new SoCube));
  action.apply(root);
  SoVRMLGroup* result = action.getVRML2SceneGraph();
  ASSERT_NE(result, nullptr);
  // The sensor's centre follows its own output: a traversal that updates it must end.
  tessaroRenderRGBA(result, 64, 48);
  // The picture above is not examined, only that drawing returns. The bounding box action walks
  // the same graph without needing a GL context.
  SoGetBoundingBoxAction bbox(SbViewportRegion(64, 48));
  bbox.apply(result);
  EXPECT_EQ(countOfType(result, SoVRMLProximitySensor::getClassTypeId()), 1);
}

} // namespace
