// Views in scene files: a file whose read fails, an application's node named like the stand-in of
// an emptied part, and writes that count a view without writing it.
#include <gtest/gtest.h>

#include "SceneText.h"
#include "TessaroTest.h"

#include <Tessaro/views/PoSceneView.h>
#include <Tessaro/views/PoView.h>

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/lists/SoFieldList.h>
#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodekits/SoCameraKit.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTexture2Transform.h>

#include <functional>
#include <string>

namespace {

const char* const c_standInName = "Tessaro_null_part";

class ViewFilesTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { tessaroTestInit(); }
};

// The names of the fields that a new node of the class has.
std::string fieldNames(const char* type)
{
  auto* node = static_cast<SoNode*>(SoType::fromName(type).createInstance());
  node->ref();
  SoFieldList fields;
  std::string names;
  for (int i = 0; i < node->getFields(fields); ++i) {
    SbName name;
    node->getFieldName(fields[i], name);
    names += std::string(name.getString()) + " ";
  }
  node->unref();
  return names;
}

// A file whose read fails inside a view, after the stand-in of an emptied part or before the view
// is whole: the read is refused with Coin's read error, and nothing runs on the half-read view.
TEST_F(ViewFilesTest, AReadThatFailsInsideAViewIsRefusedWithoutACrash)
{
  const std::string header = "#Inventor V2.1 ascii\n\n";
  const struct {
    const char* name;
    const char* type;
    std::string file;
    bool reported; // Coin says nothing of a file that ends between two fields
  } cases[] = {
    {"unknown field after the stand-in", "PoView",
     "Separator { PoView { catchActionCallback DEF Tessaro_null_part Callback { } bogus 3 } }", true},
    {"unknown USE in the scene after the stand-in", "PoSceneView",
     "Separator { PoSceneView { backgroundApp DEF Tessaro_null_part AppearanceKit { } "
     "scene Group { Cube { } USE nowhere } } }",
     true},
    {"file ending inside the scene", "PoSceneView",
     "Separator { PoSceneView { catchActionCallback DEF Tessaro_null_part Callback { } scene Group { Cube {", true},
    {"file ending after the stand-in", "PoView",
     "Separator { PoView { catchActionCallback DEF Tessaro_null_part Callback { }", false},
    {"field list ending inside a name", "PoView", "Separator { PoView { fields [ SFVec2f viewportOrigin, SFNode came",
     true},
    {"field list ending after a type", "PoSceneView",
     "Separator { PoSceneView { fields [ SFVec2f viewportOrigin, SFNode", true},
    {"field list without its bracket", "PoView", "Separator { PoView { fields SFVec2f viewportOrigin ] } }", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string fieldsBefore = fieldNames(c.type);
    std::string errors;
    SoSeparator* root = readSceneTextWithErrors(header + c.file, errors);
    EXPECT_EQ(root, nullptr);
    if (root)
      root->unref();
    EXPECT_EQ(errors != "", c.reported) << errors;
    // The class keeps its fields: a new view writes and reads back as before.
    EXPECT_EQ(fieldNames(c.type), fieldsBefore);
    auto* view = static_cast<PoBaseView*>(SoType::fromName(c.type).createInstance());
    view->ref();
    view->viewportOrigin.setValue(0.25f, 0.5f);
    const std::string text = writtenText(view);
    SoSeparator* back = readSceneText(text);
    ASSERT_NE(back, nullptr);
    back->ref();
    EXPECT_EQ(writtenText(back->getChild(0)), text);
    back->unref();
    view->unref();
  }
}

// A part holding a node of the application's that happens to bear the stand-in's name reads back
// as that node; only what the write makes for an emptied part (of the part's type, holding
// nothing, in a part that a new view fills) is emptied again.
TEST_F(ViewFilesTest, AnApplicationsNodeNamedLikeTheStandInReadsBackAsItself)
{
  struct NamedCase {
    const char* name;
    const char* type;
    const char* part;
    std::function<SoNode*()> make;
    bool kept;
  };
  const NamedCase cases[] = {
    {"scene group with a cube", "PoSceneView", "scene",
     [] {
       auto* group = new SoGroup;
       group->addChild(new SoCube);
       return group;
     },
     true},
    {"empty scene group (a new view has no scene)", "PoSceneView", "scene", [] { return new SoGroup; }, true},
    {"background appearance with a material", "PoSceneView", "backgroundApp",
     [] {
       auto* appearance = new SoAppearanceKit;
       auto* material = new SoMaterial;
       material->diffuseColor.setValue(0.2f, 0.4f, 0.6f);
       appearance->setPart("material", material);
       return appearance;
     },
     true},
    {"camera kit with a camera", "PoView", "cameraKit",
     [] {
       auto* camera = new SoCameraKit;
       camera->setPart("camera", new SoOrthographicCamera);
       return camera;
     },
     true},
    // Just what the write puts for an emptied part: it is the stand-in.
    {"empty background appearance", "PoSceneView", "backgroundApp", [] { return new SoAppearanceKit; }, false},
  };
  for (const NamedCase& c : cases) {
    for (const bool binary : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (binary ? ", binary" : ", text"));
      SoSeparator* root = new SoSeparator;
      root->ref();
      auto* view = static_cast<PoBaseView*>(SoType::fromName(c.type).createInstance());
      root->addChild(view);
      SoNode* node = c.make();
      node->setName(c_standInName);
      ASSERT_TRUE(view->setPart(c.part, node));
      const std::string text = writtenText(root);

      std::string errors;
      SoSeparator* read = readSceneTextWithErrors(writtenText(root, binary), errors);
      EXPECT_EQ(errors, "");
      ASSERT_NE(read, nullptr);
      auto* back = static_cast<PoBaseView*>(read->getChild(0));
      ASSERT_EQ(back->getTypeId(), view->getTypeId());
      SoNode* part = back->getPart(c.part, FALSE);
      if (c.kept) {
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->getTypeId(), node->getTypeId());
        EXPECT_EQ(part->getName(), SbName(c_standInName));
        EXPECT_EQ(writtenText(read), text);
      } else {
        EXPECT_EQ(part, nullptr);
      }
      read->unref();
      root->unref();
    }
  }
}

// Counted but not written: Coin counts a view that is the source of a field connection and leaves
// the connection out when the file holds the view nowhere else. No write leaves a stand-in in a
// view, and a view that goes after such a write leaves nothing behind for the views that follow.
TEST_F(ViewFilesTest, NoWriteLeavesAStandInInAView)
{
  enum class Place { ConnectionOnly, ConnectionThenView, ViewThenConnection };
  const struct {
    const char* name;
    Place place;
  } cases[] = {{"connection source only", Place::ConnectionOnly},
               {"connection before the view", Place::ConnectionThenView},
               {"view before the connection", Place::ViewThenConnection}};
  for (const auto& c : cases) {
    for (const bool binary : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (binary ? ", binary" : ", text"));
      SoSeparator* root = new SoSeparator;
      root->ref();
      auto* view = new PoView;
      view->ref();
      ASSERT_TRUE(view->setPart("catchActionCallback", nullptr));
      auto* transform = new SoTexture2Transform;
      transform->translation.connectFrom(&view->viewportOrigin);
      if (c.place == Place::ViewThenConnection)
        root->addChild(view);
      root->addChild(transform);
      if (c.place == Place::ConnectionThenView)
        root->addChild(view);

      SoField* part = view->getField("catchActionCallback");
      const SbBool wasDefault = part->isDefault();
      const std::string file = writtenText(root, binary);
      EXPECT_EQ(view->getPart("catchActionCallback", FALSE), nullptr);
      EXPECT_EQ(part->isDefault(), wasDefault);
      if (c.place == Place::ConnectionOnly) {
        EXPECT_EQ(file.find(c_standInName), std::string::npos);
      }
      // A kit that a connection reaches first is written by Coin at the connection, without its
      // fields; the view written in its place is read back.
      if (c.place == Place::ViewThenConnection) {
        SoSeparator* read = readSceneText(file);
        ASSERT_NE(read, nullptr);
        read->ref();
        SoNode* back = read->getChild(0);
        ASSERT_EQ(back->getTypeId(), PoView::getClassTypeId());
        EXPECT_EQ(static_cast<PoView*>(back)->getPart("catchActionCallback", FALSE), nullptr);
        read->unref();
      }
      // Written on its own afterwards, it holds the stand-in once and reads back empty.
      const std::string alone = writtenText(view, binary);
      SoSeparator* read = readSceneText(alone);
      ASSERT_NE(read, nullptr);
      read->ref();
      EXPECT_EQ(static_cast<PoView*>(read->getChild(0))->getPart("catchActionCallback", FALSE), nullptr);
      read->unref();
      EXPECT_EQ(view->getPart("catchActionCallback", FALSE), nullptr);
      root->unref();
      view->unref();
    }
  }

  // Views made after such views are gone (Coin's allocator hands out their memory again) write
  // their own parts.
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    auto* gone = new PoView;
    gone->ref();
    gone->setPart("catchActionCallback", nullptr);
    auto* transform = new SoTexture2Transform;
    transform->ref();
    transform->translation.connectFrom(&gone->viewportOrigin);
    writtenText(transform);
    transform->unref();
    gone->unref();

    auto* next = new PoView;
    next->ref();
    SoNode* callback = next->getPart("catchActionCallback", FALSE);
    ASSERT_NE(callback, nullptr);
    const std::string file = writtenText(next);
    EXPECT_EQ(next->getPart("catchActionCallback", FALSE), callback);
    EXPECT_EQ(file.find(c_standInName), std::string::npos) << file;
    next->unref();
  }
}

} // namespace
