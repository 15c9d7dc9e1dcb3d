// Headless renders of mesh sides: the walls are lit from the viewer's side, whichever way they
// face, although the scene-graph library would light its own quad-mesh normals from behind.

#include <gtest/gtest.h>

#include "MeshNodesTestSupport.h"
#include "RenderHelper.h"

#include <Tessaro/meshnodes/PoMeshSides.h>

#include <Inventor/nodes/SoRotation.h>

using namespace meshnodes_test;

namespace {

const int kSize = 128;

// The mean brightness (r + g + b) of the drawn pixels, and their number.
std::pair<int, int> meanBrightness(const std::vector<unsigned char>& rgba)
{
  long sum = 0;
  int drawn = 0;
  for (size_t p = 0; p + 3 < rgba.size(); p += 4) {
    const int s = rgba[p] + rgba[p + 1] + rgba[p + 2];
    drawn += s > 0;
    sum += s;
  }
  return {drawn > 0 ? int(sum / drawn) : 0, drawn};
}

} // namespace

TEST(PoMeshSidesRender, WallsAreLitFromEitherSide)
{
  // Walls hanging down and standing up, on a quadrangle mesh and on a regular grid.
  for (float threshold : {-1.0f, 1.0f}) {
    for (bool grid : {false, true}) {
      SCOPED_TRACE(std::string(grid ? "grid" : "quadrangles") + (threshold < 0 ? " down" : " up"));
      std::unique_ptr<PbMesh2D> mesh(grid ? makeRegular() : makeQuadrangles());
      KitScene<PoMeshSides> scene(mesh.get());
      scene.kit->thresholdType = PoMeshSides::THRESHOLD_VALUE;
      scene.kit->thresholdValue = threshold;
      // Seen from the low-y side, a little from above: the near wall faces the viewer, the far
      // one shows its back.
      SoSeparator* view = new SoSeparator;
      view->ref();
      SoRotation* rotation = new SoRotation;
      rotation->rotation.setValue(SbVec3f(1, 0, 0), -1.2f);
      view->addChild(rotation);
      view->addChild(scene.root);
      const std::vector<unsigned char> rgba = tessaroRenderRGBA(view, kSize, kSize);
      view->unref();
      if (rgba.empty())
        GTEST_SKIP() << "no headless GL context";
      const std::pair<int, int> b = meanBrightness(rgba);
      ASSERT_GT(b.second, 500) << "the walls are drawn";
      EXPECT_GT(b.first, 3 * 100) << "the default grey material under the headlight";
    }
  }
}
