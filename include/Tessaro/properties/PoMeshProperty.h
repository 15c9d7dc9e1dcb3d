#ifndef TESSARO_POMESHPROPERTY_H
#define TESSARO_POMESHPROPERTY_H

#include <Tessaro/properties/PoNode.h>

#include <Inventor/SbString.h>
#include <Inventor/SbVec3f.h>

class PbMesh;
class PoSFMesh;

/// Abstract base of the mesh property nodes: each holds one mesh in its field `mesh` and, on
/// every traversal, puts it into PoMeshElement with its dimension and the node itself.
///
/// A change made through the field (or through the adders here) gives the node a new identity,
/// so the representations that recorded the element rebuild at their next traversal. A node
/// whose field `mesh` is ignored leaves the mesh above it in effect.
class PoMeshProperty : public PoNode {
  typedef PoNode inherited;
  PO_NODE_ABSTRACT_HEADER(PoMeshProperty);

public:
  /// Binding of a values set; the values equal those of PbMesh::DataBinding.
  enum DataBinding { PER_CELL = 0, PER_NODE = 1 };

  static void initClass();

  /// The node's mesh, after evaluating a connected field that is out of date.
  virtual const PbMesh* getMesh() const = 0;

  /// Adds or replaces the values set `index` (copied), with the given binding.
  virtual void addValuesSet(int index, const float* values, PoMeshProperty::DataBinding binding, const SbString& name);
  /// Adds or replaces the values set `index` (copied), one value per node.
  virtual void addValuesSet(int index, const float* values, const SbString& name);
  /// Adds or replaces the strings set `index` (copied, one string per node).
  virtual void addStringsSet(int index, const SbString* strings, const SbString& name);
  /// Adds or replaces the vectors set `index` (copied, one vector per node).
  virtual void addVecsSet(int index, const SbVec3f* vectors, const SbString& name);

protected:
  PoMeshProperty();
  virtual ~PoMeshProperty();

  virtual const PoSFMesh* getSFieldMesh() const = 0;
};

#endif
