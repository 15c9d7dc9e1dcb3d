#ifndef TESSARO_PBMESH2D_H
#define TESSARO_PBMESH2D_H

#include <Tessaro/mesh/PbMesh.h>
#include <Tessaro/mesh/PiMeshArray.h>

#include <Inventor/SbBox2f.h>
#include <Inventor/SbVec2f.h>

class SoMFVec3f;
class PoMeshLines;
class PoMeshFilled;
class PoMesh2DVec;
class PiContouring;
class PbDefinedValue;

/// Abstract base of the surface meshes: optional z per node, 2D vectors, area, boundary lines.
///
/// The representations reach a concrete 2D mesh by double dispatch: they call `meshLines`,
/// `meshFilled`, `meshContouring` or `mesh2DVec` with themselves, and each concrete mesh class
/// calls back the builder written for its own class. The base operations do nothing.
///
/// `pushZCoord` and `popZCoord` lift the mesh by one of its values sets for the time of one
/// build; they change only the z pointer and do not nest.
class PbMesh2D : public PbMesh {
public:
  /// How `getFaultMesh` gives values to the nodes it adds: 1 plain inverse squared distance
  /// weighting of the neighbours, any other value with extrapolation through their triangles.
  enum ExtrapolationMethod { EXTRAPOLATE_WITH_DERIVS = 0, INVERSE_DISTANCE = 1 };

  explicit PbMesh2D(int isDataDuplicate);
  PbMesh2D(const PbMesh2D& other);
  PbMesh2D& operator=(const PbMesh2D& other);
  ~PbMesh2D() override;

  /// The x and y extents of the stored bounding box.
  virtual SbBox2f getBoundingBox() const;
  /// One z per node, or null for a flat mesh.
  virtual const float* getZcoord() const;

  virtual void meshLines(PoMeshLines* rep) const;
  virtual void meshFilled(PoMeshFilled* rep) const;
  virtual void meshContouring(PiContouring* engine, const float* values) const;
  virtual void mesh2DVec(PoMesh2DVec* rep) const;

  /// Sets `coords` to the node coordinates in node order, the z of node n from `z[n]`, or 0 when
  /// `z` is null.
  virtual void getNodesCoord(const float* z, SoMFVec3f& coords) const = 0;
  /// The boundary lines: `limitNodes` receives the nodes of every line one after another,
  /// `limitSizes` the node count of each line.
  virtual void getLimitIndices(PbArrayOfInt& limitNodes, PbArrayOfInt& limitSizes) const = 0;
  virtual int hasSidesNormals() const;
  /// One outward normal per boundary node of the lines in `limitSizes`, in a new array the caller
  /// frees with delete[]; null when the mesh has none.
  virtual void getSidesNormals(SbVec3f*& normals, const PbArrayOfInt& limitSizes) const;

  float getVolume() const override;
  /// Sum of the cells' areas; cells that `getCell` does not give count nothing.
  float getArea() const override;
  void print(FILE* stream) const override;

  void addVecsSet(int index, const SbVec3f* vectors, const SbString& name) override;
  /// Stores the vectors as (x, y, 0) in an array the mesh always allocates and owns.
  void addVecsSet(int index, const SbVec2f* vectors, const SbString& name);

  /// Keeps the z coordinates for `popZCoord` and, when `index` >= 0, makes the values set `index`
  /// the z coordinates: no z when there is no such set, or when it is bound per cell (its
  /// length would not match the nodes).
  void pushZCoord(int index) const;
  /// Restores the z coordinates kept by `pushZCoord`.
  void popZCoord() const;

  /// Re-triangulates the mesh along fault polylines into a new flat triangle mesh (copy mode,
  /// owned by the caller) in which the data are discontinuous across the faults.
  ///
  /// `points` holds the polylines one after another, polyline i with `numPointsPerLine[i]` points
  /// (at least 1); only x and y are read. The mesh nodes not too close to a fault, the fault
  /// points and the points Triangle adds are triangulated, every node on an inner fault segment
  /// is split into one copy per side, and the nodes without values (fault points and copies) are
  /// given values from the usable mesh nodes around them; `definedValue` tells which nodes are
  /// usable (by their value of the first values set and their index in the result) and what to
  /// give where none is. The values sets bound per node are carried over under their indices,
  /// named with the empty string; holes of the mesh stay holes. Null, with a message, when a
  /// count is below 1 or Triangle fails; the process goes on and every array of the call is freed.
  /// Calls from several threads take turns inside Triangle (see PiTriangulate).
  PbMesh2D* getFaultMesh(int numFaultLines, const int* numPointsPerLine, const SbVec3f* points,
                         ExtrapolationMethod method, PbDefinedValue& definedValue) const;

protected:
  PbMesh2D(int numZ, const float* z, int isDataDuplicate);

  /// Takes `numZ` z values (none when `z` is null or `numZ` is 0); sends no notification.
  void setZCoord(int numZ, const float* z);

  /// A 2D mesh class without a search of its own finds no cell.
  const PbCell* findContainingCellProtected(const SbVec3f& point, float tolerance, SbVec3f& pcoord,
                                            PbArrayOfInt& excludedCells) const override;

  /// The z coordinates in effect (the pushed values set while one is pushed).
  mutable const float* m_zCoord;
  mutable const float* m_savedZCoord;
  int m_numZCoord;

private:
  void copyZ(const PbMesh2D& other);
  void freeZ();

  PiMeshArray<float> m_ownZ; ///< the mesh's own z, whatever values set is pushed
  mutable int m_isZPushed;
  /// In triangle `t` of `triangles`, replaces the first node equal to `oldNode` by `newNode`.
  void modify_triangle(int* triangles, int t, int oldNode, int newNode) const;
};

#endif
