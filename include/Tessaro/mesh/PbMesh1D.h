#ifndef TESSARO_PBMESH1D_H
#define TESSARO_PBMESH1D_H

#include <Tessaro/mesh/PbMesh.h>

class PoChart;
class SoMaterial;
class SoState;

/// Abstract base of the 1D meshes, the data of charts: a sequence of abscissas (the nodes) with
/// data sets over them. A 1D mesh is always in copy mode and has no cells, so a per-cell values
/// set holds no value. A geometry of another size discards every data set.
///
/// The chart geometry operations build polylines from the mesh for the chart nodekits; they
/// belong to the charts.
class PbMesh1D : public PbMesh {
public:
  ~PbMesh1D() override;

  /// The polyline of the chart's values over the abscissas, shaped by the 1D-mesh hints; new
  /// x and y arrays, an optional new material, and with a non-zero int a new int array.
  virtual void getXYGeometry(const PoChart* chart, const SoState* state, int& numPoints, float*& x,
                             float*& y, SoMaterial*& material, int wantNodeIndices, int*& nodeIndices) const;
  /// The same polyline restricted by the current 1D-mesh filter, with two more float arrays.
  virtual void getFilteredXYGeometry(const PoChart* chart, const SoState* state, int& numPoints, float*& x,
                                     float*& y, SoMaterial*& material, float*& extra1, float*& extra2) const;
  virtual void getFilteredXYGeometry(const PoChart* chart, const SoState* state, int& numPoints, float*& x,
                                     float*& y, SoMaterial*& material, float*& extra1) const;
  virtual void getFilteredXYGeometry(const PoChart* chart, const SoState* state, int& numPoints, float*& x,
                                     float*& y, SoMaterial*& material) const;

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
};

#endif
