/*
 * Walks the cells that the filter accepts and for which the mesh has a cell object, passing the
 * filter one value per cell from a chosen value set. Without a filter every such cell is visited.
 */
#include <Tessaro/mesh/PbCellFilterIterator.h>
#include <Tessaro/mesh/PbMesh.h>
#include <Tessaro/properties/PoCellFilter.h>

PbCellFilterIterator::PbCellFilterIterator() : m_filter(nullptr), m_values(nullptr), m_numValues(0) {}

PbCellFilterIterator::PbCellFilterIterator(const PbMesh* mesh, const PoCellFilter* filter, int valuesIndex)
  : PbCellIterator(mesh), m_filter(filter), m_values(nullptr), m_numValues(0)
{
  if (mesh && filter && valuesIndex != -1) {
    m_values = mesh->getValuesSet(valuesIndex);
    // The set's length depends on its binding; isAccepted needs it to stay within the array.
    if (m_values)
      m_numValues = mesh->getValuesBinding(valuesIndex) == PbMesh::PER_NODE ? mesh->getNumNodes() : mesh->getNumCells();
  }
}

PbCellFilterIterator::~PbCellFilterIterator() = default;

int PbCellFilterIterator::isAccepted(int cellIndex) const
{
  if (!m_filter)
    return 1;
  // The set is read at the cell index whatever its binding, but never past its end.
  const float value = m_values && cellIndex < m_numValues ? m_values[cellIndex] : 0.0f;
  return m_filter->acceptCell(cellIndex, value) ? 1 : 0;
}

void PbCellFilterIterator::moveAtBegin()
{
  m_index = 0;
  const int numCells = m_mesh ? m_mesh->getNumCells() : 0;
  // Cell 0 is tested here because moveForward steps on before it tests.
  if (numCells > 0 && !(isAccepted(0) && isVisitable(0)))
    moveForward();
  clampToEnd();
}

void PbCellFilterIterator::moveForward()
{
  const int numCells = m_mesh ? m_mesh->getNumCells() : 0;
  ++m_index;
  // May stop at numCells, which clampToEnd turns into the end mark -1.
  while (m_index < numCells && !(isAccepted(m_index) && isVisitable(m_index)))
    ++m_index;
}
