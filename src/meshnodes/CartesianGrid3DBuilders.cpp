// Builders of the 3D mesh representations for PbCartesianGrid3D (curvilinear grid: an x, a y and a z per node).

#include <Tessaro/mesh/PbCartesianGrid3D.h>
#include <Tessaro/meshnodes/PoMeshSkin.h>
#include <Tessaro/meshnodes/PoMeshCrossContour.h>
#include <Tessaro/meshnodes/PoMeshSkeleton.h>
#include <Tessaro/streamnodes/PoMesh3DVec.h>

#include "CrossSectionGrids.h"

// The representation hands itself to the mesh, and the mesh calls back the builder for its own
// type. The other mesh methods here work the same way.
void PbCartesianGrid3D::meshCrossSection(PoMeshCrossSection* rep) const
{
  rep->cartGrid3DCrossSection(this);
}

PoMeshCrossSection::SectionGrid PoMeshCrossSection::cartGrid3DSection(const PbCartesianGrid3D* mesh,
                                                                      const float* values, int perNode)
{
  beginIntersection(mesh);
  int counts[3] = {0, 0, 0};
  const float* nodes[3] = {nullptr, nullptr, nullptr};
  // The qualified name picks the base class version, which yields one flat array per coordinate; a
  // getGeometry declared in the derived class would hide it from a plain call.
  mesh->PbGrid3D::getGeometry(counts[0], counts[1], counts[2], nodes[0], nodes[1], nodes[2]);
  // One missing coordinate array is enough to return an empty section, though beginIntersection
  // has already run by then.
  if (!nodes[0] || !nodes[1] || !nodes[2])
    return SectionGrid();
  return gridSection(counts, nullptr, nodes, values, perNode);
}

void PoMeshCrossSection::cartGrid3DCrossSection(const PbCartesianGrid3D* mesh)
{
  // The section is computed when buildCrossSection calls the lambda, with the values and the
  // number per node it supplies. The third argument is not needed here.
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
  GridNodes nodes;
  int counts[3] = {0, 0, 0};
  // The counts only fill the parameter list; gridSkin gets the mesh itself and the coordinate
  // arrays.
  mesh->PbGrid3D::getGeometry(counts[0], counts[1], counts[2], nodes.coords[0], nodes.coords[1], nodes.coords[2]);
  gridSkin(mesh, nodes, TRUE);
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
  // drawCrossContour supplies the values and the plane, and the lambda adds the grid-specific cut
  // that fills segments. The skeleton uses a cut of the same name and arguments.
  drawCrossContour(mesh, [this, mesh](const float* values, const SbPlane& plane, std::vector<int>& segments) {
    cartGrid3DBoundaryCut(mesh, values, plane, segments);
  });
}

void PoMeshSkeleton::cartGrid3DSkeleton(const PbCartesianGrid3D* mesh, const float* values, float* xs, float* ys,
                                        float* zs)
{
  // Groups the caller's three buffers in x, y, z order; the pointers are fixed but the floats stay
  // writable.
  float* const positions[3] = {xs, ys, zs};
  // drawSkeleton is not given the mesh, so the lambda is its only link to this grid. It holds a
  // plain pointer and must not outlive the mesh.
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
