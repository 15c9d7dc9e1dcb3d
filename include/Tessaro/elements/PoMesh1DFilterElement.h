#ifndef TESSARO_POMESH1DFILTERELEMENT_H
#define TESSARO_POMESH1DFILTERELEMENT_H

#include <Inventor/elements/SoReplacedElement.h>
#include <Tessaro/base/PoSubClass.h>

class PoMesh1DFilter;

/// Current 1D-mesh filter: the filter node that selects which points of a chart curve are
/// drawn. Null until a filter node sets it (the filter node passes itself).
class PoMesh1DFilterElement : public SoReplacedElement {
  typedef SoReplacedElement inherited;
  PO_ELEMENT_HEADER(PoMesh1DFilterElement);

public:
  static void initClass();

  virtual void init(SoState* state);
  virtual void push(SoState* state);

  static void set(SoState* state, SoNode* node, const PoMesh1DFilter* filter);
  /// The filter of the top element, or null; an open cache records the element.
  static const PoMesh1DFilter* get(SoState* state);
  /// What a new state holds: null.
  static const PoMesh1DFilter* getDefault();

private:
  const PoMesh1DFilter* m_filter = nullptr;
};

#endif
