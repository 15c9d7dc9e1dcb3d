#ifndef TESSARO_PODATEFORMATMAPPINGELEMENT_H
#define TESSARO_PODATEFORMATMAPPINGELEMENT_H

#include <Inventor/elements/SoReplacedElement.h>
#include <Tessaro/base/PoSubClass.h>

class PbDateFormatMapping;

/// Current date format mapping of time axes (set by PoDateFormatMapping).
///
/// Holds a pointer to an object owned by the node that set it (or by the application); it
/// matches a cached element when the same node, with the same node identity, set it.
///
/// Every new traversal state starts with the library-wide default `m_defaultDateFormatMapping`
/// (a default-constructed date format mapping), created by initClass and kept until the process
/// ends, so get() always yields an object.
class PoDateFormatMappingElement : public SoReplacedElement {
  typedef SoReplacedElement inherited;
  PO_ELEMENT_HEADER(PoDateFormatMappingElement);

public:
  static void initClass();

  virtual void init(SoState* state);
  virtual void push(SoState* state);

  /// Stores `dateFormatMapping` for `node`; does nothing when the element is overridden or not enabled
  /// in the action.
  static void set(SoState* state, SoNode* node, const PbDateFormatMapping* dateFormatMapping);
  /// The object of the top element (the default when no node set it); an open cache
  /// records the element.
  static const PbDateFormatMapping* get(SoState* state);

  /// Library-wide default, created by initClass when the library starts.
  static PbDateFormatMapping* m_defaultDateFormatMapping;

private:
  const PbDateFormatMapping* m_dateFormatMapping = m_defaultDateFormatMapping;
};

#endif
