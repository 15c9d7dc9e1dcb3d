// Headless render of a stream surface: its quad meshes are lit from the viewer's side.

#include <gtest/gtest.h>

#include "../meshnodes/MeshNodesTestSupport.h"
#include "RenderHelper.h"

#include <Tessaro/mesh/PbRegularCartesianGrid3D.h>
#include <Tessaro/streamnodes/PoStreamSurface.h>

#include <Inventor/nodes/SoRotation.h>

using namespace meshnodes_test;

// Each pass builds a new scene, renders it off screen and compares the mean brightness of the
// drawn pixels with a fixed floor.
TEST(PoStreamSurfaceRender, SurfaceIsLitFromEitherSide)
{
  tessaroTestNodesInit();
  std::unique_ptr<PbRegularCartesianGrid3D> grid(
    new PbRegularCartesianGrid3D(9, 9, 3, -2.0f, -2.0f, 0.0f, 2.0f, 2.0f, 1.0f, TRUE));
  std::vector<SbVec3f> vectors(size_t(grid->getNumNodes()), SbVec3f(0.0f, 1.0f, 0.0f));
  grid->addVecsSet(0, vectors.data(), "v");
  // Seen from above and from below.
  for (float angle : {0.3f, 3.4f}) {
    SCOPED_TRACE(angle);
    SoSeparator* root = new SoSeparator;
    root->ref();
    SoRotation* rotation = new SoRotation;
    rotation->rotation.setValue(SbVec3f(1, 0, 0), angle);
    root->addChild(rotation);
    PoTestProperty* node = new PoTestProperty;
    // The element is given a raw pointer, so the grid must outlive the render; it is declared
    // outside the loop and serves both angles.
    node->setter = [&](SoState* state, PoTestProperty* n) { PoMeshElement::set(state, n, grid.get()); };
    root->addChild(node);
    PoStreamSurface* kit = new PoStreamSurface;
    kit->vecsIndex = 0;
    kit->startPoints.setValue(0.0f, -1.8f, 0.5f);
    kit->rakeLength = 3.0f;
    kit->numLinesPerRake = 6;
    root->addChild(kit);
    const std::vector<unsigned char> rgba = tessaroRenderRGBA(root, 128, 128);
    root->unref();
    if (rgba.empty())
      GTEST_SKIP() << "no headless GL context";
    long sum = 0;
    int drawn = 0;
    for (size_t p = 0; p + 3 < rgba.size(); p += 4) {
      const int s = rgba[p] + rgba[p + 1] + rgba[p + 2];
      // A pixel counts as drawn when its three channels add up to more than zero, so black ones do
      // not pull the mean down.
      drawn += s > 0;
      sum += s;
    }
    // Stops the test before the division below could meet a zero count.
    ASSERT_GT(drawn, 1000);
    // The sum takes three channels a pixel, so 300 is a mean of 100 per channel.
    EXPECT_GT(sum / drawn, 3 * 100) << "the default grey material under the headlight";
  }
}
