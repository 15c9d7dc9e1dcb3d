#include <Tessaro/mesh/PiMarchingWedgeCase.h>

// Edges of the wedge (node numbering of PbWedgeCell), its turn end over end (Y) and its turn
// about the prism axis (Z).
const int PiMarchingWedgeCase::c_EdgeNod0[9] = {0, 1, 2, 3, 4, 5, 0, 1, 2};
const int PiMarchingWedgeCase::c_EdgeNod1[9] = {1, 2, 0, 4, 5, 3, 3, 4, 5};
const int PiMarchingWedgeCase::c_NodeRotY[6] = {4, 3, 5, 1, 0, 2};
const int PiMarchingWedgeCase::c_EdgeRotY[9] = {3, 5, 4, 0, 2, 1, 7, 6, 8};
const int PiMarchingWedgeCase::c_NodeRotZ[6] = {1, 2, 0, 4, 5, 3};
const int PiMarchingWedgeCase::c_EdgeRotZ[9] = {1, 2, 0, 4, 5, 3, 7, 8, 6};

PiMarchingCase* PiMarchingWedgeCase::getRotX(int) const
{
  return nullptr;
}

PiMarchingCase* PiMarchingWedgeCase::getRotY(int turns) const
{
  return turnedCopy(*this, turns, c_NodeRotY, c_EdgeRotY);
}

PiMarchingCase* PiMarchingWedgeCase::getRotZ(int turns) const
{
  return turnedCopy(*this, turns, c_NodeRotZ, c_EdgeRotZ);
}

PiMarchingCase* PiMarchingWedgeCase::getReverse() const
{
  return complementCopy(*this);
}

int PiMarchingWedgeCase::getEdgeNode0(int edge) const
{
  return c_EdgeNod0[edge];
}

int PiMarchingWedgeCase::getEdgeNode1(int edge) const
{
  return c_EdgeNod1[edge];
}
