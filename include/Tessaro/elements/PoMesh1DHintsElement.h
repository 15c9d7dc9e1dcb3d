#ifndef TESSARO_POMESH1DHINTSELEMENT_H
#define TESSARO_POMESH1DHINTSELEMENT_H

#include <Inventor/elements/SoReplacedElement.h>
#include <Tessaro/base/PoSubClass.h>

/// Current geometric interpretation of 1D meshes: how the charts join the points of a curve
/// (the values of PoMesh1DHints::GeomInterpretation: 0 AS_IS, the default, 1 SMOOTH, 2 STAIRS_X,
/// 3 STAIRS_Y, 4 HISTO_X, 5 HISTO_Y, 6 STAIRS_2X, 7 STAIRS_2Y).
class PoMesh1DHintsElement : public SoReplacedElement {
  typedef SoReplacedElement inherited;
  PO_ELEMENT_HEADER(PoMesh1DHintsElement);

public:
  static void initClass();

  virtual void init(SoState* state);
  virtual void push(SoState* state);

  static void set(SoState* state, SoNode* node, int geomInterpretation);
  /// The interpretation of the top element; an open cache records the element.
  static int get(SoState* state);
  /// What a new state holds: 0 (AS_IS).
  static int getDefault();

private:
  int m_geomInterpretation = 0;
};

#endif
