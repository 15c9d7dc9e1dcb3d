#ifndef TESSARO_POSQUAREPROFILE_H
#define TESSARO_POSQUAREPROFILE_H

#include <Tessaro/properties/PoProfile.h>
#include <Inventor/fields/SoSFFloat.h>

/// Rectangular cross section centred on the path: (w/2, -h/2), (w/2, h/2), (-w/2, h/2),
/// (-w/2, -h/2).
class PoSquareProfile : public PoProfile {
  typedef PoProfile inherited;
  PO_NODE_HEADER(PoSquareProfile);

public:
  static void initClass();
  PoSquareProfile();

  /// Full width of the rectangular cross section along its x, centred on the path, in the units
  /// of the chart that sweeps it (default 1).
  SoSFFloat width;
  /// Full height of the rectangular cross section along its y, centred on the path, in the same
  /// units (default 1).
  SoSFFloat height;

protected:
  virtual ~PoSquareProfile();
};

#endif
