#include <Tessaro/meshnodes/PoVolmira.h>

#include <Tessaro/streamnodes/PoBaseStreamLine.h>
#include <Tessaro/meshnodes/PoCellEdges.h>
#include <Tessaro/meshnodes/PoCellFacets.h>
#include <Tessaro/meshnodes/PoCellIndices.h>
#include <Tessaro/meshnodes/PoCellShape.h>
#include <Tessaro/meshnodes/PoMesh.h>
#include <Tessaro/meshnodes/PoMesh2D.h>
#include <Tessaro/streamnodes/PoMesh2DVec.h>
#include <Tessaro/meshnodes/PoMesh3D.h>
#include <Tessaro/streamnodes/PoMesh3DVec.h>
#include <Tessaro/streamnodes/PoMesh3DVecCrossSection.h>
#include <Tessaro/meshnodes/PoMeshContouring.h>
#include <Tessaro/meshnodes/PoMeshCrossContour.h>
#include <Tessaro/meshnodes/PoMeshCrossSection.h>
#include <Tessaro/meshnodes/PoMeshFilled.h>
#include <Tessaro/meshnodes/PoMeshLevelSurf.h>
#include <Tessaro/meshnodes/PoMeshLimit.h>
#include <Tessaro/meshnodes/PoMeshLines.h>
#include <Tessaro/meshnodes/PoMeshProbePoint.h>
#include <Tessaro/meshnodes/PoMeshSides.h>
#include <Tessaro/meshnodes/PoMeshSkeleton.h>
#include <Tessaro/meshnodes/PoMeshSkin.h>
#include <Tessaro/streamnodes/PoStreamLine.h>
#include <Tessaro/streamnodes/PoStreamLineMotion.h>
#include <Tessaro/streamnodes/PoStreamParticleMotion.h>
#include <Tessaro/streamnodes/PoStreamPointMotion.h>
#include <Tessaro/streamnodes/PoStreamSphereMotion.h>
#include <Tessaro/streamnodes/PoStreamSurface.h>
#include <Tessaro/streamnodes/PoStreamTadpoleMotion.h>

PO_KIT_ABSTRACT_SOURCE(PoVolmira);

int PoVolmira::m_isVolmiraInitialized = FALSE;

void PoVolmira::initClass()
{
  PO_KIT_INIT_ABSTRACT_CLASS(PoVolmira, PoBase, "PoBase");
}

void PoVolmira::initClasses()
{
  // Every class after its parent, in the order of the library's class list: PoVolmira, PoMesh,
  // the probe, cell shapes and stream classes, PoMesh2D and its representations (2D vectors,
  // lines, filled, sides, limit, contouring), PoMesh3D and its representations (3D vectors,
  // skin, level surface, cross section, cross contour, skeleton, vector cross sections). The
  // classes take their places in this sequence as they are added.
  PoVolmira::initClass();
  PoMesh::initClass();
  PoMeshProbePoint::initClass();
  PoCellShape::initClass();
  PoCellEdges::initClass();
  PoCellFacets::initClass();
  PoCellIndices::initClass();
  PoBaseStreamLine::initClass();
  PoStreamLine::initClass();
  PoStreamSurface::initClass();
  PoStreamParticleMotion::initClass();
  PoStreamPointMotion::initClass();
  PoStreamSphereMotion::initClass();
  PoStreamLineMotion::initClass();
  PoStreamTadpoleMotion::initClass();
  PoMesh2D::initClass();
  PoMesh2DVec::initClass();
  PoMeshLines::initClass();
  PoMeshFilled::initClass();
  PoMeshSides::initClass();
  PoMeshLimit::initClass();
  PoMeshContouring::initClass();
  PoMesh3D::initClass();
  PoMesh3DVec::initClass();
  PoMeshSkin::initClass();
  PoMeshLevelSurf::initClass();
  PoMeshCrossSection::initClass();
  PoMeshCrossContour::initClass();
  PoMeshSkeleton::initClass();
  PoMesh3DVecCrossSection::initClass();
  PoMesh3DVecGridCrossSection::initClass();
}

PoVolmira::PoVolmira()
{
  PO_KIT_CONSTRUCTOR(PoVolmira);
  PO_KIT_INIT_INSTANCE();
  if (!m_isVolmiraInitialized) {
    PoBase::init();
    m_isVolmiraInitialized = TRUE;
  }
}

PoVolmira::~PoVolmira() = default;
