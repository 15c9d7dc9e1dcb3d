/*
 * Gives a mesh of one dimension its size and copy operations, and answers cell queries with
 * neutral results: cleared lists, null cells and zero measures. Apart from copying, setSize alone
 * changes the size here, and it also decides whether the attached data sets survive. Callers must
 * be ready for a null cell or an index of -1.
 */
#include <Tessaro/mesh/PbMesh1D.h>

PbMesh1D::PbMesh1D() : PbMesh(TRUE), m_size(0) {}

PbMesh1D::PbMesh1D(const PbMesh1D& other) : PbMesh(other), m_size(other.m_size) {}

PbMesh1D& PbMesh1D::operator=(const PbMesh1D& other)
{
  if (this != &other) {
    PbMesh::operator=(other);
    m_size = other.m_size;
  }
  return *this;
}

PbMesh1D::~PbMesh1D() = default;

void PbMesh1D::setSize(int size)
{
  if (size != m_size) {
    // Sets filled for the old node count would not fit the new one, so a real change drops them;
    // setting the same size again keeps them.
    removeAllValuesSet();
    removeAllStringsSet();
    removeAllVecsSet();
  }
  m_size = size;
  numMeshNodes = size;
}

// The chart geometry operations are defined with the charts (src/charts).

void PbMesh1D::getNodeOwnerCellsInd(int, PbArrayOfInt& cells) const
{
  // This clears the caller's list, so indices left from an earlier query are not taken for owners.
  cells.empty();
}

void PbMesh1D::getNodesOwnerCellsInd(const PbArrayOfInt&, PbArrayOfInt& cells) const
{
  cells.empty();
}

void PbMesh1D::getAdjacentCellsIndByNode(int, PbArrayOfInt& cells) const
{
  cells.empty();
}

void PbMesh1D::getAdjacentCellsIndByFacet(int, PbArrayOfInt& cells) const
{
  cells.empty();
}

const PbCell* PbMesh1D::getCell(int) const
{
  return nullptr;
}

float PbMesh1D::getVolume() const
{
  return 0.0f;
}

float PbMesh1D::getArea() const
{
  return 0.0f;
}

const PbCell* PbMesh1D::findContainingCell(const SbVec3f&, float, SbVec3f&) const
{
  return nullptr;
}

const PbCell* PbMesh1D::findContainingCell(const SbVec3f&, float, SbVec3f&, const PbCell*) const
{
  return nullptr;
}

const PbCell* PbMesh1D::findContainingCellProtected(const SbVec3f&, float, SbVec3f&, PbArrayOfInt&) const
{
  return nullptr;
}

float PbMesh1D::getLongestEdgeLength() const
{
  return 0.0f;
}

void PbMesh1D::updateCellBoundingBox() const
{
  m_smallestCellBox.makeEmpty();
  m_biggestCellBox.makeEmpty();
  // -1 marks that no cell was found, matching the two empty boxes.
  m_smallestCellIndex = -1;
  m_biggestCellIndex = -1;
}

void PbMesh1D::print(FILE* stream) const
{
  PbMesh::print(stream);
  fprintf(stream, "PbMesh1D:: size = %d\n", m_size);
}
