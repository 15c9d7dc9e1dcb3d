// Builders of the 3D mesh representations for PbRegularCartesianGrid3D (uniform grid over a box).

#include <Tessaro/mesh/PbRegularCartesianGrid3D.h>

#include "CrossSectionGrids.h"

void PbRegularCartesianGrid3D::meshCrossSection(PoMeshCrossSection* rep) const
{
  rep->regularGrid3DCrossSection(this);
}

PoMeshCrossSection::SectionGrid PoMeshCrossSection::regularGrid3DSection(const PbRegularCartesianGrid3D* mesh,
                                                                         const float* values, int perNode,
                                                                         int axisPath)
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
  return gridSection(
    counts[0], counts[1], counts[2], [&](int i, int j, int k) { return SbVec3f(at(0, i), at(1, j), at(2, k)); },
    values, perNode);
}

void PoMeshCrossSection::regularGrid3DCrossSection(const PbRegularCartesianGrid3D* mesh)
{
  buildCrossSection(mesh, [this, mesh](const float* values, int perNode, int axisPath) {
    return regularGrid3DSection(mesh, values, perNode, axisPath);
  });
}
