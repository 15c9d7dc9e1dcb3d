/*
 * Property node that holds a 3D mesh in a field and publishes it to PoMeshElement on traversal,
 * unless the field is ignored.
 */
#include <Tessaro/properties/PoCartesianGrid3D.h>

#include <Tessaro/elements/PoMeshElement.h>

#include <Inventor/actions/SoAction.h>

PO_NODE_SOURCE(PoCartesianGrid3D);

void PoCartesianGrid3D::initClass()
{
  PO_NODE_INIT_CLASS(PoCartesianGrid3D, PoMeshProperty, "PoMeshProperty");
}

PoCartesianGrid3D::PoCartesianGrid3D()
{
  PO_NODE_CONSTRUCTOR(PoCartesianGrid3D);
  // The default value is the field's own empty mesh, so the field is declared without a value.
  SbThreadAutoWriteLock classLock(classMutex);
  // The container is set for each instance, while the shared field table is filled just once, by
  // the first instance, under the class lock.
  mesh.setContainer(this);
  if (firstInstance)
    fieldData->addField(this, "mesh", &mesh);
}

PoCartesianGrid3D::~PoCartesianGrid3D() = default;

void PoCartesianGrid3D::doAction(SoAction* action)
{
  if (mesh.isIgnored())
    return;
  PoMeshElement::set(action->getState(), this, static_cast<const PbMesh3D*>(&mesh.getValue()));
}

const PbMesh* PoCartesianGrid3D::getMesh() const
{
  return &mesh.getValue();
}

const PoSFMesh* PoCartesianGrid3D::getSFieldMesh() const
{
  return &mesh;
}
