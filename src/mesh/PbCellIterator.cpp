#include <Tessaro/mesh/PbCellIterator.h>
#include <Tessaro/mesh/PbMesh.h>

PbCellIterator::PbCellIterator() : m_mesh(nullptr), m_index(0) {}

PbCellIterator::PbCellIterator(const PbMesh* mesh) : m_mesh(mesh), m_index(0) {}

PbCellIterator::~PbCellIterator() = default;

void PbCellIterator::moveAtBegin()
{
  m_index = 0;
  if (!isVisitable(0))
    moveForward();
  clampToEnd();
}

void PbCellIterator::moveAtEnd()
{
  m_index = -1;
}

const PbCell* PbCellIterator::operator*() const
{
  if (!m_mesh || m_index < 0 || m_index >= m_mesh->getNumCells())
    return nullptr;
  return m_mesh->getCell(m_index);
}

PbCellIterator& PbCellIterator::operator++()
{
  if (m_index != -1)
    moveForward();
  clampToEnd();
  return *this;
}

void PbCellIterator::moveForward()
{
  ++m_index;
  while (m_mesh && m_index < m_mesh->getNumCells() && !isVisitable(m_index))
    ++m_index;
}

int PbCellIterator::isVisitable(int cellIndex) const
{
  // A cell the mesh refuses (a flat cell) has no cell object; handing out its null would end the
  // caller's loop before the cells after it.
  return m_mesh && cellIndex < m_mesh->getNumCells() && m_mesh->getCell(cellIndex) ? 1 : 0;
}

void PbCellIterator::clampToEnd()
{
  if (!m_mesh || m_index >= m_mesh->getNumCells())
    m_index = -1;
}
