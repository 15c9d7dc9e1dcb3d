#ifndef TESSARO_POCIRCLECENTERRADIUS_H
#define TESSARO_POCIRCLECENTERRADIUS_H

#include <Tessaro/legends/PoCircle.h>

/// A circle given by its centre and radius; a negative radius draws the circle of |radius|
/// starting left of the centre.
class PoCircleCenterRadius : public PoCircle {
  typedef PoCircle inherited;
  PO_KIT_HEADER(PoCircleCenterRadius);

public:
  SoSFVec2f center; ///< default (0, 0)
  SoSFFloat radius; ///< default 1

  static void initClass();
  PoCircleCenterRadius();
  PoCircleCenterRadius(const SbVec2f& center, float radius);

protected:
  RebuildEnd buildParts() override;
  virtual ~PoCircleCenterRadius();

private:
  void init(const SbVec2f& center, float radius);
};

#endif
