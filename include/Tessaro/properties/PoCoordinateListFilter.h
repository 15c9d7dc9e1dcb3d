#ifndef TESSARO_POCOORDINATELISTFILTER_H
#define TESSARO_POCOORDINATELISTFILTER_H

#include <Tessaro/properties/PoMesh1DFilter.h>
#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoSFEnum.h>

/// Keeps the points of the curve at the listed coordinates along `axis`: one interpolated point
/// per segment crossing each coordinate; coordinates outside the curve give nothing.
class PoCoordinateListFilter : public PoMesh1DFilter {
  typedef PoMesh1DFilter inherited;
  PO_NODE_HEADER(PoCoordinateListFilter);

public:
  enum Axis : int { X = 0, Y = 1 };

  static void initClass();
  PoCoordinateListFilter();

  /// Data coordinates along `axis` at which the curve's points are kept, interpolated on every
  /// segment crossing them (default: one value, 0).
  SoMFFloat coord;
  /// The coordinate the list applies to: X (default) abscissas, Y ordinates.
  SoSFEnum axis;

protected:
  virtual ~PoCoordinateListFilter();
};

#endif
