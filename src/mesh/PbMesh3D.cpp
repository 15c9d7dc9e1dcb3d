#include <Tessaro/mesh/PbMesh3D.h>
#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/meshalgo/PiCellOctree.h>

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
  for (const int* c = begin; c != end; ++c) {
    if (excludedCells.find(*c) >= 0)
      continue;
    // Flat cells are refused by their mesh (no cell object).
    const PbCell* cell = getCell(*c);
    if (cell && cell->locatePoint(point, tolerance, pcoord))
      return cell;
  }
  return nullptr;
}
