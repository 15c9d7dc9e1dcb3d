#ifndef TESSARO_POMESH3D_H
#define TESSARO_POMESH3D_H

#include <Tessaro/meshnodes/PoMesh.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class PbCartesianGrid3D;
class PbGrid3D;
class PbParalCartesianGrid3D;
class PbRegularCartesianGrid3D;
class SbPlane;
class PbHexahedronMesh3D;
class PbIndexedMesh3D;
class PbMesh3D;
class PbTetrahedronMesh3D;
class PiMarchingCase;
class SbVec3f;
class SoCoordinate3;
class SoIndexedLineSet;
class SoMFVec3f;
class SoNode;
namespace gridlevels {
struct Separable;
}

/// Base of the representations of 3D meshes (skin, level surface, cross section, cross contour,
/// skeleton, 3D vectors).
///
/// They draw the 3D mesh resolved at each rebuild: the kit's own 3D mesh (setMesh), otherwise the
/// current mesh of the traversal state when it is a 3D mesh. The effective colouring of PoMesh is
/// lowered to COLOR_INHERITED when that mesh has no values set at `valuesIndex`.
///
/// Colours to read against a legend: the surfaces (skin, level surface, cross section,
/// skeleton, vectors) are lit, as each kit's own part "appearance.lightModel" is PHONG, so a
/// face that does not face the light reads darker than the legend's colour of its value (a
/// mapped (33, 51, 140) comes out as (27, 40, 73) on an end face). A LightModel node placed
/// before the kit changes nothing, since the kit's part comes after it. For colours that
/// measure, replace the kit's light model with BASE_COLOR (the shapes then show no shading):
/// @code
/// PoMeshSkin { valuesIndex 0 coloringType COLOR_MAPPING
///              appearance SoAppearanceKit { lightModel SoLightModel { model BASE_COLOR } } }
/// @endcode
/// or, in C++, `kit->set("appearance.lightModel", "model BASE_COLOR");`.
///
/// The base also holds the level-surface engine its subclasses share:
///   - surface points: every point a builder makes on the mesh is keyed by the mesh edge it lies
///     on (smaller node, larger node), or by the node it coincides with (node, node), so that
///     neighbouring cells share it; a point's index is its creation order;
///   - per cell, the nodes above the level pick the marching case of the cell's type, whose
///     node pairs become surface points gathered into triangle strips or polygons in
///     m_coordIndexArray (pieces ended by -1);
///   - closing quadrangles on cell faces reported by two cells or more are added once, after
///     every piece.
/// A subclass names the per-node data set, the level and the orientation (getIsosurfDataSet,
/// getIsosurfValue, getSurfOrientation); the buildMeshLevelSurf* operations turn the result into
/// nodes of the current-rebuild group, one per colouring.
///
/// A surface point that comes out non-finite (a NaN value or coordinate at one end of its edge)
/// is never drawn: the pieces using it are left out and one warning per rebuild says how many.
class PoMesh3D : public PoMesh {
  typedef PoMesh inherited;
  PO_KIT_HEADER(PoMesh3D);

public:
  static void initClass();

  /// As PoMesh::setMesh, for the 3D mesh the kit draws.
  void setMesh(PbMesh3D* mesh);
  /// The own 3D mesh; otherwise, during a rebuild decision, the 3D mesh of the state; else null.
  const PbMesh3D* getMesh() const;

  void basicObjectChange(PbBase* obj) override;

  /// Per-node values whose level surface is drawn; none here.
  virtual const float* getIsosurfDataSet();
  /// The level; 0 here.
  virtual float getIsosurfValue();
  /// 1: pieces face the side of the values above the level; 0: the other side.
  virtual int getSurfOrientation();

  // Level-surface builders, called back by PbMesh3D::meshLevelSurfShapeIndices for the mesh's
  // own type. `cellValues`, when not null, is a per-cell set whose value goes with every piece
  // a cell makes (into m_pointValues, one per -1 of m_coordIndexArray).
  void grid3DLevelSurfShapeIndices(const PbGrid3D* mesh, int orientation, const float* cellValues);
  void hexahedronMeshLevelSurfShapeIndices(const PbHexahedronMesh3D* mesh, int orientation, const float* cellValues);
  void indexedMeshLevelSurfShapeIndices(const PbIndexedMesh3D* mesh, int orientation, const float* cellValues);
  void tetrahedronMeshLevelSurfShapeIndices(const PbTetrahedronMesh3D* mesh, int orientation, const float* cellValues);

protected:
  PoMesh3D();
  ~PoMesh3D() override;

  void preRebuild() override;
  const PbMesh* getOwnMesh() const override;

  /// Empties the surface-point list (its tables are kept for the next build).
  void initSurfPointList();
  /// The point keyed by the edge (i, j), or by the node when i == j: `index` receives its
  /// index; returns 1 when it was created now, 0 when it existed.
  int addSurfPoint(int i, int j, int& index);
  /// Number of surface points of the current build.
  int getNumSurfPoints() const;
  /// Appends to m_points (and to m_pointValues with `values`) the point `index` made on the
  /// edge (i, j) cut by a plane, di and dj the signed distances of nodes i and j; nothing when
  /// the point was computed before (index below m_numPoints).
  void computeCrossPointCoord(int index, const float* x, const float* y, const float* z, const float* values, int i,
                              int j, float di, float dj);

  // The level-surface engine.
  virtual void initOptQuadrangleList();
  /// Records `count` quadrangles (four point indices each) reported by one cell.
  virtual void addOptQuadrangle(int count, int* points, float value);
  /// Emits the quadrangles reported twice or more.
  virtual void addLevelSurfOptQuadrangle(int perCell);
  virtual void addTetrahedronLevelSurfPart(int caseId, const int* nodes, int side, int perCell, float value);
  virtual void addHexahedronLevelSurfPart(int caseId, const int* nodes, int side, int perCell, float value);
  virtual void addPentahedronLevelSurfPart(int caseId, const int* nodes, int side, int perCell, float value);
  virtual void addPyramidLevelSurfPart(int caseId, const int* nodes, int side, int perCell, float value);

  // Assembly, one per colouring: levelValues per node; colorValues per node, or per cell for
  // the per-cell colouring. `normal` is not used.
  virtual void buildMeshLevelSurfInhColr(const float* levelValues, SbVec3f* normal);
  virtual void buildMeshLevelSurfPerCellColr(const float* levelValues, const float* colorValues, SbVec3f* normal);
  virtual void buildMeshLevelSurfMapColr(const float* levelValues, const float* colorValues, SbVec3f* normal);
  virtual void buildMeshLevelSurfContColr(const float* levelValues, const float* colorValues, SbVec3f* normal);
  /// The assembly of the effective colouring, as the level surface and the cross section choose
  /// it: by the binding of the `valuesIndex` set (`colorValues`), then the colouring.
  void buildMeshLevelSurf(const float* levelValues, const float* colorValues, int colorsPerCell, SbVec3f* normal);
  /// The same with the levels of getIsosurfDataSet and the colours of `mesh`'s `valuesIndex` set.
  void buildMeshLevelSurf(const PbMesh3D* mesh, SbVec3f* normal);
  /// Starts the filled-contouring engine (made on first need) on the faces of m_coordIndexArray,
  /// each ended by -1; read as triangle strips when `strips`.
  void startFilledContouring(int strips);
  /// The values set `valuesIndex` of `mesh`, whether it is bound per node, and the colouring it
  /// allows (none without the set).
  const float* coloringValues(const PbMesh3D* mesh, int& perNode, ColoringType& coloring) const;

  // Coordinates (and colours, texture coordinates or values) of the surface points.
  void computeLevelSurfPointCoord(const PbMesh3D* mesh, const float* levelValues, float level, SoMFVec3f* points);
  void computeLevelSurfPointCoordAndMaterial(const PbMesh3D* mesh, const float* levelValues, const float* colorValues,
                                             float level, SoMFVec3f* points);
  void computeLevelSurfPointCoordAndTexture(const PbMesh3D* mesh, const float* levelValues, const float* colorValues,
                                            float level, SoMFVec3f* points);
  void computeLevelSurfPointCoordAndValues(const PbMesh3D* mesh, const float* levelValues, const float* colorValues,
                                           float level, SoMFVec3f* points);
  void computeLevelSurfPerCellMaterial();

  // Plane cuts of the mesh boundary, shared by the cross contour and the skeleton. (a, b, c) is
  // the plane's normal and d its distance; `values`, when not null, are per-node values
  // interpolated at every point made (m_pointValues). Points are surface points: m_points.
  /// The cut of a triangle: `found` 1 with two points in `points`.
  void crossPlaneAndTriangle(const float* x, const float* y, const float* z, const float* values, const int* nodes,
                             float a, float b, float c, float d, int& found, int* points);
  /// The cut of a quadrangle keyed by `pointNodes`, its coordinates and values at `coordNodes`:
  /// `found` 1 when the plane crosses it in exactly two points.
  void crossPlaneAndQuadrangle(const float* x, const float* y, const float* z, const float* values,
                               const int* pointNodes, const int* coordNodes, float a, float b, float c, float d,
                               int& found, int* points);
  /// The segments (p0, p1, -1) where the plane cuts the mesh's skin faces: its 4-node faces, then
  /// its 3-node ones; x, y, z and values indexed by node.
  void crossSkinFaces(const PbMesh3D* mesh, const float* x, const float* y, const float* z, const float* values,
                      const SbPlane& plane, std::vector<int>& segments);
  /// The same for the six sides of a grid of `counts` nodes whose node (i, j, k) lies at
  /// `corner(i, j, k)`: the two sides across the first axis, then the second, then the third.
  /// `plane` holds a, b, c, d.
  void crossGridSides(const int* counts, const std::function<SbVec3f(int, int, int)>& corner, const float* values,
                      const float* plane, std::vector<int>& segments);
  /// The cut of the plane a x + b y + c z = d with the six sides of the grid: each segment
  /// (p0, p1, -1) appended to the `coordIndex` of `lines`, the points into `coordinates` when
  /// there are any.
  void getParalCartGrid3DCrossContour(PbParalCartesianGrid3D* mesh, const float* values, float a, float b, float c,
                                      float d, SoIndexedLineSet* lines, SoCoordinate3* coordinates);
  void getRegularGrid3DCrossContour(PbRegularCartesianGrid3D* mesh, const float* values, float a, float b, float c,
                                    float d, SoIndexedLineSet* lines, SoCoordinate3* coordinates);
  /// One geometry builder per mesh type: the segments of the plane's cut of the mesh boundary,
  /// the surface-point list and the scratch points started afresh.
  void cartGrid3DBoundaryCut(const PbCartesianGrid3D* mesh, const float* values, const SbPlane& plane,
                             std::vector<int>& segments);
  void paralCartGrid3DBoundaryCut(const PbParalCartesianGrid3D* mesh, const float* values, const SbPlane& plane,
                                  std::vector<int>& segments);
  void regularGrid3DBoundaryCut(const PbRegularCartesianGrid3D* mesh, const float* values, const SbPlane& plane,
                                std::vector<int>& segments);
  void indexedMeshBoundaryCut(const PbIndexedMesh3D* mesh, const float* values, const SbPlane& plane,
                              std::vector<int>& segments);
  /// The boundary-cut builder of the resolved mesh, found by its class.
  using BoundaryCut = std::function<void(const float* values, const SbPlane& plane, std::vector<int>& segments)>;

  /// Leaves out of m_coordIndexArray the pieces that use a non-finite point of `points` (and
  /// their per-piece value with `perPiece`), moves such points onto a drawn one and posts one
  /// warning naming the kit; `method` names the caller.
  void dropNonFinitePieces(SbVec3f* points, int numPoints, int perPiece, const char* method);

  /// The 3D mesh resolved by the last preRebuild.
  const PbMesh3D* m_resolvedMesh3D = nullptr;
  /// The last shape node made by the assembly.
  SoNode* m_levelSurfShape = nullptr;
  /// 1: the level-surface pieces are triangle strips; 0: polygons.
  int m_isStripSet = TRUE;
  /// Set by a subclass for one build whose getIsosurfDataSet array it has not filled: the
  /// same values as a sum over a grid's axes. The grid builder reads them from it; every other
  /// reader has them stored first.
  gridlevels::Separable* m_separableLevels = nullptr;

private:
  // The grid side cuts behind both forms above; `plane` holds a, b, c, d.
  void paralCartGrid3DSides(const PbParalCartesianGrid3D* mesh, const float* values, const float* plane,
                            std::vector<int>& segments);
  void regularGrid3DSides(const PbRegularCartesianGrid3D* mesh, const float* values, const float* plane,
                          std::vector<int>& segments);
  /// Common start of the level-surface builders: level values, level moved off the node values,
  /// lists emptied, node flags set (`below` flags the nodes under the level instead). False when
  /// there is nothing to build.
  bool beginLevelSurf(const PbMesh3D* mesh, int below, const unsigned char*& flags);
  /// One cell's piece from the case entry: points, indices, per-piece values, and the closing
  /// quadrangles when `withQuads`.
  void addLevelSurfPart(const PiMarchingCase* entry, const int* nodes, int perCell, float value, int withQuads);
  /// The grid builder cell by cell through addHexahedronLevelSurfPart, for tables it cannot read
  /// edge by edge.
  void grid3DLevelSurfByCells(const PbGrid3D* mesh, int orientation, const float* cellValues);
  /// What a level-surface walk gave beside the points and indices (per-piece values, closing
  /// quadrangles) handed to the kit's lists as its builders make them, then the quadrangles
  /// reported twice.
  void takeWalkedSurface(int perCell);
  /// Coordinates, and the factor t of every surface point for the colour interpolation. `split`:
  /// perPoint writes only what belongs to point k, so points may be taken on every core.
  template <class PerPoint>
  void forEachSurfPoint(const PbMesh3D* mesh, const float* levelValues, float level, PerPoint perPoint,
                        bool split = false);
  /// The shape node of the current indices, strip set or face set by the strip flag: the last
  /// build's when it can be reused (reusedOrNew).
  SoNode* newLevelSurfShape();
  /// The indices of the resolved mesh's level surface, with the points' places when the walk can
  /// make them while it runs (`pointsToo`).
  void levelSurfShapeIndices(const float* cellValues, bool pointsToo);
  /// Room for `count` indices in m_coordIndexArray, which then holds that many.
  std::int32_t* indexRoom(std::size_t count);

  PbMesh3D* m_mesh3D = nullptr;

  /// The surface points of the current build (their keys in creation order, the table finding
  /// them by edge, what the walk placed), the node flags and the scratch of the builders, kept
  /// from one build to the next.
  struct LevelSurfState;
  std::unique_ptr<LevelSurfState> m_levelSurf;
};

#endif
