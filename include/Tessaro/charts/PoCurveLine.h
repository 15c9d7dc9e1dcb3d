#ifndef TESSARO_POCURVELINE_H
#define TESSARO_POCURVELINE_H

#include <Tessaro/charts/PoChart.h>

#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFInt32.h>

class SoGroup;
class SoMaterial;

/// The current 1D mesh drawn as a line in the plane z = 0: the chart polyline of
/// PbMesh1D::getXYGeometry, shaped by the 1D-mesh hints and coloured from the chart's colour
/// fields, optionally with line widths taken from a values set of the mesh.
///
/// With widths, a segment is drawn with the width of the node at its start and consecutive
/// segments of equal width share one line set; the curve line draws every width per part whatever
/// `thicknessBinding` holds (the ribbon and the tube read that field).
///
/// A non-finite node cuts the curve: each piece of two vertices or more between such nodes is
/// an SoIndexedLineSet of its own (per run of equal width, with widths), a piece of one vertex
/// is not drawn, and the non-finite vertices themselves, used by no line, are moved onto a drawn
/// one so that Coin gets finite coordinates only.
///
/// Parts, under `alternateRep` (generated; null when there is nothing to draw):
/// @verbatim
///   curve     SoGroup { [SoMaterialBinding], SoCoordinate3, SoLineSet
///                       | ([SoDrawStyle], SoIndexedLineSet) per piece or run of equal width }
/// @endverbatim
/// and "appearance.material", the chart's own colours (null when the inherited material applies).
/// Drawn unlit (BASE_COLOR).
///
/// Base of the curve filling, the ribbon and the tube.
class PoCurveLine : public PoChart {
  typedef PoChart inherited;
  PO_KIT_HEADER(PoCurveLine);

  PO_KIT_CATALOG_ENTRY_HEADER(curve);

public:
  enum ThicknessBinding { PER_PART_THICKNESS = 0, PER_VERTEX_THICKNESS = 1 };

  /// Values set giving a width per node, times `thicknessFactor`: the line width in pixels of the
  /// curve line, a factor on the width of the ribbon and the tube; -1 (default) for none. A set
  /// that is missing or bound per cell draws the curve without widths.
  SoSFInt32 thicknessIndex;
  /// How widths are bound: PER_VERTEX_THICKNESS (default) running between the nodes' values,
  /// PER_PART_THICKNESS a node's value up to the next node; read by the ribbon and the tube (the
  /// curve line itself draws every width per part).
  SoSFEnum thicknessBinding;
  /// Factor on every width taken from the values set `thicknessIndex` (default 1).
  SoSFFloat thicknessFactor;

  static void initClass();
  PoCurveLine();

protected:
  RebuildEnd buildParts() override;
  virtual ~PoCurveLine();

  /// Lengths of the segments of a polyline (`segmentLength`, new array of `numPoints` floats) and
  /// of its parts (`partLength`, the same size): a new part starts at segment i when i equals the
  /// next entry of `partStart`, read from index 1 on. With the `nodeVertex` array of the chart
  /// geometry a part is the stretch between two consecutive nodes; `partStart` must end with an
  /// entry of at least numPoints - 1, as that array does.
  void computeCurveDistances(const float* x, const float* y, int numPoints, const int* partStart, float*& segmentLength,
                             float*& partLength);

  void setDefaultOnNonWritingFields() override;

private:
  SoGroup* buildCurve(int numPoints, const float* x, const float* y, const SoMaterial* material, const float* thickness,
                      const int* nodeVertex, int numNodes) const;
};

#endif
