/*
 * Holds the current mesh of the traversal state, whatever its dimension, with one generic pointer
 * and one pointer per dimension. The three set overloads go through writable and the getters
 * through top, which hold the shared checks on state and enabling. A new mesh replaces the
 * previous one of any dimension.
 */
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
  m_mesh1D = nullptr;
  m_mesh2D = nullptr;
  m_mesh3D = nullptr;
  // The index is one less than the mesh dimension: 0, 1 and 2 stand for 1D, 2D and 3D. The empty
  // element also has 0, so getMesh1D passes the check and returns the null pointer.
  m_dimension = 0;
}

void PoMeshElement::push(SoState* state)
{
  inherited::push(state);
  const auto* below = static_cast<const PoMeshElement*>(getNextInStack());
  m_mesh = below->m_mesh;
  m_mesh1D = below->m_mesh1D;
  m_mesh2D = below->m_mesh2D;
  m_mesh3D = below->m_mesh3D;
  m_dimension = below->m_dimension;
}

PoMeshElement* PoMeshElement::writable(SoState* state, SoNode* node)
{
  if (!state || !node || !state->isElementEnabled(classStackIndex))
    return nullptr;
  return static_cast<PoMeshElement*>(SoReplacedElement::getElement(state, classStackIndex, node));
}

void PoMeshElement::set(SoState* state, SoNode* node, const PbMesh1D* mesh)
{
  if (PoMeshElement* element = writable(state, node)) {
    // The base and typed pointers must describe the same mesh, and the other two must be cleared
    // along with the index. The typed pointer lets getters return the mesh without a downcast.
    element->m_mesh = mesh;
    element->m_mesh1D = mesh;
    element->m_mesh2D = nullptr;
    element->m_mesh3D = nullptr;
    element->m_dimension = 0;
  }
}

void PoMeshElement::set(SoState* state, SoNode* node, const PbMesh2D* mesh)
{
  if (PoMeshElement* element = writable(state, node)) {
    element->m_mesh = mesh;
    element->m_mesh1D = nullptr;
    element->m_mesh2D = mesh;
    element->m_mesh3D = nullptr;
    element->m_dimension = 1;
  }
}

void PoMeshElement::set(SoState* state, SoNode* node, const PbMesh3D* mesh)
{
  if (PoMeshElement* element = writable(state, node)) {
    element->m_mesh = mesh;
    element->m_mesh1D = nullptr;
    element->m_mesh2D = nullptr;
    element->m_mesh3D = mesh;
    element->m_dimension = 2;
  }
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
  // After a 2D mesh is set inside a 1D one, this returns null at the inner level, while getMesh
  // returns the 2D mesh.
  return element && element->m_dimension == 0 ? element->m_mesh1D : nullptr;
}

const PbMesh2D* PoMeshElement::getMesh2D(SoState* state)
{
  const PoMeshElement* element = top(state);
  return element && element->m_dimension == 1 ? element->m_mesh2D : nullptr;
}

const PbMesh3D* PoMeshElement::getMesh3D(SoState* state)
{
  const PoMeshElement* element = top(state);
  return element && element->m_dimension == 2 ? element->m_mesh3D : nullptr;
}
