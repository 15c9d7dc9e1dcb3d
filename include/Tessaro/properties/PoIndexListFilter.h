#ifndef TESSARO_POINDEXLISTFILTER_H
#define TESSARO_POINDEXLISTFILTER_H

#include <Tessaro/properties/PoMesh1DFilter.h>
#include <Inventor/fields/SoMFInt32.h>

/// Keeps the listed nodes of the curve, in the order of the list; indices that name no node
/// are skipped.
class PoIndexListFilter : public PoMesh1DFilter {
  typedef PoMesh1DFilter inherited;
  PO_NODE_HEADER(PoIndexListFilter);

public:
  static void initClass();
  PoIndexListFilter();

  /// Node indices to keep (default: one value, 0).
  SoMFInt32 index;

protected:
  virtual ~PoIndexListFilter();
};

#endif
