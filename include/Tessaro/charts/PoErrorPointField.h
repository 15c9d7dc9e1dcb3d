#ifndef TESSARO_POERRORPOINTFIELD_H
#define TESSARO_POERRORPOINTFIELD_H

#include <Tessaro/axes/PoPloxan.h>

#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoMFVec2f.h>
#include <Inventor/fields/SoSFEnum.h>

/// 2D points with symmetric error intervals: per point a filled shape (rectangle, diamond or
/// ellipse of half-widths errorX and errorY) and a skeleton of segments (a diagonal or upright
/// cross, both, or an upward bar). Only the first n points are drawn, n the length of the
/// shortest of `point`, `errorX` and `errorY`.
///
/// The diagonal arms end at the shape's outline: the rectangle's corners, the middles of the
/// diamond's sides, or the ellipse's points on the diagonals of its box (its box corners when an
/// error is 0). In VRML 2 mode, with both a shape and a skeleton, the shapes go behind the
/// skeleton, to z = -0.01 * (mean errorX).
///
/// Parts, all public and null by default, the separators under `alternateRep`:
/// @verbatim
///   shapeSep     SoSeparator { shapeApp, shape }
///     shapeApp     SoAppearanceKit, for the application
///     shape        SoGroup { SoCoordinate3, SoFaceSet of 4-vertex faces }, or for ellipses one
///                  { SoShapeHints, SoCoordinate3, SoFaceSet } per point (generated)
///   skeletonSep  SoSeparator { skeletonApp, skeleton }
///     skeletonApp  SoAppearanceKit, for the application
///     skeleton     SoGroup { SoCoordinate3, SoLineSet of 2-vertex lines } (generated)
/// @endverbatim
/// Drawn unlit (BASE_COLOR); nothing of the traversal state is read. See PoBiErrorPointField for
/// intervals with separate low and high bounds.
class PoErrorPointField : public PoPloxan {
  typedef PoPloxan inherited;
  PO_KIT_HEADER(PoErrorPointField);

  PO_KIT_CATALOG_ENTRY_HEADER(shapeSep);
  PO_KIT_CATALOG_ENTRY_HEADER(shapeApp);
  PO_KIT_CATALOG_ENTRY_HEADER(shape);
  PO_KIT_CATALOG_ENTRY_HEADER(skeletonSep);
  PO_KIT_CATALOG_ENTRY_HEADER(skeletonApp);
  PO_KIT_CATALOG_ENTRY_HEADER(skeleton);

public:
  enum ShapeType { NO_SHAPE = 0, RECTANGLE_SHAPE = 1, QUADRANGLE_SHAPE = 2, ELLIPSE_SHAPE = 3 };
  enum SkeletonType {
    NO_SKELETON = 0,
    CROSS1_SKELETON = 1, ///< the diagonal cross
    CROSS2_SKELETON = 2, ///< the upright cross
    CROSS3_SKELETON = 3, ///< both crosses
    BAR_SKELETON = 4     ///< one bar from the point up by errorY
  };

  /// Centres of the error shapes, in domain coordinates (plane z = 0); default one point (0, 0).
  SoMFVec2f point;
  /// Per point, the half-width of the error along x; default one value 0.
  SoMFFloat errorX;
  /// Per point, the half-width of the error along y; default one value 0.
  SoMFFloat errorY;
  /// Filled shape drawn at each point over its error extent: NO_SHAPE, RECTANGLE_SHAPE (default)
  /// the rectangle, QUADRANGLE_SHAPE the diamond through the four extremes, ELLIPSE_SHAPE the
  /// ellipse of those semi-axes.
  SoSFEnum shapeType;
  /// Segments drawn at each point: NO_SKELETON, CROSS1_SKELETON (default) the diagonal cross to
  /// the shape's edge, CROSS2_SKELETON the upright cross, CROSS3_SKELETON both, BAR_SKELETON one
  /// bar from the point up to y + errorY.
  SoSFEnum skeletonType;

  static void initClass();
  PoErrorPointField();

protected:
  RebuildEnd buildParts() override;
  virtual ~PoErrorPointField();
  void setDefaultOnNonWritingFields() override;
};

#endif
