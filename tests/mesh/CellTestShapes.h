/*
 * Describes each cell type as a struct of static members with shared names, so that a test
 * template can take the shape as its type. Calling set places the reference nodes, scaled by flat,
 * in a cell that the caller owns; the tables, measures and local points give the values to compare
 * it with. Unstructured shapes scatter their nodes through scratch arrays at the indices in
 * c_globalIds, while Pixel and Voxel pass grid axes and pick one grid cell. Whatever set passes
 * must stay in step with index, globalIds and the corner order of local.
 */
#ifndef TESSARO_CELL_TEST_SHAPES_H
#define TESSARO_CELL_TEST_SHAPES_H
// One small description per cell type for the cell tests: reference node coordinates, the edge
// and facet tables, a distorted cell set from mesh-like node arrays, and local coordinates that
// lie inside and just outside the cell.

#include "IntArrays.h"

#include <Tessaro/mesh/PbHexahedronCell.h>
#include <Tessaro/mesh/PbPixelCell.h>
#include <Tessaro/mesh/PbPyramidCell.h>
#include <Tessaro/mesh/PbQuadrangleCell.h>
#include <Tessaro/mesh/PbTetrahedronCell.h>
#include <Tessaro/mesh/PbTriangleCell.h>
#include <Tessaro/mesh/PbVoxelCell.h>
#include <Tessaro/mesh/PbWedgeCell.h>

#include <cmath>
#include <vector>

namespace cell_shapes {

using Table = std::vector<std::vector<int>>;

// Node arrays of a mesh with room for the global node indices used below.
struct Nodes {
  std::vector<float> x, y, z;
  // Size 64 covers the largest index in c_globalIds, 61. Since put checks no range, a larger index
  // needs larger arrays. Entries never put stay at zero.
  Nodes() : x(64, 0.0f), y(64, 0.0f), z(64, 0.0f) {}
  void put(int node, const SbVec3f& p)
  {
    x[node] = p[0];
    y[node] = p[1];
    z[node] = p[2];
  }
};

// Global node index of each local node for the unstructured cells.
const int c_globalIds[8] = {17, 3, 40, 8, 25, 61, 12, 33};

// An affine map that shears and turns a reference shape, and a small per-node displacement, so
// that bilinear and trilinear cells are really distorted.
inline SbVec3f affine(const SbVec3f& p)
{
  // The linear part has determinant 5.751, so the map keeps orientation and multiplies volumes by
  // that factor: the reference tetrahedron of 1/6 becomes 0.9585.
  return SbVec3f(2.0f * p[0] + 0.3f * p[1] + 0.1f * p[2] + 1.0f, -0.2f * p[0] + 1.5f * p[1] + 0.4f * p[2] - 2.0f,
                 0.1f * p[0] - 0.3f * p[1] + 1.8f * p[2] + 3.0f);
}
inline SbVec3f wobble(int k)
{
  // One row per corner of the largest cell; k is not checked and must be 0 to 7.
  const float d[8][3] = {{0.05f, -0.04f, 0.03f},  {-0.06f, 0.02f, 0.05f}, {0.04f, 0.07f, -0.05f},
                         {-0.03f, -0.05f, 0.04f}, {0.06f, 0.03f, -0.02f}, {-0.04f, 0.05f, 0.06f},
                         {0.02f, -0.06f, -0.04f}, {0.05f, 0.04f, 0.02f}};
  return SbVec3f(d[k][0], d[k][1], d[k][2]);
}
// Lifts a point of the (u, v) plane into a tilted plane of 3D space.
inline SbVec3f lift(float u, float v)
{
  // Because a and b are perpendicular unit vectors, lengths and areas of the (u, v) plane carry
  // over unchanged, so a 3D variant has the same size as its XY counterpart.
  const SbVec3f a(0.8f, 0.36f, 0.48f), b(-0.36f, 0.928f, -0.096f); // orthonormal pair
  return SbVec3f(1.0f, 2.0f, -1.0f) + a * u + b * v;
}

// Squashes a 2D cell towards the tilted line v = 0.37 u: `flat` 1 keeps it, 0 makes it
// collinear (up to rounding), in between makes it thin.
inline float squash(float u, float v, float flat)
{
  // The u given here must be the final in-plane coordinate of the point, or flat 0 would not give
  // a line. For the triangle, (2, -0.2) and (0.3, 1.5) become (2, 0.74) and (0.3, 0.111), both
  // with ratio 0.37.
  return v * flat + 0.37f * u * (1.0f - flat);
}

// Asks the cell for its nodes one by one and keeps their local order, so entry k belongs to local
// node k.
inline std::vector<SbVec3f> referenceOf(const PbCell& cell)
{
  std::vector<SbVec3f> nodes;
  for (int k = 0; k < cell.getNumNodes(); ++k)
    nodes.push_back(cell.getNodeCoord(k));
  return nodes;
}

// 2D shapes set in the plane z = 0 ("XY") or in a tilted plane of space ("3D").
struct TriangleXY {
  using Cell = PbTriangleCell;
  static constexpr int dim = 2;
  // The corner order here is the numbering that edges, facets and globalIds count by.
  static std::vector<SbVec3f> local() { return {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}; }
  static Table edges() { return {{0, 1}, {1, 2}, {2, 0}}; }
  static Table facets() { return {{0, 1, 2}}; }
  // Measure and longest edge belong to the corners in local, not to the cell that set places,
  // whose area at flat 1 is 1.53.
  static float referenceMeasure() { return 0.5f; }
  static float referenceLongestEdge() { return std::sqrt(2.0f); }
  static constexpr bool axisAligned = false;
  // Must equal the first argument that set gives to the cell.
  static int index() { return 7; }
  // The last point is a corner, so the boundary counts as inside.
  static std::vector<SbVec3f> inside() { return {{0.2f, 0.3f, 0}, {0.05f, 0.9f, 0}, {0.6f, 0.1f, 0}, {0, 0, 0}}; }
  // Each point breaks a single limit by 0.05: first u + v = 1.05, then u, then v.
  static std::vector<SbVec3f> outside() { return {{0.5f, 0.55f, 0}, {-0.05f, 0.5f, 0}, {0.4f, -0.05f, 0}}; }
  static int set(Cell& cell, float flat = 1.0f)
  {
    Nodes n;
    const std::vector<SbVec3f> l = local();
    for (int k = 0; k < 3; ++k) {
      const float u = l[k][0], v = l[k][1];
      // Together with the second coordinate below, this map has determinant 3.06, and squash
      // multiplies that by flat, so the placed area is 1.53 * flat.
      const float pu = 2.0f * u + 0.3f * v;
      // The shift is added after squash, so at flat 0 the nodes lie on the line of slope 0.37
      // through (1, -2).
      n.put(c_globalIds[k], SbVec3f(pu + 1.0f, squash(pu, -0.2f * u + 1.5f * v, flat) - 2.0f, 0.0f));
    }
    const int* g = c_globalIds;
    // The arrays die with n when set returns, so these pointers are good only during this call.
    return cell.set(7, n.x.data(), n.y.data(), g[0], g[1], g[2]);
  }
  static std::vector<int> globalIds() { return {c_globalIds[0], c_globalIds[1], c_globalIds[2]}; }
  // False means that d was left untouched, so the caller must not read it.
  static bool derivs(const Cell&, const SbVec3f&, float*) { return false; }
};
// The static set hides the inherited one rather than overriding it, so the version used depends on
// the type named in the call.
struct Triangle3D : TriangleXY {
  static int set(Cell& cell, float flat = 1.0f)
  {
    Nodes n;
    const std::vector<SbVec3f> l = local();
    for (int k = 0; k < 3; ++k) {
      const float u = l[k][0], v = l[k][1];
      const float pu = 2.0f * u + 0.3f * v;
      // No extra shift is needed, as lift brings its own origin.
      n.put(c_globalIds[k], lift(pu, squash(pu, -0.2f * u + 1.5f * v, flat)));
    }
    const int* g = c_globalIds;
    return cell.set(7, n.x.data(), n.y.data(), n.z.data(), g[0], g[1], g[2]);
  }
};

struct QuadrangleXY {
  using Cell = PbQuadrangleCell;
  static constexpr int dim = 2;
  static std::vector<SbVec3f> local() { return {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}; }
  static Table edges() { return {{0, 1}, {1, 2}, {2, 3}, {3, 0}}; }
  static Table facets() { return {{0, 1, 2, 3}}; }
  static float referenceMeasure() { return 1.0f; }
  static float referenceLongestEdge() { return 1.0f; }
  static constexpr bool axisAligned = false;
  static int index() { return 7; }
  static std::vector<SbVec3f> inside()
  {
    return {{0.2f, 0.3f, 0}, {0.9f, 0.85f, 0}, {0.5f, 0.05f, 0}, {0, 1, 0}, {0.5f, 0.5f, 0}};
  }
  static std::vector<SbVec3f> outside() { return {{1.05f, 0.5f, 0}, {0.3f, -0.05f, 0}, {-0.05f, 0.95f, 0}}; }
  // Corner k moved a little within the plane, so that the cell is not a parallelogram.
  static void planar(int k, float u, float v, float flat, float& pu, float& pv)
  {
    // Only the first two wobble components are used, which keeps the corners in one plane. Corner
    // 2 at flat 1 gives pu = 2.3 + 0.04 = 2.34 and pv = 1.3 + 0.07 = 1.37.
    pu = 2.0f * u + 0.3f * v + wobble(k)[0];
    pv = squash(pu, -0.2f * u + 1.5f * v + wobble(k)[1], flat);
  }
  static int set(Cell& cell, float flat = 1.0f)
  {
    Nodes n;
    const std::vector<SbVec3f> l = local();
    for (int k = 0; k < 4; ++k) {
      float u, v;
      planar(k, l[k][0], l[k][1], flat, u, v);
      n.put(c_globalIds[k], SbVec3f(u + 1.0f, v - 2.0f, 0.0f));
    }
    const int* g = c_globalIds;
    return cell.set(7, n.x.data(), n.y.data(), g[0], g[1], g[2], g[3]);
  }
  static std::vector<int> globalIds() { return {c_globalIds[0], c_globalIds[1], c_globalIds[2], c_globalIds[3]}; }
  static bool derivs(const Cell& cell, const SbVec3f& p, float* d)
  {
    // The caller provides d with enough room for all that getDerivs writes.
    cell.getDerivs(p, d);
    return true;
  }
};
struct Quadrangle3D : QuadrangleXY {
  static int set(Cell& cell, float flat = 1.0f)
  {
    Nodes n;
    const std::vector<SbVec3f> l = local();
    for (int k = 0; k < 4; ++k) {
      float u, v;
      planar(k, l[k][0], l[k][1], flat, u, v);
      n.put(c_globalIds[k], lift(u, v));
    }
    const int* g = c_globalIds;
    return cell.set(7, n.x.data(), n.y.data(), n.z.data(), g[0], g[1], g[2], g[3]);
  }
};

// Cell (1, 2) of a rectilinear grid of 4 by 5 nodes.
struct Pixel {
  using Cell = PbPixelCell;
  static constexpr int dim = 2;
  static std::vector<SbVec3f> local() { return QuadrangleXY::local(); }
  static Table edges() { return QuadrangleXY::edges(); }
  static Table facets() { return QuadrangleXY::facets(); }
  static float referenceMeasure() { return 1.0f; }
  static float referenceLongestEdge() { return 1.0f; }
  static constexpr bool axisAligned = true;
  // Cells are counted with y running fastest, and 5 nodes along y make 4 cells, so this is 1 * 4 +
  // 2 = 6.
  static int index() { return 1 * (5 - 1) + 2; }
  static std::vector<SbVec3f> inside() { return QuadrangleXY::inside(); }
  static std::vector<SbVec3f> outside() { return QuadrangleXY::outside(); }
  static int set(Cell& cell, float flat = 1.0f)
  {
    const float x[4] = {0.0f, 2.0f, 5.0f, 6.0f};
    // Only the upper y side of the cell moves with flat: at 1 the cell is 3 by 1.5, at 0 it has no
    // height. The axis keeps increasing only for flat above 0 and below 2.
    const float y[5] = {-3.0f, -2.0f, -1.0f, -1.0f + 1.5f * flat, 2.0f};
    return cell.set(x, y, 4, 5, 1, 2);
  }
  // Nodes also run fastest in y but with stride 5, giving 7, 12, 13, 8 in the corner order of
  // local.
  static std::vector<int> globalIds() { return {1 * 5 + 2, 2 * 5 + 2, 2 * 5 + 3, 1 * 5 + 3}; }
  static bool derivs(const Cell&, const SbVec3f&, float*) { return false; }
};

// N is both the node count and the switch for the displacement in place; it may not exceed the 8
// entries of c_globalIds.
template <class CellT, int N>
struct Solid {
  using Cell = CellT;
  static constexpr int dim = 3;
  static constexpr bool axisAligned = false;
  static int index() { return 7; }
  // Reference node k moved a little and mapped by the shear; `flat` scales the third local
  // axis first, so that 0 gives a cell flat in a tilted plane (up to rounding).
  static SbVec3f place(int k, const SbVec3f& p, float flat)
  {
    // With N = 4 the factor is 0, so the tetrahedron stays an exact affine image of its reference.
    // Otherwise corner 6 of the hexahedron, (1, 1, 1), moves to (1.02, 0.94, 0.96).
    const SbVec3f q = p + wobble(k) * (N == 4 ? 0.0f : 1.0f);
    // Scaling after the displacement flattens its third component too; scaling earlier would leave
    // the nodes out of plane at flat 0.
    return affine(SbVec3f(q[0], q[1], q[2] * flat));
  }
  static std::vector<int> globalIds() { return std::vector<int>(c_globalIds, c_globalIds + N); }
  // The corners come in as an argument because this base has no local of its own; the vector must
  // hold at least N points.
  static Nodes nodes(const std::vector<SbVec3f>& local, float flat)
  {
    Nodes n;
    for (int k = 0; k < N; ++k)
      n.put(c_globalIds[k], place(k, local[k], flat));
    return n;
  }
};

struct Tetrahedron : Solid<PbTetrahedronCell, 4> {
  static std::vector<SbVec3f> local() { return {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}; }
  static Table edges() { return {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}}; }
  // Each facet is ordered so that its right-hand normal points into the cell: 0, 1, 2 gives +z,
  // towards node 3. The other solids follow the same rule.
  static Table facets() { return {{0, 1, 2}, {0, 2, 3}, {0, 3, 1}, {1, 3, 2}}; }
  static float referenceMeasure() { return 1.0f / 6.0f; }
  static float referenceLongestEdge() { return std::sqrt(2.0f); }
  static std::vector<SbVec3f> inside()
  {
    return {{0.2f, 0.3f, 0.1f}, {0.05f, 0.6f, 0.3f}, {0.1f, 0.1f, 0.75f}, {0.25f, 0.25f, 0.25f}};
  }
  static std::vector<SbVec3f> outside() { return {{0.3f, 0.3f, 0.45f}, {-0.05f, 0.3f, 0.3f}, {0.2f, 0.3f, -0.05f}}; }
  static int set(Cell& cell, float flat = 1.0f)
  {
    Nodes n = nodes(local(), flat);
    const int* g = c_globalIds;
    return cell.set(7, n.x.data(), n.y.data(), n.z.data(), g[0], g[1], g[2], g[3]);
  }
  static bool derivs(const Cell&, const SbVec3f&, float*) { return false; }
};

struct Pyramid : Solid<PbPyramidCell, 5> {
  static std::vector<SbVec3f> local() { return {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}}; }
  static Table edges() { return {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 4}, {2, 4}, {3, 4}}; }
  static Table facets() { return {{0, 1, 2, 3}, {0, 4, 1}, {1, 4, 2}, {2, 4, 3}, {3, 4, 0}}; }
  static float referenceMeasure() { return 1.0f / 3.0f; }
  // The apex stands above corner 0, so the longest edge runs from corner 2, (1, 1, 0), to (0, 0,
  // 1).
  static float referenceLongestEdge() { return std::sqrt(3.0f); }
  static std::vector<SbVec3f> inside()
  {
    // Here u and v run from 0 to 1 at any height instead of shrinking towards the apex: (0.8, 0.6,
    // 0.3) counts as inside although 0.8 exceeds 1 - 0.3.
    return {{0.2f, 0.3f, 0.1f}, {0.8f, 0.6f, 0.3f}, {0.5f, 0.5f, 0.6f}, {0.95f, 0.05f, 0.02f}};
  }
  static std::vector<SbVec3f> outside() { return {{-0.05f, 0.5f, 0.3f}, {0.5f, 1.05f, 0.2f}, {0.4f, 0.4f, -0.05f}}; }
  static int set(Cell& cell, float flat = 1.0f)
  {
    Nodes n = nodes(local(), flat);
    const int* g = c_globalIds;
    return cell.set(7, n.x.data(), n.y.data(), n.z.data(), g[0], g[1], g[2], g[3], g[4]);
  }
  static bool derivs(const Cell& cell, const SbVec3f& p, float* d)
  {
    cell.getDerivs(p, d);
    return true;
  }
};

struct Wedge : Solid<PbWedgeCell, 6> {
  static std::vector<SbVec3f> local() { return {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}}; }
  static Table edges() { return {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}, {0, 3}, {1, 4}, {2, 5}}; }
  // The two triangles come first, then the three quadrangles; the top is listed as 3, 5, 4 to turn
  // its normal inwards.
  static Table facets() { return {{0, 1, 2}, {3, 5, 4}, {0, 2, 5, 3}, {1, 4, 5, 2}, {0, 3, 4, 1}}; }
  static float referenceMeasure() { return 0.5f; }
  static float referenceLongestEdge() { return std::sqrt(2.0f); }
  static std::vector<SbVec3f> inside()
  {
    return {{0.2f, 0.3f, 0.1f}, {0.05f, 0.9f, 0.7f}, {0.45f, 0.45f, 0.5f}, {0.7f, 0.1f, 0.95f}};
  }
  // The points leave in turn through the slanted side (u + v = 1.05), the top and the side u = 0.
  static std::vector<SbVec3f> outside() { return {{0.5f, 0.55f, 0.5f}, {0.3f, 0.3f, 1.05f}, {-0.05f, 0.4f, 0.4f}}; }
  static int set(Cell& cell, float flat = 1.0f)
  {
    Nodes n = nodes(local(), flat);
    const int* g = c_globalIds;
    return cell.set(7, n.x.data(), n.y.data(), n.z.data(), g[0], g[1], g[2], g[3], g[4], g[5]);
  }
  static bool derivs(const Cell& cell, const SbVec3f& p, float* d)
  {
    cell.getDerivs(p, d);
    return true;
  }
};

struct Hexahedron : Solid<PbHexahedronCell, 8> {
  static std::vector<SbVec3f> local()
  {
    return {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  }
  static Table edges()
  {
    return {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  }
  // Facets come in pairs, low side then high side, for the first, second and third local axis.
  static Table facets() { return {{0, 3, 7, 4}, {1, 5, 6, 2}, {0, 4, 5, 1}, {3, 2, 6, 7}, {0, 1, 2, 3}, {4, 7, 6, 5}}; }
  static float referenceMeasure() { return 1.0f; }
  static float referenceLongestEdge() { return 1.0f; }
  static std::vector<SbVec3f> inside()
  {
    // The last point is corner 6, again a boundary case that counts as inside.
    return {{0.2f, 0.3f, 0.1f}, {0.9f, 0.6f, 0.3f}, {0.5f, 0.5f, 0.5f}, {0.05f, 0.95f, 0.9f}, {1, 1, 1}};
  }
  static std::vector<SbVec3f> outside() { return {{1.05f, 0.5f, 0.5f}, {0.5f, -0.05f, 0.2f}, {0.3f, 0.7f, 1.05f}}; }
  static int set(Cell& cell, float flat = 1.0f)
  {
    Nodes n = nodes(local(), flat);
    const int* g = c_globalIds;
    return cell.set(7, n.x.data(), n.y.data(), n.z.data(), g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7]);
  }
  static bool derivs(const Cell& cell, const SbVec3f& p, float* d)
  {
    cell.getDerivs(p, d);
    return true;
  }
};

// Cell (1, 2, 3) of a rectilinear grid of 3 by 4 by 5 nodes.
struct Voxel {
  using Cell = PbVoxelCell;
  static constexpr int dim = 3;
  static std::vector<SbVec3f> local() { return Hexahedron::local(); }
  static Table edges() { return Hexahedron::edges(); }
  static Table facets() { return Hexahedron::facets(); }
  static float referenceMeasure() { return 1.0f; }
  static float referenceLongestEdge() { return 1.0f; }
  static constexpr bool axisAligned = true;
  // The last axis runs fastest, with 3 cells along y and 4 along z: (1 * 3 + 2) * 4 + 3 = 23.
  static int index() { return (1 * (4 - 1) + 2) * (5 - 1) + 3; }
  static std::vector<SbVec3f> inside() { return Hexahedron::inside(); }
  static std::vector<SbVec3f> outside() { return Hexahedron::outside(); }
  static int set(Cell& cell, float flat = 1.0f)
  {
    const float x[3] = {-1.0f, 1.0f, 4.0f};
    const float y[4] = {0.0f, 1.0f, 2.0f, 2.5f};
    // Only the top of the cell depends on flat, and it is the last grid plane, so flat must stay
    // above 0 for an increasing axis. At 1 the cell measures 3 by 0.5 by 1.75.
    const float z[5] = {0.0f, 1.0f, 2.0f, 3.0f, 3.0f + 1.75f * flat};
    return cell.set(x, y, z, 3, 4, 5, 1, 2, 3);
  }
  static std::vector<int> globalIds()
  {
    std::vector<int> ids;
    const int corner[4][2] = {{1, 2}, {2, 2}, {2, 3}, {1, 3}};
    // Walks the bottom ring and then the top one, as the hexahedron numbers its corners.
    // Neighbours along z differ by 1, so the result is 33, 53, 58, 38, then 34, 54, 59, 39.
    for (int top = 0; top < 2; ++top)
      for (const auto& c : corner)
        ids.push_back((c[0] * 4 + c[1]) * 5 + 3 + top);
    return ids;
  }
  static bool derivs(const Cell&, const SbVec3f&, float*) { return false; }
};

} // namespace cell_shapes

#endif
