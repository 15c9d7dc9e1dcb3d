/*
 * Property node that carries a 3D grid in its mesh field and passes it to the traversal state as a
 * PbMesh3D.
 */
#include <Tessaro/properties/PoRegularCartesianGrid3D.h>

#include <Tessaro/elements/PoMeshElement.h>

#include <Inventor/actions/SoAction.h>

PO_NODE_SOURCE(PoRegularCartesianGrid3D);

void PoRegularCartesianGrid3D::initClass()
{
  PO_NODE_INIT_CLASS(PoRegularCartesianGrid3D, PoMeshProperty, "PoMeshProperty");
}

PoRegularCartesianGrid3D::PoRegularCartesianGrid3D()
{
  PO_NODE_CONSTRUCTOR(PoRegularCartesianGrid3D);
  // The default value is the field's own empty mesh, so the field is declared without a value.
  SbThreadAutoWriteLock classLock(classMutex);
  mesh.setContainer(this);
  // Field descriptions belong to the class and not to the instance, hence the test under the class
  // lock.
  if (firstInstance)
    fieldData->addField(this, "mesh", &mesh);
}

PoRegularCartesianGrid3D::~PoRegularCartesianGrid3D() = default;

void PoRegularCartesianGrid3D::doAction(SoAction* action)
{
  // Returning before the element is set keeps the mesh that the state already had.
  if (mesh.isIgnored())
    return;
  PoMeshElement::set(action->getState(), this, static_cast<const PbMesh3D*>(&mesh.getValue()));
}

const PbMesh* PoRegularCartesianGrid3D::getMesh() const
{
  return &mesh.getValue();
}

const PoSFMesh* PoRegularCartesianGrid3D::getSFieldMesh() const
{
  return &mesh;
}
