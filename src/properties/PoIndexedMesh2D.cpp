/*
 * Keeps a 2D mesh in a field and puts its address in the mesh element when an action reaches the
 * node. The accessors lead to that same object.
 */
#include <Tessaro/properties/PoIndexedMesh2D.h>

#include <Tessaro/elements/PoMeshElement.h>

#include <Inventor/actions/SoAction.h>

PO_NODE_SOURCE(PoIndexedMesh2D);

void PoIndexedMesh2D::initClass()
{
  PO_NODE_INIT_CLASS(PoIndexedMesh2D, PoMeshProperty, "PoMeshProperty");
}

PoIndexedMesh2D::PoIndexedMesh2D()
{
  PO_NODE_CONSTRUCTOR(PoIndexedMesh2D);
  // The default value is the field's own empty mesh, so the field is declared without a value.
  SbThreadAutoWriteLock classLock(classMutex);
  mesh.setContainer(this);
  if (firstInstance)
    fieldData->addField(this, "mesh", &mesh);
}

PoIndexedMesh2D::~PoIndexedMesh2D() = default;

void PoIndexedMesh2D::doAction(SoAction* action)
{
  // With the field ignored, the element keeps what was set earlier in the traversal.
  if (mesh.isIgnored())
    return;
  PoMeshElement::set(action->getState(), this, static_cast<const PbMesh2D*>(&mesh.getValue()));
}

const PbMesh* PoIndexedMesh2D::getMesh() const
{
  return &mesh.getValue();
}

const PoSFMesh* PoIndexedMesh2D::getSFieldMesh() const
{
  return &mesh;
}
