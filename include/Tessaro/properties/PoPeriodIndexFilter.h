#ifndef TESSARO_POPERIODINDEXFILTER_H
#define TESSARO_POPERIODINDEXFILTER_H

#include <Tessaro/properties/PoMesh1DFilter.h>
#include <Inventor/fields/SoSFInt32.h>

/// Keeps the nodes 0, period, 2·period, ... of the curve below the node count.
///
/// A period of 0 or less has no meaning; the chart geometry must neither divide by it nor
/// loop on it.
class PoPeriodIndexFilter : public PoMesh1DFilter {
  typedef PoMesh1DFilter inherited;
  PO_NODE_HEADER(PoPeriodIndexFilter);

public:
  static void initClass();
  PoPeriodIndexFilter();

  /// Step between kept node indices (default 1).
  SoSFInt32 period;

protected:
  virtual ~PoPeriodIndexFilter();
};

#endif
