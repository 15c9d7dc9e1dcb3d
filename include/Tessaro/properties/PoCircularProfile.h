#ifndef TESSARO_POCIRCULARPROFILE_H
#define TESSARO_POCIRCULARPROFILE_H

#include <Tessaro/properties/PoProfile.h>
#include <Inventor/fields/SoSFFloat.h>

/// Circular cross section centred on the path, sampled counter-clockwise from (radius, 0).
class PoCircularProfile : public PoProfile {
  typedef PoProfile inherited;
  PO_NODE_HEADER(PoCircularProfile);

public:
  static void initClass();
  PoCircularProfile();

  /// Radius of the circular cross section, in the units of the chart that sweeps it (default 1).
  SoSFFloat radius;

protected:
  virtual ~PoCircularProfile();
};

#endif
