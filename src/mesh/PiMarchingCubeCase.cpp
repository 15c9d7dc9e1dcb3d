/*
 * Supplies the hexahedron's edge ends and its quarter turns about three axes to the shared
 * marching case code. The turn methods and getReverse pass this case to turnedCopy and
 * complementCopy, while the base class reads edge ends through the two virtual-style lookups when
 * it rebuilds node lists.
 */
#include <Tessaro/mesh/PiMarchingCubeCase.h>

// Edges and quarter turns of the hexahedron (node numbering of PbHexahedronCell).
const int PiMarchingCubeCase::c_EdgeNod0[12] = {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3};
const int PiMarchingCubeCase::c_EdgeNod1[12] = {1, 2, 3, 0, 5, 6, 7, 4, 4, 5, 6, 7};
// Entry k is the node that node k moves to; the edge table must describe the same motion. Here
// edge 0 (0,1) goes to nodes 4 and 0, which is edge 8.
const int PiMarchingCubeCase::c_NodeRotX[8] = {4, 0, 3, 7, 5, 1, 2, 6};
const int PiMarchingCubeCase::c_EdgeRotX[12] = {8, 3, 11, 7, 9, 1, 10, 5, 4, 0, 2, 6};
const int PiMarchingCubeCase::c_NodeRotY[8] = {3, 2, 6, 7, 0, 1, 5, 4};
const int PiMarchingCubeCase::c_EdgeRotY[12] = {2, 10, 6, 11, 0, 9, 4, 8, 3, 1, 5, 7};
const int PiMarchingCubeCase::c_NodeRotZ[8] = {3, 0, 1, 2, 7, 4, 5, 6};
const int PiMarchingCubeCase::c_EdgeRotZ[12] = {3, 0, 1, 2, 7, 4, 5, 6, 11, 8, 9, 10};

PiMarchingCase* PiMarchingCubeCase::getRotX(int turns) const
{
  return turnedCopy(*this, turns, c_NodeRotX, c_EdgeRotX);
}

PiMarchingCase* PiMarchingCubeCase::getRotY(int turns) const
{
  return turnedCopy(*this, turns, c_NodeRotY, c_EdgeRotY);
}

PiMarchingCase* PiMarchingCubeCase::getRotZ(int turns) const
{
  return turnedCopy(*this, turns, c_NodeRotZ, c_EdgeRotZ);
}

PiMarchingCase* PiMarchingCubeCase::getReverse() const
{
  return complementCopy(*this);
}

// No range check: the -1 strip separators must be filtered out first, as rebuildNodes does.
int PiMarchingCubeCase::getEdgeNode0(int edge) const
{
  return c_EdgeNod0[edge];
}

int PiMarchingCubeCase::getEdgeNode1(int edge) const
{
  return c_EdgeNod1[edge];
}
