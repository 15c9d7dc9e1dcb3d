#ifndef TESSARO_POISOVALUESLISTELEMENT_H
#define TESSARO_POISOVALUESLISTELEMENT_H

#include <Inventor/elements/SoReplacedElement.h>
#include <Tessaro/base/PoSubClass.h>

class PbIsovaluesList;

/// Current isovalues list of contouring representations and value legends (set by PoIsovaluesList).
///
/// Holds a pointer to an object owned by the node that set it (or by the application); it
/// matches a cached element when the same node, with the same node identity, set it.
///
/// Null until a node sets it.
class PoIsovaluesListElement : public SoReplacedElement {
  typedef SoReplacedElement inherited;
  PO_ELEMENT_HEADER(PoIsovaluesListElement);

public:
  static void initClass();

  virtual void init(SoState* state);
  virtual void push(SoState* state);

  /// Stores `isovaluesList` for `node`; does nothing when the element is overridden or not enabled
  /// in the action.
  static void set(SoState* state, SoNode* node, const PbIsovaluesList* isovaluesList);
  /// The object of the top element (null when no node set it); an open cache records the element.
  static const PbIsovaluesList* get(SoState* state);

private:
  const PbIsovaluesList* m_isovaluesList = nullptr;
};

#endif
