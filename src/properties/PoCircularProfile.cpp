/*
 * Registers a PoProfile node type and gives it a radius field that starts at 1.
 */
#include <Tessaro/properties/PoCircularProfile.h>

PO_NODE_SOURCE(PoCircularProfile);

void PoCircularProfile::initClass()
{
  PO_NODE_INIT_CLASS(PoCircularProfile, PoProfile, "PoProfile");
}

PoCircularProfile::PoCircularProfile()
{
  PO_NODE_CONSTRUCTOR(PoCircularProfile);
  PO_ADD_FIELD(radius, (1.0f));
}

PoCircularProfile::~PoCircularProfile() = default;
