/*
 * Registers a profile node described by a width and a height, both 1.0 until they are set.
 */
#include <Tessaro/properties/PoSquareProfile.h>

PO_NODE_SOURCE(PoSquareProfile);

void PoSquareProfile::initClass()
{
  PO_NODE_INIT_CLASS(PoSquareProfile, PoProfile, "PoProfile");
}

PoSquareProfile::PoSquareProfile()
{
  PO_NODE_CONSTRUCTOR(PoSquareProfile);
  PO_ADD_FIELD(width, (1.0f));
  PO_ADD_FIELD(height, (1.0f));
}

PoSquareProfile::~PoSquareProfile() = default;
