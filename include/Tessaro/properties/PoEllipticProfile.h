#ifndef TESSARO_POELLIPTICPROFILE_H
#define TESSARO_POELLIPTICPROFILE_H

#include <Tessaro/properties/PoProfile.h>
#include <Inventor/fields/SoSFFloat.h>

/// Elliptic cross section centred on the path, axis-aligned, sampled counter-clockwise from
/// (xRadius, 0).
class PoEllipticProfile : public PoProfile {
  typedef PoProfile inherited;
  PO_NODE_HEADER(PoEllipticProfile);

public:
  static void initClass();
  PoEllipticProfile();

  /// Half axis of the elliptic cross section along its x, in the units of the chart that sweeps
  /// it (default 2).
  SoSFFloat xRadius;
  /// Half axis of the elliptic cross section along its y, in the same units (default 1).
  SoSFFloat yRadius;

protected:
  virtual ~PoEllipticProfile();
};

#endif
