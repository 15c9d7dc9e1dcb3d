/*
 * Keeps the geometric interpretation of 1D meshes in the traversal state, starting at AS_IS and
 * inherited by nested levels.
 */
#include <Tessaro/elements/PoMesh1DHintsElement.h>

PO_ELEMENT_SOURCE(PoMesh1DHintsElement);

void PoMesh1DHintsElement::initClass()
{
  PO_ELEMENT_INIT_CLASS(PoMesh1DHintsElement);
}

void PoMesh1DHintsElement::init(SoState* state)
{
  inherited::init(state);
  // init and the fallback in get both ask getDefault, so changing the value there changes both.
  m_geomInterpretation = getDefault();
}

void PoMesh1DHintsElement::push(SoState* state)
{
  inherited::push(state);
  m_geomInterpretation = static_cast<const PoMesh1DHintsElement*>(getNextInStack())->m_geomInterpretation;
}

void PoMesh1DHintsElement::set(SoState* state, SoNode* node, PoMesh1DHints::GeomInterpretation geomInterpretation)
{
  if (!state || !node || !state->isElementEnabled(classStackIndex))
    return;
  // The write goes to the instance for the current depth; once the state is popped, the enclosing
  // interpretation is in effect again.
  auto* element = static_cast<PoMesh1DHintsElement*>(SoReplacedElement::getElement(state, classStackIndex, node));
  if (element)
    element->m_geomInterpretation = geomInterpretation;
}

PoMesh1DHints::GeomInterpretation PoMesh1DHintsElement::get(SoState* state)
{
  if (!state || !state->isElementEnabled(classStackIndex))
    return getDefault();
  return static_cast<const PoMesh1DHintsElement*>(getConstElement(state, classStackIndex))->m_geomInterpretation;
}

PoMesh1DHints::GeomInterpretation PoMesh1DHintsElement::getDefault()
{
  return PoMesh1DHints::AS_IS;
}
