/*
 * Common base of the mesh nodes. Its adders attach values, strings or vectors to the mesh without
 * knowing the mesh type, by asking the derived class for its field through getSFieldMesh().
 */
#include <Tessaro/properties/PoMeshProperty.h>

#include <Tessaro/meshfields/PoSFMesh.h>

PO_NODE_ABSTRACT_SOURCE(PoMeshProperty);

void PoMeshProperty::initClass()
{
  PO_NODE_INIT_ABSTRACT_CLASS(PoMeshProperty, PoNode, "PoNode");
}

PoMeshProperty::PoMeshProperty()
{
  PO_NODE_CONSTRUCTOR(PoMeshProperty);
}

PoMeshProperty::~PoMeshProperty() = default;

// The adders change the node through its field, which reports the change to the node.

void PoMeshProperty::addValuesSet(int index, const float* values, PoMeshProperty::DataBinding binding,
                                  const SbString& name)
{
  // getSFieldMesh() returns a pointer to const; the cast is valid because the adders are non-const
  // and the field is a member of this node.
  const_cast<PoSFMesh*>(getSFieldMesh())->addValuesSet(index, values, binding, name);
}

void PoMeshProperty::addValuesSet(int index, const float* values, const SbString& name)
{
  const_cast<PoSFMesh*>(getSFieldMesh())->addValuesSet(index, values, name);
}

void PoMeshProperty::addStringsSet(int index, const SbString* strings, const SbString& name)
{
  const_cast<PoSFMesh*>(getSFieldMesh())->addStringsSet(index, strings, name);
}

void PoMeshProperty::addVecsSet(int index, const SbVec3f* vectors, const SbString& name)
{
  const_cast<PoSFMesh*>(getSFieldMesh())->addVecsSet(index, vectors, name);
}
