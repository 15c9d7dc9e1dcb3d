#ifndef TESSARO_PODOMAIN_H
#define TESSARO_PODOMAIN_H

#include <Tessaro/properties/PoNode.h>

#include <Inventor/SbLinear.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFVec3f.h>

class PbDomain;
class SoFieldSensor;
class SoMatrixTransform;
class SoTransform;

/// Property node of a domain (PbDomain): puts the data box and its scaling rule into
/// PoDomainElement for the nodekits below.
/// The box and the transform type are copied into the owned domain when the node is traversed
/// or asked for a transform; a box with a minimum not below its maximum is ignored there.
class PoDomain : public PoNode {
  typedef PoNode inherited;
  PO_NODE_HEADER(PoDomain);

public:
  /// The values of PbDomain::TransformType.
  enum TransformType {
    TRANSFORM_01 = 0,
    SCALE_X_FIXED = 1,
    SCALE_Y_FIXED = 2,
    SCALE_Z_FIXED = 3,
    SCALE_MAX_XYZ_FIXED = 4
  };
  /// The values of PbDomain::BoundingBoxType.
  enum BoundingBoxType { BOX_AS_GIVEN = 0, BOX_LARGEST_SIDE = 1, BOX_SMALLEST_SIDE = 2 };

  static void initClass();
  PoDomain();

  /// Lower corner of the box; equal z bounds mean a 2D box (z from 0 to 1); default (0, 0, 0).
  SoSFVec3f min;
  /// Upper corner of the box; default (1, 1, 1).
  SoSFVec3f max;
  /// How the box is scaled into the scene: TRANSFORM_01 every axis mapped onto 0..1;
  /// SCALE_X_FIXED (default), SCALE_Y_FIXED, SCALE_Z_FIXED every axis scaled to the extent of x,
  /// y or z; SCALE_MAX_XYZ_FIXED to that of the largest (see PbDomain::TransformType).
  SoSFEnum transformType;

  /// Sets the box of the owned domain, adjusted by the box type, and writes the resulting box
  /// into `min` and `max` (z 0 and 1 for the 2D form).
  void setValues(const SbVec2f& lo, const SbVec2f& hi, BoundingBoxType type = BOX_AS_GIVEN);
  void setValues(const SbVec3f& lo, const SbVec3f& hi, BoundingBoxType type = BOX_AS_GIVEN);

  virtual void doAction(SoAction* action);
  /// The owned domain's transform nodes (reference count 0), after the update.
  SoTransform* getTransform();
  SoMatrixTransform* getMatrixTransform();

protected:
  virtual ~PoDomain();

private:
  void update();
  void writeBox();

  PbDomain* m_domain = nullptr;
  int m_boxChanged = FALSE;
  int m_transformTypeChanged = FALSE;
  SoFieldSensor* m_sensors[3] = {};
};

#endif
