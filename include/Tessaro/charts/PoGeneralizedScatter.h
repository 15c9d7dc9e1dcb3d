#ifndef TESSARO_POGENERALIZEDSCATTER_H
#define TESSARO_POGENERALIZEDSCATTER_H

#include <Tessaro/charts/PoChart.h>

#include <Inventor/fields/SoMFNode.h>
#include <Inventor/fields/SoMFVec3f.h>
#include <Inventor/fields/SoSFInt32.h>

/// A marker subgraph of the application at each point of the current 1D mesh that the current
/// 1D-mesh filter keeps: centred on its point, scaled by the point's scale factor, sized by a
/// values set when one is named (its box then measures size times the factor along every axis),
/// lifted to a z taken from another values set, and coloured with its point's own material.
///
/// Point i uses marker (i modulo the count) and scale factor (i modulo the count); a null
/// marker, or an empty `markers`, draws nothing at the point, and an empty `scaleFactor` scales
/// by 1. Along an axis on which the marker has no extent the size leaves the scale at 1. The
/// markers are shared, not copied.
///
/// Part, under `alternateRep`, public and null by default:
/// @verbatim
///   scatter  SoGroup { SoSeparator { [SoMaterial], SoMatrixTransform, marker } per point }
/// @endverbatim
/// Lit (PHONG).
class PoGeneralizedScatter : public PoChart {
  typedef PoChart inherited;
  PO_KIT_HEADER(PoGeneralizedScatter);

  PO_KIT_CATALOG_ENTRY_HEADER(scatter);

public:
  /// Marker subgraphs, point i taking entry (i modulo the count); a null entry draws nothing at
  /// its points (default one null entry).
  SoMFNode markers;
  /// Values set giving each point's marker size, in data units: the copy is scaled so that its
  /// bounding box measures that value along every axis (times `scaleFactor`); -1 (default) for
  /// none, the marker keeping its own size.
  SoSFInt32 sizeValuesIndex;
  /// Values set giving each point's z; -1 (default) for none (z = 0).
  SoSFInt32 zValuesIndex;
  /// Scale factors along x, y and z, point i taking entry (i modulo the count) (default one value
  /// (1, 1, 1)).
  SoMFVec3f scaleFactor;

  static void initClass();
  PoGeneralizedScatter();

protected:
  RebuildEnd buildParts() override;
  virtual ~PoGeneralizedScatter();
  void setDefaultOnNonWritingFields() override;
};

#endif
