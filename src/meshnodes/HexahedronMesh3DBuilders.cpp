// Builders of the 3D mesh representations for PbHexahedronMesh3D (eight nodes per cell in the
// order of PbHexahedronCell).

#include <Tessaro/mesh/PbHexahedronMesh3D.h>
#include <Tessaro/meshnodes/PoMeshSkin.h>

#include <Tessaro/base/PbArrayOfLong.h>
#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/meshnodes/PoMesh3D.h>
#include <Tessaro/meshnodes/PoMeshCrossSection.h>

void PbHexahedronMesh3D::meshLevelSurfShapeIndices(PoMesh3D* rep, int orientation, const float* values) const
{
  rep->hexahedronMeshLevelSurfShapeIndices(this, orientation, values);
}

void PbHexahedronMesh3D::meshCrossSection(PoMeshCrossSection* rep) const
{
  rep->hexahedronMeshCrossSection(this);
}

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
  const int side = !first || first->getOrdering() == 1 ? orientation : 1 - orientation;
  const int perCell = cellValues ? 1 : 0;
  for (int c = 0; c < numCells; ++c) {
    const int* nodes = cellNodes + 8 * c;
    int caseId = 0;
    for (int b = 0; b < 8; ++b)
      caseId |= flags[nodes[b]] << b;
    if (caseId != 0 && caseId != 255)
      addHexahedronLevelSurfPart(caseId, nodes, side, perCell, perCell ? cellValues[c] : 0.0f);
  }
  addLevelSurfOptQuadrangle(perCell);
}

void PoMeshCrossSection::hexahedronMeshCrossSection(const PbHexahedronMesh3D* mesh)
{
  buildCrossSection(mesh, [this, mesh](const float* values, int perNode, int) {
    return indexedMeshSection(mesh, values, perNode, 8);
  });
}

void PbHexahedronMesh3D::meshSkin(PoMeshSkin* rep) const
{
  rep->hexahedronMeshSkin(this);
}

void PoMeshSkin::hexahedronMeshSkin(const PbHexahedronMesh3D* mesh)
{
  unstructuredSkin(mesh);
}
