/*
 * Property node that holds a 2D mesh in a field and sets it in the traversal state as a PbMesh2D.
 */
#include <Tessaro/properties/PoTriangleMesh2D.h>

#include <Tessaro/elements/PoMeshElement.h>

#include <Inventor/actions/SoAction.h>

PO_NODE_SOURCE(PoTriangleMesh2D);

void PoTriangleMesh2D::initClass()
{
  PO_NODE_INIT_CLASS(PoTriangleMesh2D, PoMeshProperty, "PoMeshProperty");
}

PoTriangleMesh2D::PoTriangleMesh2D()
{
  PO_NODE_CONSTRUCTOR(PoTriangleMesh2D);
  // The default value is the field's own empty mesh, so the field is declared without a value.
  SbThreadAutoWriteLock classLock(classMutex);
  mesh.setContainer(this);
  // The shared field list takes this entry once, from the first instance, while the class lock is
  // held.
  if (firstInstance)
    fieldData->addField(this, "mesh", &mesh);
}

PoTriangleMesh2D::~PoTriangleMesh2D() = default;

void PoTriangleMesh2D::doAction(SoAction* action)
{
  // An ignored field lets an earlier mesh in the state show through.
  if (mesh.isIgnored())
    return;
  PoMeshElement::set(action->getState(), this, static_cast<const PbMesh2D*>(&mesh.getValue()));
}

const PbMesh* PoTriangleMesh2D::getMesh() const
{
  return &mesh.getValue();
}

const PoSFMesh* PoTriangleMesh2D::getSFieldMesh() const
{
  return &mesh;
}
