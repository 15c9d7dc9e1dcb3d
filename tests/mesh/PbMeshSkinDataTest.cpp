/*
 * Checks the container that collects the outer faces of a volume mesh. A face added a second time,
 * in whatever node order, cancels the first, so that facets shared by two cells vanish and the
 * outer ones remain. The cases look at the cancellation itself, at the restartable iteration, and
 * at the order in which faces are read back, which depends on a bucket count. Expected orders come
 * from a small model of the hash in this code. The last case compares skins of tetrahedron and
 * hexahedron meshes collected with several thread counts against the one-thread result.
 */
#include <gtest/gtest.h>

#include <Tessaro/mesh/PbHexahedronMesh3D.h>
#include <Tessaro/mesh/PbMeshSkinData.h>
#include <Tessaro/mesh/PbTetrahedronMesh3D.h>

#include "SplitThreads.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace {

using Face3 = std::array<int, 4>; // cell, then the three nodes

// Restarts the iteration and reads it to the end, so it can be called repeatedly on the same skin.
// It leaves the iteration finished: a caller that reads faces itself afterwards has to restart it.
std::vector<Face3> faces3(PbMeshSkinData& skin)
{
  std::vector<Face3> faces;
  Face3 f;
  skin.startGettingFace3p();
  while (skin.getFace3p(f[0], f[1], f[2], f[3]))
    faces.push_back(f);
  return faces;
}

// The facets of a tetrahedron (local nodes (0,1,2) (0,2,3) (0,3,1) (1,3,2)).
void addTetrahedron(PbMeshSkinData& skin, int cell, std::array<int, 4> n)
{
  skin.addFace3p(cell, n[0], n[1], n[2]);
  skin.addFace3p(cell, n[0], n[2], n[3]);
  skin.addFace3p(cell, n[0], n[3], n[1]);
  skin.addFace3p(cell, n[1], n[3], n[2]);
}

TEST(PbMeshSkinData, SharedFacesCancelWhateverTheirNodeOrder)
{
  PbMeshSkinData skin;
  skin.init3pFaceList(2);
  addTetrahedron(skin, 0, {0, 1, 2, 3});
  addTetrahedron(skin, 1, {3, 2, 1, 4}); // shares (1, 2, 3), given as (3, 2, 1)
  // Eight facets are added and the shared one appears twice, so both of its entries go: 8 - 2 = 6.
  EXPECT_EQ(skin.getNumFace3p(), 6);
  for (const Face3& f : faces3(skin)) {
    std::array<int, 3> key = {f[1], f[2], f[3]};
    std::sort(key.begin(), key.end());
    EXPECT_NE(key, (std::array<int, 3>{1, 2, 3})) << "the shared face is gone";
  }
  // Each remaining face keeps its cell's node order.
  const std::vector<Face3> faces = faces3(skin);
  // This is the third facet of cell 0, nodes n[0], n[3], n[1]. Sorting may serve to match faces,
  // but the stored order has to stay as given because it carries the orientation.
  EXPECT_NE(std::find(faces.begin(), faces.end(), Face3{0, 0, 3, 1}), faces.end());
}

TEST(PbMeshSkinData, TrianglesAndQuadranglesNeverCancelEachOther)
{
  PbMeshSkinData skin;
  skin.init3pFaceList(0);
  skin.init4pFaceList(0);
  skin.addFace3p(0, 1, 2, 3);
  // The quadrangle contains the three nodes of the triangle, which must not be enough to make them
  // match.
  skin.addFace4p(1, 1, 2, 3, 4);
  EXPECT_EQ(skin.getNumFace3p(), 1);
  EXPECT_EQ(skin.getNumFace4p(), 1);
  // The same four nodes in reverse order remove the quadrangle added for cell 1.
  skin.addFace4p(2, 4, 3, 2, 1);
  EXPECT_EQ(skin.getNumFace4p(), 0);
  skin.addFace4p(3, 1, 2, 3, 4);
  skin.addFace4p(4, 2, 3, 4, 1);
  // Cells 3 and 4 have cancelled each other, so this third copy is stored as a new face. That is
  // why cell 5 and its own node order are read back below.
  skin.addFace4p(5, 3, 4, 1, 2);
  EXPECT_EQ(skin.getNumFace4p(), 1) << "a face added three times is present again";
  int cell, a, b, c, d;
  skin.startGettingFace4p();
  ASSERT_EQ(skin.getFace4p(cell, a, b, c, d), 1);
  EXPECT_EQ(cell, 5);
  EXPECT_EQ((std::array<int, 4>{a, b, c, d}), (std::array<int, 4>{3, 4, 1, 2}));
}

TEST(PbMeshSkinData, IterationEndsUntilRestarted)
{
  PbMeshSkinData skin;
  skin.init3pFaceList(10);
  skin.addFace3p(0, 0, 1, 2);
  int cell, a, b, c;
  skin.startGettingFace3p();
  EXPECT_EQ(skin.getFace3p(cell, a, b, c), 1);
  EXPECT_EQ(skin.getFace3p(cell, a, b, c), 0);
  // A finished iteration keeps returning 0 and does not wrap round to the first face.
  EXPECT_EQ(skin.getFace3p(cell, a, b, c), 0);
  skin.startGettingFace3p();
  EXPECT_EQ(skin.getFace3p(cell, a, b, c), 1);
  // A further reset also empties the list; it does more than prepare for a new size.
  skin.init3pFaceList(10);
  EXPECT_EQ(skin.getNumFace3p(), 0);
  skin.startGettingFace3p();
  EXPECT_EQ(skin.getFace3p(cell, a, b, c), 0);
}

TEST(PbMeshSkinData, AddingBeforeTheFirstResetWorks)
{
  PbMeshSkinData skin;
  skin.addFace3p(0, 4, 5, 6);
  skin.addFace4p(0, 4, 5, 6, 7);
  EXPECT_EQ(skin.getNumFace3p(), 1);
  EXPECT_EQ(skin.getNumFace4p(), 1);
}

// The bucket count (a tenth of the expected faces, at least 100, fixed by the first reset) decides
// the order in which faces come back: bucket by bucket, the latest added first within a bucket.
uint32_t bucketOf(int x, int y, int z, uint32_t n)
{
  std::array<int, 3> k = {x, y, z};
  // Sorting makes the bucket independent of the node order, as cancellation requires.
  std::sort(k.begin(), k.end());
  const uint32_t a = uint32_t(k[0]), b = uint32_t(k[1]), c = uint32_t(k[2]);
  // For nodes 300, 301, 302 and 100 buckets this is 302 + 3 * 2 + 301 + 300 = 909, bucket 9; with
  // 500 buckets the same face lands in 409. The formula has to agree with the one the container
  // uses, or the expected orders no longer hold.
  return (c + ((c + 1) % n) * ((b + 1) % n) + b + a) % n;
}

std::vector<Face3> expectedOrder(const std::vector<Face3>& added, uint32_t buckets)
{
  std::vector<Face3> order = added;
  // Reversing first and then sorting stably leaves the latest face first within each bucket; an
  // unstable sort could lose that. The input must hold only faces that remain, since nothing is
  // cancelled here.
  std::reverse(order.begin(), order.end());
  std::stable_sort(order.begin(), order.end(), [buckets](const Face3& x, const Face3& y) {
    return bucketOf(x[1], x[2], x[3], buckets) < bucketOf(y[1], y[2], y[3], buckets);
  });
  return order;
}

TEST(PbMeshSkinData, BucketCountFollowsTheFirstReset)
{
  std::vector<Face3> added;
  // Face i uses nodes 3i to 3i + 2, so no two faces share a node and none cancel.
  for (int i = 0; i < 300; ++i)
    added.push_back({i, 3 * i, 3 * i + 1, 3 * i + 2});
  struct Row {
    const char* name;
    std::vector<int> resets;
    uint32_t buckets;
  };
  // A tenth of 500 is 50, which is raised to 100; a tenth of 5000 is 500. In the last row 20 fixes
  // the count at 100, and the far larger second reset does not change it.
  const Row rows[] = {
    {"500 expected faces give the minimum of 100", {500}, 100},
    {"5000 expected faces give 500", {5000}, 500},
    {"a later reset keeps the first count", {5000, 100}, 500},
    {"a later, larger reset keeps the first count", {20, 100000}, 100},
  };
  for (const Row& row : rows) {
    PbMeshSkinData skin;
    for (int r : row.resets)
      skin.init3pFaceList(r);
    for (const Face3& f : added)
      skin.addFace3p(f[0], f[1], f[2], f[3]);
    EXPECT_EQ(faces3(skin), expectedOrder(added, row.buckets)) << row.name;
  }
}

// A table reset for few faces that receives many: faces added once, twice (in another node order)
// or three times, across the growth of the table, against a plain model of the cancellation and
// of the reading order.
TEST(PbMeshSkinData, ManyMoreFacesThanExpectedCancelByPairsAndKeepTheOrder)
{
  PbMeshSkinData skin;
  skin.init3pFaceList(10);
  std::map<std::array<int, 3>, Face3> present;
  std::vector<Face3> added;
  uint32_t seed = 7;
  // A linear congruential generator with a fixed seed, so each run draws the same faces. The
  // multiplication wraps in uint32_t, and the shift skips the low bits, which repeat with short
  // periods in such generators.
  const auto random = [&seed](int n) {
    seed = seed * 1664525u + 1013904223u;
    return int((seed >> 8) % uint32_t(n));
  };
  for (int i = 0; i < 20000; ++i) {
    // The offsets are at least 1, so a < b < c holds and the key below needs no sorting. The
    // narrow ranges make it possible for a triple to be drawn again.
    const int a = random(3000), b = a + 1 + random(40), c = b + 1 + random(40);
    Face3 f = {i, a, b, c};
    // Two of every three faces are given in a rotated node order, so repeated triples can meet in
    // different orders.
    if (i % 3 == 1)
      f = {i, c, a, b};
    else if (i % 3 == 2)
      f = {i, b, c, a};
    skin.addFace3p(f[0], f[1], f[2], f[3]);
    const std::array<int, 3> key = {a, b, c};
    // A key that was present is erased and the new face is not stored, as in the container. Only
    // an absent key stores the face, so a third addition is kept with its own cell and order.
    if (present.erase(key) == 0)
      present[key] = f;
    added.push_back(f);
  }
  ASSERT_EQ(skin.getNumFace3p(), int(present.size()));
  // The survivors in the order they were added, then in reading order.
  std::vector<Face3> survivors;
  for (const Face3& f : added) {
    std::array<int, 3> key = {f[1], f[2], f[3]};
    std::sort(key.begin(), key.end());
    const auto it = present.find(key);
    // Comparing the whole face, cell included, selects the addition that is still stored; an
    // earlier one with the same nodes was cancelled.
    if (it != present.end() && it->second == f)
      survivors.push_back(f);
  }
  // The bucket count is still 100 after 20000 additions: growth may not alter the reading order.
  EXPECT_EQ(faces3(skin), expectedOrder(survivors, 100));
}

// Tetrahedra and hexahedra of a scrambled grid, some cells given twice or three times (their
// faces then come 2 to 4 times): the meshes' skins collected on several threads are the
// one-thread skins, faces, cells and reading order, and so are faces added afterwards.
TEST(PbMeshSkinData, SkinsCollectedOnSeveralThreadsAreTheOneThreadSkins)
{
  const int n = 14;
  // Numbers the grid nodes with k running fastest: node(1, 2, 3) is (1 * 14 + 2) * 14 + 3 = 227.
  const auto node = [n](int i, int j, int k) { return (i * n + j) * n + k; };
  std::vector<float> x, y, z;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      for (int k = 0; k < n; ++k) {
        x.push_back(float(i));
        y.push_back(float(j));
        z.push_back(float(k));
      }
  std::vector<int> hexahedra, tetrahedra;
  for (int i = 0; i + 1 < n; ++i)
    for (int j = 0; j + 1 < n; ++j)
      for (int k = 0; k + 1 < n; ++k) {
        const int c[8] = {node(i, j, k),     node(i + 1, j, k),     node(i + 1, j + 1, k),     node(i, j + 1, k),
                          node(i, j, k + 1), node(i + 1, j, k + 1), node(i + 1, j + 1, k + 1), node(i, j + 1, k + 1)};
        // Cell (0, 0, 0) is given three times and cell (0, 8, 9) twice. An inner face between a
        // doubled and a single cell then comes three times and stays in the skin.
        const int copies = (i * 7 + j * 3 + k) % 31 == 0 ? 3 : (i + j + k) % 17 == 0 ? 2 : 1;
        for (int copy = 0; copy < copies; ++copy) {
          hexahedra.insert(hexahedra.end(), c, c + 8);
          // Each pair names the two corners passed on the way along edges from corner 0 to corner
          // 6. The six tetrahedra share that diagonal, and neighbouring cells cut their common
          // face along the same line, so the triangles match.
          const int paths[6][2] = {{1, 2}, {1, 5}, {3, 2}, {3, 7}, {4, 5}, {4, 7}};
          for (const auto& p : paths)
            tetrahedra.insert(tetrahedra.end(), {c[0], c[p[0]], c[p[1]], c[6]});
        }
      }
  const auto scramble = [](const std::vector<int>& cells, int size) {
    const long count = long(cells.size()) / size;
    std::vector<int> out;
    for (long c = 0; c < count; ++c) {
      // 7919 is prime and does not divide either cell count (at most 3 * 2197 hexahedra, and six
      // times as many tetrahedra), so each cell is taken exactly once.
      const long from = (c * 7919) % count;
      out.insert(out.end(), cells.begin() + from * size, cells.begin() + (from + 1) * size);
    }
    return out;
  };
  hexahedra = scramble(hexahedra, 8);
  tetrahedra = scramble(tetrahedra, 4);
  const int numNodes = n * n * n;

  using Face4 = std::array<int, 5>;
  // Builds both meshes and their skins for one thread count and returns plain copies of the faces,
  // because the meshes go at the end of the call.
  const auto collect = [&](int threads) {
    SplitThreads split(threads, 100);
    PbTetrahedronMesh3D tets(numNodes, x.data(), y.data(), z.data(), int(tetrahedra.size() / 4), tetrahedra.data(),
                             TRUE);
    PbHexahedronMesh3D hexes(numNodes, x.data(), y.data(), z.data(), int(hexahedra.size() / 8), hexahedra.data(), TRUE);
    tets.updateSkin();
    hexes.updateSkin();
    std::vector<Face3> triangles = faces3(tets.getSkinData());
    // Faces added after the collection go to the parts of their nodes.
    tets.getSkinData().addFace3p(-1, node(0, 0, 0), node(0, 1, 0), node(1, 0, 0));
    tets.getSkinData().addFace3p(-2, node(5, 5, 5), node(5, 6, 5), node(6, 5, 5));
    tets.getSkinData().addFace3p(-3, node(n - 1, n - 1, n - 1), node(n - 1, n - 2, n - 1), node(n - 2, n - 1, n - 1));
    std::vector<Face3> after = faces3(tets.getSkinData());
    triangles.insert(triangles.end(), after.begin(), after.end());
    std::vector<Face4> quads;
    Face4 f;
    PbMeshSkinData& skin = hexes.getSkinData();
    skin.startGettingFace4p();
    while (skin.getFace4p(f[0], f[1], f[2], f[3], f[4]))
      quads.push_back(f);
    return std::make_pair(triangles, quads);
  };
  const auto one = collect(1);
  // Guards the comparison below, which small or empty skins would pass too easily.
  EXPECT_GT(one.first.size(), size_t(1000));
  EXPECT_GT(one.second.size(), size_t(1000));
  for (int threads : {2, 3, 8}) {
    const auto split = collect(threads);
    EXPECT_EQ(split.first, one.first) << threads << " threads";
    EXPECT_EQ(split.second, one.second) << threads << " threads";
  }
}

} // namespace
