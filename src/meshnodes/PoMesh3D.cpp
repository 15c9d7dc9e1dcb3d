#include <Tessaro/meshnodes/PoMesh3D.h>

#include <Tessaro/elements/PoMeshElement.h>
#include <Tessaro/mesh/PbMesh3D.h>

PO_KIT_SOURCE(PoMesh3D);

void PoMesh3D::initClass()
{
  PO_KIT_INIT_CLASS(PoMesh3D, PoMesh, "PoMesh");
}

PoMesh3D::PoMesh3D()
{
  PO_KIT_CONSTRUCTOR(PoMesh3D);
  PO_KIT_INIT_INSTANCE();
}

PoMesh3D::~PoMesh3D()
{
  changeConnection(m_mesh3D, nullptr);
}

void PoMesh3D::setMesh(PbMesh3D* mesh)
{
  changeConnection(m_mesh3D, mesh);
  m_mesh3D = mesh;
  touchKit();
}

const PbMesh3D* PoMesh3D::getMesh() const
{
  if (m_mesh3D)
    return m_mesh3D;
  return isStateValid() && getState() ? PoMeshElement::getMesh3D(getState()) : nullptr;
}

const PbMesh* PoMesh3D::getOwnMesh() const
{
  return m_mesh3D;
}

void PoMesh3D::basicObjectChange(PbBase* obj)
{
  PbBase* held = m_mesh3D;
  // Dropped first, so that no rebuild made at once on the way reads the dying mesh.
  if (obj && obj == held && obj->getChangeType() == PbBase::OBJECT_DESTROYED)
    m_mesh3D = nullptr;
  inherited::basicObjectChange(obj);
  if (obj && obj == held)
    manageBasicObjectChange(obj, &held);
}

void PoMesh3D::preRebuild()
{
  inherited::preRebuild();
  m_resolvedMesh3D = getMesh();
  if (m_effectiveColoring != COLOR_INHERITED && m_resolvedMesh3D &&
      (getValuesIndex() < 0 || !m_resolvedMesh3D->getValuesSet(getValuesIndex())))
    m_effectiveColoring = COLOR_INHERITED;
}
