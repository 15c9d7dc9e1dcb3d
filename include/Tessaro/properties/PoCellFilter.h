#ifndef TESSARO_POCELLFILTER_H
#define TESSARO_POCELLFILTER_H

#include <Tessaro/properties/PoNode.h>

/// Abstract cell filter: restricts the mesh representations below it to the cells it accepts.
///
/// The node itself is the filter: its doAction puts it into PoCellFilterElement, and the cell
/// iterators of the mesh algorithms ask it, cell by cell, whether to visit the cell (they skip
/// every cell for which acceptCell is false). See PoIntervalCellFilter.
class PoCellFilter : public PoNode {
  typedef PoNode inherited;
  PO_NODE_ABSTRACT_HEADER(PoCellFilter);

public:
  static void initClass();

  /// True when the cell with this index, whose value is `value`, is to be kept.
  virtual SbBool acceptCell(int cellIndex, float value) const = 0;

  /// Puts this filter into PoCellFilterElement.
  virtual void doAction(SoAction* action);

protected:
  PoCellFilter();
  virtual ~PoCellFilter();
};

#endif
