/*
 * Supplies the tetrahedron's edge ends and three turns, each about an axis through one node, to
 * the shared marching case code.
 */
#include <Tessaro/mesh/PiMarchingTetraCase.h>

// Edges of the tetrahedron (node numbering of PbTetrahedronCell; edge 2 runs from node 0 to
// node 2) and its three turns.
const int PiMarchingTetraCase::c_EdgeNod0[6] = {0, 1, 0, 0, 1, 2};
const int PiMarchingTetraCase::c_EdgeNod1[6] = {1, 2, 2, 3, 3, 3};
// Node 0 stays while 1 goes to 3, 3 to 2 and 2 to 1, so three turns, not four, restore the case.
const int PiMarchingTetraCase::c_NodeRot0[4] = {0, 3, 1, 2};
const int PiMarchingTetraCase::c_EdgeRot0[6] = {3, 4, 0, 2, 5, 1};
// Node 1 stays. Edge 3 (0,3) moves to nodes 2 and 0, stored as edge 2 (0,2): ends can swap, so
// node lists are reread from the edge tables after a turn.
const int PiMarchingTetraCase::c_NodeRot1[4] = {2, 1, 3, 0};
const int PiMarchingTetraCase::c_EdgeRot1[6] = {1, 4, 5, 2, 0, 3};
// Node 2 stays while 0 goes to 3, 3 to 1 and 1 to 0.
const int PiMarchingTetraCase::c_NodeRot2[4] = {3, 0, 2, 1};
const int PiMarchingTetraCase::c_EdgeRot2[6] = {3, 2, 5, 4, 0, 1};

PiMarchingCase* PiMarchingTetraCase::getRotX(int turns) const
{
  return turnedCopy(*this, turns, c_NodeRot0, c_EdgeRot0);
}

PiMarchingCase* PiMarchingTetraCase::getRotY(int turns) const
{
  return turnedCopy(*this, turns, c_NodeRot1, c_EdgeRot1);
}

PiMarchingCase* PiMarchingTetraCase::getRotZ(int turns) const
{
  return turnedCopy(*this, turns, c_NodeRot2, c_EdgeRot2);
}

PiMarchingCase* PiMarchingTetraCase::getReverse() const
{
  return complementCopy(*this);
}

int PiMarchingTetraCase::getEdgeNode0(int edge) const
{
  return c_EdgeNod0[edge];
}

int PiMarchingTetraCase::getEdgeNode1(int edge) const
{
  return c_EdgeNod1[edge];
}
