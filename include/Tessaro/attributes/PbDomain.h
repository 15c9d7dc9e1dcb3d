#ifndef TESSARO_PBDOMAIN_H
#define TESSARO_PBDOMAIN_H

#include <Tessaro/attributes/PbBase.h>
#include <Inventor/SbBox2f.h>
#include <Inventor/SbBox3f.h>
#include <Inventor/SbLinear.h>

class SoTransform;
class SoMatrixTransform;

/// The box of data space a nodekit builds its geometry in, and how that box is scaled into the scene.
///
/// Chart kits measure lengths and font sizes as fractions of the box; every PoBase kit puts the
/// domain's matrix into its `domainTransform` part. A 2D domain is a 3D domain with z from 0 to 1.
/// On every axis the minimum stays strictly below the maximum: a box that would break this is ignored.
/// The constructors and setTransformType notify TRANSFORM_TYPE_CHANGED, setDomain ATTRIBUTE_CHANGED.
/// See PoDomain (the property node) and PoDomainElement.
class PbDomain : public PbBase {
public:
  enum TransformType : int {
    /// Each axis mapped onto 0..1.
    TRANSFORM_01 = 0,
    /// Scale only: every axis gets the extent of x.
    SCALE_X_FIXED = 1,
    SCALE_Y_FIXED = 2,
    SCALE_Z_FIXED = 3,
    /// As the SCALE_*_FIXED type of the strictly largest axis; a tie for the largest picks z.
    SCALE_MAX_XYZ_FIXED = 4
  };

  /// How a given box is adjusted when it is set; not stored.
  enum BoundingBoxType : int {
    BOX_AS_GIVEN = 0,
    /// A square (cube) with the largest side of the box, around the box's centre.
    BOX_LARGEST_SIDE = 1,
    /// A square (cube) with the smallest side of the box, around the box's centre.
    BOX_SMALLEST_SIDE = 2
  };

  /// Box 0..1 on each axis, SCALE_X_FIXED.
  PbDomain();
  /// The other constructors set the box as setDomain does (a refused box leaves 0..1) and use
  /// SCALE_X_FIXED.
  PbDomain(float xmin, float ymin, float xmax, float ymax, BoundingBoxType type = BOX_AS_GIVEN);
  PbDomain(float xmin, float ymin, float zmin, float xmax, float ymax, float zmax, BoundingBoxType type = BOX_AS_GIVEN);
  PbDomain(const SbBox2f& box, BoundingBoxType type = BOX_AS_GIVEN);
  PbDomain(const SbBox3f& box, BoundingBoxType type = BOX_AS_GIVEN);
  /// Copies box and transform type, not the connections.
  PbDomain(const PbDomain& other);
  ~PbDomain() override;

  /// Copies box and transform type, then notifies this object's connections.
  PbDomain& operator=(const PbDomain& other);

  /// Sets a 2D box (z becomes 0..1) and notifies, also when the box is refused (minimum not
  /// below maximum, or not finite).
  void setDomain(float xmin, float ymin, float xmax, float ymax, BoundingBoxType type = BOX_AS_GIVEN);
  void setDomain(float xmin, float ymin, float zmin, float xmax, float ymax, float zmax,
                 BoundingBoxType type = BOX_AS_GIVEN);
  void setDomain(const SbBox2f& box, BoundingBoxType type = BOX_AS_GIVEN);
  void setDomain(const SbBox3f& box, BoundingBoxType type = BOX_AS_GIVEN);

  void getDomain(float& xmin, float& ymin, float& xmax, float& ymax) const;
  void getDomain(float& xmin, float& ymin, float& zmin, float& xmax, float& ymax, float& zmax) const;
  void getDomain(SbBox2f& box) const;
  void getDomain(SbBox3f& box) const;

  float getDeltaX() const { return m_xSize; }
  float getDeltaY() const { return m_ySize; }
  float getDeltaZ() const { return m_zSize; }
  /// TRUE when the three sizes are exactly equal.
  SbBool isHomogeneous() const;

  /// Stored as passed; notifies TRANSFORM_TYPE_CHANGED.
  void setTransformType(TransformType type);
  TransformType getTransformType() const { return m_transformType; }

  /// Equal boxes; sizes and transform types are not compared.
  bool operator==(const PbDomain& other) const;
  bool operator!=(const PbDomain& other) const { return !(*this == other); }

  /// The matrix of the transform type (row vectors: for TRANSFORM_01 the translation by the
  /// negated minimum applies before the scale); identity for an unknown type.
  SbMatrix getMatrix() const;
  /// A new transform node (reference count 0) giving the same mapping as getMatrix; default
  /// fields for an unknown type.
  SoTransform* getTransform() const;
  /// A new matrix transform node (reference count 0) holding getMatrix; what kits put into
  /// their `domainTransform` part.
  SoMatrixTransform* getMatrixTransform() const;

private:
  void setBox(float xmin, float ymin, float zmin, float xmax, float ymax, float zmax, BoundingBoxType type, bool is3D);
  /// Scale factors of the transform type; false for an unknown type.
  bool getScale(SbVec3f& scale) const;

  float m_xMin, m_yMin, m_zMin;
  float m_xMax, m_yMax, m_zMax;
  float m_xSize, m_ySize, m_zSize;
  TransformType m_transformType;
};

#endif
