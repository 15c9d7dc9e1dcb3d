#ifndef TESSARO_POPROFILECOORDINATE2_H
#define TESSARO_POPROFILECOORDINATE2_H

#include <Tessaro/properties/PoProfile.h>
#include <Inventor/fields/SoMFVec2f.h>

/// Cross section given as an explicit list of 2D points.
class PoProfileCoordinate2 : public PoProfile {
  typedef PoProfile inherited;
  PO_NODE_HEADER(PoProfileCoordinate2);

public:
  static void initClass();
  PoProfileCoordinate2();

  /// The points of the cross section (default: one point, (0, 0)).
  SoMFVec2f point;

protected:
  virtual ~PoProfileCoordinate2();
};

#endif
