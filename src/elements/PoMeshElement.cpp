#include <Tessaro/elements/PoMeshElement.h>

#include <Tessaro/mesh/PbMesh1D.h>
#include <Tessaro/mesh/PbMesh2D.h>
#include <Tessaro/mesh/PbMesh3D.h>

PO_ELEMENT_SOURCE(PoMeshElement);

void PoMeshElement::initClass()
{
  PO_ELEMENT_INIT_CLASS(PoMeshElement);
}

void PoMeshElement::init(SoState* state)
{
  inherited::init(state);
  m_mesh = nullptr;
  m_dimension = 0;
}

void PoMeshElement::push(SoState* state)
{
  inherited::push(state);
  const auto* below = static_cast<const PoMeshElement*>(getNextInStack());
  m_mesh = below->m_mesh;
  m_dimension = below->m_dimension;
}

void PoMeshElement::store(SoState* state, SoNode* node, const PbMesh* mesh, int dimension)
{
  if (!state || !node || !state->isElementEnabled(classStackIndex))
    return;
  auto* element = static_cast<PoMeshElement*>(SoReplacedElement::getElement(state, classStackIndex, node));
  if (!element)
    return;
  element->m_mesh = mesh;
  element->m_dimension = dimension;
}

void PoMeshElement::set(SoState* state, SoNode* node, const PbMesh1D* mesh)
{
  store(state, node, mesh, 0);
}

void PoMeshElement::set(SoState* state, SoNode* node, const PbMesh2D* mesh)
{
  store(state, node, mesh, 1);
}

void PoMeshElement::set(SoState* state, SoNode* node, const PbMesh3D* mesh)
{
  store(state, node, mesh, 2);
}

const PoMeshElement* PoMeshElement::top(SoState* state)
{
  if (!state || !state->isElementEnabled(classStackIndex))
    return nullptr;
  return static_cast<const PoMeshElement*>(getConstElement(state, classStackIndex));
}

const PbMesh* PoMeshElement::getMesh(SoState* state)
{
  const PoMeshElement* element = top(state);
  return element ? element->m_mesh : nullptr;
}

const PbMesh1D* PoMeshElement::getMesh1D(SoState* state)
{
  const PoMeshElement* element = top(state);
  return element && element->m_dimension == 0 ? static_cast<const PbMesh1D*>(element->m_mesh) : nullptr;
}

const PbMesh2D* PoMeshElement::getMesh2D(SoState* state)
{
  const PoMeshElement* element = top(state);
  return element && element->m_dimension == 1 ? static_cast<const PbMesh2D*>(element->m_mesh) : nullptr;
}

const PbMesh3D* PoMeshElement::getMesh3D(SoState* state)
{
  const PoMeshElement* element = top(state);
  return element && element->m_dimension == 2 ? static_cast<const PbMesh3D*>(element->m_mesh) : nullptr;
}
