#ifndef TESSARO_MESHBUILDERS_H
#define TESSARO_MESHBUILDERS_H

// How a mesh representation is built; each new representation copies this.
//
// The mesh type picks the code, the effective colouring is handled once. The kit's rebuild calls
// mesh->meshX(this) and the mesh calls back the kit's one public entry for its own type
// (PoMeshFilled::cartGridFilled and its six twins). That entry lives in <MeshType>Builders.cpp
// next to the mesh type's only geometry builder, a free function that turns the mesh and the
// heights into plain data (for the filled kit a FilledSurface: one point per node and the cells
// as node lists) and knows nothing of colours; the entry hands it, as a lambda, to the kit's
// shared build (PoMeshFilled::buildFilled). The shared build switches once on the effective
// colouring: the binding nodes, the geometry, then the colours per node, per cell, by band or by
// texture. No colouring is written per mesh type and no member-pointer table stands between them.
// A later kit reuses the mesh type's geometry builder when it can: the lines kit draws the grid
// lines and cell outlines of the same FilledSurface (PoMeshLines::buildLines, lineIndices).
// Coin drops more than a bad element, so builders never hand it one: DrawnCells keeps the cells
// of three nodes or more whose points are all finite, leaveOutFaces cleans what an engine made
// (the contour bands), and NonFinitePoints::report posts one warning per rebuild naming the kit,
// the first non-finite node and the number of elements left out.

#include <Tessaro/meshnodes/PoMeshFilled.h>
#include <Tessaro/meshnodes/PoMeshLines.h>

#include <Inventor/SbVec2f.h>
#include <Inventor/SbVec3f.h>
#include <Inventor/nodes/SoCoordinate3.h>

#include <vector>

class PbArrayOfInt;
class PbIndexedMesh2D;
class PbMesh2D;
class SoIndexedShape;
class SoMFVec3f;
class SoMaterial;

namespace meshbuild {

/// The cells of a 2D mesh as node lists: the quads of a numX x numY grid (node (i, j) at
/// i*numY + j), or cells given one after another.
class MeshCells {
public:
  /// A grid's quads; cell (i, j) is number i*(numY-1) + j, corners (i, j), (i+1, j),
  /// (i+1, j+1), (i, j+1).
  static MeshCells grid(int numX, int numY);
  /// `numCells` cells of `sizes[c]` nodes (every one `fixedSize` when `sizes` is null); with
  /// `flags`, a cell whose flag is not 1 is drawn in reverse.
  static MeshCells list(int numCells, const int* nodes, const int* sizes, int fixedSize, const int* flags);

  int count() const { return m_count; }
  bool isGrid() const { return m_numY > 0; }
  int numX() const { return m_numX; }
  int numY() const { return m_numY; }
  /// The nodes of `cell` in the mesh's order (a grid cell's are written to `scratch`); returns
  /// their count.
  int corners(int cell, int (&scratch)[4], const int*& nodes) const;
  bool isReversed(int cell) const { return m_flags && m_flags[cell] != 1; }

private:
  int m_count = 0;
  int m_numX = 0;
  int m_numY = 0;
  const int* m_nodes = nullptr;
  const int* m_sizes = nullptr;
  int m_fixedSize = 0;
  const int* m_flags = nullptr;
  std::vector<int> m_offsets;
};

/// The non-finite points a builder meets. Elements touching one are left out of the geometry
/// (and so out of the bounding box); `report` says how many, once per rebuild.
class NonFinitePoints {
public:
  NonFinitePoints(const SbVec3f* points, int count);
  bool any() const { return m_first >= 0; }
  /// True when the `count` nodes are all finite; otherwise counts one element left out.
  bool keep(const int* nodes, int count);
  /// Moves the non-finite points of `field` (the points scanned) to the origin: no element drawn
  /// uses them, and Coin is never handed a non-finite coordinate.
  void clear(SoMFVec3f& field) const;
  /// One warning from `method` naming `kit`, the first non-finite node and the number of
  /// `elements` ("cells", "segments"...) left out; nothing when none was.
  void report(const char* method, const SoNode* kit, const char* elements) const;

private:
  std::vector<unsigned char> m_isBad;
  int m_first = -1;
  int m_skipped = 0;
};

/// Leaves out of `shape` the faces touching a non-finite point, and their colours from
/// `perFace` (one colour, and transparency, per face; null for none).
void leaveOutFaces(SoIndexedShape* shape, NonFinitePoints& points, SoMaterial* perFace);

/// The cells handed to Coin, in mesh order: those of three nodes or more whose points are all
/// finite (a shorter cell makes Coin drop every face after it).
class DrawnCells {
public:
  DrawnCells(const MeshCells& cells, NonFinitePoints& points);
  int count() const { return m_all ? m_total : int(m_kept.size()); }
  bool all() const { return m_all; }
  int operator[](int k) const { return m_all ? k : m_kept[size_t(k)]; }

private:
  bool m_all = true;
  int m_total = 0;
  std::vector<int> m_kept;
};

/// The coordIndex of the lines of `cells` (SO_END_LINE_INDEX after each polyline): for a grid
/// the numX lines of constant i, then the numY lines of constant j, each broken where it meets a
/// non-finite point (runs of fewer than two points are dropped); otherwise the closed outline of
/// every drawn cell (DrawnCells), in the cell's stored order.
std::vector<int32_t> lineIndices(const MeshCells& cells, NonFinitePoints& points);

/// The boundary lines of a 2D mesh as closed polylines (each limit's nodes in boundary order and
/// its first node again), cut into runs where a segment touches a non-finite point; runs of
/// fewer than two points are dropped.
struct LimitRuns {
  std::vector<SbVec3f> points;    ///< the runs one after another
  std::vector<int> sizes;         ///< the point count of each run
  std::vector<int> limits;        ///< the limit each run belongs to
  std::vector<int> firstSegments; ///< the segment of its limit each run begins with
};
/// The runs of the limits of `mesh` (their sizes in `limitSizes`), through the points `nodes`; non-finite points
/// met are counted in `points`, made over `nodes` (every node of the mesh, at its height).
LimitRuns limitRuns(const PbMesh2D& mesh, const SoMFVec3f& nodes, NonFinitePoints& points, PbArrayOfInt& limitSizes);

/// What a filled geometry builder makes of a mesh; the lines are drawn from the same points and
/// cells.
struct FilledSurface {
  SoCoordinate3* coordinate = nullptr; ///< one point per node
  MeshCells cells;
  /// Cell colours with transparencies: the last node beyond a threshold decides (the indexed
  /// meshes' rule) rather than the maximum threshold first.
  int lastBeyondDecides = 0;
};

/// A new SoCoordinate3 of a numX x numY grid: `xy(i, j)` places node (i, j), `z` lifts it (0
/// when null).
template <class XY>
SoCoordinate3* gridCoordinate(int numX, int numY, const float* z, XY xy);
/// The surface of a numX x numY grid: `xy(i, j)` places node (i, j), `z` lifts it.
template <class XY>
FilledSurface gridSurface(int numX, int numY, const float* z, XY xy)
{
  return {gridCoordinate(numX, numY, z, xy), MeshCells::grid(numX, numY)};
}
/// A new SoCoordinate3 of one point per node.
SoCoordinate3* nodeCoordinate(int numNodes, const float* x, const float* y, const float* z);
/// The flags of the cells an oriented mesh draws in reverse (see MeshCells::list); else null.
const int* reversedCells(const PbIndexedMesh2D& mesh);
/// The surface of the triangle and quadrangle meshes, whose cells all have `cellSize` nodes.
template <class Mesh>
FilledSurface fixedCellsSurface(const Mesh& mesh, const float* z, int cellSize)
{
  int numNodes = 0;
  int numCells = 0;
  const float* x = nullptr;
  const float* y = nullptr;
  const int* cellNodes = nullptr;
  mesh.getGeometry(numNodes, x, y, numCells, cellNodes);
  return {nodeCoordinate(numNodes, x, y, z),
          MeshCells::list(numCells, cellNodes, nullptr, cellSize, reversedCells(mesh))};
}

} // namespace meshbuild

template <class XY>
SoCoordinate3* meshbuild::gridCoordinate(int numX, int numY, const float* z, XY xy)
{
  auto* coordinate = new SoCoordinate3;
  coordinate->point.setNum(numX * numY);
  SbVec3f* points = coordinate->point.startEditing();
  for (int i = 0, n = 0; i < numX; ++i)
    for (int j = 0; j < numY; ++j, ++n) {
      const SbVec2f p = xy(i, j);
      points[n].setValue(p[0], p[1], z ? z[n] : 0.0f);
    }
  coordinate->point.finishEditing();
  return coordinate;
}

template <class SurfaceOf>
void PoMeshFilled::buildFilled(const PbMesh2D* mesh, SurfaceOf surfaceOf)
{
  const float* z = getNodesZ(mesh);
  drawFilled(mesh, surfaceOf(z), z);
}

template <class SurfaceOf>
void PoMeshLines::buildLines(const PbMesh2D* mesh, SurfaceOf surfaceOf)
{
  drawLines(mesh, surfaceOf(getNodesZ(mesh)));
}

#endif
