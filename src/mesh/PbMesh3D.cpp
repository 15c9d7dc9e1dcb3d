#include <Tessaro/mesh/PbMesh3D.h>
#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/meshalgo/PiCellOctree.h>
#include "CellLocation.h"

#include <limits>

using tessaro_location::boxWidening;
using tessaro_location::mayHold;

PbMesh3D::PbMesh3D(int isDataDuplicate)
  : PbMesh(isDataDuplicate), m_skin(), m_isSkinValid(0), m_octree(nullptr), m_isOctreeValid(0)
{
}

PbMesh3D::PbMesh3D(const PbMesh3D& other)
  : PbMesh(other), m_skin(), m_isSkinValid(0), m_octree(nullptr), m_isOctreeValid(0)
{
  m_boundingBox = other.m_boundingBox;
}

PbMesh3D& PbMesh3D::operator=(const PbMesh3D& other)
{
  if (this != &other) {
    PbMesh::operator=(other);
    // The collector is kept; the next updateSkin refills it for the new geometry.
    m_isSkinValid = 0;
    delete m_octree;
    m_octree = nullptr;
    m_isOctreeValid = 0;
    m_boundingBox = other.m_boundingBox;
  }
  return *this;
}

PbMesh3D::~PbMesh3D()
{
  delete m_octree;
}

void PbMesh3D::meshSkin(PoMeshSkin*) const {}
void PbMesh3D::meshLevelSurfShapeIndices(PoMesh3D*, int, const float*) const {}
void PbMesh3D::meshCrossSection(PoMeshCrossSection*) const {}
void PbMesh3D::meshCrossContour(PoMeshCrossContour*) const {}
void PbMesh3D::meshSkeleton(PoMeshSkeleton*, const float*, float*, float*, float*) const {}
void PbMesh3D::mesh3DVec(PoMesh3DVec*) const {}
void PbMesh3D::updateSkin() const {}

int PbMesh3D::isCrossSectionOptimal() const
{
  return 0;
}

int PbMesh3D::evaluateSkinFacesNum() const
{
  return m_numMeshCells;
}

float PbMesh3D::getVolume() const
{
  float volume = 0.0f;
  for (int i = 0; i < m_numMeshCells; ++i)
    if (const PbCell* cell = getCell(i))
      volume += cell->getVolume();
  return volume;
}

float PbMesh3D::getArea() const
{
  return 0.0f;
}

void PbMesh3D::print(FILE* stream) const
{
  PbMesh::print(stream);
}

const PbCell* PbMesh3D::findContainingCellProtected(const SbVec3f& point, float tolerance, SbVec3f& pcoord,
                                                    PbArrayOfInt& excludedCells) const
{
  if (!m_octree) {
    m_octree = new PiCellOctree(this);
    m_isOctreeValid = 1;
  } else if (!m_isOctreeValid) {
    m_octree->update();
    m_isOctreeValid = 1;
  }
  const int* begin = nullptr;
  const int* end = nullptr;
  if (!m_octree->getCandidateCells(point, begin, end))
    return nullptr;
  const float widening = boxWidening(tolerance);
  for (const int* c = begin; c != end; ++c) {
    // Building a cell costs far more than looking at its box.
    if (!mayHold(m_octree->getCellBox(*c), point, widening) || excludedCells.find(*c) >= 0)
      continue;
    // Flat cells are refused by their mesh (no cell object).
    const PbCell* cell = getCell(*c);
    if (cell && cell->locatePoint(point, tolerance, pcoord))
      return cell;
  }
  return nearestWithinRounding(point, tolerance, pcoord, excludedCells, begin, end, widening);
}

const PbCell* PbMesh3D::nearestWithinRounding(const SbVec3f& point, float tolerance, SbVec3f& pcoord,
                                              PbArrayOfInt& excludedCells, const int* begin, const int* end,
                                              float widening) const
{
  // A point on a face shared by two cells can be refused by both through the float rounding of
  // their local coordinates. Of the candidates that hold it within rounding, the one it lies
  // least outside takes it (the first of equals). A negative tolerance asks for less than the cell.
  if (!(tolerance >= 0.0f))
    return nullptr;
  int best = -1;
  double bestOutside = 0.0;
  for (const int* c = begin; c != end; ++c) {
    // The cells already tried around a hint are candidates again; the hint itself is not.
    const int hint = getSearchHint();
    const bool excluded = hint >= 0 ? *c == hint : excludedCells.find(*c) >= 0;
    if (!mayHold(m_octree->getCellBox(*c), point, widening) || excluded)
      continue;
    const PbCell* cell = getCell(*c);
    if (!cell)
      continue;
    double allowed = 0.0;
    const double outside = tessaro_location::outsideDistance(*cell, point, tolerance, allowed);
    if (outside <= allowed && (best < 0 || outside < bestOutside)) {
      best = *c;
      bestOutside = outside;
    }
  }
  if (best < 0)
    return nullptr;
  const PbCell* cell = getCell(best);
  // The local coordinates as the cell computes them, a rounding outside its bounds.
  cell->locatePoint(point, std::numeric_limits<float>::max(), pcoord);
  return cell;
}
