#ifndef TESSARO_POCELLFILTERELEMENT_H
#define TESSARO_POCELLFILTERELEMENT_H

#include <Inventor/elements/SoReplacedElement.h>
#include <Tessaro/base/PoSubClass.h>

class PoCellFilter;

/// Current cell filter: the filter node that restricts the mesh representations below it.
///
/// The node itself is stored (a filter is its own attribute); null until a filter node sets it.
class PoCellFilterElement : public SoReplacedElement {
  typedef SoReplacedElement inherited;
  PO_ELEMENT_HEADER(PoCellFilterElement);

public:
  static void initClass();

  virtual void init(SoState* state);
  virtual void push(SoState* state);

  /// Stores the setting filter node itself.
  static void set(SoState* state, SoNode* node);

  /// The filter node of the top element, or null; an open cache records the element.
  /// (A template only so that the cast to the filter class happens where that class is known.)
  template <class Filter = PoCellFilter>
  static const Filter* get(SoState* state)
  {
    return static_cast<const Filter*>(getNode(state));
  }

  /// The same as a plain node.
  static const SoNode* getNode(SoState* state);

private:
  const SoNode* m_filter = nullptr;
};

#endif
