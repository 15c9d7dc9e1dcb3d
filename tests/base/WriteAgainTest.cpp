// A scene the library writes, read back and written again, gives the same file, in both forms:
// nothing the first write puts in the file (a name, a field mark) comes back changed.

#include <gtest/gtest.h>

#include "MessageCapture.h"
#include "SceneText.h"
#include "TestNodes.h"
#include "TessaroTest.h"

#include <Tessaro/axes/PoLinearAxis.h>
#include <Tessaro/charts/PoCurveLine.h>
#include <Tessaro/charts/PoGeneralizedScatter.h>
#include <Tessaro/meshnodes/PoMeshFilled.h>
#include <Tessaro/views/PoSceneView.h>

#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoSeparator.h>

#include <string>
#include <vector>

namespace {

class WriteAgain : public MessageCapture {
protected:
  static void SetUpTestSuite() { tessaroTestInit(); }

  // The kits build their parts (the fonts of an axis's appearance kits, for one).
  static void traverse(SoNode* root)
  {
    SoGetBoundingBoxAction box{SbViewportRegion(200, 200)};
    box.apply(root);
  }

  // The file of `root`, and the file of the scene read back from it (both built alike first,
  // when `built`).
  static std::pair<std::string, std::string> writeReadWrite(SoNode* root, bool binary, bool built = true)
  {
    if (built)
      traverse(root);
    const std::string first = writtenText(root, binary);
    SoSeparator* back = readSceneText(first);
    if (!back)
      return {first, "(no scene read back)"};
    back->ref();
    // A file of one separator reads back as that separator.
    if (built)
      traverse(back);
    const std::string second = writtenText(back, binary);
    back->unref();
    return {first, second};
  }
};

// Whether the text names a node with DEF: nothing in these scenes is shared, so nothing needs a
// name in the file.
bool namesANode(const std::string& text)
{
  return text.find("DEF ") != std::string::npos;
}

// Whether the text names an appearance kit with DEF.
bool namesAnAppearanceKit(const std::string& text)
{
  for (size_t def = text.find("DEF "); def != std::string::npos; def = text.find("DEF ", def + 1)) {
    const size_t name = text.find(' ', def + 4);
    if (name != std::string::npos && text.compare(name + 1, 13, "AppearanceKit") == 0)
      return true;
  }
  return false;
}

// A mesh kit's appearance part holds the light model its constructor sets, and whatever the
// application adds. Coin wrote such a part as if shared ("DEF _+0 AppearanceKit"), so that it
// read back named "_" and the next file differed.
TEST_F(WriteAgain, AnAppearancePartIsWrittenOnceUnnamed)
{
  struct Case {
    const char* what;
    void (*change)(PoMeshFilled*);
  };
  const Case cases[] = {
    {"as constructed", [](PoMeshFilled*) {}},
    {"with the application's draw style",
     [](PoMeshFilled* kit) {
       auto* style = new SoDrawStyle;
       style->style = SoDrawStyle::LINES;
       kit->setPart("appearance.drawStyle", style);
     }},
    {"unlit by the application", [](PoMeshFilled* kit) { kit->set("appearance.lightModel", "model BASE_COLOR"); }},
  };
  for (const Case& c : cases) {
    for (const bool binary : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (binary ? ", binary" : ", text"));
      SoSeparator* root = new SoSeparator;
      root->ref();
      auto* kit = new PoMeshFilled;
      root->addChild(kit);
      c.change(kit);
      // As the application left it: a rebuild adds parts of its own to the appearance.
      const auto files = writeReadWrite(root, binary, false);
      EXPECT_EQ(files.first, files.second);
      if (!binary) {
        EXPECT_TRUE(mentions(files.first, "AppearanceKit")) << files.first;
        EXPECT_FALSE(namesANode(files.first)) << files.first;
      }
      SoSeparator* back = readSceneText(files.first);
      ASSERT_NE(back, nullptr);
      back->ref();
      ASSERT_EQ(back->getNumChildren(), 1);
      auto* read = dynamic_cast<PoMeshFilled*>(back->getChild(0));
      ASSERT_NE(read, nullptr);
      SoNode* appearance = read->getPart("appearance", FALSE);
      ASSERT_NE(appearance, nullptr);
      EXPECT_EQ(appearance->getName(), SbName::empty());
      const auto* model = dynamic_cast<SoLightModel*>(read->getPart("appearance.lightModel", FALSE));
      ASSERT_NE(model, nullptr);
      EXPECT_EQ(model->model.getValue(),
                static_cast<SoLightModel*>(kit->getPart("appearance.lightModel", FALSE))->model.getValue());
      EXPECT_EQ(read->getPart("appearance.drawStyle", FALSE) != nullptr,
                kit->getPart("appearance.drawStyle", FALSE) != nullptr);
      back->unref();
      root->unref();
    }
  }
}

// An axis's appearance kits hold the fonts its rebuild sets: they are written once, unnamed (the
// graduations and the multiplication factor share one font, which the file names).
TEST_F(WriteAgain, AnAxisWritesItsAppearanceKitsUnnamed)
{
  SoSeparator* root = new SoSeparator;
  root->ref();
  auto* axis = new PoLinearAxis;
  axis->titleString = "x";
  axis->titleVisibility = PoLinearAxis::VISIBILITY_ON;
  root->addChild(axis);
  const auto text = writeReadWrite(root, false);
  EXPECT_TRUE(mentions(text.first, "AppearanceKit")) << text.first;
  EXPECT_FALSE(namesAnAppearanceKit(text.first)) << text.first;
  EXPECT_EQ(text.first, text.second);
  const auto binary = writeReadWrite(root, true);
  EXPECT_EQ(binary.first, binary.second);
  root->unref();
}

// A histogram painted by its colour list holds the colours in a material of its own in the bar
// appearance, which files leave out: the appearance, holding nothing else, stays out too.
TEST_F(WriteAgain, AHistogramsOwnBarColoursLeaveNoAppearanceInTheFile)
{
  SoSeparator* root = readSceneText("#Inventor V2.1 ascii\n"
                                    "Separator { PoSingleHistogram { end 3 value [1, 3, 2]"
                                    " color [1 0 0, 0 1 0, 0 0 1] } }");
  ASSERT_NE(root, nullptr);
  root->ref();
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    const auto files = writeReadWrite(root, binary);
    EXPECT_EQ(files.first, files.second);
    if (!binary) {
      EXPECT_FALSE(mentions(files.first, "barApp")) << files.first;
    }
  }
  root->unref();
}

// Files written before held the appearance part as "DEF _+0 AppearanceKit": they read as
// before, the kit taking the part from the file.
TEST_F(WriteAgain, FilesNamingTheAppearancePartStillRead)
{
  SoSeparator* root = readSceneText("#Inventor V2.1 ascii\n"
                                    "Separator { PoMeshFilled {\n"
                                    "  fields [ SFNode appearance ]\n"
                                    "  appearance DEF _+0 AppearanceKit {\n"
                                    "    lightModel LightModel { model BASE_COLOR } } } }\n");
  ASSERT_NE(root, nullptr);
  root->ref();
  auto* kit = dynamic_cast<PoMeshFilled*>(root->getChild(0));
  ASSERT_NE(kit, nullptr);
  auto* model = dynamic_cast<SoLightModel*>(kit->getPart("appearance.lightModel", FALSE));
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->model.getValue(), SoLightModel::BASE_COLOR);
  root->unref();
}

// Every node class of the library, as constructed and built, in both forms. Coin writes every
// field of a class it does not know as built in to a binary file, marked as holding its default
// or not, and reads the values without the marks: the next binary file of a property node held
// each default field as set.
TEST_F(WriteAgain, EveryNodeClassWritesTheSameFileAgain)
{
  const std::vector<SoType> classes = libraryNodeClasses();
  ASSERT_GT(classes.size(), 100u);
  for (const bool binary : {false, true}) {
    for (const SoType& type : classes) {
      SCOPED_TRACE(std::string(type.getName().getString()) + (binary ? ", binary" : ", text"));
      SoSeparator* root = new SoSeparator;
      root->ref();
      root->addChild(static_cast<SoNode*>(type.createInstance()));
      const auto files = writeReadWrite(root, binary);
      EXPECT_EQ(files.first, files.second);
      if (!binary) {
        EXPECT_FALSE(namesAnAppearanceKit(files.first)) << files.first;
      }
      root->unref();
    }
  }
}

// A kit that its own write meets again: Coin counts and writes it a second time from inside its
// own write, as a USE. The kit's write set up its stand-ins and default marks once more there and
// put them back in the middle of the outer write, so that parts it had left out of the count were
// written ("writeref < 0"): the file did not read. A list holding the kit wrote the USE where
// Coin's reader takes the comma after it for part of the name.
TEST_F(WriteAgain, AKitThatItsOwnWriteMeetsAgainIsWrittenOnce)
{
  struct Case {
    const char* what;
    SoNode* (*make)();
  };
  const Case cases[] = {
    {"an axis field fed by another of its fields",
     [] {
       auto* axis = new PoLinearAxis;
       axis->step.connectFrom(&axis->end);
       axis->end = 3.0f;
       return static_cast<SoNode*>(axis);
     }},
    {"a view field fed by another of its fields",
     [] {
       auto* view = new PoSceneView;
       view->viewportSize.connectFrom(&view->viewportOrigin);
       view->viewportOrigin.setValue(0.25f, 0.5f);
       return static_cast<SoNode*>(view);
     }},
    {"a chart whose material field holds the chart",
     [] {
       auto* chart = new PoCurveLine;
       chart->material = chart;
       return static_cast<SoNode*>(chart);
     }},
    {"a scatter among its own markers",
     [] {
       auto* scatter = new PoGeneralizedScatter;
       scatter->markers.set1Value(0, new SoCube);
       scatter->markers.set1Value(1, scatter);
       scatter->markers.set1Value(2, new SoCube);
       return static_cast<SoNode*>(scatter);
     }},
    {"an axis in a view's scene fed by the view, its background emptied",
     [] {
       auto* view = new PoSceneView;
       view->setPart("background", nullptr);
       auto* axis = new PoLinearAxis;
       axis->end.connectFrom(&view->isBorderVisible);
       auto* scene = new SoSeparator;
       scene->addChild(axis);
       view->setPart("scene", scene);
       return static_cast<SoNode*>(view);
     }},
  };
  for (const Case& c : cases) {
    for (const bool binary : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (binary ? ", binary" : ", text"));
      SoSeparator* root = new SoSeparator;
      root->ref();
      SoNode* kit = c.make();
      // Named, so that Coin gives it the same name in every file.
      kit->setName("K");
      root->addChild(kit);
      traverse(root);
      std::string warnings;
      writtenText(root, binary, warnings);
      EXPECT_EQ(warnings, "");
      const auto files = writeReadWrite(root, binary);
      EXPECT_EQ(files.first, files.second);
      root->unref();
    }
  }
}

} // namespace
