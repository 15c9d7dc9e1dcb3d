#ifndef TESSARO_POCIRCLE3_H
#define TESSARO_POCIRCLE3_H

#include <Tessaro/axes/PoPloxan.h>

#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFVec3f.h>

/// Base of the full circles in space (PoCircle3CenterRadius, PoCircle3ThreePoints).
///
/// As PoCircle, in 3D: one filled face of 181 points, drawn unlit; only the fields rebuild it.
///
/// Parts, under `alternateRep`:
/// @verbatim
///   circle3   SoGroup { SoCoordinate3, SoFaceSet }   generated
/// @endverbatim
class PoCircle3 : public PoPloxan {
  typedef PoPloxan inherited;
  PO_KIT_HEADER(PoCircle3);
  PO_KIT_CATALOG_ENTRY_HEADER(circle3);

public:
  static void initClass();

protected:
  PoCircle3();
  virtual ~PoCircle3();
  void setDefaultOnNonWritingFields() override;
  /// Sets the part to the circle about `center` from `start`, counter-clockwise about the unit
  /// `normal`.
  void buildCircle(const SbVec3f& center, const SbVec3f& start, const SbVec3f& normal);
};

#endif
