#ifndef TESSARO_PICONTOURING_H
#define TESSARO_PICONTOURING_H

#include <Tessaro/meshalgo/PiIsovalueMove.h>
#include <Tessaro/meshalgo/PiVolmira.h>

#include <Inventor/SbVec3f.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

class PbDataMapping;
class PbMesh2D;
class PbCartesianGrid2D;
class PbParalCartesianGrid2D;
class PbRegularCartesianGrid2D;
class PbPolarGrid2D;
class PbIndexedMesh2D;
class PbTriangleMesh2D;
class PbQuadrangleMesh2D;
class SoCoordinate3;
class SoGroup;
class SoMaterial;
class SoMaterialBinding;

/// 2D contouring engine: finds where the element sides of a 2D mesh cross the isovalues and
/// links those crossings through the elements into contour chains.
///
/// The engine works on triangles and quadrangles ("elements"). A grid becomes one quadrangle per
/// cell; the unstructured meshes and the polygons given with `addElems` become fans of
/// quadrangles and triangles. Its two subclasses turn the chains into output:
/// PiContouringFilled (filled iso-bands) and PiContouringLines (polylines).
///
/// Calling order: `setMesh` (or `initGeometry`, `addElems`/`addStripElems` and `setPoints`),
/// `setDataMapping`, `setIsovaluesList`, then one output call. Each output call works on the
/// geometry last given; it may be repeated with other values. The mesh given to `setMesh` must
/// live until then: a grid's node places are read from it (or from its axes) as they are needed.
///
/// Crossing rule, written once: the side from a to b is crossed by the isovalue v when exactly
/// one end value is above v (min(a, b) <= v < max(a, b)). An end equal to v counts as below.
/// Isovalues equal to node values are first moved off them (PiVolmira), so this tie is rare.
///
/// Heights: the grids take the z of a contour point from the z array of the output call; the
/// element forms (unstructured meshes, `setPoints`) interpolate the z of the engine's points
/// when that array is not null and give z = 0 when it is null, whatever z the points have.
///
/// The engine keeps all its tables, including the side hash of the unstructured forms, to
/// itself and reuses them from one call to the next: engines do not share state, but one engine
/// serves one thread at a time.
class PiContouring : public PiVolmira {
public:
  /// Selects the tracing routine.
  enum MeshKind {
    INDEXED_ELEMENTS = 0, ///< elements traced one by one, sides shared through the side hash
    CARTESIAN_GRID = 1,
    PARAL_CARTESIAN_GRID = 2,
    REGULAR_GRID = 3,
    POLAR_GRID = 4
  };

  PiContouring();
  ~PiContouring();
  PiContouring(const PiContouring&) = delete;
  PiContouring& operator=(const PiContouring&) = delete;

  /// The mapping whose thresholds remove elements and which colours filled bands (not owned;
  /// null: no threshold removal).
  void setDataMapping(const PbDataMapping* mapping);

  /// Hands the mesh over: the mesh calls back the form below for its own class. `z` gives one
  /// height per node in the mesh's node order, or null for 0. A null mesh does nothing.
  void setMesh(const PbMesh2D* mesh, const float* z);
  void setMesh(const PbCartesianGrid2D* grid, const float* z);
  void setMesh(const PbParalCartesianGrid2D* grid, const float* z);
  void setMesh(const PbRegularCartesianGrid2D* grid, const float* z);
  void setMesh(const PbPolarGrid2D* grid, const float* z);
  /// The unstructured meshes: every cell in mesh order. When the mesh asks for orientation, a
  /// cell whose flag is not 1 is turned round (triangle a, c, b; quadrangle a, d, c, b; a cell of
  /// the indexed mesh from its last node back to its first).
  void setMesh(const PbIndexedMesh2D* mesh, const float* z);
  void setMesh(const PbTriangleMesh2D* mesh, const float* z);
  void setMesh(const PbQuadrangleMesh2D* mesh, const float* z);

  /// Starts an arbitrary set of polygons: no element, element forms.
  void initGeometry();
  /// Adds the polygon of n point indices as a fan of quadrangles (and one last triangle when
  /// the node count is odd) around nodes[0]; fewer than three nodes add nothing.
  void addElems(int n, const int* nodes);
  /// Adds a triangle strip of n point indices as the polygon of its outline.
  void addStripElems(int n, const int* nodes);
  /// Takes the first n points of `coords` (at most as many as it has) as the engine's points.
  void setPoints(int n, const SoCoordinate3* coords);

protected:
  /// The allocator of the big tables that threads fill entry by entry: growing a table leaves its
  /// new entries unwritten instead of clearing them all first on the calling thread.
  template <class T>
  struct Uncleared : std::allocator<T> {
    template <class U>
    struct rebind {
      using other = Uncleared<U>;
    };
    Uncleared() noexcept = default;
    template <class U>
    Uncleared(const Uncleared<U>&) noexcept
    {
    }
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible<U>::value)
    {
      ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
      ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
  };
  template <class T>
  using Table = std::vector<T, Uncleared<T>>;

  /// One mesh element (triangle or quadrangle) as a whole: its nodes and the crossing edges
  /// of its sides. Side k joins node k and node (k+1) mod count.
  struct Element {
    int nodes[4];
    int edges[4];            ///< crossing edge per side, 0 when the side carries none
    std::uint8_t state;      ///< 0 removed, 3 triangle, 4 quadrangle
    std::uint8_t numCrossed; ///< sides carrying at least one crossing
  };
  /// The crossing edges of an element that the last trace crossed.
  struct ElementCrossings {
    int edges[4]; ///< per side, 0 when the side carries none
    int numCrossed;
  };
  /// An element side that carries at least one crossing.
  struct CrossEdge {
    int lo, hi;       ///< mesh nodes of the side, smaller first
    int firstNode;    ///< its contour nodes are firstNode .. firstNode + numCrossings - 1
    int numCrossings; ///< isovalues crossing the side, ascending
    int firstRank;    ///< rank (in ascending adjusted order) of the first crossing isovalue
    int elems[2];     ///< first and second element, -1 when missing
  };
  /// One crossing of a side by one isovalue.
  struct IsoNode {
    int isoIndex;    ///< position in the adjusted isovalues (list order)
    int point;       ///< index in the point table
    int partners[2]; ///< partner through the edge's first / second element, 0 for none
    int edge;        ///< its crossing edge; cleared by PiContouringLines when taken
  };

  /// Removes, or trims to triangles, the elements whose colour the mapping's thresholds would
  /// delete; the mesh kind then becomes INDEXED_ELEMENTS.
  void removeThresholdElements(const float* values);
  /// Moves the isovalues off the node values, finds every crossing and links the crossings.
  /// `values` holds one value per point of the geometry.
  void traceContours(const float* values, const float* z);

  /// Elements: a grid's cells are implicit (cell i·(ny-1) + j has the nodes (i, j), (i+1, j),
  /// (i+1, j+1), (i, j+1)); the element forms keep a table of their nodes. Only the elements
  /// the last trace crossed have crossing records.
  int numElements() const { return m_meshKind == INDEXED_ELEMENTS ? int(m_elementNodes.size()) : m_numCells; }
  /// 0 removed, 3 triangle, 4 quadrangle.
  int elementState(int e) const { return m_meshKind == INDEXED_ELEMENTS ? m_elementNodes[e].state : 4; }
  /// The state, and the nodes written to `nodes` (four entries).
  int elementNodes(int e, int* nodes) const
  {
    if (m_meshKind == INDEXED_ELEMENTS) {
      const ElementNodes& el = m_elementNodes[e];
      std::copy(el.nodes, el.nodes + 4, nodes);
      return el.state;
    }
    const int n = (e / (m_ny - 1)) * m_ny + e % (m_ny - 1);
    nodes[0] = n;
    nodes[1] = n + m_ny;
    nodes[2] = n + m_ny + 1;
    nodes[3] = n + 1;
    return 4;
  }
  /// The crossing edges of element e, or null when the last trace crossed none of its sides.
  const ElementCrossings* crossingsOf(int e) const
  {
    if (m_gridCrossings) {
      return isCrossedCell(e) ? &m_crossings[gridRecord(e)] : nullptr;
    }
    const int record = std::size_t(e) < m_crossingOf.size() ? m_crossingOf[std::size_t(e)] : 0;
    return record ? &m_crossings[std::size_t(record - 1)] : nullptr;
  }
  /// The record of a crossed grid cell: the crossed cells before it.
  std::size_t gridRecord(int e) const
  {
    const std::size_t word = std::size_t(e) >> 6;
    const std::uint64_t below = m_crossedCells[word] & ((std::uint64_t(1) << (e & 63)) - 1);
    return std::size_t(m_crossedBefore[word] + __builtin_popcountll(below));
  }
  /// Whether the last trace of a grid crossed a side of cell e.
  bool isCrossedCell(int e) const
  {
    const std::size_t word = std::size_t(e) >> 6;
    return word < m_crossedCells.size() && (m_crossedCells[word] >> (e & 63)) & 1;
  }
  Element element(int e) const;

  /// Rows of a grid in blocks for the threads: a few blocks per thread, so that they balance; one
  /// block on one thread.
  struct RowBlocks {
    int threads, count, numRows;
    int firstRow(int block) const { return int(std::int64_t(numRows) * block / count); }
  };
  static RowBlocks rowBlocks(int numRows, std::size_t work, std::size_t minPerThread);

  /// Point n of the geometry. A grid's node points are not written into the point table until
  /// something needs the whole table (`makeNodePointsReady`, `writePoints`).
  SbVec3f nodePoint(int n) const;
  void makeNodePointsReady();
  /// Every point, the geometry's then the contour points, into `out` (m_points.size() entries).
  void writePoints(SbVec3f* out) const;
  /// The same in parts of kPointPart points, written one by one (on any thread): the points of
  /// part `part` below `end` go to their places in `out`.
  static const std::size_t kPointPart = std::size_t(1) << 16;
  static int numPointParts(std::size_t end) { return int((end + kPointPart - 1) / kPointPart); }
  void writePointPart(SbVec3f* out, int part, std::size_t end) const;
  /// Passes over the point values go in fixed runs, whatever the thread count, and combine the
  /// runs' results in run order: the same result on any number of threads.
  static constexpr int kPointRun = 1 << 16;
  static int pointRuns(int numPoints) { return numPoints > 0 ? (numPoints - 1) / kPointRun + 1 : 0; }
  /// The threads for a pass over `numPoints` values.
  static int pointThreads(int numPoints);

  /// The contour node of `edge` for the isovalue of ascending rank `rank`, or 0.
  int nodeOnEdge(int edge, int rank) const;
  /// Ascending rank of an adjusted isovalue.
  int rankOf(int isoIndex) const { return m_isoRank[isoIndex]; }
  /// The adjusted isovalue of a contour node.
  float isovalueOf(const IsoNode& node) const { return m_adjustedIsovalues[node.isoIndex]; }
  /// The partner slot of a contour node that belongs to element `elem`.
  int slotIn(const IsoNode& node, int elem) const;

  const PbDataMapping* m_dataMapping;
  const PbMesh2D* m_mesh;
  SoMaterial* m_material;
  SoMaterialBinding* m_materialBinding;
  SoGroup* m_group;
  MeshKind m_meshKind;

  /// Nodes of one element of the element forms.
  struct ElementNodes {
    int nodes[4];
    std::uint8_t state;
  };
  std::vector<ElementNodes> m_elementNodes;
  Table<ElementCrossings> m_crossings; ///< one per crossed element, in the order met
  std::vector<int> m_crossingOf;       ///< per element: 1 + its record, 0 for none
  std::vector<int> m_crossedElements;  ///< the elements holding a record
  /// A grid's crossed cells instead: one bit per cell, their records in cell order, and per word
  /// of bits the records of the cells before it (a tenth of the memory of a record number per cell).
  bool m_gridCrossings = false;
  std::vector<std::uint64_t> m_crossedCells;
  std::vector<int> m_crossedBefore;
  Table<CrossEdge> m_edges;      ///< entry 0 is the null entry
  Table<IsoNode> m_nodes;        ///< entry 0 is the null entry
  std::vector<SbVec3f> m_points; ///< geometry points, then the contour points of the last trace
  bool m_nodePointsReady = true; ///< the geometry points are written in m_points (else see nodePoint)
  int m_numGeometryPoints;       ///< points given by the geometry (setMesh / setPoints)
  std::vector<int> m_boundary;   ///< contour nodes whose edge has one element only
  int m_nx, m_ny;
  int m_numCells; ///< cells of a grid (nx-1)·(ny-1), 0 for the element forms

  /// The adjusted isovalues in ascending order, and the maps between list order and that order
  /// (identity unless moving an isovalue changed the order).
  std::vector<float> m_sortedIso;
  std::vector<int> m_isoByRank;
  std::vector<int> m_isoRank;
  /// Whether the last threshold removal removed by value, and the open interval of the values
  /// it keeps (-inf, +inf without removal).
  bool m_removedByThresholds = false;
  float m_keptValues[2] = {0.0f, 0.0f};
  /// The smallest and largest finite point value, when the last trace found them on its way
  /// (one level).
  bool m_finiteRangeKnown = false;
  float m_finiteRange[2] = {0.0f, 0.0f};
  bool m_findsFiniteRange = false; ///< whether the band pass finds that range when it can

private:
  class SideHash;

  void addElement(int a, int b, int c, int d, int count);
  void setGridGeometry(MeshKind kind, int nx, int ny, const float* z);
  SbVec3f gridPoint(int i, int j) const;
  void writeNodeRow(SbVec3f* row, int i, int j0, int j1) const;
  void writePointsBelow(SbVec3f* out, std::size_t end) const;
  void setNodes(const PbMesh2D* mesh, int numNodes, const float* x, const float* y, const float* z);
  /// The cells of a triangle (size 3) or quadrangle (size 4) mesh, one row of nodes each.
  void setRowCells(const PbIndexedMesh2D* mesh, int numNodes, const float* x, const float* y, const float* z,
                   int numCells, const int* const* rows, int size);
  void resetCrossings();
  void enterCrossing(int elem, int side, int edge);
  void makeElementsExplicit();
  void prepareIsovalues(const float* values);
  void sortIsovalues();
  bool computeBands(const float* values);
  template <class Band>
  bool computeBandsInto(Band* bands, const float* values) const;
  bool computeOneLevelBands(const float* values);
  void settleTiedBands(bool movedDown);
  bool findsOneLevelSides() const;
  bool findOneLevelSides(const float* values);
  void keepSettledSides(bool movedDown);
  void moveOneLevel();
  int bandAt(int n) const { return m_smallBands ? m_smallBand[std::size_t(n)] : m_band[std::size_t(n)]; }
  void setBand(int n, int band)
  {
    if (m_smallBands)
      m_smallBand[std::size_t(n)] = std::uint8_t(band);
    else
      m_band[std::size_t(n)] = band;
  }
  void moveTiedIsovalues(const float* values);
  int newEdge(int lo, int hi, int lowBand, int highBand, int first, int second);
  void writeCrossings(int edge, int nodeL, int nodeH, const float* values, const float* z, int polar, int radial,
                      int firstPoint, IsoNode* nodes, SbVec3f* points) const;
  void addCrossings(int edge, int nodeL, int nodeH, const float* values, const float* z);
  void traceIndexed(const float* values, const float* z);
  void traceGrid(const float* values, const float* z);
  RowBlocks sideRowBlocks() const;
  template <class Band>
  void findSides(const Band* band);
  template <class Band>
  void traceGridBands(const Band* band, const float* values, const float* z);
  /// The crossed grid sides, as traceGridBands numbers them.
  struct GridSides {
    int numAlongI = 0;
    int numAlongJ = 0;
    std::size_t numCrossings = 0;
  };
  GridSides placeGridSides();
  void recordCrossedCells(int threads, int numChunks);
  template <class Band>
  void enterGridEdges(const Band* band, int threads, int numColumnRanges, int firstEdge, const GridSides& sides);
  void writeGridCrossings(const float* values, const float* z, int threads, int numRuns, int firstEdge,
                          const GridSides& sides);
  void linkContourNodes();
  bool linkGridNodes();
  int cellPartner(int node, int elem, int* others, int& numOthers) const;
  void findPartner(int node, int slot, int elem);
  void link(int node, int slot, int partner, int elem);

  std::vector<int> m_band;               ///< per point: number of adjusted isovalues below its value
  std::vector<std::uint8_t> m_smallBand; ///< the same as bytes, with fewer than 255 isovalues
  bool m_smallBands = true;
  /// Per band while tied isovalues move: the values equal to its upper isovalue, and the
  /// extremes of those strictly inside it.
  struct BandContents {
    long long numEqual = 0;
    bool any = false;
    float min = 0.0f, max = 0.0f;
  };
  struct Nearest {
    bool any;
    float value;
  };
  std::vector<BandContents> m_bandContents;
  PiIsovalueMove::Neighbourhood m_oneLevelAround; ///< of a single level, from its band pass
  std::vector<int> m_tiedPoints;                  ///< points whose value equalled an isovalue
  std::vector<Nearest> m_nearestUp, m_nearestDown;
  std::vector<int> m_strip;         ///< outline scratch of addStripElems
  std::vector<int> m_numCrossedAtJ; ///< grid sides along j before column j
  std::vector<int> m_runNodes;      ///< contour nodes before each run of grid edges
  std::vector<int> m_chunkRecords;  ///< crossed-cell records before each chunk of words of bits
  /// The crossed grid sides of one block of node rows, found on its own thread: along i, along j
  /// in memory order, then along j by column (column j's from numAtJ[j] up to numAtJ[j + 1]).
  struct SideBlock {
    std::vector<int> alongI, alongJ, byColumn, numAtJ;
    std::size_t numCrossings = 0;
    int firstAlongI = 0; ///< sides along i of the blocks before
    /// One level: per side, which way the points equal to the level must settle for it to stay
    /// crossed (sideTie); whether any side depends on it; the codes of two rows of nodes.
    std::vector<std::uint8_t> tiesI, tiesJ, rows;
    bool tied = false;
    void orderByColumn(int ny);
  };
  std::vector<SideBlock> m_sideBlocks;
  bool m_sidesFound = false;                    ///< the one-level pass found the crossed grid sides (no band array)
  std::vector<std::vector<int>> m_borderBlocks; ///< border crossings of each block, linked on its own thread
  std::vector<float> m_polarR, m_polarT;
  /// Grid node places: x and y per axis (parallel and regular grids), cos and sin of the
  /// angles (polar grid), the node arrays (cartesian grid, the mesh's own), the heights.
  std::vector<float> m_axisX, m_axisY;
  const float* m_gridX = nullptr;
  const float* m_gridY = nullptr;
  std::vector<float> m_nodeZ;
  SideHash* m_sideHash;
};

#endif
