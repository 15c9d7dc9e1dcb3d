/*
 * Exercises the view node kits by building small scene graphs, then checking their parts, the
 * viewport they pass on, the files they write and the pixels they draw. Most of the file tests
 * follow one path: build a tree, write it as text for a yardstick, write and read it back in text
 * and binary form, then compare the new tree's text, parts and sometimes picture with the
 * original's. The picture checks depend on an off-screen GL context, and an empty pixel buffer
 * makes them drop out while the other checks still run. Inventor nodes are reference counted, so a
 * tree's root is referenced before an action or a render touches it and unreferenced at the end.
 */
#include <gtest/gtest.h>

#include "RenderHelper.h"
#include "SceneText.h"
#include "TessaroTest.h"
#include "ViewTestSupport.h"

#include <Tessaro/views/PoSceneView.h>
#include <Tessaro/views/PoView.h>

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>
#include <Inventor/nodes/SoAnnotation.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// The scene written in the given file form and read back, referenced; null when it does not
// read. The write must give no warning.
SoSeparator* writtenAndReadBack(SoNode* root, bool binary)
{
  // Filled by writtenText through the reference. It is compared after the read but before the null
  // test, so a warning is reported even when the text cannot be read back.
  std::string warnings;
  SoSeparator* read = readSceneText(writtenText(root, binary, warnings));
  EXPECT_EQ(warnings, "");
  if (read)
    read->ref();
  // The caller owns this one reference and gives it back with unref() when done.
  return read;
}

// Gives each test a fresh PoSceneView held by one reference. Tests that build their own tree leave
// this one untouched.
class PoSceneViewTest : public ::testing::Test {
protected:
  // Runs once, before the first test of the suite, because node classes must be initialised before
  // SetUp constructs one.
  static void SetUpTestSuite() { tessaroTestInit(); }
  void SetUp() override
  {
    view = new PoSceneView;
    // A new node starts with a count of zero, and an action that references and releases its root
    // would then delete it. This reference keeps the view alive until TearDown.
    view->ref();
  }
  void TearDown() override { view->unref(); }
  // FALSE tells getPart not to build a missing part. With TRUE the lookup would create what the
  // tests want to find absent.
  SoNode* part(const char* name) { return view->getPart(name, FALSE); }
  PoSceneView* view = nullptr;
};

TEST_F(PoSceneViewTest, CatalogsListThePartsInTraversalOrder)
{
  // A catalog is made by the class's first instance; a case that runs alone needs one too.
  for (SoNode* first : {static_cast<SoNode*>(new PoSceneView), static_cast<SoNode*>(new PoView)}) {
    // The count goes from 0 to 1 and back to 0, which deletes the instance; the class's catalog
    // stays.
    first->ref();
    first->unref();
  }
  const SoNodekitCatalog* catalog = PoSceneView::getClassNodekitCatalog();
  const char* topChildren[] = {"catchActionCallback", "backgroundSep", "sceneSep", "borderSep"};
  const int top = catalog->getPartNumber("topSep");
  // Starting from topSep's own number also requires the first child to come after its parent in
  // the catalog.
  int previous = top;
  for (const char* name : topChildren) {
    SCOPED_TRACE(name);
    const int number = catalog->getPartNumber(name);
    // An unknown part name gives a negative number, which must not reach the parent lookup below.
    ASSERT_GE(number, 0);
    EXPECT_EQ(catalog->getParentPartNumber(number), top);
    EXPECT_GT(number, previous);
    previous = number;
  }
  // An annotation is drawn after the rest of the scene and over it, so scene geometry cannot hide
  // the border.
  EXPECT_EQ(catalog->getType(catalog->getPartNumber("borderSep")), SoAnnotation::getClassTypeId());
  const SoNodekitCatalog* viewCatalog = PoView::getClassNodekitCatalog();
  // In PoView these parts sit directly under the kit, with no separator of its own around them.
  // What they set in the traversal state therefore reaches the view's later siblings, as
  // PlainViewConfinesTheNodesAfterItUnderTheSameSeparator checks.
  EXPECT_EQ(viewCatalog->getParentName(viewCatalog->getPartNumber("catchActionCallback")), SbName("this"));
  EXPECT_EQ(viewCatalog->getParentName(viewCatalog->getPartNumber("cameraKit")), SbName("this"));
}

TEST_F(PoSceneViewTest, ANewViewHoldsOnlyTheCallbackAndTheBackgroundAppearance)
{
  EXPECT_NE(part("catchActionCallback"), nullptr);
  // The dotted name reaches through the backgroundApp kit to a part inside it, so a result also
  // shows that backgroundApp itself exists.
  SoNode* lightModel = part("backgroundApp.lightModel");
  ASSERT_NE(lightModel, nullptr);
  // BASE_COLOR draws the plain diffuse colour, so the background looks the same whatever lights
  // the scene has.
  EXPECT_EQ(static_cast<SoLightModel*>(lightModel)->model.getValue(), SoLightModel::BASE_COLOR);
  for (const char* absent : {"background", "border", "borderSep", "borderApp", "cameraKit", "scene"}) {
    SCOPED_TRACE(absent);
    EXPECT_EQ(part(absent), nullptr);
  }
  EXPECT_FALSE(view->isBackgroundVisible.getValue());
  EXPECT_FALSE(view->isBorderVisible.getValue());
}

TEST_F(PoSceneViewTest, BackgroundFollowsItsSwitchAtOnce)
{
  // Setting the field notifies the view, which builds the part during the assignment; no traversal
  // is needed before the lookup below.
  view->isBackgroundVisible = TRUE;
  auto* background = static_cast<SoGroup*>(part("background"));
  ASSERT_NE(background, nullptr);
  // The child order matters: camera and pick style must be traversed before the quad they affect,
  // and the coordinates before the face set that uses them. The count is asserted first because
  // getChild needs a valid index.
  ASSERT_EQ(background->getNumChildren(), 4);
  auto* camera = static_cast<SoOrthographicCamera*>(background->getChild(0));
  ASSERT_TRUE(camera->isOfType(SoOrthographicCamera::getClassTypeId()));
  // LEAVE_ALONE stops the camera from adapting to the viewport's shape. A quad whose corner is at
  // (1, 1) then stretches with the rectangle instead of leaving bars at the sides of a wide one.
  EXPECT_EQ(camera->viewportMapping.getValue(), SoCamera::LEAVE_ALONE);
  EXPECT_EQ(camera->nearDistance.getValue(), 1.0f);
  // Seen from Inventor's default camera position at z = 1, near 1 and far 2 cover z from 0 down to
  // -1.
  EXPECT_EQ(camera->farDistance.getValue(), 2.0f);
  ASSERT_TRUE(background->getChild(1)->isOfType(SoPickStyle::getClassTypeId()));
  EXPECT_EQ(static_cast<SoPickStyle*>(background->getChild(1))->style.getValue(), SoPickStyle::UNPICKABLE);
  auto* coords = static_cast<SoCoordinate3*>(background->getChild(2));
  ASSERT_EQ(coords->point.getNum(), 4);
  const float z = coords->point[0][2];
  // Comparing bits pins the exact float. 0xBF7FFFFE is about -0.99999988, two representable steps
  // nearer to zero than -1, so the quad lies just in front of a far plane at z = -1 and is not
  // clipped by it.
  uint32_t bits = 0;
  std::memcpy(&bits, &z, sizeof bits);
  EXPECT_EQ(bits, 0xBF7FFFFEu);
  EXPECT_EQ(coords->point[2], SbVec3f(1, 1, z));
  auto* quad = static_cast<SoFaceSet*>(background->getChild(3));
  ASSERT_TRUE(quad->isOfType(SoFaceSet::getClassTypeId()));
  EXPECT_EQ(quad->numVertices.getNum(), 1);
  EXPECT_EQ(quad->numVertices[0], 4);

  // Removing the part drops the view's hold on the group, so the pointers taken from it above must
  // not be used after this.
  view->isBackgroundVisible = FALSE;
  EXPECT_EQ(part("background"), nullptr);
}

TEST_F(PoSceneViewTest, BorderFollowsItsSwitchAtOnce)
{
  view->isBorderVisible = TRUE;
  auto* border = static_cast<SoGroup*>(part("border"));
  ASSERT_NE(border, nullptr);
  ASSERT_EQ(border->getNumChildren(), 4);
  auto* coords = static_cast<SoCoordinate3*>(border->getChild(2));
  // Eight points serve four lines, two for each edge. Points 0 and 3 are opposite corners, (-1,
  // -1) and (1, 1), so the frame reaches the limits of the same -1 to 1 square the background
  // fills.
  ASSERT_EQ(coords->point.getNum(), 8);
  EXPECT_EQ(coords->point[0], SbVec3f(-1, -1, -1));
  EXPECT_EQ(coords->point[3], SbVec3f(1, 1, -1));
  auto* lines = static_cast<SoLineSet*>(border->getChild(3));
  ASSERT_TRUE(lines->isOfType(SoLineSet::getClassTypeId()));
  EXPECT_EQ(lines->numVertices.getNum(), 4);
  view->isBorderVisible = FALSE;
  EXPECT_EQ(part("border"), nullptr);
}

// setUpConnections returns the state the view was in before the call, which is why the expected
// results run TRUE, FALSE, TRUE.
TEST_F(PoSceneViewTest, SwitchesWaitWhileTheConnectionsAreDown)
{
  EXPECT_TRUE(view->setUpConnections(FALSE));
  view->isBorderVisible = TRUE;
  EXPECT_EQ(part("border"), nullptr);
  // Connecting again also catches up: the switch changed while nothing was listening, and the
  // border must appear without a further change to the field.
  EXPECT_FALSE(view->setUpConnections(TRUE));
  EXPECT_NE(part("border"), nullptr);
  // Asked again for the state it is in, it does nothing.
  EXPECT_TRUE(view->setUpConnections(TRUE));
}

TEST_F(PoSceneViewTest, FilesHoldTheFieldsTheCameraAndTheSceneOnly)
{
  // Halves and quarters are exact in binary floating point, so the value read back can be compared
  // for equality.
  view->viewportOrigin.setValue(0.5f, 0.25f);
  view->isBackgroundVisible = TRUE;
  view->isBorderVisible = TRUE;
  // A new view has no cameraKit; setting a part inside it makes the kit on the way.
  view->setPart("cameraKit.camera", new SoOrthographicCamera);
  SoGroup* scene = new SoGroup;
  scene->addChild(new SoCube);
  view->setPart("scene", scene);

  const std::string text = writtenText(view);
  for (const char* written : {"viewportOrigin", "isBackgroundVisible", "isBorderVisible", "cameraKit", "scene",
                              "OrthographicCamera", "Cube"}) {
    SCOPED_TRACE(written);
    EXPECT_TRUE(mentions(text, written)) << text;
  }
  // The trailing space in two of the names makes them match the part's own field, not a longer
  // name that begins with the same letters.
  for (const char* unwritten : {"topSep", "sceneSep", "backgroundSep", "backgroundApp", "background ", "borderSep",
                                "borderApp", "border ", "catchActionCallback", "callbackList", "Callback"}) {
    SCOPED_TRACE(unwritten);
    EXPECT_FALSE(mentions(text, unwritten)) << text;
  }

  SoSeparator* read = readSceneText(text);
  ASSERT_NE(read, nullptr);
  read->ref();
  ASSERT_EQ(read->getNumChildren(), 1);
  auto* back = static_cast<PoSceneView*>(read->getChild(0));
  ASSERT_TRUE(back->isOfType(PoSceneView::getClassTypeId()));
  EXPECT_EQ(back->viewportOrigin.getValue(), SbVec2f(0.5f, 0.25f));
  // Neither part is in the text, so finding them here shows that the switches read from the file
  // built them again.
  EXPECT_NE(back->getPart("background", FALSE), nullptr);
  EXPECT_NE(back->getPart("border", FALSE), nullptr);
  EXPECT_NE(back->getPart("catchActionCallback", FALSE), nullptr);
  auto* readScene = static_cast<SoGroup*>(back->getPart("scene", FALSE));
  ASSERT_NE(readScene, nullptr);
  EXPECT_EQ(readScene->getNumChildren(), 1);
  read->unref();
}

// Every view class, with its fields and parts away from their defaults, written in each file
// form: the file holds no more than the text form, reads back without a warning, and the view
// read back confines what it governs to its rectangle.
TEST_F(PoSceneViewTest, EveryViewReadsBackFromBothFileForms)
{
  struct ViewCase {
    // Class name looked up in Inventor's type system at run time.
    const char* type;
    bool confines; // has a callback part that sets the rectangle
    bool hasScene; // PoSceneView: the probe goes into its scene, not after it
  };
  const ViewCase cases[] = {{"PoBaseView", false, false}, {"PoView", true, false}, {"PoSceneView", true, true}};
  for (const ViewCase& c : cases) {
    for (const bool binary : {false, true}) {
      SCOPED_TRACE(std::string(c.type) + (binary ? " binary" : " text"));
      // createInstance returns an untyped pointer and the cast is unchecked, so each type named in
      // the table must derive from PoBaseView.
      auto* original = static_cast<PoBaseView*>(SoType::fromName(c.type).createInstance());
      ASSERT_NE(original, nullptr);
      SoSeparator* root = new SoSeparator;
      root->ref();
      root->addChild(original);
      original->viewportOrigin.setValue(0.25f, 0.5f);
      original->viewportSize.setValue(0.5f, 0.25f);
      if (c.confines) {
        auto* camera = new SoOrthographicCamera;
        camera->height = 3.0f;
        original->setPart("cameraKit.camera", camera);
      }
      if (c.hasScene) {
        auto* sceneView = static_cast<PoSceneView*>(original);
        sceneView->isBackgroundVisible = TRUE;
        sceneView->isBorderVisible = TRUE;
        SoGroup* scene = new SoGroup;
        scene->addChild(new SoCube);
        sceneView->setPart("scene", scene);
      }
      // Taken once from the original and compared with the text of the tree read back. A binary
      // file that lost or added something would show up as a difference between the two texts.
      const std::string text = writtenText(root);

      SoSeparator* read = writtenAndReadBack(root, binary);
      ASSERT_NE(read, nullptr);
      ASSERT_EQ(read->getNumChildren(), 1);
      auto* back = static_cast<PoBaseView*>(read->getChild(0));
      ASSERT_EQ(back->getTypeId(), original->getTypeId());
      EXPECT_EQ(writtenText(read), text);
      EXPECT_EQ(back->viewportOrigin.getValue(), SbVec2f(0.25f, 0.5f));
      EXPECT_EQ(back->viewportSize.getValue(), SbVec2f(0.5f, 0.25f));

      if (c.confines) {
        auto* camera = static_cast<SoOrthographicCamera*>(back->getPart("cameraKit.camera", FALSE));
        ASSERT_NE(camera, nullptr);
        ASSERT_TRUE(camera->isOfType(SoOrthographicCamera::getClassTypeId()));
        EXPECT_EQ(camera->height.getValue(), 3.0f);
        // The probe joins the tree only after the text comparison, since as a node of the tree it
        // would otherwise be written too. In PoSceneView the viewport is restricted under the
        // view's own separators, so the probe has to sit inside the scene to see it.
        ProbeRecord probe;
        if (c.hasScene)
          static_cast<SoGroup*>(back->getPart("scene", FALSE))->addChild(newProbe(&probe));
        else
          read->addChild(newProbe(&probe));
        // A bounding box traversal carries a viewport without needing a GL context. In a 200 by
        // 100 window, origin (0.25, 0.5) becomes pixel (50, 50) and size (0.5, 0.25) becomes 100
        // by 25.
        SoGetBoundingBoxAction bbox(SbViewportRegion(200, 100));
        bbox.apply(read);
        EXPECT_EQ(probe.calls, 1);
        EXPECT_EQ(probe.region.getViewportOriginPixels(), SbVec2s(50, 50));
        EXPECT_EQ(probe.region.getViewportSizePixels(), SbVec2s(100, 25));
      }
      if (c.hasScene) {
        EXPECT_NE(back->getPart("background", FALSE), nullptr);
        EXPECT_NE(back->getPart("border", FALSE), nullptr);
        auto* scene = static_cast<SoGroup*>(back->getPart("scene", FALSE));
        ASSERT_NE(scene, nullptr);
        // The probe was appended after the cube, so the cube is still child 0.
        EXPECT_TRUE(scene->getChild(0)->isOfType(SoCube::getClassTypeId()));
      }
      read->unref();
      root->unref();
    }
  }
}

// Two scene views side by side, each with its own camera and scene, framed and with a
// background: both file forms give back the same text and the same picture.
TEST_F(PoSceneViewTest, TwoSceneViewsWithTheirScenesReadBackFromBothFileForms)
{
  SoSeparator* root = new SoSeparator;
  root->ref();
  root->addChild(new SoDirectionalLight);
  for (int i = 0; i < 2; ++i) {
    PoSceneView* sceneView = new PoSceneView;
    // Gives x origins 0 and 0.5, the left and right halves.
    sceneView->viewportOrigin.setValue(0.5f * i, 0.0f);
    sceneView->viewportSize.setValue(0.5f, 1.0f);
    sceneView->isBackgroundVisible = TRUE;
    sceneView->isBorderVisible = TRUE;
    auto* camera = new SoPerspectiveCamera;
    // Camera distances of 4 and 6, with red and blue materials below, make the two halves differ,
    // so swapped cameras or scenes would change the picture.
    camera->position.setValue(0, 0, 4.0f + 2.0f * i);
    sceneView->setPart("cameraKit.camera", camera);
    SoGroup* scene = new SoGroup;
    auto* material = new SoMaterial;
    material->diffuseColor.setValue(i == 0 ? SbColor(1, 0, 0) : SbColor(0, 0, 1));
    scene->addChild(material);
    scene->addChild(new SoCube);
    sceneView->setPart("scene", scene);
    root->addChild(sceneView);
  }
  const std::string text = writtenText(root);
  const auto picture = tessaroRenderRGBA(root, 200, 100);

  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    SoSeparator* read = writtenAndReadBack(root, binary);
    ASSERT_NE(read, nullptr);
    // One light and two views; the light is child 0, which is why the loop below starts at 1.
    ASSERT_EQ(read->getNumChildren(), 3);
    EXPECT_EQ(writtenText(read), text);
    for (int i = 1; i < 3; ++i) {
      ASSERT_TRUE(read->getChild(i)->isOfType(PoSceneView::getClassTypeId()));
      auto* sceneView = static_cast<PoSceneView*>(read->getChild(i));
      EXPECT_NE(sceneView->getPart("background", FALSE), nullptr);
      EXPECT_NE(sceneView->getPart("border", FALSE), nullptr);
    }
    if (!picture.empty()) {
      const auto readPicture = tessaroRenderRGBA(read, 200, 100);
      // Two blank pictures would also compare equal, so something must have been drawn for the
      // comparison to mean anything.
      EXPECT_GT(tessaroCountNonBackground(picture), 0);
      EXPECT_TRUE(readPicture == picture) << "the scene read back draws another picture";
    }
    read->unref();
  }
  root->unref();
}

TEST_F(PoSceneViewTest, PlainViewConfinesTheNodesAfterItUnderTheSameSeparator)
{
  ProbeRecord inside, after;
  SoSeparator* root = new SoSeparator;
  root->ref();
  // This separator limits the view's effect: the plain view changes the state for what follows it,
  // and leaving viewSep restores it.
  SoSeparator* viewSep = new SoSeparator;
  PoView* plain = new PoView;
  plain->viewportOrigin.setValue(0.0f, 0.5f);
  plain->viewportSize.setValue(0.5f, 0.5f);
  plain->setPart("cameraKit.camera", new SoOrthographicCamera);
  viewSep->addChild(plain);
  viewSep->addChild(newProbe(&inside));
  root->addChild(viewSep);
  root->addChild(newProbe(&after));
  SoGetBoundingBoxAction bbox(SbViewportRegion(200, 100));
  bbox.apply(root);
  // Origin (0, 0.5) and size (0.5, 0.5) of 200 by 100 pixels give (0, 50) and 100 by 50. The probe
  // outside viewSep must see the full window again.
  EXPECT_EQ(inside.region.getViewportOriginPixels(), SbVec2s(0, 50));
  EXPECT_EQ(inside.region.getViewportSizePixels(), SbVec2s(100, 50));
  EXPECT_EQ(after.region.getViewportSizePixels(), SbVec2s(200, 100));
  root->unref();
}

// Two scene views side by side, each with a red or blue background; a cube in the left one.
TEST_F(PoSceneViewTest, ScenesAreDrawnInTheirOwnRectangles)
{
  SoSeparator* root = new SoSeparator;
  root->ref();
  const SbColor red(1, 0, 0), blue(0, 0, 1);
  for (int i = 0; i < 2; ++i) {
    PoSceneView* sceneView = new PoSceneView;
    sceneView->viewportOrigin.setValue(0.5f * i, 0.0f);
    sceneView->viewportSize.setValue(0.5f, 1.0f);
    sceneView->isBackgroundVisible = TRUE;
    // Clearing the part first makes the getPart below build a new material with default values, so
    // only the diffuse colour is set.
    sceneView->setPart("backgroundApp.material", nullptr);
    auto* material = static_cast<SoMaterial*>(sceneView->getPart("backgroundApp.material", TRUE));
    material->diffuseColor.setValue(i == 0 ? red : blue);
    root->addChild(sceneView);
  }
  const auto pixels = tessaroRenderRGBA(root, 200, 100);
  // Released before the skip, because GTEST_SKIP returns from the test. The pixels are a separate
  // buffer and outlive the tree.
  root->unref();
  if (pixels.empty())
    GTEST_SKIP() << "no off-screen GL context";
  // Top row first; sample the middle row a little inside each half.
  auto colourAt = [&](int x, int y) {
    // Four bytes per pixel, 200 pixels per row: (180, 50) starts at byte (50 * 200 + 180) * 4 =
    // 40720.
    const size_t i = (size_t(y) * 200 + size_t(x)) * 4;
    return SbVec3f(pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f);
  };
  // The halves meet at x = 100, so 20 and 180 are well inside them. Bytes 0 and 255 divided by 255
  // give exactly 0 and 1, which allows an exact comparison.
  EXPECT_EQ(colourAt(20, 50), SbVec3f(1, 0, 0));
  EXPECT_EQ(colourAt(180, 50), SbVec3f(0, 0, 1));
}

// Four framed views with scenes under a light: every background is drawn, pass after pass.
TEST_F(PoSceneViewTest, EveryBackgroundIsDrawnBehindItsScene)
{
  SoSeparator* root = new SoSeparator;
  root->ref();
  root->addChild(new SoDirectionalLight);
  for (int i = 0; i < 4; ++i) {
    PoSceneView* sceneView = new PoSceneView;
    // The remainder picks the column and the integer quotient the row: view 2 starts at (0, 0.5)
    // and view 3 at (0.5, 0.5).
    sceneView->viewportOrigin.setValue(0.5f * (i % 2), 0.5f * (i / 2));
    sceneView->viewportSize.setValue(0.5f, 0.5f);
    sceneView->isBackgroundVisible = TRUE;
    sceneView->isBorderVisible = TRUE;
    static_cast<SoMaterial*>(sceneView->getPart("backgroundApp.material", TRUE))->diffuseColor.setValue(0, 1, 0);
    auto* camera = new SoOrthographicCamera;
    camera->position.setValue(0, 0, 5);
    // Each view is 100 by 50 pixels. With a height of 4 units, the 2-unit cube covers about 25 by
    // 25 pixels in the middle, which leaves the corners to the background.
    camera->height = 4;
    sceneView->setPart("cameraKit.camera", camera);
    SoGroup* scene = new SoGroup;
    scene->addChild(new SoCube);
    sceneView->setPart("scene", scene);
    root->addChild(sceneView);
  }
  // The same tree is drawn again each time, so GL or cached state left by one pass that spoils a
  // later one is caught.
  for (int pass = 0; pass < 5; ++pass) {
    SCOPED_TRACE(pass);
    const auto pixels = tessaroRenderRGBA(root, 200, 100);
    if (pixels.empty())
      GTEST_SKIP() << "no off-screen GL context";
    // Near the outer corner of each view, beside the border.
    for (const auto& corner : {std::pair<int, int>(3, 3), {196, 3}, {3, 96}, {196, 96}}) {
      // The sample points are symmetric about the window's centre, so the row order of the buffer
      // does not matter here.
      const size_t i = (size_t(corner.second) * 200 + size_t(corner.first)) * 4;
      EXPECT_EQ(SbVec3f(pixels[i], pixels[i + 1], pixels[i + 2]), SbVec3f(0, 255, 0))
        << "at " << corner.first << ", " << corner.second;
    }
  }
  root->unref();
}

// The background's and the border's colours go into a file when the application gave any, in
// either form, and come back; a view left as constructed writes neither (see above), and a
// border appearance made empty writes none either. The in-memory view keeps its marks.
TEST_F(PoSceneViewTest, FilesKeepTheBackgroundAndBorderColours)
{
  // Each flag is one reason for an appearance to be written. With none set, both appearances must
  // stay out of the file.
  struct ColourCase {
    const char* name;
    bool background; // a material in backgroundApp
    bool border;     // a material in borderApp
    bool lit;        // backgroundApp's light model set back to PHONG
  };
  const ColourCase cases[] = {{"background", true, false, false},
                              {"border", false, true, false},
                              {"both", true, true, false},
                              {"lit background, no colour", false, false, true},
                              {"empty border appearance", false, false, false}};
  for (const ColourCase& c : cases) {
    for (const bool binary : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (binary ? ", binary" : ", text"));
      SoSeparator* root = new SoSeparator;
      root->ref();
      PoSceneView* sceneView = new PoSceneView;
      root->addChild(sceneView);
      sceneView->isBackgroundVisible = TRUE;
      sceneView->isBorderVisible = TRUE;
      if (c.background)
        static_cast<SoMaterial*>(sceneView->getPart("backgroundApp.material", TRUE))
          ->diffuseColor.setValue(0.12f, 0.14f, 0.2f);
      // Without a border colour the appearance kit is still created, but with no material in it.
      // It therefore exists in memory and must nevertheless be left out of the file.
      if (c.border)
        static_cast<SoMaterial*>(sceneView->getPart("borderApp.material", TRUE))->diffuseColor.setValue(1, 1, 1);
      else
        sceneView->getPart("borderApp", TRUE);
      // The constructor supplies the light model, so FALSE is enough to find it.
      if (c.lit)
        static_cast<SoLightModel*>(sceneView->getPart("backgroundApp.lightModel", FALSE))->model = SoLightModel::PHONG;

      const std::string text = writtenText(root);
      // A changed light model alone is enough to have backgroundApp written, even with no material
      // in it.
      EXPECT_EQ(mentions(text, "backgroundApp"), c.background || c.lit) << text;
      EXPECT_EQ(mentions(text, "borderApp"), c.border) << text;
      SoSeparator* read = writtenAndReadBack(root, binary);
      ASSERT_NE(read, nullptr);
      ASSERT_EQ(read->getNumChildren(), 1);
      auto* back = static_cast<PoSceneView*>(read->getChild(0));
      ASSERT_TRUE(back->isOfType(PoSceneView::getClassTypeId()));
      EXPECT_EQ(writtenText(read), text);
      auto* lightModel = static_cast<SoLightModel*>(back->getPart("backgroundApp.lightModel", FALSE));
      ASSERT_NE(lightModel, nullptr);
      // When only a colour was given, the written backgroundApp must not cost the view its
      // BASE_COLOR default.
      EXPECT_EQ(lightModel->model.getValue(), c.lit ? SoLightModel::PHONG : SoLightModel::BASE_COLOR);
      auto* background = static_cast<SoMaterial*>(back->getPart("backgroundApp.material", FALSE));
      // Presence has to match in both directions: a colour that was given returns, and no material
      // appears where none was set. The null test below covers the cases that expect none.
      ASSERT_EQ(background != nullptr, c.background);
      if (background) {
        // An exact comparison, so the text form must carry enough digits to give back the same
        // floats.
        EXPECT_EQ(background->diffuseColor[0], SbColor(0.12f, 0.14f, 0.2f));
      }
      auto* border = static_cast<SoMaterial*>(back->getPart("borderApp.material", FALSE));
      ASSERT_EQ(border != nullptr, c.border);
      if (border) {
        EXPECT_EQ(border->diffuseColor[0], SbColor(1, 1, 1));
      }
      EXPECT_NE(back->getPart("background", FALSE), nullptr);
      EXPECT_NE(back->getPart("border", FALSE), nullptr);
      // A second write of the original gives the same text.
      EXPECT_EQ(writtenText(root), text);
      read->unref();
      root->unref();
    }
  }
}

// A part that the constructor fills and the application emptied stays empty through a file, in
// either form, and the view draws the same; the view written keeps its empty parts.
TEST_F(PoSceneViewTest, EmptiedPartsStayEmptyThroughAFile)
{
  struct EmptiedCase {
    const char* type;
    // Parts to set to null. It needs at least one entry, because the trace message reads the
    // first.
    std::vector<const char*> emptied;
  };
  const EmptiedCase cases[] = {{"PoSceneView", {"backgroundApp"}},
                               {"PoSceneView", {"borderApp"}},
                               {"PoSceneView", {"backgroundApp", "borderApp"}},
                               {"PoSceneView", {"catchActionCallback"}},
                               {"PoView", {"catchActionCallback"}}};
  for (const EmptiedCase& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " without " + c.emptied[0] + (c.emptied.size() > 1 ? " and more" : ""));
    SoSeparator* root = new SoSeparator;
    root->ref();
    auto* original = static_cast<PoBaseView*>(SoType::fromName(c.type).createInstance());
    root->addChild(original);
    // PoView has no scene part, so its cube follows it under the root and is drawn in the
    // rectangle the view leaves in the state.
    if (original->isOfType(PoSceneView::getClassTypeId())) {
      auto* sceneView = static_cast<PoSceneView*>(original);
      sceneView->isBackgroundVisible = TRUE;
      sceneView->isBorderVisible = TRUE;
      // The border had a colour of its own before it was emptied.
      static_cast<SoMaterial*>(sceneView->getPart("borderApp.material", TRUE))->diffuseColor.setValue(1, 0, 0);
      // Colours are set before the emptying loop; a getPart with TRUE after it would build the
      // appearance again.
      static_cast<SoMaterial*>(sceneView->getPart("backgroundApp.material", TRUE))
        ->diffuseColor.setValue(0.2f, 0.4f, 0.6f);
      SoGroup* scene = new SoGroup;
      scene->addChild(new SoCube);
      sceneView->setPart("scene", scene);
    } else {
      root->addChild(new SoCube);
    }
    original->viewportOrigin.setValue(0.25f, 0.25f);
    original->viewportSize.setValue(0.5f, 0.5f);
    for (const char* name : c.emptied)
      ASSERT_TRUE(original->setPart(name, nullptr));
    // The reference picture is drawn with the parts already gone, so a constructor default that
    // returned on reading could show as a difference.
    const auto picture = tessaroRenderRGBA(root, 100, 100);
    const std::string text = writtenText(root);

    for (const bool binary : {false, true}) {
      SCOPED_TRACE(binary ? "binary" : "text");
      SoSeparator* read = writtenAndReadBack(root, binary);
      // The original is checked before read is asserted, so damage done to it by writing is
      // reported even when reading fails.
      for (const char* name : c.emptied)
        EXPECT_EQ(original->getPart(name, FALSE), nullptr) << name;
      EXPECT_EQ(writtenText(root), text);
      ASSERT_NE(read, nullptr);
      auto* back = static_cast<PoBaseView*>(read->getChild(0));
      ASSERT_EQ(back->getTypeId(), original->getTypeId());
      for (const char* name : c.emptied)
        EXPECT_EQ(back->getPart(name, FALSE), nullptr) << name;
      EXPECT_EQ(writtenText(read), text);
      if (!picture.empty()) {
        const auto readPicture = tessaroRenderRGBA(read, 100, 100);
        // The loop indexes both buffers by the first one's size, so the sizes must agree.
        ASSERT_EQ(readPicture.size(), picture.size());
        // Counts pixels, not channels: each step of 4 adds at most 1, and alpha is not compared.
        int differing = 0;
        for (size_t i = 0; i < picture.size(); i += 4)
          differing += picture[i] != readPicture[i] || picture[i + 1] != readPicture[i + 1] ||
                       picture[i + 2] != readPicture[i + 2];
        EXPECT_EQ(differing, 0);
      }
      read->unref();
    }
    root->unref();
  }
}

// The four-view example, saved and read back in either form, draws the same picture: dark
// backgrounds, white borders and white labels.
TEST_F(PoSceneViewTest, FourViewsExampleReadsBackWithItsColours)
{
  // The path is relative to the working directory, so the test has to run two levels below the
  // directory that holds examples.
  SoInput::addDirectoryFirst("../../examples/views");
  SoInput in;
  const bool opened = in.openFile("four_views.iv");
  SoSeparator* scene = opened ? SoDB::readAll(&in) : nullptr;
  // The search list is global to the process. It is restored before the assertion, so a failed
  // open or read does not leave the directory in place for later tests.
  SoInput::removeDirectory("../../examples/views");
  ASSERT_NE(scene, nullptr);
  scene->ref();
  const auto picture = tessaroRenderRGBA(scene, 320, 240);
  const std::string text = writtenText(scene);
  // Confirms that the example has colours of its own to lose; without them the checks after
  // reading would prove little.
  EXPECT_TRUE(mentions(text, "backgroundApp"));
  EXPECT_TRUE(mentions(text, "borderApp"));
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    SoSeparator* read = writtenAndReadBack(scene, binary);
    ASSERT_NE(read, nullptr);
    // The tree is written as text again in both passes, so the same strings can be searched after
    // a binary read.
    for (const char* written : {"backgroundApp", "borderApp", "diffuseColor 0.12 0.14 0.2"})
      EXPECT_TRUE(mentions(writtenText(read), written)) << written;
    if (!picture.empty()) {
      const auto readPicture = tessaroRenderRGBA(read, 320, 240);
      ASSERT_EQ(readPicture.size(), picture.size());
      int differing = 0;
      for (size_t i = 0; i < picture.size(); i += 4)
        differing +=
          picture[i] != readPicture[i] || picture[i + 1] != readPicture[i + 1] || picture[i + 2] != readPicture[i + 2];
      EXPECT_EQ(differing, 0);
    }
    read->unref();
  }
  scene->unref();
}

} // namespace
