#ifndef TESSARO_POPIECHARTREP_H
#define TESSARO_POPIECHARTREP_H

#include <Tessaro/charts/PoChart.h>

#include <Inventor/SbString.h>
#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoMFShort.h>
#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFInt32.h>

#include <vector>

class PbDataMapping;
class PbMesh1D;
class SoGroup;
class SoMaterial;
class SoPath;
class SoState;
class SoTranslation;

/// The current 1D mesh drawn as a 3D pie or ring chart: every node with a positive abscissa
/// becomes one slice whose angle is proportional to that abscissa (nodes at 0 or below make
/// none). A slice is a block swept counter-clockwise along a circular arc between `radiusMin` and
/// `radiusMax`, as high as the node's value in the set `yValuesIndex` (-1 by default: none) or
/// `height`; every slice stands on the plane z = -H/2, H the highest slice. The edges are
/// bevelled while a bevel is current (PoBevelEdge; on in a new state), except, for a full pie,
/// the two corners on the pie's axis. Colours come from the chart colour source, value i of the
/// chart material or colour value i through the current data mapping for node i; a colour the
/// mapping does not give (a threshold without colour) leaves the slice in the inherited material.
///
/// Slices listed in `sliceToTranslateNumber` (by node number) are pulled out along their mid
/// angle by the `sliceToTranslateRadius` of the same entry. Each slice may be annotated above the
/// pie with its name (strings set `stringsIndex`), percentage and value, one per line, at
/// `annoDistToCenter` from the centre, with a label line down to the slice's top when the label
/// hints ask for one.
///
/// Parts, under `alternateRep`, one separator and appearance kit each (xSep { xApp, x }),
/// generated and null by default:
/// @verbatim
///   slice           SoGroup { SoShapeHints, SoSeparator "Slice<k>" { [SoMaterial], SoShapeHints,
///                   SoTranslation, extrusion } per slice }
///   annotation      SoGroup { ([SoMaterial], text) per slice }; font in "annotationApp.font"
///   annotationLine  SoGroup { ([SoMaterial], SoCoordinate3, SoLineSet) per slice }
/// @endverbatim
/// k counts the slices made, so it differs from the node number after a node without a slice;
/// getPickedSliceNumber reads it back from a picked path. Without a 1D mesh, or with `radiusMin`
/// not below `radiusMax`, the three groups are null and the kit is not marked built.
class PoPieChartRep : public PoChart {
  typedef PoChart inherited;
  PO_KIT_HEADER(PoPieChartRep);

  PO_KIT_CATALOG_ENTRY_HEADER(sliceSep);
  PO_KIT_CATALOG_ENTRY_HEADER(sliceApp);
  PO_KIT_CATALOG_ENTRY_HEADER(slice);
  PO_KIT_CATALOG_ENTRY_HEADER(annotationSep);
  PO_KIT_CATALOG_ENTRY_HEADER(annotationApp);
  PO_KIT_CATALOG_ENTRY_HEADER(annotation);
  PO_KIT_CATALOG_ENTRY_HEADER(annotationLineSep);
  PO_KIT_CATALOG_ENTRY_HEADER(annotationLineApp);
  PO_KIT_CATALOG_ENTRY_HEADER(annotationLine);

public:
  /// Strings set of the mesh naming the slices (default 0).
  SoSFInt32 stringsIndex;
  /// Inner radius of the slices, in the chart's model units (the pie is built about the origin);
  /// 0 (default) for a full pie, more for a ring; nothing is drawn unless it is below `radiusMax`.
  SoSFFloat radiusMin;
  /// Outer radius of the slices, in the chart's model units; default 1.
  SoSFFloat radiusMax;
  /// Node numbers of the slices pulled out (pairs beyond the shorter list are ignored); default one value 0.
  SoMFShort sliceToTranslateNumber;
  /// Distance, in the chart's model units, by which the slice of the same entry of
  /// `sliceToTranslateNumber` is pulled out along its mid angle; default one value 0.
  SoMFFloat sliceToTranslateRadius;
  /// Height (thickness along z) of every slice, in the chart's model units, when the mesh has no
  /// values set `yValuesIndex` (default 0.3).
  SoSFFloat height;
  /// Annotations show the slice's name; default FALSE.
  SoSFBool isNameVisible;
  /// Annotations show the slice's value; default FALSE.
  SoSFBool isValueVisible;
  /// Annotations show the slice's percentage; default TRUE.
  SoSFBool isPercentageVisible;
  /// Distance of each annotation from the pie's centre along its slice's mid angle, in the chart's
  /// model units like the radii (beyond `radiusMax` the annotation stands outside the pie);
  /// default 0.5.
  SoSFFloat annoDistToCenter;
  /// Height of the annotations above the highest slice top, in the chart's model units; default
  /// 0.2.
  SoSFFloat annoHeightFromSlice;
  /// Annotations and label lines take the slice's material (default TRUE).
  SoSFBool isAnnoSliceColor;
  /// Font size (text height) of the annotations, in the chart's model units (default 0.1).
  SoSFFloat annoFontSize;

  static void initClass();
  PoPieChartRep();

  /// TRUE with the slice number k of the nearest node named "Slice<k>" above the tail of a path
  /// that runs through this kit; FALSE when the path meets the kit first (an annotation) or does
  /// not hold it.
  int getPickedSliceNumber(const SoPath* path, int& sliceNumber) const;
  /// Pulls the slice of node `sliceNumber` out by `radius`; a number outside the 16-bit range
  /// is refused.
  void setSliceToTranslate(int sliceNumber, float radius);
  float getSliceToTranslate(int sliceNumber) const;

protected:
  RebuildEnd buildParts() override;
  virtual ~PoPieChartRep();

  void setDefaultOnNonWritingFields() override;

private:
  /// What one slice is made of.
  struct SliceAttr {
    float startAngle = 0.0f;
    float endAngle = 0.0f;
    float value = 0.0f;
    float height = 0.0f;
    SbString name;
    SbString percentText;
    SbString valueText;
    SoMaterial* material = nullptr;       ///< referenced while the rebuild runs; may be null
    SoTranslation* translation = nullptr; ///< referenced while the rebuild runs
  };
  struct Slices {
    std::vector<SliceAttr> records;
    float maxHeight = 0.0f;       ///< H
    bool heightsFromField = true; ///< every slice takes the field `height`
    ~Slices();
  };

  /// Annotation text rather than 3D text (and not a VRML 2 conversion).
  int isAnnoText() const;
  /// The slice records of the mesh's nodes; false (with a message) when an abscissa or a height
  /// is not finite.
  bool buildSliceAttr(SoState* state, const PbMesh1D* mesh, Slices& slices) const;
  SoMaterial* sliceMaterial(const PbDataMapping* mapping, const float* colorValues, int node) const;
  /// The text and the label line of slice `k` into the two groups.
  void buildSliceAnnotation(SoState* state, const SliceAttr& slice, float maxHeight, SoGroup* annotationGroup,
                            SoGroup* lineGroup) const;
  void resetParts();
};

#endif
