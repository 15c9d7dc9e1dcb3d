/*
 * Keeps a 1D mesh in a field and hands its address to the mesh element on traversal; the accessors
 * return the same mesh or the field around it.
 */
#include <Tessaro/properties/PoIrregularMesh1D.h>

#include <Tessaro/elements/PoMeshElement.h>

#include <Inventor/actions/SoAction.h>

PO_NODE_SOURCE(PoIrregularMesh1D);

void PoIrregularMesh1D::initClass()
{
  PO_NODE_INIT_CLASS(PoIrregularMesh1D, PoMeshProperty, "PoMeshProperty");
}

PoIrregularMesh1D::PoIrregularMesh1D()
{
  PO_NODE_CONSTRUCTOR(PoIrregularMesh1D);
  // The default value is the field's own empty mesh, so the field is declared without a value.
  SbThreadAutoWriteLock classLock(classMutex);
  mesh.setContainer(this);
  if (firstInstance)
    fieldData->addField(this, "mesh", &mesh);
}

PoIrregularMesh1D::~PoIrregularMesh1D() = default;

void PoIrregularMesh1D::doAction(SoAction* action)
{
  // Returning here, rather than setting an empty mesh, lets a mesh set earlier stay in effect.
  if (mesh.isIgnored())
    return;
  PoMeshElement::set(action->getState(), this, static_cast<const PbMesh1D*>(&mesh.getValue()));
}

const PbMesh* PoIrregularMesh1D::getMesh() const
{
  return &mesh.getValue();
}

const PoSFMesh* PoIrregularMesh1D::getSFieldMesh() const
{
  return &mesh;
}
