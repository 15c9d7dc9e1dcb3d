#ifndef TESSARO_MESHSCRATCH_H
#define TESSARO_MESHSCRATCH_H
// Scratch lists of the mesh queries, per thread (see PoTessaro.h). Each query has lists of its
// own, so that a query may call another (the adjacency queries call the owner queries).

#include <Tessaro/base/PbArrayOfInt.h>

enum class MeshScratch {
  OWNERS_OF_FIRST_NODE, // PbMesh::getNodesOwnerCellsInd
  OWNERS_OF_OTHER_NODE,
  ADJACENCY_NODES, // PbMesh::getAdjacentCellsIndBy*
  ADJACENCY_OWNERS,
  NODE_NEIGHBOURS, // point location
  EDGE_NODES,      // PbTriangleMesh2D::getAdjacentCellAround
  EDGE_OWNERS,
  KEPT_OWNERS, // ownersOfAllNodes (UnstructuredSupport.h)
  COUNT
};

PbArrayOfInt& meshScratch(MeshScratch list);

#endif
