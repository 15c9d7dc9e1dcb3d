#ifndef TESSARO_UNSTRUCTURED_TEST_MESHES_H
#define TESSARO_UNSTRUCTURED_TEST_MESHES_H
// Small fixtures and readers shared by the tests of the unstructured meshes.

#include "IntArrays.h"
#include "PrintedText.h"

#include <Tessaro/mesh/PbMeshSkinData.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

// A (4 x 4)-node square of side 3 with its centre quadrangle left out: eight unit quadrangles
// around a hole. Node (i, j) has index 4j + i.
struct SquareWithHole {
  std::vector<float> x, y;
  std::vector<int> quadrangles; // four nodes each, counter-clockwise
  SquareWithHole()
  {
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i) {
        x.push_back(float(i));
        y.push_back(float(j));
      }
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        if (i != 1 || j != 1) {
          const int n = 4 * j + i;
          quadrangles.insert(quadrangles.end(), {n, n + 1, n + 5, n + 4});
        }
  }
  int numNodes() const { return int(x.size()); }
  int numCells() const { return int(quadrangles.size() / 4); }
};

// The unit cube's eight corners in the hexahedron's node order.
inline void unitCube(std::vector<float>& x, std::vector<float>& y, std::vector<float>& z)
{
  x = {0, 1, 1, 0, 0, 1, 1, 0};
  y = {0, 0, 1, 1, 0, 0, 1, 1};
  z = {0, 0, 0, 0, 1, 1, 1, 1};
}

// One face read from a skin collector.
struct SkinFace {
  int cell;
  std::vector<int> nodes; // in the order of the cell that owns the face
};

inline std::vector<SkinFace> readTriangles(PbMeshSkinData& skin)
{
  std::vector<SkinFace> faces;
  int c, a, b, d;
  while (skin.getFace3p(c, a, b, d))
    faces.push_back({c, {a, b, d}});
  return faces;
}

inline std::vector<SkinFace> readQuadrangles(PbMeshSkinData& skin)
{
  std::vector<SkinFace> faces;
  int c, a, b, d, e;
  while (skin.getFace4p(c, a, b, d, e))
    faces.push_back({c, {a, b, d, e}});
  return faces;
}

// The faces' node sets, each sorted, the list sorted: comparable whatever the order of reading.
inline std::vector<std::vector<int>> sortedFaces(const std::vector<SkinFace>& faces)
{
  std::vector<std::vector<int>> sets;
  for (const SkinFace& f : faces) {
    std::vector<int> s = f.nodes;
    std::sort(s.begin(), s.end());
    sets.push_back(s);
  }
  std::sort(sets.begin(), sets.end());
  return sets;
}

inline bool hasLine(const std::string& text, const std::string& line)
{
  return text.find(line) != std::string::npos;
}

#endif
