/*
 * Carries label path, justification, text and line visibility through the traversal state. Unlike
 * the other three, the text can be left out of a set, in which case the inherited one stays in
 * effect.
 */
#include <Tessaro/elements/PoLabelHintsElement.h>

PO_ELEMENT_SOURCE(PoLabelHintsElement);

void PoLabelHintsElement::initClass()
{
  PO_ELEMENT_INIT_CLASS(PoLabelHintsElement);
}

void PoLabelHintsElement::init(SoState* state)
{
  inherited::init(state);
  // The members are passed by reference, so init and the fallback in get share a single source of
  // defaults.
  getDefault(m_labelPath, m_justification, m_text, m_isLabelLineVisible);
}

// A pushed element starts from the one below, so that an ignored text keeps the text in effect.
void PoLabelHintsElement::push(SoState* state)
{
  inherited::push(state);
  const auto* below = static_cast<const PoLabelHintsElement*>(getNextInStack());
  m_labelPath = below->m_labelPath;
  m_justification = below->m_justification;
  m_text = below->m_text;
  m_isLabelLineVisible = below->m_isLabelLineVisible;
}

void PoLabelHintsElement::set(SoState* state, SoNode* node, PoLabelHints::LabelPath labelPath,
                              PoLabelHints::Justification justification, const char* text, int textIgnored,
                              int isLabelLineVisible)
{
  if (!state || !node || !state->isElementEnabled(classStackIndex))
    return;
  auto* element = static_cast<PoLabelHintsElement*>(SoReplacedElement::getElement(state, classStackIndex, node));
  if (!element)
    return;
  element->m_labelPath = labelPath;
  element->m_justification = justification;
  // Only the pointer is kept, not the characters, so the caller's string must outlive its use in
  // the traversal. With an inherited text "A" and a non-zero textIgnored, "A" stays while path,
  // justification and line flag change.
  if (!textIgnored)
    element->m_text = text;
  element->m_isLabelLineVisible = isLabelLineVisible;
}

void PoLabelHintsElement::get(SoState* state, PoLabelHints::LabelPath& labelPath,
                              PoLabelHints::Justification& justification, const char*& text, int& isLabelLineVisible)
{
  if (!state || !state->isElementEnabled(classStackIndex)) {
    getDefault(labelPath, justification, text, isLabelLineVisible);
    return;
  }
  const auto* element = static_cast<const PoLabelHintsElement*>(getConstElement(state, classStackIndex));
  labelPath = element->m_labelPath;
  justification = element->m_justification;
  text = element->m_text;
  isLabelLineVisible = element->m_isLabelLineVisible;
}

void PoLabelHintsElement::getDefault(PoLabelHints::LabelPath& labelPath, PoLabelHints::Justification& justification,
                                     const char*& text, int& isLabelLineVisible)
{
  labelPath = PoLabelHints::PATH_DEPEND;
  justification = PoLabelHints::DEPEND;
  // Null means no text, so callers have to test it before using it as a string.
  text = nullptr;
  isLabelLineVisible = 0;
}
