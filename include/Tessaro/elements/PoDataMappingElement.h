#ifndef TESSARO_PODATAMAPPINGELEMENT_H
#define TESSARO_PODATAMAPPINGELEMENT_H

#include <Inventor/elements/SoReplacedElement.h>
#include <Tessaro/base/PoSubClass.h>

class PbDataMapping;

/// Current data mapping, from values to colours (set by the data-mapping property nodes).
///
/// Holds a pointer to an object owned by the node that set it (or by the application); it
/// matches a cached element when the same node, with the same node identity, set it.
///
/// Null until a node sets it.
class PoDataMappingElement : public SoReplacedElement {
  typedef SoReplacedElement inherited;
  PO_ELEMENT_HEADER(PoDataMappingElement);

public:
  static void initClass();

  virtual void init(SoState* state);
  virtual void push(SoState* state);

  /// Stores `dataMapping` for `node`; does nothing when the element is overridden or not enabled
  /// in the action.
  static void set(SoState* state, SoNode* node, const PbDataMapping* dataMapping);
  /// The object of the top element (null when no node set it); an open cache records the element.
  static const PbDataMapping* get(SoState* state);

private:
  const PbDataMapping* m_dataMapping = nullptr;
};

#endif
