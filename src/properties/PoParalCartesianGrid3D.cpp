/*
 * Keeps a 3D grid in a mesh field and publishes its address through the mesh element on traversal.
 * Data sets added by the base class go into this same field, by way of getSFieldMesh().
 */
#include <Tessaro/properties/PoParalCartesianGrid3D.h>

#include <Tessaro/elements/PoMeshElement.h>

#include <Inventor/actions/SoAction.h>

PO_NODE_SOURCE(PoParalCartesianGrid3D);

void PoParalCartesianGrid3D::initClass()
{
  PO_NODE_INIT_CLASS(PoParalCartesianGrid3D, PoMeshProperty, "PoMeshProperty");
}

PoParalCartesianGrid3D::PoParalCartesianGrid3D()
{
  PO_NODE_CONSTRUCTOR(PoParalCartesianGrid3D);
  // The default value is the field's own empty mesh, so the field is declared without a value.
  SbThreadAutoWriteLock classLock(classMutex);
  // Ties the field to this node, so that changes to the mesh are reported to it.
  mesh.setContainer(this);
  if (firstInstance)
    fieldData->addField(this, "mesh", &mesh);
}

PoParalCartesianGrid3D::~PoParalCartesianGrid3D() = default;

void PoParalCartesianGrid3D::doAction(SoAction* action)
{
  if (mesh.isIgnored())
    return;
  PoMeshElement::set(action->getState(), this, static_cast<const PbMesh3D*>(&mesh.getValue()));
}

const PbMesh* PoParalCartesianGrid3D::getMesh() const
{
  return &mesh.getValue();
}

const PoSFMesh* PoParalCartesianGrid3D::getSFieldMesh() const
{
  return &mesh;
}
