// Builders of the 3D mesh representations for PbParalCartesianGrid3D (rectilinear grid: one coordinate per node layer
// along each axis).

#include <Tessaro/mesh/PbParalCartesianGrid3D.h>
#include <Tessaro/meshnodes/PoMeshSkin.h>
#include <Tessaro/meshnodes/PoMeshCrossContour.h>
#include <Tessaro/meshnodes/PoMeshSkeleton.h>
#include <Tessaro/streamnodes/PoMesh3DVec.h>

#include "CrossSectionGrids.h"

void PbParalCartesianGrid3D::meshCrossSection(PoMeshCrossSection* rep) const
{
  rep->paralCartGrid3DCrossSection(this);
}

PoMeshCrossSection::SectionGrid PoMeshCrossSection::paralCartGrid3DSection(const PbParalCartesianGrid3D* mesh,
                                                                           const float* values, int perNode,
                                                                           int axisPath)
{
  beginIntersection(mesh);
  int counts[3] = {0, 0, 0};
  const float* axes[3] = {nullptr, nullptr, nullptr};
  mesh->PbGrid3D::getGeometry(counts[0], counts[1], counts[2], axes[0], axes[1], axes[2]);
  if (!axes[0] || !axes[1] || !axes[2])
    return SectionGrid();
  SectionGrid grid;
  if (axisPath && axisSection(
                    counts, [&](int axis, int n) { return axes[axis][n]; }, values, perNode, FALSE, grid))
    return grid;
  return gridSection(counts, axes, nullptr, values, perNode);
}

void PoMeshCrossSection::paralCartGrid3DCrossSection(const PbParalCartesianGrid3D* mesh)
{
  buildCrossSection(mesh, [this, mesh](const float* values, int perNode, int axisPath) {
    return paralCartGrid3DSection(mesh, values, perNode, axisPath);
  });
}

void PbParalCartesianGrid3D::meshSkin(PoMeshSkin* rep) const
{
  rep->paralCartGrid3DSkin(this);
}

void PoMeshSkin::paralCartGrid3DSkin(const PbParalCartesianGrid3D* mesh)
{
  GridNodes nodes;
  int counts[3] = {0, 0, 0};
  mesh->PbGrid3D::getGeometry(counts[0], counts[1], counts[2], nodes.axes[0], nodes.axes[1], nodes.axes[2]);
  gridSkin(mesh, nodes, FALSE);
}

// ---------------------------------------------------------------------------------------------
// Cross contour and skeleton: the plane cuts of the mesh boundary

void PbParalCartesianGrid3D::meshCrossContour(PoMeshCrossContour* rep) const
{
  rep->paralCartGrid3DCrossContour(this);
}

void PbParalCartesianGrid3D::meshSkeleton(PoMeshSkeleton* rep, const float* values, float* xs, float* ys,
                                          float* zs) const
{
  rep->paralCartGrid3DSkeleton(this, values, xs, ys, zs);
}

void PoMeshCrossContour::paralCartGrid3DCrossContour(const PbParalCartesianGrid3D* mesh)
{
  drawCrossContour(mesh, [this, mesh](const float* values, const SbPlane& plane, std::vector<int>& segments) {
    paralCartGrid3DBoundaryCut(mesh, values, plane, segments);
  });
}

void PoMeshSkeleton::paralCartGrid3DSkeleton(const PbParalCartesianGrid3D* mesh, const float* values, float* xs,
                                             float* ys, float* zs)
{
  float* const positions[3] = {xs, ys, zs};
  drawSkeleton(values, positions, [this, mesh](const float* v, const SbPlane& plane, std::vector<int>& segments) {
    paralCartGrid3DBoundaryCut(mesh, v, plane, segments);
  });
}

// ---------------------------------------------------------------------------------------------
// Vector glyphs: every node in node order

void PbParalCartesianGrid3D::mesh3DVec(PoMesh3DVec* rep) const
{
  rep->paralCartGrid3DVec(this);
}

void PoMesh3DVec::paralCartGrid3DVec(const PbParalCartesianGrid3D* mesh)
{
  offerNodes(mesh);
}
