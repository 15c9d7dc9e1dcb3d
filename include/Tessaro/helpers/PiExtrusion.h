#ifndef TESSARO_PIEXTRUSION_H
#define TESSARO_PIEXTRUSION_H

#include <Inventor/SbRotation.h>
#include <Inventor/SbVec2f.h>
#include <Inventor/SbVec3f.h>

class SoGroup;

/// Sweeps a 2D cross section along a 3D spine into one indexed shape for the sides, plus one
/// face set for the caps.
///
/// The cross section (implicitly closed) lies in the local xz plane, centred on its centroid and
/// scaled per spine point. On a planar spine (at most 2 points, or every z equal to 0) each
/// section is turned so that the local y axis follows the spine direction; on other spines the
/// sections stay parallel to the xz plane. A spine whose first and last points are equal is
/// closed: its end sections use the direction through the second and the last-but-one points.
/// Optional orientations are applied after that turn. Materials can be bound per spine segment
/// or per spine point, starting at a given material index.
///
/// The arrays are the caller's: they are referenced, not copied, and must stay valid until
/// build() returns. Nothing is built with fewer than 2 spine points or no cross section; a scale
/// or orientation array shorter than the spine repeats its last value.
class PiExtrusion {
public:
  enum Primitive : int {
    TRIANGLE_STRIP_SET = 0, ///< one SoIndexedTriangleStripSet, one strip per segment
    FACE_SET = 1            ///< one SoIndexedFaceSet of quadrilaterals
  };
  enum ColorBinding : int {
    INHERITED = 0, ///< no material binding or indices
    PER_PART = 1,  ///< one material index per spine segment
    PER_VERTEX = 2 ///< one material index per spine point
  };

  PiExtrusion();

  void setSpinePoints(int count, const SbVec3f* points);
  void setCrossSection(int count, const SbVec2f* points);
  /// 0: scale (1, 1); 1: one scale for all spine points; more: one per spine point.
  void setScales(int count, const SbVec2f* scales);
  /// 0: none; 1: one rotation for all spine points; more: one per spine point.
  void setOrientations(int count, const SbRotation* orientations);
  void setCapVisibility(int begin, int end);
  void setSectionAlignedSpine(int onOff);
  void setPrimitive(Primitive primitive);
  void setColorBinding(ColorBinding binding);
  void setMaterialStartIndex(int index);

  /// Adds, in order: the material binding (when bound), the coordinates (spine point i, section
  /// point j at i·m + j), the side shape; then, with a cap on, a material binding (when bound),
  /// an SoShapeHints (clockwise, unknown face type) and the cap face set.
  void build(SoGroup* group);

private:
  int m_beginCap;
  int m_endCap;
  int m_numScales;
  int m_numOrientations;
  int m_numSpinePoints;
  int m_numSectionPoints;
  int m_materialStartIndex;
  const SbVec3f* m_spine;
  const SbVec2f* m_section;
  const SbVec2f* m_scales;
  const SbRotation* m_orientations;
  ColorBinding m_colorBinding;
  int m_sectionAlignedSpine;
  Primitive m_primitive;
};

#endif
