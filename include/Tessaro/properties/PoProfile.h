#ifndef TESSARO_POPROFILE_H
#define TESSARO_POPROFILE_H

#include <Tessaro/properties/PoNode.h>

/// Abstract profile: the 2D cross section that bars and tubes sweep along their paths.
///
/// The node itself is what PoProfileElement holds; the element turns it into a polygon and a
/// box for the nodekits. See PoCircularProfile, PoEllipticProfile, PoSquareProfile and
/// PoProfileCoordinate2.
class PoProfile : public PoNode {
  typedef PoNode inherited;
  PO_NODE_ABSTRACT_HEADER(PoProfile);

public:
  static void initClass();

  /// Puts this profile into PoProfileElement.
  virtual void doAction(SoAction* action);

protected:
  PoProfile();
  virtual ~PoProfile();
};

#endif
