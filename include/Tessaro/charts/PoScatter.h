#ifndef TESSARO_POSCATTER_H
#define TESSARO_POSCATTER_H

#include <Tessaro/charts/PoChart.h>

#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/fields/SoSFInt32.h>

/// The points of the current 1D mesh that the current 1D-mesh filter keeps, as one marker set:
/// a marker per point at (x, y), or at (x, y, z) with a z values set. The 1D-mesh hints do not
/// move the markers. Colours follow the chart's colour fields, one per marker, by the
/// colour-source table of PoChart: with the default `colorBinding` INHERITED the markers take the
/// material in force (a Material before the kit) and `material` is not used; with PER_PART or
/// PER_VERTEX the values of `material` colour the markers in turn (a single value colours all).
///
/// Part, under `alternateRep`, public and null by default:
/// @verbatim
///   scatter  SoGroup { [SoMaterialBinding PER_VERTEX], SoCoordinate3, SoMarkerSet }  (generated)
/// @endverbatim
/// and "appearance.material", the chart's own colours, rebuilt from the fields above (a material
/// set there is replaced). Drawn unlit (BASE_COLOR).
class PoScatter : public PoChart {
  typedef PoChart inherited;
  PO_KIT_HEADER(PoScatter);

  PO_KIT_CATALOG_ENTRY_HEADER(scatter);

public:
  /// Marker indices, handed unchanged to the marker set (default one value 0).
  SoMFInt32 markerIndex;
  /// Values set giving each point's z; -1 (default) for none.
  SoSFInt32 zValuesIndex;

  static void initClass();
  PoScatter();

protected:
  RebuildEnd buildParts() override;
  virtual ~PoScatter();
  void setDefaultOnNonWritingFields() override;
};

#endif
