#ifndef TESSARO_CHARTNODEVALUES_H
#define TESSARO_CHARTNODEVALUES_H

#include <Tessaro/mesh/PbMesh.h>

// The values set `index` of a chart's mesh when it holds one value per node, else null. A set
// bound per cell holds no value on a 1D mesh (which has no cell), so reading it per node would
// run past its end: the charts treat it as missing.
inline const float* chartNodeValues(const PbMesh* mesh, int index)
{
  if (!mesh)
    return nullptr;
  const float* values = mesh->getValuesSet(index);
  if (!values || mesh->getValuesBinding(index) != PbMesh::PER_NODE)
    return nullptr;
  return values;
}

// The nodes with a non-finite abscissa or ordinate that the last chart-geometry call of this
// thread met (PbMesh1D::getXYGeometry and its variants): the kits leave them out and report
// this count.
int chartNonFiniteNodes();

#endif
