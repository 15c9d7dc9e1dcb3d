// The level-surface builder shared by the three 3D grids (node (i, j, k) at (i*numY + j)*numZ + k).

#include <Tessaro/mesh/PbGrid3D.h>
#include <Tessaro/meshnodes/PoMeshSkin.h>

#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/base/PbArrayOfLong.h>
#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/meshnodes/PoMesh3D.h>

void PbGrid3D::meshLevelSurfShapeIndices(PoMesh3D* rep, int orientation, const float* values) const
{
  rep->grid3DLevelSurfShapeIndices(this, orientation, values);
}

void PoMesh3D::grid3DLevelSurfShapeIndices(const PbGrid3D* mesh, int orientation, const float* cellValues)
{
  const unsigned char* f = nullptr;
  if (!beginLevelSurf(mesh, FALSE, f))
    return;
  int numX = 0, numY = 0, numZ = 0;
  mesh->getDim(numX, numY, numZ);
  if (numX < 2 || numY < 2 || numZ < 2)
    return;
  const PbCell* first = mesh->getCell(0);
  const int side = !first || first->getOrdering() == 1 ? orientation : 1 - orientation;
  const int perCell = cellValues ? 1 : 0;
  const int sj = numZ;
  const int si = numY * numZ;
  int nodes[8];
  for (int i = 0; i + 1 < numX; ++i)
    for (int j = 0; j + 1 < numY; ++j) {
      const int row = (i * numY + j) * numZ;
      const int cellRow = (i * (numY - 1) + j) * (numZ - 1);
      // Cell nodes: the k+1 face (i,j) (i,j+1) (i+1,j+1) (i+1,j) as bits 0-3, then the k face in
      // the same order as bits 4-7; each cell's k+1 face is the next cell's k face.
      unsigned lower = f[row] | f[row + sj] << 1 | f[row + si + sj] << 2 | f[row + si] << 3;
      for (int k = 0; k + 1 < numZ; ++k) {
        const int b = row + k;
        const unsigned upper = f[b + 1] | f[b + sj + 1] << 1 | f[b + si + sj + 1] << 2 | f[b + si + 1] << 3;
        const int caseId = int(upper | lower << 4);
        lower = upper;
        if (caseId == 0 || caseId == 255)
          continue;
        nodes[0] = b + 1;
        nodes[1] = b + sj + 1;
        nodes[2] = b + si + sj + 1;
        nodes[3] = b + si + 1;
        nodes[4] = b;
        nodes[5] = b + sj;
        nodes[6] = b + si + sj;
        nodes[7] = b + si;
        addHexahedronLevelSurfPart(caseId, nodes, side, perCell, perCell ? cellValues[cellRow + k] : 0.0f);
      }
    }
  addLevelSurfOptQuadrangle(perCell);
}

void PbGrid3D::meshSkinFilter(PoMeshSkin* rep, const PoCellFilter* filter) const
{
  rep->grid3DSkinFilter(this, filter);
}
