// Mapped colours on the surfaces of the mesh kits against the colours of their mapping (what a
// legend shows): the surfaces are lit, and only a base-colour light model in the kit's own
// appearance part, not a light-model node before the kit, gives the mapping's colour back.

#include <gtest/gtest.h>

#include "RenderHelper.h"
#include "SceneText.h"
#include "TessaroTest.h"

#include <Inventor/nodes/SoSeparator.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A unit cube of one value seen face on, lit from aside, coloured (33, 51, 140) by its mapping.
std::string skinScene(const std::string& before, const std::string& inKit)
{
  return "#Inventor V2.1 ascii\n"
         "Separator {\n"
         "  OrthographicCamera { position 0.5 0.5 5 height 1.2 }\n"
         "  DirectionalLight { direction 0.6 0.6 -1 }\n"
         "  PoRegularCartesianGrid3D { mesh 2 2 2 0 0 0 1 1 1\n"
         "    0 # number of string data-set\n"
         "    1 # number of scalar data-set\n"
         "    0 # number of vector data-set\n"
         "    # set of scalars, index 0, binding per node\n"
         "    \"v\" # set name\n"
         "    0 0 0 0 0 0 0 0 }\n"
         "  PoLinearDataMapping { value1 0 color1 0.13 0.2 0.55 value2 1 color2 1 0 0 }\n" +
         before + "\n  PoMeshSkin { valuesIndex 0 coloringType COLOR_MAPPING " + inKit + " }\n}\n";
}

TEST(MappedColourLighting, OnlyTheKitsOwnBaseColourLightModelShowsTheMappedColour)
{
  tessaroTestInit();
  const int mapped[3] = {33, 51, 140}; // 0.13 0.2 0.55 in bytes
  struct Case {
    const char* what;
    std::string before, inKit;
    bool showsMapped;
  };
  const Case cases[] = {
    {"the kit as built: lit", "", "", false},
    {"a light model before the kit", "LightModel { model BASE_COLOR }", "", false},
    {"the kit's own appearance part", "", "appearance SoAppearanceKit { lightModel SoLightModel { model BASE_COLOR } }",
     true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoSeparator* root = readSceneText(skinScene(c.before, c.inKit));
    ASSERT_NE(root, nullptr);
    root->ref();
    const int size = 64;
    const std::vector<unsigned char> rgba = tessaroRenderRGBA(root, size, size);
    root->unref();
    if (rgba.empty())
      GTEST_SKIP() << "no GL context";
    const unsigned char* centre = &rgba[(size_t(size / 2) * size + size / 2) * 4];
    int off = 0;
    for (int k = 0; k < 3; ++k)
      off = std::max(off, std::abs(int(centre[k]) - mapped[k]));
    if (c.showsMapped)
      EXPECT_LE(off, 1) << int(centre[0]) << " " << int(centre[1]) << " " << int(centre[2]);
    else
      EXPECT_GT(off, 10) << "lit: the face reads darker than its mapped colour";
  }
}

} // namespace
