#ifndef TESSARO_POBIERRORPOINTFIELD_H
#define TESSARO_POBIERRORPOINTFIELD_H

#include <Tessaro/axes/PoPloxan.h>

#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoMFVec2f.h>
#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFEnum.h>

/// 2D points with a low and a high bound along x and along y: per point the bounding rectangle
/// (`isShapeVisible`) and the cross through the point (`isSkeletonVisible`). Only the first n
/// points are drawn, n the length of the shortest of the five lists.
///
/// The box of point (x, y) from the bounds, by `variationType` (the factors are plain: 0.1 is a
/// tenth):
/// @verbatim
///   FIXED_VARIATION          x from lowX to highX,              y from lowY to highY
///   REL_VARIATION            x from x - lowX to x + highX,      likewise along y
///   PERCENT_FIXED_VARIATION  x from lowX * x to highX * x,      likewise along y
///   PERCENT_REL_VARIATION    x from x - lowX * x to x + highX * x, likewise along y
/// @endverbatim
/// In VRML 2 mode, with the crosses shown, each rectangle goes behind its cross, to
/// z = -0.01 * (its width).
///
/// Parts: as PoErrorPointField (shape: one 4-vertex face per point; skeleton: two 2-vertex
/// lines per point).
class PoBiErrorPointField : public PoPloxan {
  typedef PoPloxan inherited;
  PO_KIT_HEADER(PoBiErrorPointField);

  PO_KIT_CATALOG_ENTRY_HEADER(shapeSep);
  PO_KIT_CATALOG_ENTRY_HEADER(shapeApp);
  PO_KIT_CATALOG_ENTRY_HEADER(shape);
  PO_KIT_CATALOG_ENTRY_HEADER(skeletonSep);
  PO_KIT_CATALOG_ENTRY_HEADER(skeletonApp);
  PO_KIT_CATALOG_ENTRY_HEADER(skeleton);

public:
  enum VariationType { FIXED_VARIATION = 0, REL_VARIATION = 1, PERCENT_FIXED_VARIATION = 2, PERCENT_REL_VARIATION = 3 };

  /// Centres of the error rectangles, in domain coordinates (plane z = 0); default one point
  /// (0, 0).
  SoMFVec2f point;
  /// Per point, the low bound along x, read as variationType says; default one value 0.
  SoMFFloat lowX;
  /// Per point, the low bound along y; default one value 0.
  SoMFFloat lowY;
  /// Per point, the high bound along x; default one value 0.
  SoMFFloat highX;
  /// Per point, the high bound along y; default one value 0.
  SoMFFloat highY;
  /// How the bounds are read, for a point (x, y) and bounds l, h along x (likewise along y):
  /// FIXED_VARIATION, from l to h; REL_VARIATION (default), from x - l to x + h;
  /// PERCENT_FIXED_VARIATION, from l x to h x; PERCENT_REL_VARIATION, from x - l x to x + h x
  /// (l and h plain factors: 0.1 for ten percent).
  SoSFEnum variationType;
  /// Draw the rectangles; default TRUE.
  SoSFBool isShapeVisible;
  /// Draw the crosses; default TRUE.
  SoSFBool isSkeletonVisible;

  static void initClass();
  PoBiErrorPointField();

protected:
  RebuildEnd buildParts() override;
  virtual ~PoBiErrorPointField();
  void setDefaultOnNonWritingFields() override;
};

#endif
