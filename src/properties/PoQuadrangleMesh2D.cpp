/*
 * Property node that holds a 2D mesh in a field and sets it in the traversal state, where later
 * nodes can find it.
 */
#include <Tessaro/properties/PoQuadrangleMesh2D.h>

#include <Tessaro/elements/PoMeshElement.h>

#include <Inventor/actions/SoAction.h>

PO_NODE_SOURCE(PoQuadrangleMesh2D);

void PoQuadrangleMesh2D::initClass()
{
  PO_NODE_INIT_CLASS(PoQuadrangleMesh2D, PoMeshProperty, "PoMeshProperty");
}

PoQuadrangleMesh2D::PoQuadrangleMesh2D()
{
  PO_NODE_CONSTRUCTOR(PoQuadrangleMesh2D);
  // The default value is the field's own empty mesh, so the field is declared without a value.
  SbThreadAutoWriteLock classLock(classMutex);
  mesh.setContainer(this);
  // The field list is shared by the class, so only the first instance adds the entry.
  if (firstInstance)
    fieldData->addField(this, "mesh", &mesh);
}

PoQuadrangleMesh2D::~PoQuadrangleMesh2D() = default;

void PoQuadrangleMesh2D::doAction(SoAction* action)
{
  // An ignored field leaves the mesh already in the state untouched.
  if (mesh.isIgnored())
    return;
  PoMeshElement::set(action->getState(), this, static_cast<const PbMesh2D*>(&mesh.getValue()));
}

const PbMesh* PoQuadrangleMesh2D::getMesh() const
{
  return &mesh.getValue();
}

const PoSFMesh* PoQuadrangleMesh2D::getSFieldMesh() const
{
  return &mesh;
}
