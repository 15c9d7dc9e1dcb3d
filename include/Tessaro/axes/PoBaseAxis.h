#ifndef TESSARO_POBASEAXIS_H
#define TESSARO_POBASEAXIS_H

#include <Tessaro/axes/PoPloxan.h>

/// Root of all axis kits, so that any axis can be recognised by one type. Adds no field, part
/// or operation of its own.
class PoBaseAxis : public PoPloxan {
  typedef PoPloxan inherited;
  PO_KIT_HEADER(PoBaseAxis);

public:
  static void initClass();

protected:
  explicit PoBaseAxis(void (*catchActionCallback)(void*, SoAction*) = nullptr);
  virtual ~PoBaseAxis();
};

#endif
