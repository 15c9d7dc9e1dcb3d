#include <Tessaro/meshnodes/PoMesh2D.h>

#include <Tessaro/elements/PoMeshElement.h>
#include <Tessaro/mesh/PbMesh2D.h>

#include "ValuesSetCheck.h"

#include <Inventor/nodes/SoCoordinate3.h>

PO_KIT_ABSTRACT_SOURCE(PoMesh2D);

void PoMesh2D::initClass()
{
  PO_KIT_INIT_ABSTRACT_CLASS(PoMesh2D, PoMesh, "PoMesh");
}

PoMesh2D::PoMesh2D()
{
  PO_KIT_CONSTRUCTOR(PoMesh2D);
  PO_ADD_FIELD(zValuesIndex, (-1));
  PO_KIT_INIT_INSTANCE();

  watchFields({&zValuesIndex});
}

PoMesh2D::~PoMesh2D()
{
  if (m_madeCoordinate)
    m_madeCoordinate->unref();
  changeConnection(m_mesh2D, nullptr);
}

void PoMesh2D::setMesh(PbMesh2D* mesh)
{
  changeConnection(m_mesh2D, mesh);
  m_mesh2D = mesh;
  touchKit();
}

const PbMesh2D* PoMesh2D::getMesh() const
{
  if (m_mesh2D)
    return m_mesh2D;
  return isStateValid() && getState() ? PoMeshElement::getMesh2D(getState()) : nullptr;
}

const PbMesh* PoMesh2D::getOwnMesh() const
{
  return m_mesh2D;
}

void PoMesh2D::basicObjectChange(PbBase* obj)
{
  PbBase* held = m_mesh2D;
  // Dropped first, so that no rebuild made at once on the way reads the dying mesh.
  if (obj && obj == held && obj->getChangeType() == PbBase::OBJECT_DESTROYED)
    m_mesh2D = nullptr;
  inherited::basicObjectChange(obj);
  if (obj && obj == held)
    manageBasicObjectChange(obj, &held);
}

void PoMesh2D::preRebuild()
{
  inherited::preRebuild();
  m_resolvedMesh2D = getMesh();
  meshcheck::warnMissingColouringSet("PoMesh2D::rebuild", *this, m_resolvedMesh2D);
  if (m_effectiveColoring != COLOR_INHERITED && m_resolvedMesh2D &&
      (getValuesIndex() < 0 || !m_resolvedMesh2D->getValuesSet(getValuesIndex())))
    m_effectiveColoring = COLOR_INHERITED;
}

void PoMesh2D::makeSoCoordinate3(const float* z)
{
  m_coordinate = new SoCoordinate3;
  // Made outside a rebuild, the node would have no owner.
  m_coordinate->ref();
  if (m_madeCoordinate)
    m_madeCoordinate->unref();
  m_madeCoordinate = m_coordinate;
  // Out of a traversal the mesh of the state may be gone: only the own mesh is read then.
  const PbMesh2D* mesh = isStateValid() ? m_resolvedMesh2D : m_mesh2D;
  // The mesh's own operation takes null as z = 0.
  if (mesh)
    mesh->getNodesCoord(z ? z : mesh->getZcoord(), m_coordinate->point);
}

const float* PoMesh2D::getNodesZ(const PbMesh2D* mesh) const
{
  if (!mesh)
    return nullptr;
  const int index = zValuesIndex.getValue();
  if (index < 0)
    return mesh->getZcoord();
  // A set bound per cell holds too few values for the nodes.
  if (mesh->getValuesBinding(index) != PbMesh::PER_NODE)
    return nullptr;
  return mesh->getValuesSet(index);
}
