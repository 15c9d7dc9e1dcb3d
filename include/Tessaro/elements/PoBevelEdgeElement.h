#ifndef TESSARO_POBEVELEDGEELEMENT_H
#define TESSARO_POBEVELEDGEELEMENT_H

#include <Inventor/elements/SoReplacedElement.h>
#include <Tessaro/base/PoSubClass.h>
#include <Tessaro/properties/PoBevelEdge.h>

/// Current bevel settings of slice profiles: on, radius, radius flag and bevel angle in radians.
/// A new state holds (1, 0.05, PERCENTAGE_RADIUS, 0.5). Set by PoBevelEdge.
class PoBevelEdgeElement : public SoReplacedElement {
  typedef SoReplacedElement inherited;
  PO_ELEMENT_HEADER(PoBevelEdgeElement);

public:
  static void initClass();

  virtual void init(SoState* state);
  virtual void push(SoState* state);

  static void set(SoState* state, SoNode* node, int on, float radius, PoBevelEdge::RadiusFlag radiusFlag,
                  float bevelAngle);
  /// The settings of the top element; an open cache records the element.
  static void get(SoState* state, int& on, float& radius, PoBevelEdge::RadiusFlag& radiusFlag, float& bevelAngle);
  /// What a new state holds.
  static void getDefault(int& on, float& radius, PoBevelEdge::RadiusFlag& radiusFlag, float& bevelAngle);

private:
  int m_on = 1;
  float m_radius = 0.05f;
  PoBevelEdge::RadiusFlag m_radiusFlag = PoBevelEdge::PERCENTAGE_RADIUS;
  float m_bevelAngle = 0.5f;
};

#endif
