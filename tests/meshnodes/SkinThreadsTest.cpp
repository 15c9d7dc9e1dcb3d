// Skins split over threads are the one-thread skins bit for bit: the grids' six sides (points,
// normals, colours, texture coordinates) and the unstructured meshes' faces in their order.

#include <gtest/gtest.h>

#include "Fingerprint.h"
#include "Mesh3DTestSupport.h"
#include "MessageCapture.h"
#include "SplitThreads.h"

#include <Tessaro/attributes/PbLinearDataMapping.h>
#include <Tessaro/attributes/PbNonLinearDataMapping.h>
#include <Tessaro/attributes/PbNonLinearDataMapping2.h>
#include <Tessaro/meshnodes/PoMeshSkin.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoQuadMesh.h>
#include <Inventor/nodes/SoTextureCoordinate2.h>
#include <Inventor/nodes/SoVertexProperty.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>

using namespace mesh3d_test;

namespace {

const int NX = 23, NY = 17, NZ = 12;

// Every node under `node` in order, with the data the skin puts in it.
void addNode(Fingerprint& f, SoNode* node)
{
  if (!node) {
    f.add("null");
    return;
  }
  f.add(node->getTypeId().getName().getString());
  if (node->isOfType(SoGroup::getClassTypeId())) {
    auto* group = static_cast<SoGroup*>(node);
    for (int c = 0; c < group->getNumChildren(); ++c)
      addNode(f, group->getChild(c));
  } else if (node->isOfType(SoCoordinate3::getClassTypeId())) {
    f.addField(static_cast<SoCoordinate3*>(node)->point);
  } else if (node->isOfType(SoIndexedShape::getClassTypeId())) {
    f.addField(static_cast<SoIndexedShape*>(node)->coordIndex);
  } else if (node->isOfType(SoQuadMesh::getClassTypeId())) {
    auto* quads = static_cast<SoQuadMesh*>(node);
    f.add(quads->verticesPerColumn.getValue());
    f.add(quads->verticesPerRow.getValue());
    f.add(quads->startIndex.getValue());
    addNode(f, quads->vertexProperty.getValue());
  } else if (node->isOfType(SoVertexProperty::getClassTypeId())) {
    f.addField(static_cast<SoVertexProperty*>(node)->orderedRGBA);
    f.addField(static_cast<SoVertexProperty*>(node)->texCoord);
  } else if (node->isOfType(SoMaterial::getClassTypeId())) {
    f.addField(static_cast<SoMaterial*>(node)->diffuseColor);
    f.addField(static_cast<SoMaterial*>(node)->transparency);
  } else if (node->isOfType(SoNormal::getClassTypeId())) {
    f.addField(static_cast<SoNormal*>(node)->vector);
  } else if (node->isOfType(SoTextureCoordinate2::getClassTypeId())) {
    f.addField(static_cast<SoTextureCoordinate2*>(node)->point);
  }
}

// Grids with a wavy node placement (the curvilinear one bends its sides), and tetrahedra and
// hexahedra over the same nodes, their cells in a scrambled order so that the cells of one
// thread's range are spread over the whole list.
PbMesh3D* makeMesh(const std::string& kind)
{
  std::vector<float> x, y, z;
  for (int i = 0; i < NX; ++i)
    for (int j = 0; j < NY; ++j)
      for (int k = 0; k < NZ; ++k) {
        x.push_back(0.1f * float(i) + 0.01f * std::sin(float(j + k)));
        y.push_back(0.1f * float(j) + 0.01f * std::cos(float(i * k)));
        z.push_back(0.1f * float(k) + 0.02f * std::sin(float(i + 2 * j)));
      }
  PbMesh3D* mesh = nullptr;
  const auto node = [](int i, int j, int k) { return (i * NY + j) * NZ + k; };
  std::vector<int> cells;
  if (kind == "regular") {
    mesh = new PbRegularCartesianGrid3D(NX, NY, NZ, -1, 0, 0.5f, 2, 1.5f, 2.5f, TRUE);
  } else if (kind == "paral") {
    std::vector<float> ax, ay, az;
    for (int i = 0; i < NX; ++i)
      ax.push_back(float(i * i) * 0.01f);
    for (int j = 0; j < NY; ++j)
      ay.push_back(float(j) * 0.2f);
    for (int k = 0; k < NZ; ++k)
      az.push_back(float(k) * 0.3f + float(k * k) * 0.001f);
    mesh = new PbParalCartesianGrid3D(NX, NY, NZ, ax.data(), ay.data(), az.data(), TRUE);
  } else if (kind == "cartesian") {
    mesh = new PbCartesianGrid3D(NX, NY, NZ, x.data(), y.data(), z.data(), TRUE);
  } else {
    for (int i = 0; i + 1 < NX; ++i)
      for (int j = 0; j + 1 < NY; ++j)
        for (int k = 0; k + 1 < NZ; ++k) {
          const int c[8] = {node(i, j, k),     node(i + 1, j, k),     node(i + 1, j + 1, k),     node(i, j + 1, k),
                            node(i, j, k + 1), node(i + 1, j, k + 1), node(i + 1, j + 1, k + 1), node(i, j + 1, k + 1)};
          if (kind == "hexahedra") {
            cells.insert(cells.end(), c, c + 8);
          } else {
            // Kuhn's six tetrahedra along the main diagonal 0-6.
            const int paths[6][2] = {{1, 2}, {1, 5}, {3, 2}, {3, 7}, {4, 5}, {4, 7}};
            for (const auto& p : paths)
              cells.insert(cells.end(), {c[0], c[p[0]], c[p[1]], c[6]});
          }
        }
    const int size = kind == "hexahedra" ? 8 : 4;
    const int numCells = int(cells.size()) / size;
    // Every 7th cell of a run of primes apart: a fixed scramble.
    std::vector<int> scrambled;
    for (int c = 0; c < numCells; ++c) {
      const int from = int((long(c) * 7919) % numCells);
      scrambled.insert(scrambled.end(), cells.begin() + from * size, cells.begin() + (from + 1) * size);
    }
    if (kind == "hexahedra")
      mesh = new PbHexahedronMesh3D(NX * NY * NZ, x.data(), y.data(), z.data(), numCells, scrambled.data(), TRUE);
    else
      mesh = new PbTetrahedronMesh3D(NX * NY * NZ, x.data(), y.data(), z.data(), numCells, scrambled.data(), TRUE);
  }
  addSets(mesh);
  return mesh;
}

// With `mapping`, the kit maps through it instead of the scene's linear mapping; with `check`,
// the kit is handed over once drawn.
std::string skinPrint(const std::string& kind, int coloring, int set, PbDataMapping* mapping = nullptr,
                      const std::function<void(PoMeshSkin* kit)>& check = {})
{
  std::unique_ptr<PbMesh3D> mesh(makeMesh(kind));
  Kit3DScene<PoMeshSkin> scene(mesh.get());
  scene.kit->valuesIndex = set;
  scene.kit->coloringType = coloring;
  if (mapping)
    scene.kit->setDataMapping(mapping);
  scene.traverse();
  Fingerprint f;
  addNode(f, scene.kit->getPart("groupSkin", FALSE));
  addNode(f, scene.kit->getPart("appearance.material", FALSE));
  if (check)
    check(scene.kit);
  if (mapping)
    scene.kit->setDataMapping(nullptr);
  return f.text();
}

// Set when the application's colour code runs on any thread but the test's.
std::atomic<bool> g_appCodeOffThread{false};
std::thread::id g_testThread;

void noteThread()
{
  if (std::this_thread::get_id() != g_testThread)
    g_appCodeOffThread = true;
}

// An application's mapping: stripes of the value, its colour in a buffer of the mapping's.
class StripedMapping : public PbDataMapping {
  const SbColor* computeColor(float value, float& transparency) const override
  {
    transparency = 0.5f;
    return computeColor(value);
  }
  const SbColor* computeColor(float value) const override
  {
    noteThread();
    const float stripe = float(int(std::floor(value * 4.0f)) & 1);
    m_color.setValue(stripe, 0.5f, 1.0f - stripe);
    return &m_color;
  }
  mutable SbColor m_color;
};

const SbColor* appRed(float value)
{
  noteThread();
  static SbColor color;
  color.setValue(value > 1.0f ? 1.0f : 0.0f, 0.0f, 0.0f);
  return &color;
}

// Every kind of mapping the skin may meet, with thresholds and transparency on some.
PbDataMapping* makeMapping(const std::string& kind)
{
  const SbColor red(1, 0, 0), green(0, 1, 0), blue(0, 0, 1);
  if (kind == "linear") {
    auto* m = new PbLinearDataMapping;
    m->setValues(0.2f, blue, 0.1f, 1.9f, red, 0.7f);
    m->setMinThreshold(0.3f, green, 0.2f);
    m->setMaxThreshold(1.7f); // no colour: none above
    m->enableThresholds(1, 1);
    m->enableTransparency(1);
    return m;
  }
  if (kind == "non-linear") {
    auto* m = new PbNonLinearDataMapping;
    m->setMaxThreshold(1.2f, red, 0.0f);
    m->enableThresholds(0, 1);
    return m;
  }
  if (kind == "non-linear, application's function") {
    auto* m = new PbNonLinearDataMapping;
    m->setRGBFunction(appRed);
    return m;
  }
  if (kind == "levels" || kind == "linear levels") {
    auto* m = new PbNonLinearDataMapping2;
    const float values[] = {0.4f, 0.9f, 1.6f};
    const SbColor colors[] = {blue, green, red, blue};
    const float transparencies[] = {0.0f, 0.3f, 0.6f, 0.9f};
    m->setValues(kind == "levels" ? PbNonLinearDataMapping2::NON_LINEAR_PER_LEVEL
                                  : PbNonLinearDataMapping2::LINEAR_PER_LEVEL,
                 3, values, colors, transparencies);
    m->enableTransparency(1);
    return m;
  }
  auto* m = new StripedMapping;
  m->enableTransparency(1);
  return m;
}

} // namespace

TEST(SkinThreads, SplitSkinsAreTheOneThreadSkins)
{
  for (const char* kind : {"regular", "paral", "cartesian", "tetrahedra", "hexahedra"})
    for (int coloring : {0, 1, 3, 4})
      for (int set : {X_SET, CELL_SET}) {
        SCOPED_TRACE(std::string(kind) + ", colouring " + std::to_string(coloring) + ", set " + std::to_string(set));
        std::string one;
        {
          SplitThreads split(1);
          one = skinPrint(kind, coloring, set);
        }
        for (int threads : {3, 8}) {
          SplitThreads split(threads, 64);
          EXPECT_EQ(skinPrint(kind, coloring, set), one) << threads << " threads";
        }
      }
}

// Mapped colours of every kind of data mapping, split over threads, are the one-thread colours,
// and each is the mapping's own colour of its vertex's value (the x set gives each node its x).
// The application's colour code runs on the calling thread only.
TEST(SkinThreads, EveryKindOfMappingColoursTheSplitSkin)
{
  g_testThread = std::this_thread::get_id();
  g_appCodeOffThread = false;
  for (const char* mappingKind :
       {"linear", "non-linear", "non-linear, application's function", "levels", "linear levels", "application's"})
    for (const char* kind : {"regular", "paral", "cartesian"})
      for (int set : {X_SET, CELL_SET}) {
        SCOPED_TRACE(std::string(mappingKind) + " mapping, " + kind + ", set " + std::to_string(set));
        std::unique_ptr<PbDataMapping> mapping(makeMapping(mappingKind));
        std::string one;
        {
          SplitThreads split(1);
          one = skinPrint(kind, PoMesh::COLOR_MAPPING, set, mapping.get());
        }
        for (int threads : {3, 8}) {
          SplitThreads split(threads, 64);
          const auto checkColours = [&](PoMeshSkin* kit) {
            if (set != X_SET)
              return;
            auto* group = static_cast<SoGroup*>(kit->getPart("groupSkin", FALSE));
            auto* material = static_cast<SoMaterial*>(kit->getPart("appearance.material", FALSE));
            ASSERT_TRUE(group && material);
            const SoMFVec3f* points = nullptr;
            for (int c = 0; c < group->getNumChildren(); ++c)
              if (group->getChild(c)->isOfType(SoCoordinate3::getClassTypeId()))
                points = &static_cast<SoCoordinate3*>(group->getChild(c))->point;
            ASSERT_NE(points, nullptr);
            ASSERT_EQ(material->diffuseColor.getNum(), points->getNum());
            const bool withTransparency = mapping->isTransparencyEnabled();
            ASSERT_EQ(material->transparency.getNum(), withTransparency ? points->getNum() : 1);
            for (int v = 0; v < points->getNum(); ++v) {
              float transparency = 1.0f;
              const SbColor* color = mapping->getRGBColor((*points)[v][0], transparency);
              const SbColor want = color ? *color : SbColor(0, 0, 0);
              ASSERT_EQ(material->diffuseColor[v], want) << "vertex " << v;
              if (withTransparency) {
                ASSERT_EQ(material->transparency[v], color ? transparency : 1.0f) << "vertex " << v;
              }
            }
          };
          EXPECT_EQ(skinPrint(kind, PoMesh::COLOR_MAPPING, set, mapping.get(), checkColours), one)
            << threads << " threads";
        }
      }
  EXPECT_FALSE(g_appCodeOffThread);
}

// The grid skins were reorganised in steps: the one-thread skins are the ones drawn before
// (fingerprints taken with the earlier build).
TEST(SkinThreads, GridSkinsAreUnchanged)
{
  const struct {
    const char* kind;
    int coloring;
    int set;
    const char* print;
  } rows[] = {
    {"regular", 0, X_SET, "d1b341f95a8ff5fd"},      {"regular", 1, X_SET, "121578b9518da0c6"},
    {"paral", 1, CELL_SET, "d3447299ddc5eb7b"},     {"paral", 3, X_SET, "1b2bd44c6ac7a4d6"},
    {"cartesian", 0, X_SET, "5bca776842abe1a3"},    {"cartesian", 1, X_SET, "e7510a0e13017cdf"},
    {"cartesian", 1, CELL_SET, "ff787b869e49b5e0"}, {"cartesian", 4, X_SET, "19f756edc1353b89"},
  };
  SplitThreads split(1);
  for (const auto& row : rows)
    EXPECT_EQ(skinPrint(row.kind, row.coloring, row.set), row.print)
      << row.kind << ", colouring " << row.coloring << ", set " << row.set;
}

// A curved grid with one non-finite node: the sides through it are left out with a warning and
// the other sides are drawn, their points checked and framed on every thread count (the skin is
// large enough for the check of its coordinates to split).
class SkinNonFinite : public MessageCapture {};

TEST_F(SkinNonFinite, SidesThroughANonFiniteNodeAreLeftOutTheOthersDrawn)
{
  const int n = 40;
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    int i, j, k;
    float value;
    int sides; // drawn
  } rows[] = {
    {0, 7, 9, inf, 5},         // inside side i = 0 only
    {n - 1, n - 1, 0, nan, 3}, // a corner: three sides
    {5, 0, n - 1, -inf, 4},    // an edge: two sides
    {5, 6, 7, nan, 6},         // inside the grid: no side touches it
  };
  for (const auto& row : rows)
    for (int threads : {1, 3, 8}) {
      SCOPED_TRACE(::testing::Message() << "node " << row.i << ", " << row.j << ", " << row.k << "; " << threads
                                        << " threads");
      std::vector<float> x, y, z;
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
          for (int k = 0; k < n; ++k) {
            x.push_back(0.1f * float(i) + 0.01f * std::sin(float(j + k)));
            y.push_back(0.1f * float(j));
            z.push_back(0.1f * float(k));
          }
      x[size_t((row.i * n + row.j) * n + row.k)] = row.value;
      PbCartesianGrid3D mesh(n, n, n, x.data(), y.data(), z.data(), TRUE);
      messages.clear();
      SplitThreads split(threads, 16);
      Kit3DScene<PoMeshSkin> scene(&mesh);
      scene.traverse();
      auto* group = static_cast<SoGroup*>(scene.kit->getPart("groupSkin", FALSE));
      ASSERT_NE(group, nullptr);
      int quadMeshes = 0;
      for (int c = 0; c < group->getNumChildren(); ++c)
        quadMeshes += group->getChild(c)->isOfType(SoQuadMesh::getClassTypeId()) ? 1 : 0;
      EXPECT_EQ(quadMeshes, row.sides);
      EXPECT_EQ(contains("grid sides touching a non-finite point"), row.sides < 6);
      EXPECT_FALSE(contains("left out: it holds a non-finite value"));
      // Every point in the coordinates is finite: the viewer frames the drawn sides.
      for (int c = 0; c < group->getNumChildren(); ++c)
        if (group->getChild(c)->isOfType(SoCoordinate3::getClassTypeId())) {
          const SoMFVec3f& points = static_cast<SoCoordinate3*>(group->getChild(c))->point;
          for (int p = 0; p < points.getNum(); ++p)
            ASSERT_TRUE(std::isfinite(points[p][0]) && std::isfinite(points[p][1]) && std::isfinite(points[p][2]))
              << "point " << p;
        }
    }
}
