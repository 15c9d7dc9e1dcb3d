// Every engine that places output points on the nodes of a regular grid puts them where the grid
// puts its nodes: at the far corner of a large grid, where a running sum of the float step has
// drifted, the output's extreme coordinates are exactly the corner node's.

#include <gtest/gtest.h>

#include "Mesh3DTestSupport.h"
#include "NodeSearch.h"

#include <Tessaro/mesh/PbRegularCartesianGrid2D.h>
#include <Tessaro/meshnodes/PoMeshContouring.h>
#include <Tessaro/meshnodes/PoMeshCrossSection.h>
#include <Tessaro/meshnodes/PoMeshFilled.h>
#include <Tessaro/meshnodes/PoMeshLevelSurf.h>

#include <Inventor/nodes/SoCoordinate3.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <vector>

using namespace mesh3d_test;
using meshnodes_test::KitScene;

namespace {

const int N = 2000;
// Extents whose step is not exact in float.
const float LO[3] = {-1.3f, 0.1f, -0.7f}, HI[3] = {2.7f, 1.1f, 0.6f};

// f(i, j, k) = i + j + k on a grid of N x N (x 2) nodes: its largest values sit at the far corner.
std::vector<float> cornerRamp(int numZ)
{
  std::vector<float> values;
  values.reserve(size_t(N) * N * size_t(numZ));
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j)
      for (int k = 0; k < numZ; ++k)
        values.push_back(float(i + j + k));
  return values;
}

const PbRegularCartesianGrid2D& grid2D()
{
  static std::unique_ptr<PbRegularCartesianGrid2D> grid;
  if (!grid) {
    grid.reset(new PbRegularCartesianGrid2D(N, N, LO[0], LO[1], HI[0], HI[1], TRUE));
    grid->addValuesSet(0, cornerRamp(1).data(), "ramp");
  }
  return *grid;
}

const PbRegularCartesianGrid3D& grid3D()
{
  static std::unique_ptr<PbRegularCartesianGrid3D> grid;
  if (!grid) {
    grid.reset(new PbRegularCartesianGrid3D(N, N, 2, LO[0], LO[1], LO[2], HI[0], HI[1], HI[2], TRUE));
    grid->addValuesSet(0, cornerRamp(2).data(), "ramp");
  }
  return *grid;
}

// The largest coordinates of every point the kit made in its group parts.
template <class Scene>
SbVec3f largestOutput(Scene& scene, std::initializer_list<const char*> parts)
{
  scene.traverse();
  const float low = -std::numeric_limits<float>::max();
  SbVec3f largest(low, low, low);
  for (const char* part : parts)
    for (SoCoordinate3* c : allOfType<SoCoordinate3>(scene.kit->getPart(part, FALSE)))
      for (int n = 0; n < c->point.getNum(); ++n)
        for (int a = 0; a < 3; ++a)
          largest[a] = std::max(largest[a], c->point[n][a]);
  return largest;
}

// The level just below the corner's value: the output lies in the corner cell.
const float c_level2D = float(2 * (N - 1)) - 0.5f;
const float c_level3D = float(2 * (N - 1) + 1) - 0.5f;

SbVec3f filled2D(int coloring)
{
  KitScene<PoMeshFilled> scene(&grid2D());
  scene.kit->valuesIndex = 0;
  scene.kit->coloringType = coloring;
  scene.isovalues->isovaluesList.setValue(c_level2D);
  return largestOutput(scene, {"groupFilled"});
}

SbVec3f lines2D()
{
  KitScene<PoMeshContouring> scene(&grid2D());
  scene.kit->valuesIndex = 0;
  scene.isovalues->isovaluesList.setValue(c_level2D);
  return largestOutput(scene, {"majorContourLine", "minorContourLine"});
}

SbVec3f levelSurface3D()
{
  Kit3DScene<PoMeshLevelSurf> scene(&grid3D());
  scene.kit->valuesIndex = 0;
  scene.kit->levelValue = c_level3D;
  return largestOutput(scene, {"groupLevelSurf"});
}

// A plane through the corner cell, cutting its last x-edges at 0.3 of a step.
SbVec3f crossSection3D(const char* method, const SbVec3f& normal)
{
  ScopedEnv env("OIV_QORVAL_CROSS_SECTION_METHOD", method);
  const SbVec3f corner = grid3D().getNodeCoord(N - 1, N - 1, 1);
  const float dx = (HI[0] - LO[0]) / float(N - 1);
  Kit3DScene<PoMeshCrossSection> scene(&grid3D());
  scene.kit->plane = SbPlane(normal, corner - SbVec3f(0.3f * dx, 0.0f, 0.0f));
  return largestOutput(scene, {"groupCrossSection"});
}

} // namespace

TEST(GridNodePlacement, OutputMeetsTheGridsFarCorner)
{
  const SbVec3f oblique = SbVec3f(1.0f, 0.001f, 0.0005f) / SbVec3f(1.0f, 0.001f, 0.0005f).length();
  const struct {
    const char* engine;
    std::function<SbVec3f()> run;
    bool is3D;
    bool axes[3]; // the axes along which the largest output coordinate is a node's
  } cases[] = {
    {"2D filled, plain", [] { return filled2D(PoMesh::COLOR_INHERITED); }, false, {true, true, false}},
    {"2D filled, bands", [] { return filled2D(PoMesh::COLOR_CONTOURING); }, false, {true, true, false}},
    {"2D filled, texture", [] { return filled2D(PoMesh::COLOR_TEXTURE_CONTOURING); }, false, {true, true, false}},
    {"2D contour lines", lines2D, false, {true, true, false}},
    {"3D level surface", levelSurface3D, true, {true, true, true}},
    {"3D plane cut, oblique", [&] { return crossSection3D("INTERSECTION", oblique); }, true, {false, true, true}},
    {"3D plane cut, across x",
     [] { return crossSection3D("INTERSECTION", SbVec3f(1, 0, 0)); },
     true,
     {false, true, true}},
    {"3D plane cut as a level surface",
     [&] { return crossSection3D("ISOSURFACE", oblique); },
     true,
     {false, true, true}},
  };
  const SbVec3f corner2D = grid2D().getNodeCoord(N - 1, N - 1);
  const SbVec3f corner3D = grid3D().getNodeCoord(N - 1, N - 1, 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.engine);
    const SbVec3f largest = c.run();
    const SbVec3f& corner = c.is3D ? corner3D : corner2D;
    for (int a = 0; a < 3; ++a) {
      if (c.axes[a]) {
        EXPECT_EQ(largest[a], corner[a]) << "axis " << a;
      }
    }
  }
}
