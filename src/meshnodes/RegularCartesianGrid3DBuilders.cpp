// Builders of the 3D mesh representations for PbRegularCartesianGrid3D (uniform grid over a box).

#include <Tessaro/mesh/PbRegularCartesianGrid3D.h>
#include <Tessaro/meshnodes/PoMeshSkin.h>
#include <Tessaro/meshnodes/PoMeshCrossContour.h>
#include <Tessaro/meshnodes/PoMeshSkeleton.h>
#include <Tessaro/streamnodes/PoMesh3DVec.h>

#include "CrossSectionGrids.h"
#include "internal/UniformAxis.h"

#include <algorithm>
#include <cmath>
#include <vector>

// The grid hands itself to the rep's method for its own type, so the builder is picked without
// testing the mesh's class.
void PbRegularCartesianGrid3D::meshCrossSection(PoMeshCrossSection* rep) const
{
  rep->regularGrid3DCrossSection(this);
}

// Spells the uniform grid out as three position arrays, then cuts it. A nonzero axisPath tries
// axisSection first; when that returns false, or axisPath is 0, the section comes from
// gridSection.
PoMeshCrossSection::SectionGrid PoMeshCrossSection::regularGrid3DSection(const PbRegularCartesianGrid3D* mesh,
                                                                         const float* values, int perNode, int axisPath)
{
  beginIntersection(mesh);
  int counts[3] = {0, 0, 0};
  float min[3], max[3];
  mesh->getGeometry(counts[0], counts[1], counts[2], min[0], min[1], min[2], max[0], max[1], max[2]);
  // As the grid places its nodes.
  std::vector<float> positions[3];
  // These point into positions, which must therefore outlive both section calls below.
  const float* axes[3];
  for (int a = 0; a < 3; ++a) {
    tessaro::uniformaxis::uniformAxis(min[a], max[a], counts[a], positions[a]);
    // Taken only after uniformAxis has filled the vector, since resizing could move its storage
    // and leave the pointer stale.
    axes[a] = positions[a].data();
  }
  auto at = [&](int axis, int n) { return axes[axis][n]; };
  SectionGrid grid;
  // The local grid is returned only when axisSection reports success; otherwise whatever it left
  // there is dropped.
  if (axisPath && axisSection(counts, at, values, perNode, TRUE, grid))
    return grid;
  return gridSection(counts, axes, nullptr, values, perNode);
}

void PoMeshCrossSection::regularGrid3DCrossSection(const PbRegularCartesianGrid3D* mesh)
{
  // buildCrossSection supplies values, perNode and axisPath; the lambda adds only the mesh, which
  // it holds as a plain pointer.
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
  // The node positions of each axis taken once, as the grid places them.
  int n[3] = {0, 0, 0};
  float min[3], max[3];
  mesh->getGeometry(n[0], n[1], n[2], min[0], min[1], min[2], max[0], max[1], max[2]);
  std::vector<float> positions[3];
  // Holds bare pointers into positions, so both must stay in scope until gridSkin returns.
  GridNodes nodes;
  for (int a = 0; a < 3; ++a) {
    tessaro::uniformaxis::uniformAxis(min[a], max[a], n[a], positions[a]);
    nodes.axes[a] = positions[a].data();
  }
  gridSkin(mesh, nodes, FALSE);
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

// Gives drawCrossContour the cutting step for this grid; the skeleton uses the same
// regularGrid3DBoundaryCut, so a change to that cut shows in both.
void PoMeshCrossContour::regularGrid3DCrossContour(const PbRegularCartesianGrid3D* mesh)
{
  drawCrossContour(mesh, [this, mesh](const float* values, const SbPlane& plane, std::vector<int>& segments) {
    regularGrid3DBoundaryCut(mesh, values, plane, segments);
  });
}

void PoMeshSkeleton::regularGrid3DSkeleton(const PbRegularCartesianGrid3D* mesh, const float* values, float* xs,
                                           float* ys, float* zs)
{
  // Bundled in axis order, x at 0 to z at 2. The arrays belong to the caller and nothing here
  // allocates or frees them.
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
