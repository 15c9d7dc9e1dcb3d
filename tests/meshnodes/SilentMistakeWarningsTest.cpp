// A plain mistake in a mesh scene (a valuesIndex naming a set the mesh lacks, a contour kit with
// no isovalues list) draws what the classes say, a grey surface or nothing, and one warning per
// build says why.
#include <Tessaro/meshnodes/PoMesh.h>

#include "MessageCapture.h"
#include "NodeSearch.h"
#include "RenderHelper.h"
#include "SceneText.h"

#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* const GRID_2D = R"(
  PoRegularCartesianGrid2D {
    mesh
      3 2    # num_x, num_y
      0 0    # x_min, y_min
      2 1    # x_max, y_max
      0   # 2D mesh
      0   # number of string data-set
      1   # number of scalar data-set
      0   # number of vector data-set
      # set of scalars, index 0, binding per node
      "h"   # set name
      0 0 1 1 2 2
  }
)";

const char* const GRID_3D = R"(
  PoRegularCartesianGrid3D {
    mesh
      3 2 2    # num_x, num_y, num_z
      0 0 0    # x_min, y_min, z_min
      2 1 1    # x_max, y_max, z_max
      0   # number of string data-set
      1   # number of scalar data-set
      0   # number of vector data-set
      # set of scalars, index 0, binding per node
      "h"   # set name
      0 0 0 0  1 1 1 1  2 2 2 2
  }
)";

const char* const MAPPING = R"(
  PoLinearDataMapping { value1 0 color1 0 0 1 value2 2 color2 1 0 0 }
)";

const char* const ISOVALUES = R"(
  PoIsovaluesList { isovaluesList [ 0.5, 1, 1.5 ] }
)";

class SilentMistakeWarnings : public MessageCapture {
protected:
  // The scene of the parts, under a light and camera the render adds; held by the test.
  SoSeparator* scene(const std::vector<std::string>& parts)
  {
    std::string text = "#Inventor V2.1 ascii\nSeparator {\n";
    for (const std::string& part : parts)
      text += part;
    text += "}\n";
    SoSeparator* root = readSceneText(text);
    EXPECT_NE(root, nullptr) << text;
    if (root)
      root->ref();
    return root;
  }

  static std::vector<unsigned char> render(SoSeparator* root) { return tessaroRenderRGBA(root, 120, 90); }
};

// The kit drawn for a valuesIndex that names no set looks as the kit asked for no colour (the
// grey of the inherited material); one warning names the kit and the field, once per build.
TEST_F(SilentMistakeWarnings, ValuesIndexNamingNoSet)
{
  struct Case {
    const char* name;
    const char* grid;
    const char* kitType;
  };
  const Case cases[] = {
    {"filled 2D", GRID_2D, "PoMeshFilled"},
    {"skin 3D", GRID_3D, "PoMeshSkin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string wrong = std::string(c.kitType) + " { valuesIndex 5 coloringType COLOR_MAPPING }\n";
    const std::string plain = std::string(c.kitType) + " { valuesIndex 5 }\n";
    const std::string right = std::string(c.kitType) + " { valuesIndex 0 coloringType COLOR_MAPPING }\n";

    SoSeparator* asked = scene({c.grid, MAPPING, plain});
    const std::vector<unsigned char> grey = render(asked);
    ASSERT_FALSE(grey.empty());
    EXPECT_GT(tessaroCountNonBackground(grey), 0);
    EXPECT_TRUE(messages.empty()) << messages.front().text;
    asked->unref();

    SoSeparator* root = scene({c.grid, MAPPING, wrong});
    const std::vector<unsigned char> first = render(root);
    const std::vector<unsigned char> second = render(root);
    EXPECT_EQ(first, grey);
    EXPECT_EQ(second, grey);
    EXPECT_EQ(count("valuesIndex 5"), 1);
    EXPECT_EQ(count(std::string(c.kitType) + ": valuesIndex 5 names no values set of the mesh (its sets: 0)"), 1);
    PoMesh* kit = firstOfType<PoMesh>(root);
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(kit->getEffectiveColoring(), PoMesh::COLOR_INHERITED);

    // A new build warns again; a correct index silences it and colours the kit.
    kit->valuesIndex = 7;
    render(root);
    EXPECT_EQ(count("valuesIndex 7"), 1);
    kit->valuesIndex = 0;
    const std::vector<unsigned char> coloured = render(root);
    EXPECT_EQ(kit->getEffectiveColoring(), PoMesh::COLOR_MAPPING);
    EXPECT_NE(coloured, grey);
    EXPECT_EQ(messages.size(), 2u);
    root->unref();

    SoSeparator* correct = scene({c.grid, MAPPING, right});
    render(correct);
    EXPECT_EQ(messages.size(), 2u);
    correct->unref();
    messages.clear();
  }
}

// A contour kit with nothing to trace draws nothing and says why: no isovalues list, or no
// values set at its index (bound per node).
TEST_F(SilentMistakeWarnings, ContourKitWithNothingToTrace)
{
  struct Case {
    const char* name;
    std::vector<std::string> parts;
    const char* warning;
  };
  const Case cases[] = {
    {"no isovalues list",
     {GRID_2D, MAPPING, "PoMeshContouring { valuesIndex 0 }\n"},
     "PoMeshContouring: no isovalues list (setIsovaluesList, or a PoIsovaluesList before the kit); no contour "
     "line drawn"},
    {"no set at the index",
     {GRID_2D, MAPPING, ISOVALUES, "PoMeshContouring { valuesIndex 3 }\n"},
     "PoMeshContouring: valuesIndex 3 names no values set of the mesh bound per node (its sets: 0); no contour line "
     "drawn"},
    {"the default index",
     {GRID_2D, ISOVALUES, "PoMeshContouring { }\n"},
     "PoMeshContouring: valuesIndex -1 names no values set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoSeparator* root = scene(c.parts);
    const std::vector<unsigned char> first = render(root);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(tessaroCountNonBackground(first), 0);
    render(root);
    EXPECT_EQ(count(c.warning), 1);
    EXPECT_EQ(messages.size(), 1u);
    root->unref();
    messages.clear();
  }

  // The same kit traces its lines once the list is there, with no word.
  SoSeparator* root = scene({GRID_2D, MAPPING, ISOVALUES, "PoMeshContouring { valuesIndex 0 }\n"});
  EXPECT_GT(tessaroCountNonBackground(render(root)), 0);
  EXPECT_TRUE(messages.empty());
  root->unref();
}

// A contour kit coloured from a missing set says it once, not once for the colours and once for
// the lines.
TEST_F(SilentMistakeWarnings, ContourKitColouredFromAMissingSetWarnsOnce)
{
  SoSeparator* root =
    scene({GRID_2D, MAPPING, ISOVALUES, "PoMeshContouring { valuesIndex 4 coloringType COLOR_MAPPING }\n"});
  EXPECT_EQ(tessaroCountNonBackground(render(root)), 0);
  EXPECT_EQ(count("valuesIndex 4"), 1);
  EXPECT_EQ(messages.size(), 1u);
  root->unref();
}

} // namespace
