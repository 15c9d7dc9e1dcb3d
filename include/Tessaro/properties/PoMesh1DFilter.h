#ifndef TESSARO_POMESH1DFILTER_H
#define TESSARO_POMESH1DFILTER_H

#include <Tessaro/properties/PoNode.h>

/// Abstract 1D-mesh filter: selects which points of a chart curve are drawn.
///
/// The node itself is what PoMesh1DFilterElement holds; the chart geometry of 1D meshes tells
/// the four filters apart by their type and reads their fields. See PoPeriodIndexFilter,
/// PoIndexListFilter, PoPeriodFilter and PoCoordinateListFilter.
class PoMesh1DFilter : public PoNode {
  typedef PoNode inherited;
  PO_NODE_ABSTRACT_HEADER(PoMesh1DFilter);

public:
  static void initClass();

  /// Puts this filter into PoMesh1DFilterElement.
  virtual void doAction(SoAction* action);

protected:
  PoMesh1DFilter();
  virtual ~PoMesh1DFilter();
};

#endif
