/*
 * Supplies the numeric display format in effect during traversal, inherited by nested levels. The
 * fallback is one AUTO_FORMAT object made by initClass, which therefore has to run before init or
 * get.
 */
#include <Tessaro/elements/PoNumericDisplayFormatElement.h>

#include <Tessaro/attributes/PbNumericDisplayFormat.h>

PO_ELEMENT_SOURCE(PoNumericDisplayFormatElement);

PbNumericDisplayFormat* PoNumericDisplayFormatElement::m_defaultNumericDisplayFormat = nullptr;

void PoNumericDisplayFormatElement::initClass()
{
  PO_ELEMENT_INIT_CLASS(PoNumericDisplayFormatElement);
  // Created once; a second initClass keeps the object, so states that already point to it stay in
  // step with the fallback in get.
  if (!m_defaultNumericDisplayFormat)
    m_defaultNumericDisplayFormat = new PbNumericDisplayFormat(PbNumericDisplayFormat::AUTO_FORMAT, 0, 0);
}

void PoNumericDisplayFormatElement::init(SoState* state)
{
  inherited::init(state);
  m_format = m_defaultNumericDisplayFormat;
}

void PoNumericDisplayFormatElement::push(SoState* state)
{
  inherited::push(state);
  m_format = static_cast<const PoNumericDisplayFormatElement*>(getNextInStack())->m_format;
}

void PoNumericDisplayFormatElement::set(SoState* state, SoNode* node, const PbNumericDisplayFormat* format)
{
  if (!state || !node || !state->isElementEnabled(classStackIndex))
    return;
  auto* element =
    static_cast<PoNumericDisplayFormatElement*>(SoReplacedElement::getElement(state, classStackIndex, node));
  // The format is stored as given. Passing null does not restore the default: get would return
  // null for this level.
  if (element)
    element->m_format = format;
}

const PbNumericDisplayFormat* PoNumericDisplayFormatElement::get(SoState* state)
{
  if (!state || !state->isElementEnabled(classStackIndex))
    return m_defaultNumericDisplayFormat;
  return static_cast<const PoNumericDisplayFormatElement*>(getConstElement(state, classStackIndex))->m_format;
}
