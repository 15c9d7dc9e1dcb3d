#ifndef TESSARO_POLABELHINTSELEMENT_H
#define TESSARO_POLABELHINTSELEMENT_H

#include <Inventor/elements/SoReplacedElement.h>
#include <Tessaro/base/PoSubClass.h>

/// Current label hints of chart value labels: label path (the values of
/// PoLabelHints::LabelPath: 0 PATH_RIGHT, 1 PATH_LEFT, 2 PATH_UP, 3 PATH_DOWN, 4 PATH_DEPEND),
/// justification (PoLabelHints::Justification: 0 LEFT, 1 CENTER, 2 RIGHT, 3 DEPEND), an added
/// text and whether a line joins a label to its point. A new state holds (4, 3, no text, 0).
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
  static void set(SoState* state, SoNode* node, int labelPath, int justification, const char* text,
                  int textIgnored, int isLabelLineVisible);
  /// The hints of the top element; an open cache records the element.
  static void get(SoState* state, int& labelPath, int& justification, const char*& text,
                  int& isLabelLineVisible);
  /// What a new state holds.
  static void getDefault(int& labelPath, int& justification, const char*& text, int& isLabelLineVisible);

private:
  int m_labelPath = 4;
  int m_justification = 3;
  const char* m_text = nullptr;
  int m_isLabelLineVisible = 0;
};

#endif
