#ifndef TESSARO_CELLCUTTOPOLOGY_H
#define TESSARO_CELLCUTTOPOLOGY_H

// The cells a plane cuts, as the cutters see them: the faces and edges of the four cell shapes,
// and the chaining of a cut cell's points into its polygon.

#include <array>

namespace cellcut {

// Cell topology of the intersection, in the cutter's own local numbering. A face mask holds one
// bit per face; a node's mask the faces holding the node, an edge's the two faces holding it.
struct CutTopology {
  int numNodes;
  int numEdges;
  int largestPolygon;
  int edges[12][2];
  int nodeMask[8];
  int edgeMask[12];
};

//   hexahedron: 0 1 2 3 one face, 4 5 6 7 the opposite one, 0-7, 1-6, 2-5, 3-4 joined
//   wedge:      triangles 0 1 5 and 2 3 4, joined 0-3, 1-2, 5-4
//   pyramid:    base 0 1 2 3, apex 4
//   tetrahedron
struct ShapeFaces {
  int numNodes;
  int numFaces;
  int faces[6][4]; // -1 pads a triangle
  int numEdges;
  int edges[12][2];
  int largestPolygon;
};

inline const ShapeFaces c_shapes[4] = {
  {4,
   4,
   {{0, 1, 3, -1}, {1, 2, 3, -1}, {0, 2, 3, -1}, {0, 1, 2, -1}},
   6,
   {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}},
   4},
  {5,
   5,
   {{0, 1, 2, 3}, {0, 1, 4, -1}, {1, 2, 4, -1}, {2, 3, 4, -1}, {0, 3, 4, -1}},
   8,
   {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 4}, {2, 4}, {3, 4}},
   5},
  {6,
   5,
   {{0, 1, 5, -1}, {2, 3, 4, -1}, {0, 1, 2, 3}, {0, 3, 4, 5}, {1, 2, 4, 5}},
   9,
   {{0, 1}, {1, 5}, {5, 0}, {3, 2}, {2, 4}, {4, 3}, {0, 3}, {1, 2}, {5, 4}},
   5},
  {8,
   6,
   {{0, 1, 2, 3}, {1, 2, 5, 6}, {4, 5, 6, 7}, {0, 3, 4, 7}, {0, 1, 6, 7}, {2, 3, 4, 5}},
   12,
   {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 7}, {1, 6}, {2, 5}, {3, 4}},
   6},
};

inline CutTopology makeTopology(const ShapeFaces& shape)
{
  CutTopology t = {};
  t.numNodes = shape.numNodes;
  t.numEdges = shape.numEdges;
  t.largestPolygon = shape.largestPolygon;
  for (int f = 0; f < shape.numFaces; ++f)
    for (int k = 0; k < 4; ++k)
      if (shape.faces[f][k] >= 0)
        t.nodeMask[shape.faces[f][k]] |= 1 << f;
  for (int e = 0; e < shape.numEdges; ++e) {
    t.edges[e][0] = shape.edges[e][0];
    t.edges[e][1] = shape.edges[e][1];
    t.edgeMask[e] = t.nodeMask[shape.edges[e][0]] & t.nodeMask[shape.edges[e][1]];
  }
  return t;
}

inline const CutTopology c_topology[4] = {makeTopology(c_shapes[0]), makeTopology(c_shapes[1]),
                                          makeTopology(c_shapes[2]), makeTopology(c_shapes[3])};

// A point of a cut cell: its index and the mask of the cell faces it lies on.
struct CutRecord {
  int index;
  int mask;
  int taken;
};

// The point indices of the first n (at most four) records.
inline std::array<int, 4> firstIndices(const CutRecord* records, int n)
{
  std::array<int, 4> points{};
  for (int q = 0; q < n && q < 4; ++q)
    points[size_t(q)] = records[q].index;
  return points;
}

// Chains the r points of a cut cell into its polygon: a triangle as it came; otherwise from the
// first point, each time to the first point not yet taken that shares a face with the last one.
// Returns how many points were appended.
template <class Append>
int chainCutPolygon(CutRecord* records, int r, Append append)
{
  if (r == 3) {
    for (int q = 0; q < 3; ++q)
      append(records[q].index);
    return 3;
  }
  append(records[0].index);
  int mask = records[0].mask;
  int numPoints = 1;
  while (numPoints < r) {
    int next = -1;
    for (int q = 1; q < r; ++q)
      if (!records[q].taken && (records[q].mask & mask)) {
        next = q;
        break;
      }
    if (next < 0)
      break;
    records[next].taken = 1;
    append(records[next].index);
    mask = records[next].mask;
    ++numPoints;
  }
  return numPoints;
}

// True when the polygon (p0, p1, p2, ...) turns against the normal (a, b, c): as
// normal . ((p1 - p0) x (p2 - p0)) < 0 computed on vectors of floats.
inline bool facesBackwards(float a, float b, float c, const float* p0, const float* p1, const float* p2)
{
  const float u0 = p1[0] - p0[0], u1 = p1[1] - p0[1], u2 = p1[2] - p0[2];
  const float w0 = p2[0] - p0[0], w1 = p2[1] - p0[1], w2 = p2[2] - p0[2];
  const float c0 = u1 * w2 - u2 * w1;
  const float c1 = u2 * w0 - u0 * w2;
  const float c2 = u0 * w1 - u1 * w0;
  return a * c0 + b * c1 + c * c2 < 0.0f;
}

} // namespace cellcut

#endif
