// Builders of the 3D mesh representations for PbCartesianGrid3D (curvilinear grid: an x, a y and a z per node).

#include <Tessaro/mesh/PbCartesianGrid3D.h>
#include <Tessaro/meshnodes/PoMeshSkin.h>
#include <Tessaro/meshnodes/PoMeshCrossContour.h>
#include <Tessaro/meshnodes/PoMeshSkeleton.h>
#include <Tessaro/streamnodes/PoMesh3DVec.h>

#include "CrossSectionGrids.h"

void PbCartesianGrid3D::meshCrossSection(PoMeshCrossSection* rep) const
{
  rep->cartGrid3DCrossSection(this);
}

PoMeshCrossSection::SectionGrid PoMeshCrossSection::cartGrid3DSection(const PbCartesianGrid3D* mesh,
                                                                      const float* values, int perNode)
{
  beginIntersection(mesh);
  int numX = 0, numY = 0, numZ = 0;
  const float *x = nullptr, *y = nullptr, *z = nullptr;
  mesh->PbGrid3D::getGeometry(numX, numY, numZ, x, y, z);
  if (!x || !y || !z)
    return SectionGrid();
  return gridSection(
    numX, numY, numZ,
    [&](int i, int j, int k) {
      const int n = (i * numY + j) * numZ + k;
      return SbVec3f(x[n], y[n], z[n]);
    },
    [](int, int, int&, int&) {}, values, perNode, nullptr);
}

void PoMeshCrossSection::cartGrid3DCrossSection(const PbCartesianGrid3D* mesh)
{
  buildCrossSection(
    mesh, [this, mesh](const float* values, int perNode, int) { return cartGrid3DSection(mesh, values, perNode); });
}

void PbCartesianGrid3D::meshSkin(PoMeshSkin* rep) const
{
  rep->cartGrid3DSkin(this);
}

// The curved grid's sides get one normal per vertex.
void PoMeshSkin::cartGrid3DSkin(const PbCartesianGrid3D* mesh)
{
  gridSkin(
    mesh, [mesh](int i, int j, int k) { return mesh->getNodeCoord(i, j, k); }, TRUE);
}

// ---------------------------------------------------------------------------------------------
// Cross contour and skeleton: the plane cuts of the mesh boundary

void PbCartesianGrid3D::meshCrossContour(PoMeshCrossContour* rep) const
{
  rep->cartGrid3DCrossContour(this);
}

void PbCartesianGrid3D::meshSkeleton(PoMeshSkeleton* rep, const float* values, float* xs, float* ys, float* zs) const
{
  rep->cartGrid3DSkeleton(this, values, xs, ys, zs);
}

void PoMeshCrossContour::cartGrid3DCrossContour(const PbCartesianGrid3D* mesh)
{
  drawCrossContour(mesh, [this, mesh](const float* values, const SbPlane& plane, std::vector<int>& segments) {
    cartGrid3DBoundaryCut(mesh, values, plane, segments);
  });
}

void PoMeshSkeleton::cartGrid3DSkeleton(const PbCartesianGrid3D* mesh, const float* values, float* xs, float* ys,
                                        float* zs)
{
  float* const positions[3] = {xs, ys, zs};
  drawSkeleton(values, positions, [this, mesh](const float* v, const SbPlane& plane, std::vector<int>& segments) {
    cartGrid3DBoundaryCut(mesh, v, plane, segments);
  });
}

// ---------------------------------------------------------------------------------------------
// Vector glyphs: every node in node order

void PbCartesianGrid3D::mesh3DVec(PoMesh3DVec* rep) const
{
  rep->cartGrid3DVec(this);
}

void PoMesh3DVec::cartGrid3DVec(const PbCartesianGrid3D* mesh)
{
  offerNodes(mesh);
}
