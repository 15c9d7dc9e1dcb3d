/*
 * Property node that holds a 2D mesh in a field and publishes it to PoMeshElement on traversal,
 * unless the field is ignored.
 */
#include <Tessaro/properties/PoCartesianGrid2D.h>

#include <Tessaro/elements/PoMeshElement.h>

#include <Inventor/actions/SoAction.h>

PO_NODE_SOURCE(PoCartesianGrid2D);

void PoCartesianGrid2D::initClass()
{
  PO_NODE_INIT_CLASS(PoCartesianGrid2D, PoMeshProperty, "PoMeshProperty");
}

PoCartesianGrid2D::PoCartesianGrid2D()
{
  PO_NODE_CONSTRUCTOR(PoCartesianGrid2D);
  // The default value is the field's own empty mesh, so the field is declared without a value.
  SbThreadAutoWriteLock classLock(classMutex);
  mesh.setContainer(this);
  // Each instance sets its field's container, but the class-wide field table gets the entry from
  // the first instance alone, under the class lock.
  if (firstInstance)
    fieldData->addField(this, "mesh", &mesh);
}

PoCartesianGrid2D::~PoCartesianGrid2D() = default;

void PoCartesianGrid2D::doAction(SoAction* action)
{
  if (mesh.isIgnored())
    return;
  PoMeshElement::set(action->getState(), this, static_cast<const PbMesh2D*>(&mesh.getValue()));
}

const PbMesh* PoCartesianGrid2D::getMesh() const
{
  return &mesh.getValue();
}

const PoSFMesh* PoCartesianGrid2D::getSFieldMesh() const
{
  return &mesh;
}
