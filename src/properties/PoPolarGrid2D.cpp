#include <Tessaro/properties/PoPolarGrid2D.h>

#include <Tessaro/elements/PoMeshElement.h>

#include <Inventor/actions/SoAction.h>

PO_NODE_SOURCE(PoPolarGrid2D);

void PoPolarGrid2D::initClass()
{
  PO_NODE_INIT_CLASS(PoPolarGrid2D, PoMeshProperty, "PoMeshProperty");
}

PoPolarGrid2D::PoPolarGrid2D()
{
  PO_NODE_CONSTRUCTOR(PoPolarGrid2D);
  // The default value is the field's own empty mesh, so the field is declared without a value.
  SbThreadAutoWriteLock classLock(classMutex);
  mesh.setContainer(this);
  if (firstInstance)
    fieldData->addField(this, "mesh", &mesh);
}

PoPolarGrid2D::~PoPolarGrid2D() = default;

void PoPolarGrid2D::doAction(SoAction* action)
{
  if (mesh.isIgnored())
    return;
  PoMeshElement::set(action->getState(), this, static_cast<const PbMesh2D*>(&mesh.getValue()));
}

const PbMesh* PoPolarGrid2D::getMesh() const
{
  return &mesh.getValue();
}

const PoSFMesh* PoPolarGrid2D::getSFieldMesh() const
{
  return &mesh;
}
