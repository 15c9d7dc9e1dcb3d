// Plane cuts of the boundary of 3D meshes (skin faces, grid sides), shared by the cross contour
// and the skeleton.

#include <Tessaro/meshnodes/PoMesh3D.h>

#include <Tessaro/mesh/PbCartesianGrid3D.h>
#include <Tessaro/mesh/PbIndexedMesh3D.h>
#include <Tessaro/mesh/PbMesh3D.h>
#include <Tessaro/mesh/PbParalCartesianGrid3D.h>
#include <Tessaro/mesh/PbRegularCartesianGrid3D.h>

#include <Inventor/SbPlane.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedLineSet.h>

#include <cmath>
#include <vector>

// Cuts one triangle with the plane a x + b y + c z = d. Corners lying on the plane are taken
// first, then edges whose ends lie on opposite sides; found is 1 when two points result, and
// points then holds their indices in the surface point list.
void PoMesh3D::crossPlaneAndTriangle(const float* x, const float* y, const float* z, const float* values,
                                     const int* nodes, float a, float b, float c, float d, int& found, int* points)
{
  found = 0;
  int count = 0;
  float dist[3];
  for (int k = 0; k < 3; ++k) {
    const int n = nodes[k];
    dist[k] = a * x[n] + b * y[n] + c * z[n] - d;
    if (dist[k] != 0.0f)
      continue;
    // A third corner on the plane means the triangle lies in it, which gives no segment.
    if (count == 2)
      return;
    int index = 0;
    // A corner on the plane is keyed by its node twice, so faces sharing the node share the point.
    addSurfPoint(n, n, index);
    computeCrossPointCoord(index, x, y, z, values, n, n, 0.0f, 0.0f);
    points[count++] = index;
  }
  static const int c_edges[3][2] = {{0, 1}, {1, 2}, {2, 0}};
  for (const auto& e : c_edges) {
    // The strict test leaves out edges with an end on the plane, since their product is 0 and that
    // corner is already counted. A NaN distance fails it too.
    if (!(dist[e[0]] * dist[e[1]] < 0.0f))
      continue;
    if (count == 2)
      return;
    int index = 0;
    addSurfPoint(nodes[e[0]], nodes[e[1]], index);
    computeCrossPointCoord(index, x, y, z, values, nodes[e[0]], nodes[e[1]], dist[e[0]], dist[e[1]]);
    points[count++] = index;
  }
  found = count > 1 ? 1 : 0;
}

// Takes two sets of node numbers: pointNodes key the surface points, while coordNodes index x, y,
// z and values. Skin faces pass the same array for both; grid sides pass mesh node numbers for the
// keys and 0 to 3 for small local arrays.
void PoMesh3D::crossPlaneAndQuadrangle(const float* x, const float* y, const float* z, const float* values,
                                       const int* pointNodes, const int* coordNodes, float a, float b, float c, float d,
                                       int& found, int* points)
{
  found = 0;
  int count = 0;
  float dist[4];
  for (int k = 0; k < 4; ++k) {
    const int n = coordNodes[k];
    dist[k] = a * x[n] + b * y[n] + c * z[n] - d;
    if (dist[k] != 0.0f)
      continue;
    // With three corners on the plane there is no single segment to give, and points has room for
    // two indices only.
    if (count > 1)
      return;
    int index = 0;
    addSurfPoint(pointNodes[k], pointNodes[k], index);
    computeCrossPointCoord(index, x, y, z, values, n, n, 0.0f, 0.0f);
    points[count++] = index;
  }
  static const int c_edges[4][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
  for (const auto& e : c_edges) {
    if (!(dist[e[0]] * dist[e[1]] < 0.0f))
      continue;
    int index = 0;
    // The point is numbered and stored before the count is checked, so a face with corner
    // distances +, -, +, - leaves three points in the list although it ends with found at 0.
    addSurfPoint(pointNodes[e[0]], pointNodes[e[1]], index);
    computeCrossPointCoord(index, x, y, z, values, coordNodes[e[0]], coordNodes[e[1]], dist[e[0]], dist[e[1]]);
    // A non-planar face crossed twice gives no segment.
    if (count > 1)
      return;
    points[count++] = index;
  }
  found = count == 2 ? 1 : 0;
}

void PoMesh3D::crossSkinFaces(const PbMesh3D* mesh, const float* x, const float* y, const float* z, const float* values,
                              const SbPlane& plane, std::vector<int>& segments)
{
  initSurfPointList();
  // Reset together with the point list, because computeCrossPointCoord compares new indices with
  // m_numPoints to tell whether a point still needs coordinates.
  m_numPoints = 0;
  m_numValues = 0;
  segments.clear();
  if (!x || !y || !z)
    return;
  const SbVec3f n = plane.getNormal();
  const float d = plane.getDistanceFromOrigin();
  // Brings the skin up to date before its faces are read.
  mesh->updateSkin();
  PbMeshSkinData& faces = mesh->getSkinData();
  int cell = 0, nodes[4];
  int points[2];
  int found = 0;
  faces.startGettingFace4p();
  while (faces.getFace4p(cell, nodes[0], nodes[1], nodes[2], nodes[3])) {
    crossPlaneAndQuadrangle(x, y, z, values, nodes, nodes, n[0], n[1], n[2], d, found, points);
    // A segment is stored as two point indices and a -1, the form SoIndexedLineSet expects.
    if (found)
      segments.insert(segments.end(), {points[0], points[1], -1});
  }
  faces.startGettingFace3p();
  while (faces.getFace3p(cell, nodes[0], nodes[1], nodes[2])) {
    crossPlaneAndTriangle(x, y, z, values, nodes, n[0], n[1], n[2], d, found, points);
    if (found)
      segments.insert(segments.end(), {points[0], points[1], -1});
  }
}

void PoMesh3D::crossGridSides(const int* counts, const std::function<SbVec3f(int, int, int)>& corner,
                              const float* values, const float* plane, std::vector<int>& segments)
{
  initSurfPointList();
  m_numPoints = 0;
  m_numValues = 0;
  segments.clear();
  // With fewer than two nodes along an axis there is no quadrangle to cut. The lists are already
  // cleared, so the caller gets an empty result.
  if (counts[0] < 2 || counts[1] < 2 || counts[2] < 2)
    return;
  const int local[4] = {0, 1, 2, 3};
  float x[4], y[4], z[4], v[4];
  int nodes[4];
  int points[2];
  int found = 0;
  // A plane normal to an axis (the skeleton's) crosses only the quadrangles spanning its
  // position along that axis: a grid node's coordinate there depends on that index alone, and a
  // corner's distance is that coordinate's, or NaN, which cuts nothing. The rest are skipped
  // unseen, so that many planes across a large grid cost what they cut; the order is unchanged.
  int normalAxis = -1;
  // Ends at -1 when all three coefficients are zero, at k when only axis k has one, and at 3 when
  // several do: (0, 0, 1) gives 2 and (1, 1, 0) gives 3. Only 0 to 2 turn the skipping on.
  for (int k = 0; k < 3; ++k)
    if (plane[k] != 0.0f)
      normalAxis = normalAxis == -1 ? k : 3;
  std::vector<unsigned char> nodeOn, spanCut;
  if (normalAxis >= 0 && normalAxis < 3) {
    const int count = counts[normalAxis];
    std::vector<float> dist(size_t(count), 0.0f);
    for (int i = 0; i < count; ++i) {
      int ijk[3] = {0, 0, 0};
      // The other two indices can stay at 0, since the distance depends on this axis alone.
      ijk[normalAxis] = i;
      const SbVec3f p = corner(ijk[0], ijk[1], ijk[2]);
      dist[size_t(i)] = plane[0] * p[0] + plane[1] * p[1] + plane[2] * p[2] - plane[3];
    }
    nodeOn.resize(size_t(count));
    // NaN counts as on the plane here, so such quadrangles are still passed on and the cut itself
    // decides.
    for (int i = 0; i < count; ++i)
      nodeOn[size_t(i)] = dist[size_t(i)] == 0.0f || std::isnan(dist[size_t(i)]);
    spanCut.resize(size_t(count - 1));
    // Span i lies between nodes i and i + 1. Distances -1 and 0.5 have a negative product, so the
    // span is cut; 0.5 and 2 leave it out.
    for (int i = 0; i + 1 < count; ++i)
      spanCut[size_t(i)] = nodeOn[size_t(i)] || nodeOn[size_t(i) + 1] || dist[size_t(i)] * dist[size_t(i) + 1] < 0.0f;
  }
  const auto crosses = [&](int axis, int index, bool span) {
    // Lets through all indices of the other axes, and hence the whole grid when the plane is
    // oblique.
    if (axis != normalAxis)
      return true;
    return span ? spanCut[size_t(index)] != 0 : nodeOn[size_t(index)] != 0;
  };
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3;
    const int w = (axis + 2) % 3;
    for (int a = 0; a + 1 < counts[u]; ++a) {
      if (!crosses(u, a, true))
        continue;
      for (int b = 0; b + 1 < counts[w]; ++b) {
        if (!crosses(w, b, true))
          continue;
        // The two outer sides normal to this axis. When the plane is normal to the same axis, a
        // side is visited only if its node is on the plane; its quadrangles then give no segment
        // but still add points to the numbering.
        for (int side : {0, counts[axis] - 1}) {
          if (!crosses(axis, side, false))
            continue;
          // The corners go round the quadrangle, so that consecutive ones share an edge and never
          // a diagonal.
          static const int c_corner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
          for (int k = 0; k < 4; ++k) {
            int ijk[3];
            ijk[axis] = side;
            ijk[u] = a + c_corner[k][0];
            ijk[w] = b + c_corner[k][1];
            const SbVec3f p = corner(ijk[0], ijk[1], ijk[2]);
            x[k] = p[0];
            y[k] = p[1];
            z[k] = p[2];
            // The last index runs fastest: with counts 4, 3, 5 node (1, 2, 3) is (1 * 3 + 2) * 5 +
            // 3 = 28.
            nodes[k] = (ijk[0] * counts[1] + ijk[1]) * counts[2] + ijk[2];
            if (values)
              v[k] = values[nodes[k]];
          }
          // Mesh node numbers key the points, so quadrangles on either side of an edge share its
          // crossing, while the coordinates come from the four local entries.
          crossPlaneAndQuadrangle(x, y, z, values ? v : nullptr, nodes, local, plane[0], plane[1], plane[2], plane[3],
                                  found, points);
          if (found)
            segments.insert(segments.end(), {points[0], points[1], -1});
        }
      }
    }
  }
}

void PoMesh3D::cartGrid3DBoundaryCut(const PbCartesianGrid3D* mesh, const float* values, const SbPlane& plane,
                                     std::vector<int>& segments)
{
  int numX = 0, numY = 0, numZ = 0;
  const float *x = nullptr, *y = nullptr, *z = nullptr;
  // The qualified name calls PbGrid3D's own getGeometry, which hands out the coordinate arrays.
  mesh->PbGrid3D::getGeometry(numX, numY, numZ, x, y, z);
  crossSkinFaces(mesh, x, y, z, values, plane, segments);
}

namespace {

// a, b, c, d of the plane a x + b y + c z = d.
struct PlaneCoefficients {
  explicit PlaneCoefficients(const SbPlane& plane)
  {
    const SbVec3f n = plane.getNormal();
    abcd[0] = n[0];
    abcd[1] = n[1];
    abcd[2] = n[2];
    abcd[3] = plane.getDistanceFromOrigin();
  }
  float abcd[4];
};

// The segments, appended to the line set after those it holds, and the points they join.
void storeCrossContour(const std::vector<int>& segments, const SbVec3f* points, int numPoints, SoIndexedLineSet* lines,
                       SoCoordinate3* coordinates)
{
  if (lines && !segments.empty())
    lines->coordIndex.setValues(lines->coordIndex.getNum(), int(segments.size()), segments.data());
  if (coordinates && numPoints != 0) {
    coordinates->point.setValues(0, numPoints, points);
    // Cuts off points left over from an earlier, longer contour.
    coordinates->point.setNum(numPoints);
  }
}

} // namespace

void PoMesh3D::paralCartGrid3DSides(const PbParalCartesianGrid3D* mesh, const float* values, const float* plane,
                                    std::vector<int>& segments)
{
  int counts[3] = {0, 0, 0};
  const float* axes[3] = {nullptr, nullptr, nullptr};
  mesh->PbGrid3D::getGeometry(counts[0], counts[1], counts[2], axes[0], axes[1], axes[2]);
  if (!axes[0] || !axes[1] || !axes[2])
    counts[0] = 0;
  // On this grid a coordinate depends only on the index along its own axis.
  crossGridSides(
    counts, [&](int i, int j, int k) { return SbVec3f(axes[0][i], axes[1][j], axes[2][k]); }, values, plane, segments);
}

void PoMesh3D::regularGrid3DSides(const PbRegularCartesianGrid3D* mesh, const float* values, const float* plane,
                                  std::vector<int>& segments)
{
  int counts[3] = {0, 0, 0};
  mesh->getDim(counts[0], counts[1], counts[2]);
  crossGridSides(
    counts, [mesh](int i, int j, int k) { return mesh->getNodeCoord(i, j, k); }, values, plane, segments);
}

void PoMesh3D::paralCartGrid3DBoundaryCut(const PbParalCartesianGrid3D* mesh, const float* values, const SbPlane& plane,
                                          std::vector<int>& segments)
{
  // The temporary lives until the end of the full expression, so its array stays valid throughout
  // the call.
  paralCartGrid3DSides(mesh, values, PlaneCoefficients(plane).abcd, segments);
}

void PoMesh3D::regularGrid3DBoundaryCut(const PbRegularCartesianGrid3D* mesh, const float* values, const SbPlane& plane,
                                        std::vector<int>& segments)
{
  regularGrid3DSides(mesh, values, PlaneCoefficients(plane).abcd, segments);
}

void PoMesh3D::getParalCartGrid3DCrossContour(PbParalCartesianGrid3D* mesh, const float* values, float a, float b,
                                              float c, float d, SoIndexedLineSet* lines, SoCoordinate3* coordinates)
{
  const float plane[4] = {a, b, c, d};
  std::vector<int> segments;
  paralCartGrid3DSides(mesh, values, plane, segments);
  // The cut left its point coordinates in m_points, in the order of the indices used by the
  // segments.
  storeCrossContour(segments, m_points, m_numPoints, lines, coordinates);
}

void PoMesh3D::getRegularGrid3DCrossContour(PbRegularCartesianGrid3D* mesh, const float* values, float a, float b,
                                            float c, float d, SoIndexedLineSet* lines, SoCoordinate3* coordinates)
{
  const float plane[4] = {a, b, c, d};
  std::vector<int> segments;
  regularGrid3DSides(mesh, values, plane, segments);
  storeCrossContour(segments, m_points, m_numPoints, lines, coordinates);
}

void PoMesh3D::indexedMeshBoundaryCut(const PbIndexedMesh3D* mesh, const float* values, const SbPlane& plane,
                                      std::vector<int>& segments)
{
  int numNodes = 0;
  const float *x = nullptr, *y = nullptr, *z = nullptr;
  mesh->getNodes(numNodes, x, y, z);
  crossSkinFaces(mesh, x, y, z, values, plane, segments);
}
