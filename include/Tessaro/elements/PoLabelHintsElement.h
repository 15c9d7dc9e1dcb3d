#ifndef TESSARO_POLABELHINTSELEMENT_H
#define TESSARO_POLABELHINTSELEMENT_H

#include <Inventor/elements/SoReplacedElement.h>
#include <Tessaro/base/PoSubClass.h>
#include <Tessaro/properties/PoLabelHints.h>

/// Current label hints of chart value labels: label path, justification, an added text and
/// whether a line joins a label to its point. A new state holds (PATH_DEPEND, DEPEND, no text,
/// 0). Set by PoLabelHints.
///
/// The text pointer belongs to the node that set it (its field's string).
class PoLabelHintsElement : public SoReplacedElement {
  typedef SoReplacedElement inherited;
  PO_ELEMENT_HEADER(PoLabelHintsElement);

public:
  static void initClass();

  virtual void init(SoState* state);
  virtual void push(SoState* state);

  /// Stores path, justification and visibility; stores the text only when `textIgnored` is 0,
  /// otherwise the text in effect above the node stays.
  static void set(SoState* state, SoNode* node, PoLabelHints::LabelPath labelPath,
                  PoLabelHints::Justification justification, const char* text, int textIgnored, int isLabelLineVisible);
  /// The hints of the top element; an open cache records the element.
  static void get(SoState* state, PoLabelHints::LabelPath& labelPath, PoLabelHints::Justification& justification,
                  const char*& text, int& isLabelLineVisible);
  /// What a new state holds.
  static void getDefault(PoLabelHints::LabelPath& labelPath, PoLabelHints::Justification& justification,
                         const char*& text, int& isLabelLineVisible);

private:
  PoLabelHints::LabelPath m_labelPath = PoLabelHints::PATH_DEPEND;
  PoLabelHints::Justification m_justification = PoLabelHints::DEPEND;
  const char* m_text = nullptr;
  int m_isLabelLineVisible = 0;
};

#endif
