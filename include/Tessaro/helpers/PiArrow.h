#ifndef TESSARO_PIARROW_H
#define TESSARO_PIARROW_H

#include <Inventor/SbMatrix.h>
#include <Inventor/SbString.h>
#include <Inventor/SbVec3f.h>
#include <vector>

class PbDomain;
class SoGroup;
class SoMaterial;
class SoNode;

/// Turns a 3D polyline into an arrow: a body along the polyline (a line set or a chain of
/// cylinders) and a pattern at its start and at its end.
///
/// Pattern sizes are given in the normalised space of a domain box (the box mapped onto the unit
/// cube), so that heads look alike whatever the data units: patterns and cylinders are computed
/// there and mapped back to data space (flat patterns point by point, solids through an
/// SoMatrixTransform with the inverse normalisation). A TRIANGLE or CONE head shortens the body
/// by its height, measured in the same normalised space; a segment not longer than that is
/// left out. Coincident points give no direction and build no directed pattern.
class PiArrow {
public:
  enum PatternType : int {
    NO_SHAPE = 0,
    POINT = 1,
    CHEVRON = 2,
    TRIANGLE = 3,
    RECTANGLE = 4,
    CONE = 5,
    BOX = 6,
    SPHERE = 7,
    INDIRECT_CHEVRON = 8,
    INDIRECT_TRIANGLE = 9,
    INDIRECT_CONE = 10
  };
  enum BodyType : int {
    NO_BODY = 0,
    LINE = 1,
    CYLINDER = 2 ///< any value other than 0 and 1 builds cylinders
  };

  PiArrow();
  ~PiArrow();

  /// Copies the polyline.
  void setCoordinates(int count, const SbVec3f* points);
  /// Copies the box of the domain (the unit box for null) that sizes the patterns.
  void setDomain(const PbDomain* domain);
  /// Name given to the generated shapes.
  void setName(const SbString& name);

  void setStartPattern(PatternType type) { m_startPattern = type; }
  void setEndPattern(PatternType type) { m_endPattern = type; }
  void setBodyType(BodyType type) { m_bodyType = type; }
  /// Pattern half width, normalised units (default 0.03).
  void setStartRadius(float radius) { m_startRadius = radius; }
  /// Pattern length along the polyline, normalised units (default 0.05).
  void setStartHeight(float height) { m_startHeight = height; }
  void setEndRadius(float radius) { m_endRadius = radius; }
  void setEndHeight(float height) { m_endHeight = height; }
  /// Cylinder radius in normalised units, or line width in pixels when above 1 (default 0.01).
  void setBodyRadius(float radius) { m_bodyRadius = radius; }
  /// Start and end height = height; start and end radius = width / 2.
  void setSizes(float height, float width);

  /// Add the body, the start pattern or the end pattern to the group; a non-null material is
  /// added first. Nothing is added with fewer than 2 points, for NO_BODY, or for NO_SHAPE.
  void buildBody(SoGroup* group, SoMaterial* material);
  void buildStart(SoGroup* group, SoMaterial* material);
  void buildEnd(SoGroup* group, SoMaterial* material);

  /// Corner points of a flat pattern at `tip` pointing away from `other`, in data space: 3 for
  /// the chevrons and triangles, 4 for RECTANGLE; nothing for other types or when the two points
  /// coincide. The domain's box (the unit box for null) gives the normalisation.
  static void computeArrowShapePoint(const float* tip, const float* other, PatternType type, float radius, float height,
                                     const PbDomain* domain, SbVec3f* out);

private:
  PiArrow(const PiArrow&) = delete;
  PiArrow& operator=(const PiArrow&) = delete;

  void setBox(const SbVec3f& min, const SbVec3f& max);
  SbVec3f toNormalised(const SbVec3f& p) const;
  SbVec3f fromNormalised(const SbVec3f& u) const;
  void nameShape(SoNode* shape) const;
  // The polyline in normalised space, shortened for TRIANGLE and CONE heads.
  std::vector<SbVec3f> bodyPoints() const;

  void buildPattern(const SbVec3f& reference, const SbVec3f& tip, PatternType type, float radius, float height,
                    SoGroup* group, SoMaterial* material);
  void buildPointPattern(const SbVec3f& tip, float radius, SoGroup* group);
  void buildPolygonPattern(const SbVec3f& reference, const SbVec3f& tip, PatternType type, float radius, float height,
                           SoGroup* group);
  void buildConePattern(const SbVec3f& reference, const SbVec3f& tip, PatternType type, float radius, float height,
                        SoGroup* group);
  void buildBoxPattern(const SbVec3f& reference, const SbVec3f& tip, float radius, float height, SoGroup* group);
  void buildSpherePattern(const SbVec3f& tip, float radius, SoGroup* group);
  SoNode* buildBodyCylinder(const SbVec3f& from, const SbVec3f& to) const;
  // Solids: inverse normalisation, placing matrix, shape.
  void addSolid(SoGroup* group, const SbMatrix& placing, SoNode* shape) const;

  SbVec3f m_min;
  SbVec3f m_size;
  SbMatrix m_matrix;
  SbMatrix m_inverse;
  std::vector<SbVec3f> m_points;
  SbVec3f m_pattern[4];
  int m_patternCount;
  PatternType m_startPattern;
  PatternType m_endPattern;
  BodyType m_bodyType;
  float m_startHeight;
  float m_startRadius;
  float m_endHeight;
  float m_endRadius;
  float m_bodyRadius;
  SbString m_name;
  int m_nameSet;
};

#endif
