/*
 * Holds a 3D mesh in a field and, on traversal, gives the mesh element a pointer to it. getMesh()
 * and getSFieldMesh() expose the same stored object, as the bare mesh and as the field.
 */
#include <Tessaro/properties/PoHexahedronMesh3D.h>

#include <Tessaro/elements/PoMeshElement.h>

#include <Inventor/actions/SoAction.h>

PO_NODE_SOURCE(PoHexahedronMesh3D);

void PoHexahedronMesh3D::initClass()
{
  PO_NODE_INIT_CLASS(PoHexahedronMesh3D, PoMeshProperty, "PoMeshProperty");
}

PoHexahedronMesh3D::PoHexahedronMesh3D()
{
  PO_NODE_CONSTRUCTOR(PoHexahedronMesh3D);
  // The default value is the field's own empty mesh, so the field is declared without a value.
  SbThreadAutoWriteLock classLock(classMutex);
  mesh.setContainer(this);
  // fieldData belongs to the class, so the first instance alone registers the field, under the
  // lock.
  if (firstInstance)
    fieldData->addField(this, "mesh", &mesh);
}

PoHexahedronMesh3D::~PoHexahedronMesh3D() = default;

void PoHexahedronMesh3D::doAction(SoAction* action)
{
  if (mesh.isIgnored())
    return;
  PoMeshElement::set(action->getState(), this, static_cast<const PbMesh3D*>(&mesh.getValue()));
}

const PbMesh* PoHexahedronMesh3D::getMesh() const
{
  return &mesh.getValue();
}

const PoSFMesh* PoHexahedronMesh3D::getSFieldMesh() const
{
  return &mesh;
}
