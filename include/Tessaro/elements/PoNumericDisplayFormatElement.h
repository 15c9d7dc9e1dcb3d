#ifndef TESSARO_PONUMERICDISPLAYFORMATELEMENT_H
#define TESSARO_PONUMERICDISPLAYFORMATELEMENT_H

#include <Inventor/elements/SoReplacedElement.h>
#include <Tessaro/base/PoSubClass.h>

class PbNumericDisplayFormat;

/// Current numeric display format of graduations, labels and legends (set by PoNumericDisplayFormat).
///
/// Holds a pointer to an object owned by the node that set it (or by the application); it
/// matches a cached element when the same node, with the same node identity, set it.
///
/// Every new traversal state starts with the library-wide default `m_defaultNumericDisplayFormat`
/// (the format (AUTO_FORMAT, ten power 0, 0 decimals)), created by initClass and kept until the process
/// ends, so get() always yields an object.
class PoNumericDisplayFormatElement : public SoReplacedElement {
  typedef SoReplacedElement inherited;
  PO_ELEMENT_HEADER(PoNumericDisplayFormatElement);

public:
  static void initClass();

  virtual void init(SoState* state);
  virtual void push(SoState* state);

  /// Stores `format` for `node`; does nothing when the element is overridden or not enabled
  /// in the action.
  static void set(SoState* state, SoNode* node, const PbNumericDisplayFormat* format);
  /// The object of the top element (the default when no node set it); an open cache
  /// records the element.
  static const PbNumericDisplayFormat* get(SoState* state);

  /// Library-wide default, created by initClass when the library starts.
  static PbNumericDisplayFormat* m_defaultNumericDisplayFormat;

private:
  const PbNumericDisplayFormat* m_format = m_defaultNumericDisplayFormat;
};

#endif
