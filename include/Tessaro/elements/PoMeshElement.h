#ifndef TESSARO_POMESHELEMENT_H
#define TESSARO_POMESHELEMENT_H

#include <Inventor/elements/SoReplacedElement.h>
#include <Tessaro/base/PoSubClass.h>

class PbMesh;
class PbMesh1D;
class PbMesh2D;
class PbMesh3D;

/// Current mesh and its dimension (0 for a 1D mesh, 1 for 2D, 2 for 3D), set by the mesh
/// property nodes. No mesh until a node sets one.
///
/// A change of the mesh node gives it a new identity, so the rebuild caches of the
/// representations below it no longer match at the next traversal.
class PoMeshElement : public SoReplacedElement {
  typedef SoReplacedElement inherited;
  PO_ELEMENT_HEADER(PoMeshElement);

public:
  static void initClass();

  virtual void init(SoState* state);
  virtual void push(SoState* state);

  static void set(SoState* state, SoNode* node, const PbMesh1D* mesh);
  static void set(SoState* state, SoNode* node, const PbMesh2D* mesh);
  static void set(SoState* state, SoNode* node, const PbMesh3D* mesh);

  /// The mesh of the top element, or null; an open cache records the element.
  static const PbMesh* getMesh(SoState* state);
  /// The mesh when it has that dimension, otherwise null.
  static const PbMesh1D* getMesh1D(SoState* state);
  static const PbMesh2D* getMesh2D(SoState* state);
  static const PbMesh3D* getMesh3D(SoState* state);

private:
  static const PoMeshElement* top(SoState* state);
  static PoMeshElement* writable(SoState* state, SoNode* node);

  // The mesh as the class it was set with, so that the getters need no cast.
  const PbMesh* m_mesh = nullptr;
  const PbMesh1D* m_mesh1D = nullptr;
  const PbMesh2D* m_mesh2D = nullptr;
  const PbMesh3D* m_mesh3D = nullptr;
  int m_dimension = 0;
};

#endif
