/*
 * Adds the fields xRadius and yRadius, 2 and 1 by default, to what the PoProfile base class gives
 * its nodes.
 */
#include <Tessaro/properties/PoEllipticProfile.h>

PO_NODE_SOURCE(PoEllipticProfile);

void PoEllipticProfile::initClass()
{
  PO_NODE_INIT_CLASS(PoEllipticProfile, PoProfile, "PoProfile");
}

PoEllipticProfile::PoEllipticProfile()
{
  PO_NODE_CONSTRUCTOR(PoEllipticProfile);
  PO_ADD_FIELD(xRadius, (2.0f));
  PO_ADD_FIELD(yRadius, (1.0f));
}

PoEllipticProfile::~PoEllipticProfile() = default;
