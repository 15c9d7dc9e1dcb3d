// The VRML 2 file of a scene, read back and drawn, shows what the scene shows: the same faces in
// the same colours, under the same camera. Where the scene-graph library's converter cannot
// carry something over (an unlit light model, line widths), the library's file is held to what
// that converter gives instead.
#include "RenderHelper.h"
#include "SceneText.h"
#include "TessaroTest.h"

#include <Tessaro/vrml/PoToVRML2Action.h>

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/SoPath.h>
#include <Inventor/VRMLnodes/SoVRMLGroup.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoToVRML2Action.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

const int kWidth = 320, kHeight = 240;
// A VRML material's ambient intensity lightens a lit face's dark channels by about 10 of 255.
const int kChannelTolerance = 16;

SoSeparator* readFile(const std::string& path)
{
  SoInput in;
  if (!in.openFile(path.c_str()))
    return nullptr;
  return SoDB::readAll(&in);
}

// Takes out the kits that draw lines: the converter gives lines unlit and one pixel wide, so the
// faces alone are compared. A kit draws lines by its type, or by the draw style of its appearance.
void removeLineKits(SoNode* root)
{
  SoSearchAction search;
  search.setType(SoBaseKit::getClassTypeId());
  search.setInterest(SoSearchAction::ALL);
  search.apply(root);
  for (int i = search.getPaths().getLength() - 1; i >= 0; --i) {
    const SoPath* path = search.getPaths()[i];
    auto* kit = static_cast<SoBaseKit*>(path->getTail());
    const bool lines =
      kit->getTypeId().getName() == "PoMeshLimit" || (kit->getNodekitCatalog()->getPartNumber("appearance") >= 0 &&
                                                      kit->getPart("appearance.drawStyle", FALSE) != nullptr);
    if (lines && path->getNodeFromTail(1)->isOfType(SoGroup::getClassTypeId()))
      static_cast<SoGroup*>(path->getNodeFromTail(1))->removeChild(path->getIndexFromTail(0));
  }
}

// The scene's own camera, else one aimed at the whole scene; referenced.
SoCamera* cameraOf(SoNode* scene)
{
  SoSearchAction search;
  search.setType(SoCamera::getClassTypeId());
  search.apply(scene);
  SoCamera* camera = nullptr;
  if (search.getPath()) {
    camera = static_cast<SoCamera*>(search.getPath()->getTail()->copy());
  } else {
    camera = new SoPerspectiveCamera;
    camera->viewAll(scene, SbViewportRegion(kWidth, kHeight));
  }
  camera->ref();
  return camera;
}

// The graph as a VRML 2 file reads it back.
SoSeparator* throughFile(SoNode* vrml)
{
  SoOutput out;
  out.setBuffer(malloc(1024), 1024, realloc);
  out.setHeaderString("#VRML V2.0 utf8");
  SoWriteAction write(&out);
  write.apply(vrml);
  void* buffer = nullptr;
  size_t size = 0;
  out.getBuffer(buffer, size);
  const std::string text(static_cast<char*>(buffer), size);
  free(buffer);
  return readSceneText(text);
}

std::vector<unsigned char> picture(SoCamera* camera, SoNode* content)
{
  auto* root = new SoSeparator;
  root->ref();
  root->addChild(camera);
  root->addChild(content);
  std::vector<unsigned char> rgba = tessaroRenderRGBA(root, kWidth, kHeight);
  root->unref();
  return rgba;
}

// Pixels in which some channel differs by more than the tolerance.
int differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
  int count = 0;
  for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
    for (int c = 0; c < 3; ++c)
      if (std::abs(int(a[i + c]) - int(b[i + c])) > kChannelTolerance) {
        ++count;
        break;
      }
  return count;
}

// A cube of n^3 nodes over [0, 3]^3, turned to show three sides, with one scalar set: per cell,
// (i + j + k) mod 5, or per node, a ramp along x + y + z; its skin through a five-colour mapping.
std::string skinScene(int n, bool perCell)
{
  std::ostringstream text;
  text << "#Inventor V2.1 ascii\nSeparator { Rotation { rotation 1 1 0 0.6 }\n"
       << "PoRegularCartesianGrid3D { mesh " << n << ' ' << n << ' ' << n << " 0 0 0 3 3 3\n"
       << "0 # number of string data-set\n1 # number of scalar data-set\n0 # number of vector data-set\n"
       << "# set of scalars, index 0, binding per " << (perCell ? "cell" : "node") << "\n\"s\"\n";
  const int m = perCell ? n - 1 : n;
  for (int k = 0; k < m; ++k)
    for (int j = 0; j < m; ++j)
      for (int i = 0; i < m; ++i)
        text << (perCell ? (i + j + k) % 5 : 4.0f * float(i + j + k) / float(3 * (m - 1))) << ' ';
  text << "}\nPoNonLinearDataMapping2 { type LINEAR_PER_LEVEL value [ 0, 1, 2, 3, 4 ]\n"
       << "  color [ 0 0 1, 0 1 1, 0 1 0, 1 1 0, 1 0 0 ] }\n"
       << "PoMeshSkin { valuesIndex 0 coloringType COLOR_MAPPING } }\n";
  return text.str();
}

// A switch over 40 separators, each a translated cube, and a red material last, choosing
// `which`; a sphere after it takes the material when the material is the chosen child.
std::string switchScene(int which)
{
  std::ostringstream text;
  text << "#Inventor V2.1 ascii\nSeparator { Switch { whichChild " << which << '\n';
  for (int i = 0; i < 40; ++i)
    text << "Separator { Translation { translation " << i % 8 << ' ' << i / 8 << " -4 } Cube { } }\n";
  text << "Material { diffuseColor 1 0 0 } }\nSphere { } }\n";
  return text.str();
}

class VRMLPictures : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    setenv("COIN_FORCE_FREETYPE_OFF", "1", 1);
    tessaroTestInit();
  }
};

struct PictureCase {
  const char* name;
  std::string file; ///< an example file, or empty for `text`
  std::string text;
  bool facesOnly;   ///< the kits that draw lines are taken out first
  bool againstCoin; ///< compared with the scene-graph library's own conversion, not the render
};

TEST_F(VRMLPictures, TheFileDrawsWhatTheSceneDraws)
{
  const std::vector<PictureCase> cases = {
    // Six sides drawn from one coordinate list, each from its own start, coloured per cell.
    {"skin coloured per cell", "../../examples/meshnodes/skin_per_cell.iv", "", false, false},
    {"larger skin coloured per cell", "", skinScene(14, true), false, false},
    {"larger skin coloured per node", "", skinScene(14, false), false, false},
    {"filled faces and lit sides", "../../examples/meshnodes/limit_sides.iv", "", true, false},
    {"curvilinear skin", "../../examples/meshnodes/curvilinear_skin.iv", "", true, false},
    // Unlit axis faces: lit in any VRML file.
    {"axis box from the back", "../../examples/axes/box_back.iv", "", false, true},
    {"axis box from the front", "../../examples/axes/box_front.iv", "", false, true},
    // The chosen child's state reaches what follows the switch, however long its list.
    {"a switch choosing the material after its separators", "", switchScene(40), false, true},
    {"a switch choosing one of its separators", "", switchScene(3), false, true},
  };
  for (const PictureCase& row : cases) {
    SCOPED_TRACE(row.name);
    SoSeparator* scene = row.file.empty() ? readSceneText(row.text) : readFile(row.file);
    ASSERT_NE(scene, nullptr);
    scene->ref();
    if (row.facesOnly)
      removeLineKits(scene);
    SoCamera* camera = cameraOf(scene);
    const std::vector<unsigned char> drawn = picture(camera, scene);
    if (drawn.empty()) {
      camera->unref();
      scene->unref();
      GTEST_SKIP() << "no headless GL context";
    }
    const int covered = tessaroCountNonBackground(drawn);
    EXPECT_GT(covered, kWidth * kHeight / 20);

    PoToVRML2Action action;
    action.apply(scene);
    ASSERT_NE(action.getVRML2SceneGraph(), nullptr);
    SoSeparator* file = throughFile(action.getVRML2SceneGraph());
    ASSERT_NE(file, nullptr);
    file->ref();
    const std::vector<unsigned char> exported = picture(camera, file);
    file->unref();

    std::vector<unsigned char> reference = drawn;
    if (row.againstCoin) {
      // The converter warns of the axis kits' transform separators.
      CoinDebugMessages quiet;
      SoToVRML2Action coin;
      coin.apply(scene);
      ASSERT_NE(coin.getVRML2SceneGraph(), nullptr);
      SoSeparator* coinFile = throughFile(coin.getVRML2SceneGraph());
      ASSERT_NE(coinFile, nullptr);
      coinFile->ref();
      reference = picture(camera, coinFile);
      coinFile->unref();
    }
    // Edges may fall one pixel over.
    EXPECT_LE(differing(exported, reference), covered / 100) << "of " << covered << " pixels drawn";
    camera->unref();
    scene->unref();
  }
}

} // namespace
