/*
 * Property node that carries a 2D grid in its mesh field and sets that grid in the state of each
 * action that reaches doAction.
 */
#include <Tessaro/properties/PoRegularCartesianGrid2D.h>

#include <Tessaro/elements/PoMeshElement.h>

#include <Inventor/actions/SoAction.h>

PO_NODE_SOURCE(PoRegularCartesianGrid2D);

void PoRegularCartesianGrid2D::initClass()
{
  PO_NODE_INIT_CLASS(PoRegularCartesianGrid2D, PoMeshProperty, "PoMeshProperty");
}

PoRegularCartesianGrid2D::PoRegularCartesianGrid2D()
{
  PO_NODE_CONSTRUCTOR(PoRegularCartesianGrid2D);
  // The default value is the field's own empty mesh, so the field is declared without a value.
  SbThreadAutoWriteLock classLock(classMutex);
  mesh.setContainer(this);
  // The class shares one field list; a second entry from a later instance would repeat the field.
  if (firstInstance)
    fieldData->addField(this, "mesh", &mesh);
}

PoRegularCartesianGrid2D::~PoRegularCartesianGrid2D() = default;

void PoRegularCartesianGrid2D::doAction(SoAction* action)
{
  // With the field ignored, a mesh set earlier in the traversal stays current.
  if (mesh.isIgnored())
    return;
  PoMeshElement::set(action->getState(), this, static_cast<const PbMesh2D*>(&mesh.getValue()));
}

const PbMesh* PoRegularCartesianGrid2D::getMesh() const
{
  return &mesh.getValue();
}

const PoSFMesh* PoRegularCartesianGrid2D::getSFieldMesh() const
{
  return &mesh;
}
