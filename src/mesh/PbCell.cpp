/*
 * Keeps the nodes of one mesh cell, each with its mesh index and a copy of its position, and does
 * the work that is the same for every shape. The counts set by initShape bound the loops, and
 * setNodes then fills in a real cell. Interpolation goes from local coordinates through getWeight
 * to one weight per local node, then to a weighted sum. The edge and facet helpers take the
 * shape's connectivity as tables passed by the caller.
 */
#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/base/PbArrayOfFloat.h>
#include <Tessaro/base/PbArrayOfInt.h>
#include <Inventor/SbPlane.h>

PbCell::PbCell() : m_numFaces(0), m_numEdges(0), m_numNodes(0), m_index(-1)
{
  for (int i = 0; i < MAX_NODES; ++i) {
    m_nodeIndex[i] = -1;
    m_nodeCoord[i].setValue(0.0f, 0.0f, 0.0f);
  }
}

PbCell::~PbCell() = default;

// Puts the cell in its reference position. The count must not exceed MAX_NODES, the size of the
// node arrays.
void PbCell::initShape(int numNodes, int numEdges, int numFaces, const float (*reference)[3])
{
  m_numNodes = numNodes;
  m_numEdges = numEdges;
  m_numFaces = numFaces;
  m_index = -1;
  for (int i = 0; i < numNodes; ++i) {
    // No mesh node yet: getValue, which uses these as array indices, must wait until setNodes has
    // replaced them.
    m_nodeIndex[i] = -1;
    m_nodeCoord[i].setValue(reference[i][0], reference[i][1], reference[i][2]);
  }
}

SbBox3f PbCell::getBoundingBox() const
{
  SbBox3f box;
  for (int i = 0; i < m_numNodes; ++i)
    box.extendBy(m_nodeCoord[i]);
  return box;
}

// This is the mean of the nodes, which need not be the centre of the volume. A cell without nodes
// gives the origin instead of a division by zero.
SbVec3f PbCell::getCenter() const
{
  SbVec3f sum(0.0f, 0.0f, 0.0f);
  for (int i = 0; i < m_numNodes; ++i)
    sum += m_nodeCoord[i];
  return m_numNodes > 0 ? sum * (1.0f / m_numNodes) : sum;
}

SbVec3f PbCell::getValue(const SbVec3f& pcoord, const SbVec3f* vectors) const
{
  float weights[MAX_NODES];
  getWeight(pcoord, weights);
  return getValue(weights, vectors);
}

float PbCell::getValue(const SbVec3f& pcoord, const float* values) const
{
  float weights[MAX_NODES];
  getWeight(pcoord, weights);
  return getValue(weights, values);
}

// The weights follow the local node order, but the values belong to the whole mesh and are read at
// the mesh index. Nodes 7 and 9 with weights 0.25 and 0.75 and values 10 and 20 give 17.5.
float PbCell::getValue(const float* weights, const float* values) const
{
  float sum = 0.0f;
  for (int i = 0; i < m_numNodes; ++i)
    sum += values[m_nodeIndex[i]] * weights[i];
  return sum;
}

SbVec3f PbCell::getValue(const float* weights, const SbVec3f* vectors) const
{
  SbVec3f sum(0.0f, 0.0f, 0.0f);
  for (int i = 0; i < m_numNodes; ++i)
    sum += vectors[m_nodeIndex[i]] * weights[i];
  return sum;
}

void PbCell::print(FILE* stream) const
{
  fprintf(stream, "=====================print cell informations ==================== \n");
  fprintf(stream, "PbCell:: m_numFaces = %d\n", m_numFaces);
  fprintf(stream, "PbCell:: m_numEdges = %d\n", m_numEdges);
  fprintf(stream, "PbCell:: m_numNodes = %d\n", m_numNodes);
  fprintf(stream, "PbCell:: m_index = %d\n", m_index);
  for (int i = 0; i < m_numNodes; ++i)
    fprintf(stream, "PbCell:: node %d : %f %f %f\n", m_nodeIndex[i], m_nodeCoord[i][0], m_nodeCoord[i][1],
            m_nodeCoord[i][2]);
}

int PbCell::getOrdering() const
{
  return 1;
}

void PbCell::getEdgesCrossingPlane(SbPlane& plane, PbArrayOfInt& nodesOnPlane, PbArrayOfInt& edges,
                                   PbArrayOfFloat* edgeParams) const
{
  const SbVec3f& normal = plane.getNormal();
  const float distance = plane.getDistanceFromOrigin();
  float d[MAX_NODES];
  for (int i = 0; i < m_numNodes; ++i) {
    // Signed distance to the plane, computed once per node so that all edges meeting there see the
    // same sign.
    d[i] = normal.dot(m_nodeCoord[i]) - distance;
    if (d[i] == 0.0f)
      nodesOnPlane.add(i);
  }
  for (int e = 0; e < m_numEdges; ++e) {
    const int* ends = getNodesLocalIndexOfEdge(e);
    const float d0 = d[ends[0]];
    const float d1 = d[ends[1]];
    // Strictly opposite sides (compared by sign, as the product of two tiny distances can
    // underflow to 0); an edge that ends on the plane is reported by its node instead.
    if ((d0 < 0.0f && d1 > 0.0f) || (d0 > 0.0f && d1 < 0.0f)) {
      // Edges and nodes are reported by local number and added to what the lists already hold, as
      // neither is emptied here.
      edges.add(e);
      // The fraction of the way from the edge's first end: distances -1 and 3 give -1 / -4 = 0.25.
      // Opposite signs keep the divisor from being 0.
      if (edgeParams)
        edgeParams->add(d0 / (d0 - d1));
    }
  }
}

void PbCell::getNodesIndex(PbArrayOfInt& nodes) const
{
  nodes.empty();
  for (int i = 0; i < m_numNodes; ++i)
    nodes.add(m_nodeIndex[i]);
}

void PbCell::edgeNodes(const int (*edges)[2], int numEdges, int edge, bool global, PbArrayOfInt& nodes) const
{
  nodes.empty();
  // A bad edge number gives an empty list.
  if (edge < 0 || edge >= numEdges)
    return;
  for (int k = 0; k < 2; ++k)
    nodes.add(global ? m_nodeIndex[edges[edge][k]] : edges[edge][k]);
}

void PbCell::facetNodes(const int* facetNodes, const int* facetStart, int numFacets, int facet, bool global,
                        PbArrayOfInt& nodes) const
{
  nodes.empty();
  if (facet < 0 || facet >= numFacets)
    return;
  // Facets of different sizes lie end to end, so facetStart needs one entry more than there are
  // facets. With starts 0, 3, 7, facet 1 takes entries 3 to 6, four nodes.
  for (int k = facetStart[facet]; k < facetStart[facet + 1]; ++k)
    nodes.add(global ? m_nodeIndex[facetNodes[k]] : facetNodes[k]);
}

float PbCell::longestEdge(const int (*edges)[2], int numEdges) const
{
  float longest = 0.0f;
  for (int e = 0; e < numEdges; ++e) {
    const float length = (m_nodeCoord[edges[e][1]] - m_nodeCoord[edges[e][0]]).length();
    if (length > longest)
      longest = length;
  }
  return longest;
}

// Expects m_numNodes indices, used without a range check. A null z places the cell in the plane z
// = 0.
void PbCell::setNodes(int cellIndex, const int* nodes, const float* x, const float* y, const float* z)
{
  for (int k = 0; k < m_numNodes; ++k) {
    m_nodeIndex[k] = nodes[k];
    m_nodeCoord[k].setValue(x[nodes[k]], y[nodes[k]], z ? z[nodes[k]] : 0.0f);
  }
  m_index = cellIndex;
}

SbVec3f PbCell::weightedPoint(const float* weights) const
{
  SbVec3f sum(0.0f, 0.0f, 0.0f);
  for (int i = 0; i < m_numNodes; ++i)
    sum += m_nodeCoord[i] * weights[i];
  return sum;
}
