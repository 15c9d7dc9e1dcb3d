#ifndef TESSARO_PBMESH1D_H
#define TESSARO_PBMESH1D_H

#include <Tessaro/mesh/PbMesh.h>

struct PbChartColoring;
class PoChart;
class PoMesh1DFilter;
class SbBox2f;
class SoMaterial;
class SoState;

/// Abstract base of the 1D meshes, the data of charts: a sequence of abscissas (the nodes) with
/// data sets over them. A 1D mesh is always in copy mode and has no cells, so a per-cell values
/// set holds no value. A geometry of another size discards every data set.
///
/// The chart geometry operations build polylines from the mesh for the chart nodekits; they
/// belong to the charts.
///
/// A node whose abscissa or chart value is not finite (NaN or infinite) cannot be drawn. The
/// polylines keep the places of such nodes: every vertex made from a non-finite value is itself
/// non-finite, so node vertices and per-vertex colours keep their indices, and a SMOOTH curve is
/// splined separately on each run of finite nodes. The chart kits draw no non-finite vertex: a
/// line is cut there, a point (marker, bar, label) is left out, a face touching it is left out;
/// each kit posts one warning per rebuild naming itself and the number of such nodes. Line
/// samplings (period and coordinate-list filters) and threshold crossings use only the
/// segments whose two ends are finite.
class PbMesh1D : public PbMesh {
public:
  ~PbMesh1D() override;

  /// The polyline of the chart's values over the abscissas, shaped by the 1D-mesh hints; new
  /// x and y arrays, an optional new material, and with a non-zero int a new int array.
  virtual void getXYGeometry(const PoChart* chart, const SoState* state, int& numPoints, float*& x, float*& y,
                             SoMaterial*& material, int withNodeVertices, int*& nodeVertex) const;
  /// The same polyline restricted by the current 1D-mesh filter. `z` and `w` are in-out: per-node
  /// arrays of the caller on entry (or null), new per-point arrays on return (null stays null).
  virtual void getFilteredXYGeometry(const PoChart* chart, const SoState* state, int& numPoints, float*& x, float*& y,
                                     SoMaterial*& material, float*& z, float*& w) const;
  virtual void getFilteredXYGeometry(const PoChart* chart, const SoState* state, int& numPoints, float*& x, float*& y,
                                     SoMaterial*& material, float*& z) const;
  virtual void getFilteredXYGeometry(const PoChart* chart, const SoState* state, int& numPoints, float*& x, float*& y,
                                     SoMaterial*& material) const;

  /// The chart polyline with a vertex inserted wherever it crosses the line x = threshold
  /// (orientation 0) or y = threshold (any other orientation); the inserted vertices are listed
  /// in `crossingVertex` (new array, or null when the line misses the curve's box).
  void getGeometryInterThreshold(const PoChart* chart, const SoState* state, int orientation, float threshold,
                                 int& numPoints, float*& x, float*& y, SoMaterial*& material, int withNodeVertices,
                                 int*& nodeVertex, int& numCrossings, int*& crossingVertex) const;

  void getNodeOwnerCellsInd(int nodeIndex, PbArrayOfInt& cells) const override;
  void getNodesOwnerCellsInd(const PbArrayOfInt& nodes, PbArrayOfInt& cells) const override;
  void getAdjacentCellsIndByNode(int cellIndex, PbArrayOfInt& cells) const override;
  void getAdjacentCellsIndByFacet(int cellIndex, PbArrayOfInt& cells) const override;
  const PbCell* getCell(int cellIndex) const override;
  float getVolume() const override;
  float getArea() const override;
  const PbCell* findContainingCell(const SbVec3f& point, float tolerance, SbVec3f& pcoord) const override;
  const PbCell* findContainingCell(const SbVec3f& point, float tolerance, SbVec3f& pcoord,
                                   const PbCell* adjacentCell) const override;
  float getLongestEdgeLength() const override;
  void print(FILE* stream) const override;

protected:
  PbMesh1D();
  PbMesh1D(const PbMesh1D& other);
  PbMesh1D& operator=(const PbMesh1D& other);

  /// The abscissa of a node.
  virtual float getXCoord(int nodeIndex) const = 0;

  /// Both cell boxes empty (the cache stays invalid); no cell is reported, index -1.
  void updateCellBoundingBox() const override;
  const PbCell* findContainingCellProtected(const SbVec3f& point, float tolerance, SbVec3f& pcoord,
                                            PbArrayOfInt& excludedCells) const override;

  /// Takes the new size: a size other than the current one removes every data set first.
  void setSize(int size);

  int m_size;

private:
  // Colour rules of the chart geometry, with the colour source, binding and data mapping that
  // the chart-geometry call read at its start.
  static void setMaterialAtVertex(const PbChartColoring& coloring, const SoMaterial* source, const float* colorValues,
                                  int node, int vertex, SoMaterial* result);
  static void setMaterialInterVertex(const PbChartColoring& coloring, const float* x, const float* y, int start,
                                     int count, SoMaterial* material);
  static void interpolateMaterial(SoMaterial* source, int a, int b, float t, SoMaterial* result, int index);
  static int isBBoxCurveThresholdInter(const SbBox2f& box, int orientation, float threshold);

  // The steps of getXYGeometry: the polyline of the nodes as they are, of a SMOOTH curve, and of
  // the stairs and histograms.
  struct Polyline;
  void writeAsIs(Polyline& line) const;
  void writeSmooth(Polyline& line, long long capacity) const;
  void writeSteps(Polyline& line, int interpretation) const;

  void sampleXYGeometry(const PoChart* chart, const SoState* state, const PoMesh1DFilter* filter, int& numPoints,
                        float*& x, float*& y, SoMaterial*& material, float*& z, float*& w) const;
  void selectXYGeometry(const PoChart* chart, const SoState* state, const PoMesh1DFilter* filter, int& numPoints,
                        float*& x, float*& y, SoMaterial*& material, float*& z, float*& w) const;
};

#endif
