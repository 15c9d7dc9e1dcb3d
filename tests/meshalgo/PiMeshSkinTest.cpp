#include <gtest/gtest.h>

#include <Tessaro/base/PbArrayOfInt.h>
#include <Tessaro/meshalgo/PiMeshSkin.h>

#include "SplitThreads.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace {

void addFace(PiMeshSkin& skin, int cell, std::vector<int> nodes)
{
  PbArrayOfInt array;
  for (int n : nodes)
    array.add(n);
  skin.addFace(cell, array);
}

// The facets of a tetrahedron (local nodes (0,1,2) (0,2,3) (0,3,1) (1,3,2)).
void addTetrahedron(PiMeshSkin& skin, int cell, std::array<int, 4> n)
{
  addFace(skin, cell, {n[0], n[1], n[2]});
  addFace(skin, cell, {n[0], n[2], n[3]});
  addFace(skin, cell, {n[0], n[3], n[1]});
  addFace(skin, cell, {n[1], n[3], n[2]});
}

TEST(PiMeshSkin, SharedFacesLeaveAndTheRestComeInKeyOrder)
{
  PiMeshSkin skin(0);
  skin.clear(2);
  addTetrahedron(skin, 0, {0, 1, 2, 3});
  addTetrahedron(skin, 1, {3, 2, 1, 4});
  std::vector<int> nodes;
  skin.getFaceNodes(nodes);
  // Keys (sorted nodes with -1 first): 012 013 023 | 124 134 234.
  EXPECT_EQ(nodes, (std::vector<int>{0, 1, 2, -1, 0, 3, 1, -1, 0, 2, 3, -1, 2, 4, 1, -1, 3, 1, 4, -1, 3, 4, 2, -1}));

  const float cellValues[2] = {10, 20};
  std::vector<int> faceNodes = {99};
  std::vector<float> faceValues;
  skin.getFaceNodesAndCellData(cellValues, faceNodes, faceValues);
  EXPECT_EQ(faceNodes.size(), 25u) << "appends after what the vector held";
  EXPECT_EQ(faceValues, (std::vector<float>{10, 10, 10, 20, 20, 20}));
}

TEST(PiMeshSkin, TrianglesNeverMatchQuadrangles)
{
  PiMeshSkin skin(0);
  skin.clear(1);
  addFace(skin, 0, {1, 2, 3});
  addFace(skin, 1, {1, 2, 3, 4});
  std::vector<int> nodes;
  skin.getFaceNodes(nodes);
  EXPECT_EQ(nodes, (std::vector<int>{1, 2, 3, -1, 1, 2, 3, 4, -1}));
  addFace(skin, 2, {4, 3, 2, 1});
  addFace(skin, 3, {1, 2}); // not a face
  nodes.clear();
  skin.getFaceNodes(nodes);
  EXPECT_EQ(nodes, (std::vector<int>{1, 2, 3, -1}));
}

TEST(PiMeshSkin, EmptyCollectorAppendsNothing)
{
  PiMeshSkin skin(5);
  std::vector<int> nodes;
  skin.getFaceNodes(nodes);
  EXPECT_TRUE(nodes.empty());
  skin.clear(0);
  skin.getFaceNodes(nodes);
  EXPECT_TRUE(nodes.empty());
}

TEST(PiMeshSkin, RecordsAreRecycledAcrossRebuilds)
{
  // More faces than one block holds, then a smaller rebuild from the same collector.
  PiMeshSkin skin(0);
  for (int round = 0; round < 2; ++round) {
    const int numCells = round == 0 ? 3000 : 10;
    skin.clear(numCells);
    for (int c = 0; c < numCells; ++c)
      addTetrahedron(skin, c, {4 * c, 4 * c + 1, 4 * c + 2, 4 * c + 3});
    std::vector<int> nodes;
    skin.getFaceNodes(nodes);
    EXPECT_EQ(nodes.size(), size_t(numCells) * 16) << "round " << round;
  }
}

// Many more faces than the cell count announced, triangles and quadrangles mixed, each added once,
// twice in another node order or three times: what remains is what a plain ordered model keeps.
TEST(PiMeshSkin, ManyFacesMatchAnOrderedModel)
{
  PiMeshSkin skin(0);
  skin.clear(4);
  std::map<std::array<int, 4>, std::vector<int>> present; // key (-1 first for a triangle) to nodes
  uint32_t seed = 11;
  const auto random = [&seed](int n) {
    seed = seed * 1664525u + 1013904223u;
    return int((seed >> 8) % uint32_t(n));
  };
  for (int i = 0; i < 30000; ++i) {
    std::vector<int> nodes = {random(2000)};
    const int count = 3 + random(2);
    while (int(nodes.size()) < count)
      nodes.push_back(nodes.back() + 1 + random(30));
    std::rotate(nodes.begin(), nodes.begin() + random(count), nodes.end());
    addFace(skin, i, nodes);
    std::array<int, 4> key = {-1, -1, -1, -1};
    std::copy(nodes.begin(), nodes.end(), key.begin());
    std::sort(key.begin(), key.end());
    if (present.erase(key) == 0)
      present[key] = nodes;
  }
  std::vector<int> expected;
  for (const auto& face : present) {
    expected.insert(expected.end(), face.second.begin(), face.second.end());
    expected.push_back(-1);
  }
  std::vector<int> nodes;
  skin.getFaceNodes(nodes);
  EXPECT_EQ(nodes, expected);
}

// Any thread count gives the one-thread faces: random triangles and quadrangles (some added three
// times, nodes far apart among them), read, then more added and read again, with the library's
// loops split over several threads.
TEST(PiMeshSkin, FacesOnEveryThreadCountAreTheOneThreadFaces)
{
  const auto collect = [](int threads) {
    SplitThreads split(threads, 16);
    PiMeshSkin skin(0);
    skin.clear(5000);
    uint32_t seed = 5;
    const auto random = [&seed](int n) {
      seed = seed * 1664525u + 1013904223u;
      return int((seed >> 8) % uint32_t(n));
    };
    std::vector<float> cellValues(40000);
    for (size_t c = 0; c < cellValues.size(); ++c)
      cellValues[c] = float(c) * 0.5f;
    std::vector<int> nodes;
    std::vector<float> values;
    for (int round = 0; round < 2; ++round) {
      for (int i = 0; i < 20000; ++i) {
        std::vector<int> face = {random(3000)};
        const int count = 3 + random(2);
        while (int(face.size()) < count)
          face.push_back(face.back() + 1 + random(i % 50 == 0 ? 2000 : 20));
        std::rotate(face.begin(), face.begin() + random(count), face.end());
        addFace(skin, round * 20000 + i, face);
      }
      skin.getFaceNodesAndCellData(cellValues.data(), nodes, values);
    }
    return std::make_pair(nodes, values);
  };
  const auto one = collect(1);
  EXPECT_GT(one.second.size(), size_t(10000));
  for (int threads : {2, 3, 8})
    EXPECT_EQ(collect(threads), one) << threads << " threads";
}

} // namespace
