#ifndef TESSARO_MESH_FIELD_KINDS_H
#define TESSARO_MESH_FIELD_KINDS_H
// One entry per mesh field: the field, its property node and a small sample geometry with
// something particular to show (uneven spacing, z or no z, mixed cell sizes).

#include <Tessaro/meshfields/PoSFIrregularMesh1D.h>
#include <Tessaro/meshfields/PoSFRegularMesh1D.h>
#include <Tessaro/properties/PoIrregularMesh1D.h>
#include <Tessaro/properties/PoRegularMesh1D.h>

struct IrregularMesh1DKind {
  using Field = PoSFIrregularMesh1D;
  using Node = PoIrregularMesh1D;
  static void setSample(Field& field)
  {
    const float x[] = {-1.0f, 0.5f, 2.0f, 3.25f, 7.0f};
    field.setGeometry(5, x);
  }
};

struct RegularMesh1DKind {
  using Field = PoSFRegularMesh1D;
  using Node = PoRegularMesh1D;
  static void setSample(Field& field) { field.setGeometry(6, -1.5f, 4.0f); }
};

#define TESSARO_MESH_FIELD_KINDS IrregularMesh1DKind, RegularMesh1DKind

#endif
