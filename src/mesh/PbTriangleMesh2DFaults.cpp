// The fault-node evaluation of the triangle mesh, used by the fault re-triangulation
// (PbMesh2DFaults.cpp).
#include <Tessaro/mesh/PbTriangleMesh2D.h>

#include <cmath>
#include <vector>

namespace {

double squaredDistance(const SbVec3f& a, const SbVec3f& b)
{
  // Differences and squares are taken in double: two distinct float positions 1e-30 apart give
  // 1e-60, where a float would underflow to 0 and make the weight infinite.
  const double dx = double(a[0]) - b[0], dy = double(a[1]) - b[1], dz = double(a[2]) - b[2];
  return dx * dx + dy * dy + dz * dz;
}

// A neighbour at the node's own position would weigh 1/0: its values are taken as they are.
bool takeCoincident(int node, const PbArrayOfInt& neighbours, const SbVec3f& position, const PbMesh& mesh, int numSets,
                    float** values)
{
  for (int i = 0; i < neighbours.getNum(); ++i) {
    const int k = neighbours[i];
    // The first neighbour at the same position decides for all the sets, and the callers then skip
    // the weighting.
    if (mesh.getNodeCoord(k) == position) {
      for (int s = 0; s < numSets; ++s)
        values[s][node] = values[s][k];
      return true;
    }
  }
  return false;
}

void store(int node, int numSets, float** values, const std::vector<double>& sums, double totalWeight)
{
  // Without neighbours the total is 0 and the node keeps the values it had.
  if (totalWeight > 0.0)
    for (int s = 0; s < numSets; ++s)
      values[s][node] = float(sums[size_t(s)] / totalWeight);
}

} // namespace

void PbTriangleMesh2D::evaluateFaultNode(int node, const PbArrayOfInt& neighbours, int, int numSets,
                                         float** values) const
{
  const SbVec3f p = getNodeCoord(node);
  if (takeCoincident(node, neighbours, p, *this, numSets, values))
    return;
  // A negative numSets is taken as 0, since its conversion to size_t would ask for a huge vector.
  std::vector<double> sums(size_t(numSets > 0 ? numSets : 0), 0.0);
  double totalWeight = 0.0;
  for (int i = 0; i < neighbours.getNum(); ++i) {
    const int k = neighbours[i];
    // Inverse squared distance: values 10 and 20 at distances 1 and 2 weigh 1 and 0.25, giving 15
    // / 1.25 = 12. The distance is not 0 here because takeCoincident has handled that case.
    const double weight = 1.0 / squaredDistance(p, getNodeCoord(k));
    totalWeight += weight;
    for (int s = 0; s < numSets; ++s)
      sums[size_t(s)] += weight * values[s][k];
  }
  store(node, numSets, values, sums, totalWeight);
}

void PbTriangleMesh2D::evaluateFaultNodeWithDerivs(int node, const PbArrayOfInt& neighbours, int numMeshPoints,
                                                   int numSets, float** values) const
{
  const SbVec3f p = getNodeCoord(node);
  if (takeCoincident(node, neighbours, p, *this, numSets, values))
    return;
  int numNodes, numCells;
  const float *x, *y;
  const int* triangles;
  getGeometry(numNodes, x, y, numCells, triangles);

  std::vector<double> sums(size_t(numSets > 0 ? numSets : 0), 0.0);
  double totalWeight = 0.0;
  PbArrayOfInt owners;
  for (int i = 0; i < neighbours.getNum(); ++i) {
    const int k = neighbours[i];
    const SbVec3f q = getNodeCoord(k);

    // The probe lies beyond Q, half of Q's shortest triangle edge away, on the line from P.
    getNodeOwnerCellsInd(k, owners);
    // Starts at the largest finite float so that the first edge length replaces it. Only edges
    // that meet at Q count.
    float h = 3.4028235e38f;
    for (int c = 0; c < owners.getNum(); ++c)
      for (int corner = 0; corner < 3; ++corner) {
        const int other = triangles[3 * owners[c] + corner];
        if (other != k)
          h = std::fmin(h, (q - getNodeCoord(other)).length());
      }
    SbVec3f direction = q - p;
    // P and Q differ, as coincident neighbours have already been dealt with, so there is a
    // direction to normalize.
    direction.normalize();
    const SbVec3f probe = q + direction * (0.5f * h);
    const float probeDistance = (q - probe).length();

    // Usable: the first triangle of Q holding the probe, when all its values are known. A probe
    // on Q itself (a triangle of no extent) gives no slope.
    const PbCell* cell = nullptr;
    SbVec3f pcoord(0.0f, 0.0f, 0.0f);
    if (probeDistance > 0.0f && std::isfinite(probeDistance)) {
      // Stopping at the first hit is required: getCell reuses one cell object, so another call
      // would overwrite the cell found, and another locatePoint would replace its pcoord.
      for (int c = 0; c < owners.getNum() && !cell; ++c) {
        const PbCell* candidate = getCell(owners[c]);
        if (candidate && candidate->locatePoint(probe, 0.0f, pcoord))
          cell = candidate;
      }
      // A triangle with a node index of numMeshPoints or more is dropped and no other is tried.
      // The test of cell in the condition ends the loop once it is null.
      for (int corner = 0; cell && corner < 3; ++corner)
        if (cell->getNodeIndex(corner) >= numMeshPoints)
          cell = nullptr;
    }

    const double squared = squaredDistance(p, q);
    const double weight = 1.0 / squared;
    totalWeight += weight;
    // A cell is found only with a positive, finite probeDistance, so the division is guarded.
    const double ratio = cell ? std::sqrt(squared) / probeDistance : 0.0;
    for (int s = 0; s < numSets; ++s) {
      const double value = values[s][k];
      // Continues the slope between probe and Q as far as P. With P 2 away from Q, the probe 0.5
      // beyond, and values 10 at Q and 9 at the probe, the ratio is 4 and the result 10 + 1 * 4 =
      // 14. Without a cell the value of Q is used unchanged.
      const double extrapolated = cell ? value + (value - cell->getValue(pcoord, values[s])) * ratio : value;
      sums[size_t(s)] += extrapolated * weight;
    }
  }
  store(node, numSets, values, sums, totalWeight);
}
