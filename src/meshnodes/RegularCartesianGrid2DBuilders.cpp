// Builders of the mesh representations for PbRegularCartesianGrid2D (uniform grid over
// [xmin, xmax] x [ymin, ymax], node (i, j) at index i*numY + j).

#include "MeshBuilders.h"
#include "internal/GridSupport.h"
#include <Tessaro/streamnodes/PoMesh2DVec.h>

#include <Tessaro/mesh/PbRegularCartesianGrid2D.h>

namespace {

// The node positions along one axis, as the grid places them: min + i step computed in double, so
// that the last node is the maximum exactly (a running sum of the float step drifts).
std::vector<float> axisPositions(int count, float min, float max)
{
  std::vector<float> positions(size_t(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i)
    positions[size_t(i)] = tessaro::gridsupport::uniformNode(min, max, count, i);
  return positions;
}

meshbuild::FilledSurface filledSurface(const PbRegularCartesianGrid2D& mesh, const float* z)
{
  int numX = 0, numY = 0;
  float xmin = 0.0f, ymin = 0.0f, xmax = 0.0f, ymax = 0.0f;
  mesh.getGeometry(numX, numY, xmin, ymin, xmax, ymax);
  const std::vector<float> x = axisPositions(numX, xmin, xmax);
  const std::vector<float> y = axisPositions(numY, ymin, ymax);
  return meshbuild::gridSurface(numX, numY, z, [&](int i, int j) { return SbVec2f(x[size_t(i)], y[size_t(j)]); });
}

} // namespace

void PbRegularCartesianGrid2D::meshFilled(PoMeshFilled* rep) const
{
  rep->regularCartGridFilled(this);
}

void PoMeshFilled::regularCartGridFilled(const PbRegularCartesianGrid2D* mesh)
{
  buildFilled(mesh, [mesh](const float* z) { return filledSurface(*mesh, z); });
}

void PbRegularCartesianGrid2D::meshLines(PoMeshLines* rep) const
{
  rep->regularCartGridLines(this);
}

void PoMeshLines::regularCartGridLines(const PbRegularCartesianGrid2D* mesh)
{
  buildLines(mesh, [mesh](const float* z) { return filledSurface(*mesh, z); });
}

// ---------------------------------------------------------------------------------------------
// Vector glyphs: every node in node order

void PbRegularCartesianGrid2D::mesh2DVec(PoMesh2DVec* rep) const
{
  rep->regularCartGrid2DVec(this);
}

void PoMesh2DVec::regularCartGrid2DVec(const PbRegularCartesianGrid2D* mesh)
{
  offerNodes(mesh);
}
