// Coin's own VRML 2 converter, applied straight to the library's scenes. At every shape it applies
// a search to the path it is on; that search does not enter File nodes off the path, so a kit below
// a File-read mesh sees no mesh there. The kit must leave its parts as they are while the
// converter is inside them.
#include "SceneFiles.h"
#include "NodeSearch.h"
#include "MessageCapture.h"
#include "SceneText.h"
#include "TessaroTest.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/VRMLnodes/SoVRMLGroup.h>
#include <Inventor/VRMLnodes/SoVRMLShape.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoToVRML2Action.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Whether the scene file reads a File node.
bool readsFileNode(const std::string& path)
{
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str().find("File {") != std::string::npos;
}

class CoinConverter : public MessageCapture {
protected:
  static void SetUpTestSuite() { tessaroTestInit(); }
};

// Every example, those reading their mesh through a File node among them, converts through
// Coin's action into a graph that holds shapes.
TEST_F(CoinConverter, EveryExampleConvertsWithTheKitsKeepingTheirParts)
{
  std::vector<std::string> files;
  listFiles("../../examples", ".iv", files);
  ASSERT_GT(files.size(), 40u);
  int withFile = 0;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    SoInput in;
    ASSERT_TRUE(in.openFile(file.c_str()));
    SoSeparator* scene = SoDB::readAll(&in);
    ASSERT_NE(scene, nullptr);
    scene->ref();
    if (readsFileNode(file))
      ++withFile;

    // Coin warns of the nodes it has no VRML counterpart for; that is not the question here.
    CoinDebugMessages warnings;
    SoToVRML2Action action;
    action.apply(scene);
    SoVRMLGroup* converted = action.getVRML2SceneGraph();
    ASSERT_NE(converted, nullptr);
    converted->ref();
    EXPECT_GT(countOfType(converted, SoVRMLShape::getClassTypeId()), 0);
    converted->unref();
    scene->unref();
  }
  // The examples that read their mesh through a File node are the ones the converter crashed on.
  EXPECT_GE(withFile, 14);
}

} // namespace
