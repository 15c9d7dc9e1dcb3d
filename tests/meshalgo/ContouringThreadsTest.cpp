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

// Every byte of both outputs, from an engine reused for a second call as a rebuild does.
std::string outputs(const PbMesh2D& mesh, const std::vector<float>& values, const std::vector<float>& z,
                    const std::vector<float>& levels)
{
  const PbIsovaluesList list = isoList(levels);
  const PbLinearDataMapping mapping = blueToRed();
  std::string out;
  PiContouringLines lines;
  lines.setDataMapping(&mapping);
  lines.setIsovaluesList(&list);
  PiContouringFilled bands;
  bands.setDataMapping(&mapping);
  bands.setIsovaluesList(&list);
  for (const float* heights : {static_cast<const float*>(nullptr), z.data()}) {
    Tisoline_list result{};
    lines.setMesh(&mesh, heights);
    lines.getLines(values.data(), heights, &result);
    for (int k = 0; k < result.num_isolines; ++k) {
      addBytes(out, &result.isolines[k].num_points, 1);
      addBytes(out, result.isolines[k].points, result.isolines[k].num_points);
      addBytes(out, &result.isovalues[k], 1);
      addBytes(out, &result.isoIndices[k], 1);
    }
    SoGroup* group = new SoGroup;
    group->ref();
    SoMaterial* material = new SoMaterial;
    material->ref();
    bands.setMesh(&mesh, heights);
    bands.fillSurf(values.data(), heights, group, material, new SoMaterialBinding);
    const SoMFVec3f& points = static_cast<SoCoordinate3*>(group->getChild(1))->point;
    const SoMFInt32& index = static_cast<SoIndexedFaceSet*>(group->getChild(2))->coordIndex;
    addBytes(out, material->diffuseColor.getValues(0), material->diffuseColor.getNum());
    addBytes(out, points.getValues(0), points.getNum());
    addBytes(out, index.getValues(0), index.getNum());
    out += "|" + std::to_string(material->diffuseColor.getNum()) + "," + std::to_string(points.getNum()) + "," +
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

} // namespace
