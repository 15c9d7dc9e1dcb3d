/*
 * Property node that holds a 3D mesh in a field and sets it in the traversal state as a PbMesh3D.
 */
#include <Tessaro/properties/PoTetrahedronMesh3D.h>

#include <Tessaro/elements/PoMeshElement.h>

#include <Inventor/actions/SoAction.h>

PO_NODE_SOURCE(PoTetrahedronMesh3D);

void PoTetrahedronMesh3D::initClass()
{
  PO_NODE_INIT_CLASS(PoTetrahedronMesh3D, PoMeshProperty, "PoMeshProperty");
}

PoTetrahedronMesh3D::PoTetrahedronMesh3D()
{
  PO_NODE_CONSTRUCTOR(PoTetrahedronMesh3D);
  // The default value is the field's own empty mesh, so the field is declared without a value.
  SbThreadAutoWriteLock classLock(classMutex);
  mesh.setContainer(this);
  // The first instance describes the field for the whole class; the lock keeps two threads from
  // both doing so.
  if (firstInstance)
    fieldData->addField(this, "mesh", &mesh);
}

PoTetrahedronMesh3D::~PoTetrahedronMesh3D() = default;

void PoTetrahedronMesh3D::doAction(SoAction* action)
{
  // If the field is ignored, the node has no effect on the state's mesh.
  if (mesh.isIgnored())
    return;
  PoMeshElement::set(action->getState(), this, static_cast<const PbMesh3D*>(&mesh.getValue()));
}

const PbMesh* PoTetrahedronMesh3D::getMesh() const
{
  return &mesh.getValue();
}

const PoSFMesh* PoTetrahedronMesh3D::getSFieldMesh() const
{
  return &mesh;
}
