#ifndef TESSARO_POCHART_H
#define TESSARO_POCHART_H

#include <Tessaro/axes/PoPloxan.h>

#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/fields/SoSFNode.h>

class SoMaterial;
class SoNodeList;
class PbMesh1D;
class SoState;

/// Base of the chart nodekits that draw the current 1D mesh of the traversal state (curve line,
/// filled curve, ribbon, tube, scatter plots, labels, bars, mesh pie chart).
///
/// Holds which values set of the mesh gives the ordinates and where the chart's colours come
/// from; draws nothing itself. The geometry comes from the chart-geometry operations of PbMesh1D
/// (getXYGeometry and its filtered and threshold-cut variants), which read these fields.
///
/// Colour source, decided from the fields alone (getColorSource):
/// @verbatim
///   colorBinding INHERITED                         -> COLOR_SOURCE_INHERITED
///   else `material` set and not ignored            -> COLOR_SOURCE_MATERIAL (values cycle over the nodes)
///   else colorValuesIndex -1 or ignored            -> COLOR_SOURCE_INHERITED
///   else                                           -> COLOR_SOURCE_VALUES (the set through the data mapping)
/// @endverbatim
/// Whether the colour set and a data mapping exist is the geometry's business: without either the
/// chart is drawn in the inherited material.
///
/// Every subclass rebuilds by one frame: pre-rebuild, the current 1D mesh and its values set
/// `yValuesIndex` (a set bound per cell counts as missing); without them the generated part is
/// set to null and the rebuild ends without the post-rebuild step; otherwise the geometry is
/// computed and installed, and post-rebuild ends it.
///
/// A node whose abscissa or ordinate is not finite is not drawn: a line (curve, filling,
/// ribbon, tube) is cut there, a marker, bar or label is left out, and one warning per rebuild
/// names the kit and the number of such nodes (see PbMesh1D).
///
/// No parts of its own; the catalog is PoPloxan's. Lit (PHONG) unless a subclass says otherwise.
class PoChart : public PoPloxan {
  typedef PoPloxan inherited;
  PO_KIT_HEADER(PoChart);

public:
  enum ColorBinding { INHERITED = 0, PER_VERTEX = 1, PER_PART = 2 };
  enum ColorSource { COLOR_SOURCE_VALUES = 0, COLOR_SOURCE_MATERIAL = 1, COLOR_SOURCE_INHERITED = 2 };

  /// How the chart's colours are bound: INHERITED (default, the state's material applies),
  /// PER_VERTEX (colours of vertices between two nodes interpolated) or PER_PART (a node's
  /// colour holds for the stretch that starts at it).
  SoSFEnum colorBinding;
  /// Values set of the mesh that gives the ordinate of each node (default 0).
  SoSFInt32 yValuesIndex;
  /// Values set turned into colours by the current data mapping (default 1); -1 for none.
  SoSFInt32 colorValuesIndex;
  /// An SoMaterial whose values colour the chart (default null).
  SoSFNode material;

  static void initClass();

  ColorSource getColorSource() const;

protected:
  PoChart();
  virtual ~PoChart();

  /// Angular step (radians) of circular shapes about `size` wide around the origin of the
  /// current modelling space, from the complexity of the state.
  virtual float computeStepAngle(SoState* state, float size) const;

  /// One single-valued material per value of the most-valued of the ambient, diffuse, specular,
  /// emissive and transparency fields; value i of each field taken modulo that field's count, the
  /// whole shininess field copied. A field holding no value keeps the default. The caller owns
  /// the list; the materials are new nodes.
  static SoNodeList* decomposeSoMaterial(SoMaterial* material);
  /// A new single-valued material holding value `index` (modulo the field's count) of each of the
  /// ambient, diffuse, specular, emissive, shininess and transparency fields of `material`; a
  /// field holding no value keeps the default.
  static SoMaterial* materialValue(const SoMaterial* material, int index);

  /// The 1D mesh of the traversal state kept for the rebuild when it holds the y values (one per
  /// node); else null. A rebuild made at once on a change has no traversal state: it finds no
  /// mesh, and the next traversal rebuilds with one.
  const PbMesh1D* rebuildMesh1D() const;

private:
};

#endif
