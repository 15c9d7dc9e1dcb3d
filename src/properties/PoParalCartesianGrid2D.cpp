/*
 * Keeps a 2D grid in a mesh field and publishes its address through the mesh element on traversal.
 * The base class reaches the same field through getSFieldMesh() when it adds data sets.
 */
#include <Tessaro/properties/PoParalCartesianGrid2D.h>

#include <Tessaro/elements/PoMeshElement.h>

#include <Inventor/actions/SoAction.h>

PO_NODE_SOURCE(PoParalCartesianGrid2D);

void PoParalCartesianGrid2D::initClass()
{
  PO_NODE_INIT_CLASS(PoParalCartesianGrid2D, PoMeshProperty, "PoMeshProperty");
}

PoParalCartesianGrid2D::PoParalCartesianGrid2D()
{
  PO_NODE_CONSTRUCTOR(PoParalCartesianGrid2D);
  // The default value is the field's own empty mesh, so the field is declared without a value.
  SbThreadAutoWriteLock classLock(classMutex);
  mesh.setContainer(this);
  // Later instances share the class's field data and must not add the field to it again.
  if (firstInstance)
    fieldData->addField(this, "mesh", &mesh);
}

PoParalCartesianGrid2D::~PoParalCartesianGrid2D() = default;

void PoParalCartesianGrid2D::doAction(SoAction* action)
{
  if (mesh.isIgnored())
    return;
  PoMeshElement::set(action->getState(), this, static_cast<const PbMesh2D*>(&mesh.getValue()));
}

const PbMesh* PoParalCartesianGrid2D::getMesh() const
{
  return &mesh.getValue();
}

const PoSFMesh* PoParalCartesianGrid2D::getSFieldMesh() const
{
  return &mesh;
}
