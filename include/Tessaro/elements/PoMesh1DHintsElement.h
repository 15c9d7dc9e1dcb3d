#ifndef TESSARO_POMESH1DHINTSELEMENT_H
#define TESSARO_POMESH1DHINTSELEMENT_H

#include <Inventor/elements/SoReplacedElement.h>
#include <Tessaro/base/PoSubClass.h>
#include <Tessaro/properties/PoMesh1DHints.h>

/// Current geometric interpretation of 1D meshes: how the charts join the points of a curve
/// (AS_IS by default). Set by PoMesh1DHints.
class PoMesh1DHintsElement : public SoReplacedElement {
  typedef SoReplacedElement inherited;
  PO_ELEMENT_HEADER(PoMesh1DHintsElement);

public:
  static void initClass();

  virtual void init(SoState* state);
  virtual void push(SoState* state);

  static void set(SoState* state, SoNode* node, PoMesh1DHints::GeomInterpretation geomInterpretation);
  /// The interpretation of the top element; an open cache records the element.
  static PoMesh1DHints::GeomInterpretation get(SoState* state);
  /// What a new state holds: 0 (AS_IS).
  static PoMesh1DHints::GeomInterpretation getDefault();

private:
  PoMesh1DHints::GeomInterpretation m_geomInterpretation = PoMesh1DHints::AS_IS;
};

#endif
