#ifndef TESSARO_POBEVELEDGEELEMENT_H
#define TESSARO_POBEVELEDGEELEMENT_H

#include <Inventor/elements/SoReplacedElement.h>
#include <Tessaro/base/PoSubClass.h>

/// Current bevel settings of slice profiles: on, radius, radius flag (the values of
/// PoBevelEdge::RadiusFlag: 0 ABSOLUTE_RADIUS, 1 PERCENTAGE_RADIUS) and bevel angle in radians.
/// A new state holds (1, 0.05, 1, 0.5).
class PoBevelEdgeElement : public SoReplacedElement {
  typedef SoReplacedElement inherited;
  PO_ELEMENT_HEADER(PoBevelEdgeElement);

public:
  static void initClass();

  virtual void init(SoState* state);
  virtual void push(SoState* state);

  static void set(SoState* state, SoNode* node, int on, float radius, int radiusFlag, float bevelAngle);
  /// The settings of the top element; an open cache records the element.
  static void get(SoState* state, int& on, float& radius, int& radiusFlag, float& bevelAngle);
  /// What a new state holds.
  static void getDefault(int& on, float& radius, int& radiusFlag, float& bevelAngle);

private:
  int m_on = 1;
  float m_radius = 0.05f;
  int m_radiusFlag = 1;
  float m_bevelAngle = 0.5f;
};

#endif
