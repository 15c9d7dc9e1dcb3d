#ifndef TESSARO_POMISCTEXTATTRELEMENT_H
#define TESSARO_POMISCTEXTATTRELEMENT_H

#include <Inventor/elements/SoReplacedElement.h>
#include <Tessaro/base/PoSubClass.h>

class PbMiscTextAttr;

/// Current text attributes of generated texts (set by PoMiscTextAttr).
///
/// Holds a pointer to an object owned by the node that set it (or by the application); it
/// matches a cached element when the same node, with the same node identity, set it.
///
/// Every new traversal state starts with the library-wide default `m_defaultMiscTextAttr`
/// (default-constructed text attributes), created by initClass and kept until the process
/// ends, so get() always yields an object.
class PoMiscTextAttrElement : public SoReplacedElement {
  typedef SoReplacedElement inherited;
  PO_ELEMENT_HEADER(PoMiscTextAttrElement);

public:
  static void initClass();

  virtual void init(SoState* state);
  virtual void push(SoState* state);

  /// Stores `miscTextAttr` for `node`; does nothing when the element is overridden or not enabled
  /// in the action.
  static void set(SoState* state, SoNode* node, const PbMiscTextAttr* miscTextAttr);
  /// The object of the top element (the default when no node set it); an open cache
  /// records the element.
  static const PbMiscTextAttr* get(SoState* state);

  /// Library-wide default, created by initClass when the library starts.
  static PbMiscTextAttr* m_defaultMiscTextAttr;

private:
  const PbMiscTextAttr* m_miscTextAttr = m_defaultMiscTextAttr;
};

#endif
