// Lines and filled bands of large 2D meshes, split over several threads: every output the same,
// value for value and in the same order, as on one thread.
#include "ContouringTestSupport.h"
#include "SplitThreads.h"

#include <Tessaro/meshalgo/PiContouringFilled.h>
#include <Tessaro/meshalgo/PiContouringLines.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

class ContouringThreadsTest : public ContouringFixture {};

// Hills and saddles rounded to quarters, so that many nodes equal an isovalue and the levels
// move; a few NaN nodes.
std::vector<float> field(int nx, int ny)
{
  std::vector<float> v(std::size_t(nx) * std::size_t(ny));
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j) {
      const double x = double(i) / (nx - 1), y = double(j) / (ny - 1);
      v[std::size_t(i) * ny + j] = float(std::round(16.0 * (std::sin(9 * x) * std::cos(7 * y) + 2 * x + y)) / 4.0);
    }
  v[std::size_t(nx / 2) * ny + ny / 3] = std::numeric_limits<float>::quiet_NaN();
  v[std::size_t(nx / 3) * ny + ny / 2] = std::numeric_limits<float>::quiet_NaN();
  return v;
}

template <class T>
void addBytes(std::string& out, const T* values, int count)
{
  out.append(reinterpret_cast<const char*>(values), sizeof(T) * std::size_t(count));
}

// The lines of one tracing as text: per line its isovalue, list position and every point.
std::string lineBytes(const Tisoline_list& result)
{
  std::string out;
  for (int k = 0; k < result.num_isolines; ++k) {
    addBytes(out, &result.isolines[k].num_points, 1);
    addBytes(out, result.isolines[k].points, result.isolines[k].num_points);
    addBytes(out, &result.isovalues[k], 1);
    addBytes(out, &result.isoIndices[k], 1);
  }
  return out;
}

// Every byte of both outputs, from an engine reused for a second call as a rebuild does; the
// bands once more with transparencies (one more field per face to write).
std::string outputs(const PbMesh2D& mesh, const std::vector<float>& values, const std::vector<float>& z,
                    const std::vector<float>& levels)
{
  const PbIsovaluesList list = isoList(levels);
  const PbLinearDataMapping mapping = blueToRed();
  PbLinearDataMapping transparent;
  transparent.setValues(0.0f, SbColor(0, 0, 1), 0.25f, 10.0f, SbColor(1, 0, 0), 0.75f);
  transparent.enableTransparency(1);
  std::string out;
  PiContouringLines lines;
  lines.setDataMapping(&mapping);
  lines.setIsovaluesList(&list);
  PiContouringFilled bands;
  bands.setIsovaluesList(&list);
  struct Run {
    const float* heights;
    const PbDataMapping* mapping;
  };
  for (const Run run : {Run{nullptr, &mapping}, Run{z.data(), &mapping}, Run{nullptr, &transparent}}) {
    if (run.mapping == &mapping) {
      Tisoline_list result{};
      lines.setMesh(&mesh, run.heights);
      lines.getLines(values.data(), run.heights, &result);
      out += lineBytes(result);
    }
    SoGroup* group = new SoGroup;
    group->ref();
    SoMaterial* material = new SoMaterial;
    material->ref();
    bands.setDataMapping(run.mapping);
    bands.setMesh(&mesh, run.heights);
    bands.fillSurf(values.data(), run.heights, group, material, new SoMaterialBinding);
    const SoMFVec3f& points = static_cast<SoCoordinate3*>(group->getChild(1))->point;
    const SoMFInt32& index = static_cast<SoIndexedFaceSet*>(group->getChild(2))->coordIndex;
    addBytes(out, material->diffuseColor.getValues(0), material->diffuseColor.getNum());
    addBytes(out, material->transparency.getValues(0), material->transparency.getNum());
    addBytes(out, points.getValues(0), points.getNum());
    addBytes(out, index.getValues(0), index.getNum());
    out += "|" + std::to_string(material->diffuseColor.getNum()) + "," +
           std::to_string(material->transparency.getNum()) + "," + std::to_string(points.getNum()) + "," +
           std::to_string(index.getNum()) + "|";
    material->unref();
    group->unref();
  }
  return out;
}

// Every mesh class; the grid large enough for several runs of the point passes, the levels one
// (tied to node values) or several (some tied).
TEST_F(ContouringThreadsTest, EveryThreadCountGivesTheOneThreadOutput)
{
  struct Size {
    int nx, ny;
  };
  for (const Size size : {Size{41, 23}, Size{307, 251}}) {
    const std::vector<float> values = field(size.nx, size.ny);
    std::vector<float> z(values.size());
    for (std::size_t n = 0; n < z.size(); ++n)
      z[n] = float(n % 17) * 0.125f;
    for (const MeshKind& kind : meshKinds()) {
      if (kind.kind == PiContouring::INDEXED_ELEMENTS && size.nx > 100)
        continue;
      const std::unique_ptr<PbMesh2D> mesh = kind.make(size.nx, size.ny);
      for (const std::vector<float>& levels : {std::vector<float>{1.5f}, std::vector<float>{0.25f, 1.0f, 1.3f, 2.5f}}) {
        std::string one;
        {
          SplitThreads split(1);
          one = outputs(*mesh, values, z, levels);
        }
        ASSERT_GT(one.size(), 1000u);
        for (int threads : {2, 3, 8}) {
          SplitThreads split(threads);
          EXPECT_TRUE(outputs(*mesh, values, z, levels) == one)
            << kind.name << " " << size.nx << " x " << size.ny << ", " << levels.size() << " levels, " << threads
            << " threads";
        }
      }
    }
  }
}

// The grid's crossings are linked by blocks of crossings and the lines walked one isovalue per
// thread, then put back in the one-thread order. Fields with many closed loops beside open lines,
// loops and lines running through many blocks, saddles in every cell, levels equal to node
// values (moved off them) and NaN nodes: the same lines, in the same order, point for point, on
// every thread count, and the links as consistent as on one thread.
TEST_F(ContouringThreadsTest, SplitLinksAndLineWalksGiveTheOneThreadLines)
{
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    int nx, ny;
    std::function<float(int i, int j)> value;
    std::vector<float> levels;
    bool loops; ///< some lines are closed
  };
  auto rings = [nan](int i, int j) {
    if ((i * 7 + j * 3) % 97 == 0)
      return nan;
    return float((i - 28) * (i - 28) + (j - 28) * (j - 28));
  };
  const std::vector<Case> cases = {
    // Bumps: rings of closed loops around every hill and pit, open lines along the tilt.
    {"bumps",
     90,
     70,
     [](int i, int j) { return float(std::cos(0.45 * i) * std::cos(0.4 * j) + 0.02 * i); },
     {-0.6f, -0.2f, 0.1f, 0.35f, 0.8f, 1.5f},
     true},
    // Long diagonal lines crossing the whole grid, levels equal to node values.
    {"diagonal, levels on nodes",
     60,
     80,
     [](int i, int j) { return float(i + 2 * j) * 0.25f; },
     {2.0f, 5.0f, 5.25f, 20.0f, 30.5f},
     false},
    // A saddle in every cell at every level (values alternate around each cell).
    {"checkerboard",
     31,
     29,
     [](int i, int j) { return float(((i + j) % 2 ? 1.0f : -1.0f) * (1.0f + 0.01f * float(i * j % 7))); },
     {-0.5f, 0.0f, 0.5f},
     false},
    // Concentric rings, one level on the centre node, holes of NaN.
    {"rings with NaN", 57, 57, rings, {0.0f, 9.0f, 100.0f, 400.0f, 401.0f, 800.0f}, true},
    {"two by two", 2, 2, [](int i, int j) { return float(i + 2 * j); }, {0.5f, 1.5f, 2.5f}, false},
    // One level: its sides are found by blocks of rows in the pass over the values; the level
    // equal to node values that lie on the blocks' first and last rows.
    {"diagonal, one level on nodes", 60, 80, [](int i, int j) { return float(i + 2 * j) * 0.25f; }, {5.0f}, false},
    {"rings with NaN, one level on nodes", 57, 57, rings, {400.0f}, false},
  };
  for (const Case& c : cases) {
    std::vector<float> values(std::size_t(c.nx) * std::size_t(c.ny));
    for (int i = 0; i < c.nx; ++i)
      for (int j = 0; j < c.ny; ++j)
        values[std::size_t(i) * std::size_t(c.ny) + std::size_t(j)] = c.value(i, j);
    const PbIsovaluesList list = isoList(c.levels);
    for (const GridKind& kind : gridKinds()) {
      const std::unique_ptr<PbGrid2D> grid = kind.make(c.nx, c.ny);
      auto run = [&](int threads, int& numClosed, int& numOpen) {
        SplitThreads split(threads);
        Probe<PiContouringLines> engine;
        engine.setIsovaluesList(&list);
        Tisoline_list result{};
        engine.setMesh(grid.get(), nullptr);
        engine.traceContours(values.data(), nullptr);
        expectConsistentLinks(engine);
        engine.getLines(values.data(), nullptr, &result);
        numClosed = numOpen = 0;
        for (int k = 0; k < result.num_isolines; ++k) {
          const Ppoint_list3& line = result.isolines[k];
          const Ppoint3& a = line.points[0];
          const Ppoint3& b = line.points[line.num_points - 1];
          const bool closed = line.num_points > 2 && a.x == b.x && a.y == b.y && a.z == b.z;
          (closed ? numClosed : numOpen)++;
        }
        return lineBytes(result);
      };
      int numClosed = 0, numOpen = 0;
      const std::string one = run(1, numClosed, numOpen);
      EXPECT_GT(numOpen, 0) << c.name << ", " << kind.name;
      if (c.loops) {
        EXPECT_GT(numClosed, 1) << c.name << ", " << kind.name;
      }
      for (int threads : {2, 3, 8}) {
        int closed = 0, open = 0;
        EXPECT_TRUE(run(threads, closed, open) == one) << c.name << ", " << kind.name << ", " << threads << " threads";
      }
    }
  }
}

} // namespace
