#ifndef TESSARO_PBMESH3D_H
#define TESSARO_PBMESH3D_H

#include <Tessaro/mesh/PbMesh.h>
#include <Tessaro/mesh/PbMeshSkinData.h>

class PiCellOctree;
class PoCellFilter;
class PoMesh3D;
class PoMesh3DVec;
class PoMeshCrossContour;
class PoMeshCrossSection;
class PoMeshSkeleton;
class PoMeshSkin;

/// Abstract base of the volume meshes: volume, skin (boundary faces) and point location through
/// a cell octree.
///
/// The skin collector and the octree are built on demand by const queries and invalidated by the
/// concrete geometry setters (`m_isSkinValid`, `m_isOctreeValid`). The representations reach a
/// concrete 3D mesh by double dispatch (`meshSkin`, `meshCrossSection` and the like); the base
/// operations do nothing.
class PbMesh3D : public PbMesh {
public:
  explicit PbMesh3D(int isDataDuplicate);
  PbMesh3D(const PbMesh3D& other);
  PbMesh3D& operator=(const PbMesh3D& other);
  ~PbMesh3D() override;

  virtual void meshSkin(PoMeshSkin* rep) const;
  /// The skin of the cells that `filter` accepts.
  virtual void meshSkinFilter(PoMeshSkin* rep, const PoCellFilter* filter) const = 0;
  virtual void meshLevelSurfShapeIndices(PoMesh3D* rep, int orientation, const float* values) const;
  virtual void meshCrossSection(PoMeshCrossSection* rep) const;
  virtual void meshCrossContour(PoMeshCrossContour* rep) const;
  /// The three arrays go to the builder unchanged.
  virtual void meshSkeleton(PoMeshSkeleton* rep, const float* values, float* xs, float* ys, float* zs) const;
  virtual void mesh3DVec(PoMesh3DVec* rep) const;
  /// Fills the skin collector when it is not valid and restarts its iterations.
  virtual void updateSkin() const;
  virtual int isCrossSectionOptimal() const;
  /// The expected number of skin faces, used to size the collector.
  virtual int evaluateSkinFacesNum() const;

  /// Sum of the cells' volumes; cells that `getCell` does not give count nothing.
  float getVolume() const override;
  float getArea() const override;
  void print(FILE* stream) const override;

  /// The skin faces collected by `updateSkin`, read face by face with getFace3p and getFace4p.
  PbMeshSkinData& getSkinData() const { return m_skin; }

protected:
  /// Asks the octree (built or updated first when needed) for the cells of the leaf holding the
  /// point and tests them in order, skipping `excludedCells` and cells that `getCell` does not give.
  /// A candidate whose box cannot hold the point is passed over before its cell is built. When no
  /// candidate accepts the point, the one it lies least outside takes it if that is within the
  /// rounding of the coordinates (tetrahedra measure in double precision, each shared face
  /// alike from both sides): a point on a face shared by two cells is never refused by both.
  const PbCell* findContainingCellProtected(const SbVec3f& point, float tolerance, SbVec3f& pcoord,
                                            PbArrayOfInt& excludedCells) const override;

  /// When no candidate accepts the point: the candidate that holds it within the rounding of the
  /// coordinates, if any.
  const PbCell* nearestWithinRounding(const SbVec3f& point, float tolerance, SbVec3f& pcoord,
                                      PbArrayOfInt& excludedCells, const int* begin, const int* end,
                                      float widening) const;

  mutable PbMeshSkinData m_skin;
  mutable int m_isSkinValid;
  mutable PiCellOctree* m_octree;
  mutable int m_isOctreeValid;
};

#endif
