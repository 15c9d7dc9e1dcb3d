/*
 * Supplies the pyramid's edge ends and its single quarter turn to the shared marching case code.
 */
#include <Tessaro/mesh/PiMarchingPyraCase.h>

// Edges of the pyramid (node numbering of PbPyramidCell) and the quarter turn about its axis.
const int PiMarchingPyraCase::c_EdgeNod0[8] = {0, 1, 2, 3, 0, 1, 2, 3};
const int PiMarchingPyraCase::c_EdgeNod1[8] = {1, 2, 3, 0, 4, 4, 4, 4};
// Base nodes cycle 0, 1, 2, 3 and apex 4 stays, so four turns restore the case.
const int PiMarchingPyraCase::c_NodeRot0[5] = {1, 2, 3, 0, 4};
const int PiMarchingPyraCase::c_EdgeRot0[8] = {1, 2, 3, 0, 5, 6, 7, 4};

PiMarchingCase* PiMarchingPyraCase::getRotX(int turns) const
{
  return turnedCopy(*this, turns, c_NodeRot0, c_EdgeRot0);
}

// The pyramid has no turn here or in getRotZ, so callers get null and must not use the result
// unchecked.
PiMarchingCase* PiMarchingPyraCase::getRotY(int) const
{
  return nullptr;
}

PiMarchingCase* PiMarchingPyraCase::getRotZ(int) const
{
  return nullptr;
}

PiMarchingCase* PiMarchingPyraCase::getReverse() const
{
  return complementCopy(*this);
}

int PiMarchingPyraCase::getEdgeNode0(int edge) const
{
  return c_EdgeNod0[edge];
}

int PiMarchingPyraCase::getEdgeNode1(int edge) const
{
  return c_EdgeNod1[edge];
}
