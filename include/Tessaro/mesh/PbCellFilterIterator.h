#ifndef TESSARO_PBCELLFILTERITERATOR_H
#define TESSARO_PBCELLFILTERITERATOR_H

#include <Tessaro/mesh/PbCellIterator.h>

class PoCellFilter;

/// Cell iterator that skips the cells a cell filter refuses.
///
/// Each cell i is offered to `filter->acceptCell(i, v)`, v being the value of the filter's values
/// set at index i, or 0 when no set is given (index -1), the mesh has no such set, or i lies past
/// the set's values (a per-node set on a mesh with more cells than nodes). Without a filter every
/// cell is visited. Cells the mesh refuses are stepped over, as by the plain iterator. The
/// iterator owns neither the mesh, the filter nor the values.
class PbCellFilterIterator : public PbCellIterator {
public:
  PbCellFilterIterator();
  PbCellFilterIterator(const PbMesh* mesh, const PoCellFilter* filter, int valuesIndex);
  PbCellFilterIterator(const PbCellFilterIterator& other) = default;
  PbCellFilterIterator& operator=(const PbCellFilterIterator& other) = default;
  ~PbCellFilterIterator() override;

  /// To the first accepted cell (the end when there is none).
  void moveAtBegin() override;

protected:
  /// To the next accepted cell, or past the last cell.
  void moveForward() override;

private:
  int isAccepted(int cellIndex) const;

  const PoCellFilter* m_filter;
  const float* m_values;
  int m_numValues;
};

#endif
