#ifndef TESSARO_POLABEL_H
#define TESSARO_POLABEL_H

#include <Tessaro/charts/PoChart.h>

#include <Inventor/SbBox2f.h>
#include <Inventor/SbVec3f.h>
#include <Inventor/fields/SoMFVec3f.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFInt32.h>

class SbString;
class SoCoordinate3;

/// A text at each point of the current 1D mesh that the current 1D-mesh filter keeps: the
/// formatted ordinate (`axis` 0) or abscissa (`axis` 1) of the point, or the name of its node
/// from a strings set of the mesh, placed at the point, halfway to `threshold` or at
/// `threshold`, shifted by the point's offset, and optionally joined to its anchor by a short
/// label line.
///
/// Text path, justification, an additional string and the label lines come from the label hints
/// of the state; text attributes and number format from their elements. When the number format
/// chooses a power of ten p, every value is followed by "E<p>" and a line break. The texts keep
/// their proportions whatever the aspect ratio of the domain; the font size is `fontSize` times
/// the domain's larger extent. An empty `offset` shifts nothing.
///
/// Parts, under `alternateRep` (generated; null by default):
/// @verbatim
///   label         SoGroup { SoMatrixTransform, SoSeparator { [SoMaterial], text } per point }
///   labelLineSep  SoSeparator { labelLineApp, labelLine }
///     labelLineApp  SoAppearanceKit, for the application
///     labelLine     SoGroup { SoCoordinate3, SoLineSet of 3-vertex lines }
/// @endverbatim
/// and "appearance.font", the font of the texts. Drawn unlit (BASE_COLOR).
class PoLabel : public PoChart {
  typedef PoChart inherited;
  PO_KIT_HEADER(PoLabel);

  PO_KIT_CATALOG_ENTRY_HEADER(label);
  PO_KIT_CATALOG_ENTRY_HEADER(labelLineSep);
  PO_KIT_CATALOG_ENTRY_HEADER(labelLineApp);
  PO_KIT_CATALOG_ENTRY_HEADER(labelLine);

public:
  enum ValueType { VALUE = 0, NAME = 1 };
  enum Position { VALUE_POS = 0, MIDDLE_POS = 1, THRESHOLD_POS = 2 };

  /// Strings set of the mesh naming the nodes, for NAME (default 0).
  SoSFInt32 stringsIndex;
  /// 0 (default): the labels describe y; 1: they describe x. Set by number.
  SoSFEnum axis;
  /// VALUE (default): the formatted coordinate; NAME: a node name.
  SoSFEnum valueType;
  /// Where each label stands along the axis its value describes: VALUE_POS (default) at the
  /// point, MIDDLE_POS halfway between the point and `threshold`, THRESHOLD_POS at `threshold`.
  SoSFEnum position;
  /// Coordinate (a data value along the labelled axis, y for `axis` 0) that MIDDLE_POS and
  /// THRESHOLD_POS place labels by (default 0).
  SoSFFloat threshold;
  /// Per-point text offsets, point i using entry (i modulo the count); the z of an offset is the
  /// z of its text (default one value (0, 0, 0)).
  SoMFVec3f offset;
  /// Text height as a fraction of the domain's larger extent; 0 or less (default 0) means 0.04.
  SoSFFloat fontSize;

  static void initClass();
  PoLabel();

protected:
  RebuildEnd buildParts() override;
  virtual ~PoLabel();
  void setDefaultOnNonWritingFields() override;

private:
  /// Takes out the labels, their lines and their font, for a rebuild that finds no data.
  void clearLabels();
  /// The axis the labels describe: `axis`, or 0 with a warning when it is neither 0 nor 1.
  int describedAxis() const;
  /// Where the label of the point (x, y) is attached, by `position` and `threshold`.
  SbVec3f anchorOf(float x, float y, int along) const;
  /// The name of the node nearest to (x, y) among the mesh intervals that bracket it; the first
  /// name when none does; "" without nodes or names.
  const char* retreiveValueName(float x, float y, int numNodes, const float* xs, const float* ys,
                                const SbString* names) const;
  /// Appends to `coords` two points on the box of a label, on the side facing `anchor`, and the
  /// anchor.
  static void drawLabelLine(const SbBox2f& box, float z, const SbVec3f& anchor, SoCoordinate3* coords);
};

#endif
