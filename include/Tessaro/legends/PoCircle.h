#ifndef TESSARO_POCIRCLE_H
#define TESSARO_POCIRCLE_H

#include <Tessaro/axes/PoPloxan.h>

#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFVec2f.h>

/// Base of the full circles in the plane z = 0 (PoCircleCenterRadius, PoCircleThreePoints).
///
/// A circle is one filled face of 181 points (a 2 degree step, the last point on the first),
/// drawn unlit in the material colour. Only the kit's fields rebuild it: a domain change alone
/// replaces the domain transform.
///
/// Parts, under `alternateRep`:
/// @verbatim
///   circle    SoGroup { SoCoordinate3, SoFaceSet }   generated
/// @endverbatim
/// An instance made by type name draws nothing.
class PoCircle : public PoPloxan {
  typedef PoPloxan inherited;
  PO_KIT_HEADER(PoCircle);
  PO_KIT_CATALOG_ENTRY_HEADER(circle);

public:
  static void initClass();

protected:
  PoCircle();
  virtual ~PoCircle();
  void setDefaultOnNonWritingFields() override;
  /// Sets the part to the circle about `center` of `radius`, from centre + (radius, 0).
  void buildCircle(const SbVec2f& center, float radius);
};

#endif
