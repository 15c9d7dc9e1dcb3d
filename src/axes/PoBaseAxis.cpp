/*
 * Registers the abstract-looking kit level between PoPloxan and its subclasses, handing the action
 * callback on to PoPloxan.
 */
#include <Tessaro/axes/PoBaseAxis.h>

PO_KIT_SOURCE(PoBaseAxis);

void PoBaseAxis::initClass()
{
  PO_KIT_INIT_CLASS(PoBaseAxis, PoPloxan, "PoPloxan");
}

PoBaseAxis::PoBaseAxis(void (*catchActionCallback)(void*, SoAction*)) : PoPloxan(catchActionCallback)
{
  PO_KIT_CONSTRUCTOR(PoBaseAxis);
  PO_KIT_INIT_INSTANCE();
}

PoBaseAxis::~PoBaseAxis() = default;
