/*
 * Holds the mesh of a 3D mesh kit, picks the mesh in effect before a rebuild, and numbers the
 * points where planes or level surfaces meet mesh edges. A mesh set on the node wins over one
 * found in the traversal state. initSurfPointList starts a point list, addSurfPoint then gives a
 * node pair its index, and computeCrossPointCoord stores the coordinates for that index, in that
 * order. The base data set is null, which beginLevelSurf answers with no surface.
 */
#include <Tessaro/meshnodes/PoMesh3D.h>

#include <Tessaro/elements/PoMeshElement.h>
#include <Tessaro/mesh/PbMesh3D.h>

#include <Inventor/nodes/SoCoordinate3.h>

#include "LevelSurfState.h"
#include "ValuesSetCheck.h"

#include <algorithm>

PO_KIT_SOURCE(PoMesh3D);

void PoMesh3D::initClass()
{
  PO_KIT_INIT_CLASS(PoMesh3D, PoMesh, "PoMesh");
}

PoMesh3D::PoMesh3D() : m_levelSurf(new LevelSurfState)
{
  PO_KIT_CONSTRUCTOR(PoMesh3D);
  PO_KIT_INIT_INSTANCE();
}

PoMesh3D::~PoMesh3D()
{
  changeConnection(m_mesh3D, nullptr);
  // Gives back the reference buildMeshLevelSurfContColr took when it made this node.
  if (m_levelSurf->bandPoints)
    m_levelSurf->bandPoints->unref();
}

void PoMesh3D::setMesh(PbMesh3D* mesh)
{
  // Needs the old mesh as well as the new one, so it runs before m_mesh3D is overwritten.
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
  meshcheck::warnMissingColouringSet("PoMesh3D::rebuild", *this, m_resolvedMesh3D);
  // Without a values set there is nothing to map, so the colouring falls back to the inherited
  // one.
  if (m_effectiveColoring != COLOR_INHERITED && m_resolvedMesh3D &&
      (getValuesIndex() < 0 || !m_resolvedMesh3D->getValuesSet(getValuesIndex())))
    m_effectiveColoring = COLOR_INHERITED;
}

const float* PoMesh3D::getIsosurfDataSet()
{
  return nullptr;
}

float PoMesh3D::getIsosurfValue()
{
  return 0.0f;
}

int PoMesh3D::getSurfOrientation()
{
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Surface points

void PoMesh3D::initSurfPointList()
{
  LevelSurfState& state = *m_levelSurf;
  // Reads the old keys, so it must come before surface.clear() empties them.
  state.numbers.clear(state.surface.keys);
  state.surface.clear();
}

int PoMesh3D::getNumSurfPoints() const
{
  return int(m_levelSurf->surface.keys.size());
}

int PoMesh3D::addSurfPoint(int i, int j, int& index)
{
  // Ordering the pair gives an edge one index from either end: (7, 3) and (3, 7) are the same key.
  const int lo = std::min(i, j);
  const int hi = std::max(i, j);
  LevelSurfState& state = *m_levelSurf;
  bool made = false;
  index = state.numbers.findOrAdd(lo, hi, int(state.surface.keys.size()), made);
  if (!made)
    return 0;
  state.surface.keys.emplace_back(lo, hi);
  return 1;
}

void PoMesh3D::computeCrossPointCoord(int index, const float* x, const float* y, const float* z, const float* values,
                                      int i, int j, float di, float dj)
{
  // An index below m_numPoints already has its coordinates from a neighbouring face.
  if (index < m_numPoints)
    return;
  if (i == j) {
    if (values)
      appendPointValue(values[i]);
    appendPoint(SbVec3f(x[i], y[i], z[i]));
    return;
  }
  // The distances have opposite signs: di = 1 and dj = -3 give t = 0.25, a quarter of the way from
  // i to j.
  const float t = di / (di - dj);
  if (values)
    appendPointValue(values[i] + t * (values[j] - values[i]));
  appendPoint(SbVec3f(x[i] + t * (x[j] - x[i]), y[i] + t * (y[j] - y[i]), z[i] + t * (z[j] - z[i])));
}
