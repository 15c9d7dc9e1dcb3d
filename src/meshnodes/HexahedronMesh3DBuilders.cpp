// Builders of the 3D mesh representations for PbHexahedronMesh3D (eight nodes per cell in the
// order of PbHexahedronCell).

#include <Tessaro/mesh/PbHexahedronMesh3D.h>
#include <Tessaro/meshnodes/PoMeshSkin.h>
#include <Tessaro/meshnodes/PoMeshCrossContour.h>
#include <Tessaro/meshnodes/PoMeshSkeleton.h>
#include <Tessaro/streamnodes/PoMesh3DVec.h>

#include <Tessaro/base/PbArrayOfLong.h>
#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/meshnodes/PoMesh3D.h>
#include <Tessaro/meshnodes/PoMeshCrossSection.h>

// The mesh hands itself to the representation, so that its concrete type picks the builder; the
// other mesh methods here dispatch the same way.
void PbHexahedronMesh3D::meshLevelSurfShapeIndices(PoMesh3D* rep, int orientation, const float* values) const
{
  rep->hexahedronMeshLevelSurfShapeIndices(this, orientation, values);
}

void PbHexahedronMesh3D::meshCrossSection(PoMeshCrossSection* rep) const
{
  rep->hexahedronMeshCrossSection(this);
}

// Classifies each cell by which of its eight nodes are flagged, and adds a surface part for the
// mixed cells only. The per-node flags come from beginLevelSurf, so it has to run before the loop.
void PoMesh3D::hexahedronMeshLevelSurfShapeIndices(const PbHexahedronMesh3D* mesh, int orientation,
                                                   const float* cellValues)
{
  const unsigned char* flags = nullptr;
  if (!beginLevelSurf(mesh, FALSE, flags))
    return;
  int numNodes = 0, numCells = 0;
  const float *x = nullptr, *y = nullptr, *z = nullptr;
  const int* cellNodes = nullptr;
  mesh->getGeometry(numNodes, x, y, z, numCells, cellNodes);
  if (!cellNodes || numCells <= 0)
    return;
  const PbCell* first = mesh->getCell(0);
  // The ordering of cell 0 stands for the whole mesh: when it is not 1, the side is swapped (0
  // becomes 1, 1 becomes 0). Without a first cell the orientation is kept.
  const int side = !first || first->getOrdering() == 1 ? orientation : 1 - orientation;
  const int perCell = cellValues ? 1 : 0;
  for (int c = 0; c < numCells; ++c) {
    const int* nodes = cellNodes + 8 * c;
    int caseId = 0;
    // Node b of the cell gives bit b: with only nodes 0 and 3 flagged, caseId is 1 + 8 = 9. Flags
    // must be 0 or 1, since a larger value would spill into the bits of other nodes.
    for (int b = 0; b < 8; ++b)
      caseId |= flags[nodes[b]] << b;
    // 0 and 255 mean that all eight nodes lie on the same side, so the surface does not pass
    // between them. cellValues may be null, hence the 0.0f passed in its place.
    if (caseId != 0 && caseId != 255)
      addHexahedronLevelSurfPart(caseId, nodes, side, perCell, perCell ? cellValues[c] : 0.0f);
  }
  addLevelSurfOptQuadrangle(perCell);
}

void PoMeshCrossSection::hexahedronMeshCrossSection(const PbHexahedronMesh3D* mesh)
{
  // The 8 is the node count per cell, the stride through the node indices; the callback's third
  // argument is not used.
  buildCrossSection(
    mesh, [this, mesh](const float* values, int perNode, int) { return indexedMeshSection(mesh, values, perNode, 8); });
}

void PbHexahedronMesh3D::meshSkin(PoMeshSkin* rep) const
{
  rep->hexahedronMeshSkin(this);
}

void PoMeshSkin::hexahedronMeshSkin(const PbHexahedronMesh3D* mesh)
{
  unstructuredSkin(mesh);
}

// ---------------------------------------------------------------------------------------------
// Cross contour and skeleton: the plane cuts of the mesh boundary

void PbHexahedronMesh3D::meshCrossContour(PoMeshCrossContour* rep) const
{
  rep->hexahedronMeshCrossContour(this);
}

void PbHexahedronMesh3D::meshSkeleton(PoMeshSkeleton* rep, const float* values, float* xs, float* ys, float* zs) const
{
  rep->hexahedronMeshSkeleton(this, values, xs, ys, zs);
}

void PoMeshCrossContour::hexahedronMeshCrossContour(const PbHexahedronMesh3D* mesh)
{
  drawCrossContour(mesh, [this, mesh](const float* values, const SbPlane& plane, std::vector<int>& segments) {
    indexedMeshBoundaryCut(mesh, values, plane, segments);
  });
}

void PoMeshSkeleton::hexahedronMeshSkeleton(const PbHexahedronMesh3D* mesh, const float* values, float* xs, float* ys,
                                            float* zs)
{
  float* const positions[3] = {xs, ys, zs};
  // The same boundary cut as for the cross contour, run on the values and plane that drawSkeleton
  // passes in.
  drawSkeleton(values, positions, [this, mesh](const float* v, const SbPlane& plane, std::vector<int>& segments) {
    indexedMeshBoundaryCut(mesh, v, plane, segments);
  });
}

// ---------------------------------------------------------------------------------------------
// Vector glyphs: every node in node order

void PbHexahedronMesh3D::mesh3DVec(PoMesh3DVec* rep) const
{
  rep->hexahedronMesh3DVec(this);
}

void PoMesh3DVec::hexahedronMesh3DVec(const PbHexahedronMesh3D* mesh)
{
  offerNodes(mesh);
}
