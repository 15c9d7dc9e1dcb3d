// Builders of the 3D mesh representations for PbRegularCartesianGrid3D (uniform grid over a box).

#include <Tessaro/mesh/PbRegularCartesianGrid3D.h>
#include <Tessaro/meshnodes/PoMeshSkin.h>
#include <Tessaro/meshnodes/PoMeshCrossContour.h>
#include <Tessaro/meshnodes/PoMeshSkeleton.h>
#include <Tessaro/streamnodes/PoMesh3DVec.h>

#include "CrossSectionGrids.h"

#include <algorithm>
#include <cmath>
#include <vector>

void PbRegularCartesianGrid3D::meshCrossSection(PoMeshCrossSection* rep) const
{
  rep->regularGrid3DCrossSection(this);
}

PoMeshCrossSection::SectionGrid PoMeshCrossSection::regularGrid3DSection(const PbRegularCartesianGrid3D* mesh,
                                                                         const float* values, int perNode, int axisPath)
{
  beginIntersection(mesh);
  int counts[3] = {0, 0, 0};
  float min[3], max[3];
  mesh->getGeometry(counts[0], counts[1], counts[2], min[0], min[1], min[2], max[0], max[1], max[2]);
  float step[3];
  for (int a = 0; a < 3; ++a)
    step[a] = counts[a] > 1 ? (max[a] - min[a]) / float(counts[a] - 1) : 0.0f;
  // As the grid places its nodes.
  auto at = [&](int axis, int n) { return min[axis] + float(n) * step[axis]; };
  SectionGrid grid;
  if (axisPath && axisSection(counts, at, values, perNode, TRUE, grid))
    return grid;
  // Along a row the distance to the plane grows linearly with k: only a few cells can reach
  // it. The range is widened by one cell each way; the test of each cell decides.
  const float rate = m_c * step[2];
  auto kRange = [&](int i, int j, int& kBegin, int& kEnd) {
    if (rate == 0.0f)
      return;
    const float base = m_a * at(0, i) + m_b * at(1, j) + m_c * min[2] - m_d;
    const float k0 = (-m_slab - base) / rate;
    const float k1 = (m_slab - base) / rate;
    const float lo = std::min(k0, k1) - 1.0f;
    const float hi = std::max(k0, k1) + 2.0f;
    if (!(lo < float(kEnd)) || !(hi > 0.0f)) {
      kEnd = kBegin;
      return;
    }
    if (lo > 0.0f)
      kBegin = int(std::floor(lo));
    if (hi < float(kEnd))
      kEnd = int(std::ceil(hi));
  };
  std::vector<float> positions[3];
  const float* axes[3];
  for (int a = 0; a < 3; ++a) {
    positions[a].resize(size_t(std::max(counts[a], 0)));
    for (int n = 0; n < counts[a]; ++n)
      positions[a][size_t(n)] = at(a, n);
    axes[a] = positions[a].data();
  }
  return gridSection(
    counts[0], counts[1], counts[2], [&](int i, int j, int k) { return SbVec3f(at(0, i), at(1, j), at(2, k)); }, kRange,
    values, perNode, axes);
}

void PoMeshCrossSection::regularGrid3DCrossSection(const PbRegularCartesianGrid3D* mesh)
{
  buildCrossSection(mesh, [this, mesh](const float* values, int perNode, int axisPath) {
    return regularGrid3DSection(mesh, values, perNode, axisPath);
  });
}

void PbRegularCartesianGrid3D::meshSkin(PoMeshSkin* rep) const
{
  rep->regularGrid3DSkin(this);
}

void PoMeshSkin::regularGrid3DSkin(const PbRegularCartesianGrid3D* mesh)
{
  gridSkin(
    mesh, [mesh](int i, int j, int k) { return mesh->getNodeCoord(i, j, k); }, FALSE);
}

// ---------------------------------------------------------------------------------------------
// Cross contour and skeleton: the plane cuts of the mesh boundary

void PbRegularCartesianGrid3D::meshCrossContour(PoMeshCrossContour* rep) const
{
  rep->regularGrid3DCrossContour(this);
}

void PbRegularCartesianGrid3D::meshSkeleton(PoMeshSkeleton* rep, const float* values, float* xs, float* ys,
                                            float* zs) const
{
  rep->regularGrid3DSkeleton(this, values, xs, ys, zs);
}

void PoMeshCrossContour::regularGrid3DCrossContour(const PbRegularCartesianGrid3D* mesh)
{
  drawCrossContour(mesh, [this, mesh](const float* values, const SbPlane& plane, std::vector<int>& segments) {
    regularGrid3DBoundaryCut(mesh, values, plane, segments);
  });
}

void PoMeshSkeleton::regularGrid3DSkeleton(const PbRegularCartesianGrid3D* mesh, const float* values, float* xs,
                                           float* ys, float* zs)
{
  float* const positions[3] = {xs, ys, zs};
  drawSkeleton(values, positions, [this, mesh](const float* v, const SbPlane& plane, std::vector<int>& segments) {
    regularGrid3DBoundaryCut(mesh, v, plane, segments);
  });
}

// ---------------------------------------------------------------------------------------------
// Vector glyphs: every node in node order

void PbRegularCartesianGrid3D::mesh3DVec(PoMesh3DVec* rep) const
{
  rep->regularGrid3DVec(this);
}

void PoMesh3DVec::regularGrid3DVec(const PbRegularCartesianGrid3D* mesh)
{
  offerNodes(mesh);
}
