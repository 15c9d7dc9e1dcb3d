/*
 * Draws vector glyphs where a plane cuts a 3D mesh. The first class puts them on the cut itself,
 * at nodes lying on the plane and at crossed cell edges; the second samples a square grid of
 * points in the plane and falls back to the first when its spacing is not positive. Both check the
 * mesh with canDrawSection, then send points between startVectorField and finishVectorField.
 * Vectors go through project on their way to addVector.
 */
#include <Tessaro/streamnodes/PoMesh3DVecCrossSection.h>

#include <Tessaro/base/PbArrayOfFloat.h>
#include <Tessaro/base/PbArrayOfInt.h>
#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/mesh/PbMesh3D.h>

#include <Inventor/SbLine.h>
#include <Inventor/SbPlane.h>

#include <algorithm>
#include <cmath>
#include "internal/NodeLabel.h"

PO_KIT_SOURCE(PoMesh3DVecCrossSection);
PO_KIT_SOURCE(PoMesh3DVecGridCrossSection);

namespace {

// Beyond this many grid points a side the spacing is taken for a mistake.
const int MAX_GRID_SIDE = 4001;

} // namespace

void PoMesh3DVecCrossSection::initClass()
{
  PO_KIT_INIT_CLASS(PoMesh3DVecCrossSection, PoMesh3DVec, "PoMesh3DVec");
}

PoMesh3DVecCrossSection::PoMesh3DVecCrossSection()
{
  PO_KIT_CONSTRUCTOR(PoMesh3DVecCrossSection);
  PO_ADD_FIELD(plane, (SbPlane(SbVec3f(0.0f, 0.0f, 1.0f), 0.0f)));
  PO_ADD_FIELD(projectionType, (NO_PROJECTION));
  PO_DEFINE_ENUM_VALUE(ProjectionType, NO_PROJECTION);
  PO_DEFINE_ENUM_VALUE(ProjectionType, PROJECTION_ON_PLANE);
  PO_DEFINE_ENUM_VALUE(ProjectionType, PROJECTION_ON_NORMAL);
  PO_SET_ENUM_TYPE(projectionType, ProjectionType);
  PO_KIT_INIT_INSTANCE();
  watchFields({&plane, &projectionType});
  setDomainUsedForRebuild(FALSE);
  setLightModel(SoLightModel::PHONG);
}

PoMesh3DVecCrossSection::~PoMesh3DVecCrossSection() = default;

// Splits the vector along the plane's unit normal. With normal (0,0,1) the vector (1,2,3) gives
// (1,2,0) on the plane and (0,0,3) on the normal.
SbVec3f PoMesh3DVecCrossSection::project(const SbVec3f& vector) const
{
  const SbVec3f n = plane.getValue().getNormal();
  switch (projectionType.getValue()) {
  case PROJECTION_ON_PLANE: return vector - n * vector.dot(n);
  case PROJECTION_ON_NORMAL: return n * vector.dot(n);
  default: return vector;
  }
}

// A false result has already cleared the glyph parts, so the caller must simply return without
// starting a field.
bool PoMesh3DVecCrossSection::canDrawSection(const PbMesh3D* mesh)
{
  if (mesh && !mesh->isEmpty() && getVectors(mesh))
    return true;
  clearVectorParts();
  return false;
}

PoBase::RebuildEnd PoMesh3DVecCrossSection::buildParts()
{
  const PbMesh3D* mesh = m_resolvedMesh3D;
  if (canDrawSection(mesh)) {
    startVectorField();
    drawCellCuts(mesh);
    finishVectorField();
  }
  return REBUILT;
}

void PoMesh3DVecCrossSection::drawCellCuts(const PbMesh3D* mesh)
{
  const SbVec3f* vectors = getVectors(mesh);
  const int index = getValuesIndex();
  // Values can be interpolated along an edge only if they are bound to nodes; otherwise glyphs get
  // no scalar.
  const float* values =
    index >= 0 && mesh->getValuesBinding(index) == PbMesh::PER_NODE ? mesh->getValuesSet(index) : nullptr;
  SbPlane cut = plane.getValue();
  const SbVec3f n = cut.getNormal();
  const float d = cut.getDistanceFromOrigin();
  // Starts a new record of edges; entries from an earlier build would make addSurfPoint reject
  // edges not yet drawn.
  initSurfPointList();
  const float longest = mesh->getLongestEdgeLength();
  PbArrayOfInt onPlane(8, 8), edges(12, 12), edgeNodes(2, 2);
  PbArrayOfFloat params(12, 12);
  for (int c = 0; c < mesh->getNumCells(); ++c) {
    const PbCell* cell = mesh->getCell(c);
    if (!cell)
      continue;
    if (!(n.dot(cell->getNodeCoord(0)) - d < longest))
      continue;
    // The arrays are reused for each cell, so the results of the last one are cleared first.
    onPlane.empty();
    edges.empty();
    params.empty();
    cell->getEdgesCrossingPlane(cut, onPlane, edges, &params);
    // Nodes on the plane come once for every cell examined that holds them.
    for (int k = 0; k < onPlane.getNum(); ++k) {
      // onPlane holds positions within the cell, while the vectors and values are indexed by mesh
      // node; getNodeIndex converts.
      const int node = cell->getNodeIndex(onPlane[k]);
      addVector(cell->getNodeCoord(onPlane[k]), project(vectors[node]), values ? values + node : nullptr);
    }
    for (int e = 0; e < edges.getNum(); ++e) {
      cell->getNodesIndexOfEdge(edges[e], edgeNodes);
      if (edgeNodes.getNum() < 2)
        continue;
      // These are mesh node indices, so they serve for vectors, values and coordinates, and name
      // the edge in the same way for each cell that shares it.
      const int a = edgeNodes[0];
      const int b = edgeNodes[1];
      int point = 0;
      // An edge shared by several cells is drawn once.
      if (!addSurfPoint(a, b, point))
        continue;
      // t is the fraction of the way from a to b. With t = 0.25, values of 10 at a and 20 at b
      // give 12.5.
      const float t = params[e];
      const SbVec3f pa = mesh->getNodeCoord(a);
      const SbVec3f anchor = pa + (mesh->getNodeCoord(b) - pa) * t;
      const SbVec3f vector = vectors[a] + (vectors[b] - vectors[a]) * t;
      // The colour is that of the values at the glyph's point, as its vector.
      const float value = values ? values[a] + (values[b] - values[a]) * t : 0.0f;
      // value lives for this pass of the loop only, so the pointer must not be kept after the
      // call.
      addVector(anchor, project(vector), values ? &value : nullptr);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Grid of points in the plane

void PoMesh3DVecGridCrossSection::initClass()
{
  PO_KIT_INIT_CLASS(PoMesh3DVecGridCrossSection, PoMesh3DVecCrossSection, "PoMesh3DVecCrossSection");
}

PoMesh3DVecGridCrossSection::PoMesh3DVecGridCrossSection()
{
  PO_KIT_CONSTRUCTOR(PoMesh3DVecGridCrossSection);
  PO_ADD_FIELD(gridSpacing, (0.05f));
  PO_KIT_INIT_INSTANCE();
  watchFields({&gridSpacing});
  setDomainUsedForRebuild(FALSE);
  setLightModel(SoLightModel::PHONG);
}

PoMesh3DVecGridCrossSection::~PoMesh3DVecGridCrossSection() = default;

// Lays a k by k grid around the mesh centre projected onto the plane, and draws a glyph at each
// point that falls in a cell. The spacing is a fraction of the longest side of the bounding box.
PoBase::RebuildEnd PoMesh3DVecGridCrossSection::buildParts()
{
  const float spacing = gridSpacing.getValue();
  // The negated test also sends a spacing that is not a number to the cell cuts.
  if (!(spacing > 0.0f)) {
    return inherited::buildParts();
  }
  const PbMesh3D* mesh = m_resolvedMesh3D;
  if (!canDrawSection(mesh)) {
    return REBUILT;
  }
  const SbBox3f box = mesh->getBoundingBox();
  const SbVec3f centre = box.getCenter();
  const SbPlane cut = plane.getValue();
  const SbVec3f n = cut.getNormal();
  SbVec3f origin;
  float sx = 0, sy = 0, sz = 0;
  box.getSize(sx, sy, sz);
  const float side = std::max(sx, std::max(sy, sz));
  const float step = spacing * side;
  // The side cancels out: a spacing of 0.05 gives 34.8. A box without extent gives 0 and no glyph.
  const double count = step > 0.0f ? double(side) * 1.74 / double(step) : 0.0;
  startVectorField();
  // The line through the centre along the normal meets the plane at the grid's middle. Finishing
  // without any vector replaces glyphs of an earlier build.
  if (!cut.intersect(SbLine(centre, centre + n), origin) || !(count >= 1.0)) {
    finishVectorField();
    return REBUILT;
  }
  // Tested before the conversion to int, which a tiny spacing could overflow.
  if (count > MAX_GRID_SIDE) {
    PoDebugError::post("PoMesh3DVecGridCrossSection::rebuild",
                       "%s: gridSpacing %g makes %.0f points a side; the grid may have at most %d (no glyph drawn)",
                       tessaro::nodelabel::of(this), double(spacing), count, MAX_GRID_SIDE);
    finishVectorField();
    return REBUILT;
  }
  // An odd k puts one point exactly on origin: 34.8 becomes 34, then 35, with 17 steps to either
  // side.
  int k = int(count);
  if (k % 2 == 0)
    ++k;
  // (-ny, nx, 0) is at right angles to the normal but vanishes for a normal along Z, so X is used
  // there.
  SbVec3f u = n[0] == 0.0f && n[1] == 0.0f ? SbVec3f(1, 0, 0) : SbVec3f(-n[1], n[0], 0);
  u.normalize();
  // The cross product is taken while u still has length 1, so w has length 1 too; only then are
  // both scaled to the step.
  SbVec3f w = n.cross(u);
  u *= step;
  w *= step;
  const SbVec3f first = origin - (u + w) * float((k - 1) / 2);
  const SbVec3f* vectors = getVectors(mesh);
  const int index = getValuesIndex();
  const float* values =
    index >= 0 && mesh->getValuesBinding(index) == PbMesh::PER_NODE ? mesh->getValuesSet(index) : nullptr;
  const PbCell* hint = nullptr;
  for (int i = 0; i < k; ++i)
    for (int j = 0; j < k; ++j) {
      const SbVec3f p = first + u * float(i) + w * float(j);
      // A cheap test that spares the cell search for points outside the box.
      if (!box.intersect(p))
        continue;
      SbVec3f pcoord;
      // The previous point's cell is the first guess: neighbours along a row share cells.
      const PbCell* cell =
        hint ? mesh->findContainingCell(p, 0.0f, pcoord, hint) : mesh->findContainingCell(p, 0.0f, pcoord);
      if (!cell)
        continue;
      hint = cell;
      const float value = values ? cell->getValue(pcoord, values) : 0.0f;
      addVector(p, project(cell->getValue(pcoord, vectors)), values ? &value : nullptr);
    }
  finishVectorField();
  return REBUILT;
}
