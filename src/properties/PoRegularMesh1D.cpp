/*
 * Property node that carries a 1D mesh in its field and sets it in the traversal state as a
 * PbMesh1D.
 */
#include <Tessaro/properties/PoRegularMesh1D.h>

#include <Tessaro/elements/PoMeshElement.h>

#include <Inventor/actions/SoAction.h>

PO_NODE_SOURCE(PoRegularMesh1D);

void PoRegularMesh1D::initClass()
{
  PO_NODE_INIT_CLASS(PoRegularMesh1D, PoMeshProperty, "PoMeshProperty");
}

PoRegularMesh1D::PoRegularMesh1D()
{
  PO_NODE_CONSTRUCTOR(PoRegularMesh1D);
  // The default value is the field's own empty mesh, so the field is declared without a value.
  SbThreadAutoWriteLock classLock(classMutex);
  mesh.setContainer(this);
  // One entry serves all instances of the class, so later instances only set their container.
  if (firstInstance)
    fieldData->addField(this, "mesh", &mesh);
}

PoRegularMesh1D::~PoRegularMesh1D() = default;

void PoRegularMesh1D::doAction(SoAction* action)
{
  // An ignored field must not replace the mesh already in the state.
  if (mesh.isIgnored())
    return;
  PoMeshElement::set(action->getState(), this, static_cast<const PbMesh1D*>(&mesh.getValue()));
}

const PbMesh* PoRegularMesh1D::getMesh() const
{
  return &mesh.getValue();
}

const PoSFMesh* PoRegularMesh1D::getSFieldMesh() const
{
  return &mesh;
}
