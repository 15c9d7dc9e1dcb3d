#ifndef TESSARO_PODOMAINELEMENT_H
#define TESSARO_PODOMAINELEMENT_H

#include <Inventor/elements/SoReplacedElement.h>
#include <Tessaro/base/PoSubClass.h>

class PbDomain;

/// Current domain: the data box and scaling rule of the nodekits below (set by PoDomain).
///
/// Holds a pointer to an object owned by the node that set it (or by the application); it
/// matches a cached element when the same node, with the same node identity, set it.
///
/// Every new traversal state starts with the library-wide default `m_defaultDomain`
/// (a default-constructed domain), created by initClass and kept until the process
/// ends, so get() always yields an object.
class PoDomainElement : public SoReplacedElement {
  typedef SoReplacedElement inherited;
  PO_ELEMENT_HEADER(PoDomainElement);

public:
  static void initClass();

  virtual void init(SoState* state);
  virtual void push(SoState* state);

  /// Stores `domain` for `node`; does nothing when the element is overridden or not enabled
  /// in the action.
  static void set(SoState* state, SoNode* node, const PbDomain* domain);
  /// The object of the top element (the default when no node set it); an open cache
  /// records the element.
  static const PbDomain* get(SoState* state);

  /// Library-wide default, created by initClass when the library starts.
  static PbDomain* m_defaultDomain;

private:
  const PbDomain* m_domain = m_defaultDomain;
};

#endif
