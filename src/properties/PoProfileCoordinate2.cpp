/*
 * Registers a profile node that adds a list of 2D points, which starts with the single point (0,
 * 0).
 */
#include <Tessaro/properties/PoProfileCoordinate2.h>

PO_NODE_SOURCE(PoProfileCoordinate2);

void PoProfileCoordinate2::initClass()
{
  PO_NODE_INIT_CLASS(PoProfileCoordinate2, PoProfile, "PoProfile");
}

PoProfileCoordinate2::PoProfileCoordinate2()
{
  PO_NODE_CONSTRUCTOR(PoProfileCoordinate2);
  PO_ADD_FIELD(point, (0.0f, 0.0f));
}

PoProfileCoordinate2::~PoProfileCoordinate2() = default;
