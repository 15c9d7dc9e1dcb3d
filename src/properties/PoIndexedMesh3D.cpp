/*
 * Keeps a 3D mesh in a field and puts its address in the mesh element during traversal, so the
 * node owns what the element is given.
 */
#include <Tessaro/properties/PoIndexedMesh3D.h>

#include <Tessaro/elements/PoMeshElement.h>

#include <Inventor/actions/SoAction.h>

PO_NODE_SOURCE(PoIndexedMesh3D);

void PoIndexedMesh3D::initClass()
{
  PO_NODE_INIT_CLASS(PoIndexedMesh3D, PoMeshProperty, "PoMeshProperty");
}

PoIndexedMesh3D::PoIndexedMesh3D()
{
  PO_NODE_CONSTRUCTOR(PoIndexedMesh3D);
  // The default value is the field's own empty mesh, so the field is declared without a value.
  SbThreadAutoWriteLock classLock(classMutex);
  mesh.setContainer(this);
  if (firstInstance)
    fieldData->addField(this, "mesh", &mesh);
}

PoIndexedMesh3D::~PoIndexedMesh3D() = default;

void PoIndexedMesh3D::doAction(SoAction* action)
{
  if (mesh.isIgnored())
    return;
  PoMeshElement::set(action->getState(), this, static_cast<const PbMesh3D*>(&mesh.getValue()));
}

// Points into the field, so the result is valid no longer than this node.
const PbMesh* PoIndexedMesh3D::getMesh() const
{
  return &mesh.getValue();
}

const PoSFMesh* PoIndexedMesh3D::getSFieldMesh() const
{
  return &mesh;
}
