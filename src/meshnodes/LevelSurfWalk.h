#ifndef TESSARO_LEVELSURFWALK_H
#define TESSARO_LEVELSURFWALK_H

// The level-surface walks of the structured 3D grids and of the tetrahedron meshes: node values
// and a level in; the surface points (each keyed by the mesh edge it lies on), the pieces' point
// indices and, where asked, the points' places out. Plain arrays only (no Coin, no kit): parts of
// the cells run on worker threads and are put together in the numbering of the one-thread walk,
// bit for bit.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace gridlevels {
struct Separable;
}

namespace levelwalk {

/// The key of a surface point: the nodes of the edge it lies on, the lower first, or twice the
/// node it coincides with.
struct NodePair {
  // Not cleared when made: a split walk sizes the list, then fills it on every core.
  NodePair() {}
  NodePair(int l, int h) : lo(l), hi(h) {}
  int lo;
  int hi;
};

struct Point {
  Point() {} // not cleared when made, as NodePair
  float xyz[3];
};

/// What a walk leaves: the surface points in the order the one-thread walk makes them, what the
/// cells gave beside their pieces, and the points' places when the walk made them too.
struct Surface {
  std::vector<NodePair> keys;
  /// One value per piece, in piece order, when the cells have values.
  std::vector<float> pieceValues;
  /// The closing quadrangles in the order the cells reported them: `count` quadrangles of four
  /// points from quadPoints[first], with the reporting cell's value.
  struct Quads {
    int count, first;
    float value;
  };
  std::vector<Quads> quads;
  std::vector<int> quadPoints;
  /// Every point's place when the walk placed them: on its edge from `placedFrom` at
  /// `placedLevel`, by the same operations as a point stage placing them afterwards, so to the
  /// same bits. Empty when it did not.
  std::vector<Point> points;
  const float* placedFrom = nullptr;
  float placedLevel = 0.0f;

  /// Empties it for a walk (the storage is kept).
  void clear();
  /// Whether `points` holds every point placed from `values` at `level` (the same bits).
  bool placedAt(const float* values, float level) const;
};

/// Room for `count` piece indices, asked once by a walk on the calling thread, then written in
/// full (by worker threads too).
using IndexRoom = std::function<std::int32_t*(std::size_t count)>;
/// Moves `level` off the node values `values` (all of them) by the caller's rule.
using MoveLevel = std::function<void(const float* values, float& level)>;

/// The closing quadrangles of a level surface as the cells report them, each kept once: its four
/// surface points rotated so that the smallest comes first (the cyclic order kept), how many
/// cells reported it, and the value of the first and of the latest report.
class ClosingQuads {
public:
  struct Quad {
    int points[4];
    int count;
    float firstValue;
    float latestValue;
  };
  /// Empties the list (its storage is kept).
  void clear();
  /// Records one report of the quadrangle of `points` (four) with `value`.
  void add(const int* points, float value);
  /// In the order of their first reports.
  const std::vector<Quad>& quads() const { return m_quads; }

private:
  unsigned slotOf(const int* points) const;
  std::vector<Quad> m_quads;
  std::vector<int> m_slots; // open addressing: the index of a quadrangle, or -1
  int m_shift = 64;
};

/// Flags the `count` nodes above `level` (below it when `below`) with 1, the others with 0; true
/// when a node value equals the level. NaN lies neither above nor below.
bool flagNodes(const float* values, int count, float level, bool below, unsigned char* flags);

/// A grid of numX numY numZ nodes, node (i, j, k) at (i numY + j) numZ + k; cell (i, j, k) at
/// (i (numY - 1) + j) (numZ - 1) + k, its nodes in the order of the hexahedron cases.
struct Grid {
  int numX = 0, numY = 0, numZ = 0;
  /// The node values, or null with `form`.
  const float* values = nullptr;
  /// The same values as sums over the grid's axes, read in their place; stored (Separable::store)
  /// only when a node lies at the level.
  gridlevels::Separable* form = nullptr;
  /// Per cell: a value for every piece the cell makes; or null.
  const float* cellValues = nullptr;
  /// 1: pieces face the values above the level; 0: the other side.
  int side = 1;
  /// 1: pieces as triangle strips; 0: polygons.
  int strips = 1;
  float level = 0.0f;
  /// Node positions along each axis (a regular grid) when the points' places are wanted: a split
  /// walk then places them while it has the node values at hand.
  const float* axes[3] = {nullptr, nullptr, nullptr};
};

/// Whether the hexahedron cases read edge by edge, as walkGrid needs them.
bool gridCasesUsable();

/// The level surface of `grid` into `surface` (cleared first) and the room `room` gives; the
/// level is moved by `moveLevel` when a node lies at it. Returns the level walked.
float walkGrid(const Grid& grid, const MoveLevel& moveLevel, Surface& surface, const IndexRoom& room);

/// A tetrahedron mesh: four nodes a cell in the order of the tetrahedron cases.
struct Tetrahedra {
  int numNodes = 0, numCells = 0;
  const int* cellNodes = nullptr;
  const float* values = nullptr;
  const float* cellValues = nullptr;
  int side = 1;
  int strips = 1;
  float level = 0.0f;
};

/// The level surface of `mesh` into `surface` (cleared first) and `room`, as walkGrid. Returns the
/// level walked.
float walkTetrahedra(const Tetrahedra& mesh, const MoveLevel& moveLevel, Surface& surface, const IndexRoom& room);

} // namespace levelwalk

#endif
