#ifndef TESSARO_POPERIODFILTER_H
#define TESSARO_POPERIODFILTER_H

#include <Tessaro/properties/PoMesh1DFilter.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFFloat.h>

/// Resamples the curve at coordinates spaced by `period` along `axis`, from the smallest
/// coordinate of the curve on that axis; each coordinate gives one interpolated point per
/// segment that crosses it.
///
/// A period of 0 or less has no meaning; the chart geometry must neither divide by it nor
/// loop on it.
class PoPeriodFilter : public PoMesh1DFilter {
  typedef PoMesh1DFilter inherited;
  PO_NODE_HEADER(PoPeriodFilter);

public:
  enum Axis : int { X = 0, Y = 1 };

  static void initClass();
  PoPeriodFilter();

  /// Spacing, in data units along `axis`, of the coordinates at which the curve's points are kept,
  /// from the curve's smallest coordinate on (default 1).
  SoSFFloat period;
  /// The coordinate the period applies to: X (default) abscissas, Y ordinates.
  SoSFEnum axis;

protected:
  virtual ~PoPeriodFilter();
};

#endif
