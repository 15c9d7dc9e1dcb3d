/*
 * Gives the typed mesh-field tests one traits struct per field type, so that a single test body
 * can run over all of them. A test takes the field class from Field and the property node from
 * Node, then fills a field through setSample for finite geometry or setNonFiniteSample for
 * geometry with NaN and infinities. Both pass small tables or plain numbers to the field's
 * setGeometry, whose arguments follow the kind of mesh. The macro at the end hands the structs to
 * a test suite as one list.
 */
#ifndef TESSARO_MESH_FIELD_KINDS_H
#define TESSARO_MESH_FIELD_KINDS_H
// One entry per mesh field: the field, its property node and a small sample geometry with
// something particular to show (uneven spacing, z or no z, mixed cell sizes).

#include <Tessaro/meshfields/PoSFCartesianGrid2D.h>
#include <Tessaro/meshfields/PoSFCartesianGrid3D.h>
#include <Tessaro/meshfields/PoSFHexahedronMesh3D.h>
#include <Tessaro/meshfields/PoSFIndexedMesh2D.h>
#include <Tessaro/meshfields/PoSFIndexedMesh3D.h>
#include <Tessaro/meshfields/PoSFIrregularMesh1D.h>
#include <Tessaro/meshfields/PoSFParalCartesianGrid2D.h>
#include <Tessaro/meshfields/PoSFParalCartesianGrid3D.h>
#include <Tessaro/meshfields/PoSFPolarGrid2D.h>
#include <Tessaro/meshfields/PoSFQuadrangleMesh2D.h>
#include <Tessaro/meshfields/PoSFRegularCartesianGrid2D.h>
#include <Tessaro/meshfields/PoSFRegularCartesianGrid3D.h>
#include <Tessaro/meshfields/PoSFRegularMesh1D.h>
#include <Tessaro/meshfields/PoSFTetrahedronMesh3D.h>
#include <Tessaro/meshfields/PoSFTriangleMesh2D.h>
#include <Tessaro/properties/PoCartesianGrid2D.h>
#include <Tessaro/properties/PoCartesianGrid3D.h>
#include <Tessaro/properties/PoHexahedronMesh3D.h>
#include <Tessaro/properties/PoIndexedMesh2D.h>
#include <Tessaro/properties/PoIndexedMesh3D.h>
#include <Tessaro/properties/PoIrregularMesh1D.h>
#include <Tessaro/properties/PoParalCartesianGrid2D.h>
#include <Tessaro/properties/PoParalCartesianGrid3D.h>
#include <Tessaro/properties/PoPolarGrid2D.h>
#include <Tessaro/properties/PoQuadrangleMesh2D.h>
#include <Tessaro/properties/PoRegularCartesianGrid2D.h>
#include <Tessaro/properties/PoRegularCartesianGrid3D.h>
#include <Tessaro/properties/PoRegularMesh1D.h>
#include <Tessaro/properties/PoTetrahedronMesh3D.h>
#include <Tessaro/properties/PoTriangleMesh2D.h>

#include <limits>
#include <vector>

// Non-finite coordinates as an application may hand them to a mesh.
const float c_coordNaN = std::numeric_limits<float>::quiet_NaN();
const float c_coordInf = std::numeric_limits<float>::infinity();

// A unit cube (nodes 0-3 at z = 0, 4-7 at z = 1, counter-clockwise from the origin), two apexes
// (8 above, 9 below) and a node 10 beside it.
struct CubeNodes {
  // The three lists must stay the same length, because count() looks at x alone and its result is
  // passed along with all three pointers. Node 6 reads down the columns as (1, 1, 1) and apex 9 as
  // (0.5, 0.5, -1).
  std::vector<float> x = {0, 1, 1, 0, 0, 1, 1, 0, 0.5f, 0.5f, 2};
  std::vector<float> y = {0, 0, 1, 1, 0, 0, 1, 1, 0.5f, 0.5f, 0};
  std::vector<float> z = {0, 0, 0, 0, 1, 1, 1, 1, 2, -1, 0};
  int count() const { return int(x.size()); }
};

struct CartesianGrid3DKind {
  using Field = PoSFCartesianGrid3D;
  using Node = PoCartesianGrid3D;
  static void setSample(Field& field)
  {
    // 2 x 2 x 2 nodes, node (i, j, k) at index (i*2 + j)*2 + k, slightly sheared.
    std::vector<float> x, y, z;
    // k runs fastest, so the push order gives the index formula above. Node (1, 0, 1) is pushed
    // sixth, at index (1*2 + 0)*2 + 1 = 5, with coordinates (1.25, 0, 1.5).
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 2; ++k) {
          x.push_back(float(i) + 0.25f * float(k));
          y.push_back(float(j) * 1.5f);
          z.push_back(float(k) + 0.5f * float(i));
        }
    field.setGeometry(2, 2, 2, x.data(), y.data(), z.data());
  }
  // The sample with a NaN, an infinity and a minus infinity in its x, y and z lists.
  static void setNonFiniteSample(Field& field)
  {
    std::vector<float> x(8), y(8), z(8);
    for (int n = 0; n < 8; ++n) {
      x[size_t(n)] = float(n / 4);
      y[size_t(n)] = float((n / 2) % 2);
      z[size_t(n)] = float(n % 2);
    }
    // The bad values go to nodes 1, 2 and 3, one axis each, so each of these nodes keeps two
    // finite coordinates. Nodes 4 to 7, the face at x = 1, stay finite.
    x[1] = c_coordNaN;
    y[2] = c_coordInf;
    z[3] = -c_coordInf;
    field.setGeometry(2, 2, 2, x.data(), y.data(), z.data());
  }
};

struct ParalCartesianGrid3DKind {
  using Field = PoSFParalCartesianGrid3D;
  using Node = PoParalCartesianGrid3D;
  static void setSample(Field& field)
  {
    // One short list per axis instead of one entry per node: 3 + 2 + 2 numbers describe 12 nodes.
    // The x steps are 1 and 2, so a reader that assumed even spacing would give a different mesh.
    const float x[] = {0, 1, 3}, y[] = {0, 2}, z[] = {-1, 1};
    field.setGeometry(3, 2, 2, x, y, z);
  }
  static void setNonFiniteSample(Field& field)
  {
    // An entry here belongs to a whole plane of nodes. x[1] spoils 4 of the 12 nodes, y[0] and
    // z[1] spoil 6 each, and the two nodes with x of 0 or 3, y = 2 and z = -1 remain finite.
    const float x[] = {0, c_coordNaN, 3}, y[] = {c_coordInf, 2}, z[] = {-1, -c_coordInf};
    field.setGeometry(3, 2, 2, x, y, z);
  }
};

struct RegularCartesianGrid3DKind {
  using Field = PoSFRegularCartesianGrid3D;
  using Node = PoRegularCartesianGrid3D;
  static void setSample(Field& field) { field.setGeometry(3, 2, 2, 0, -1, 0, 2, 1, 0.5f); }
  static void setNonFiniteSample(Field& field)
  {
    field.setGeometry(3, 2, 2, c_coordNaN, -1, -c_coordInf, 2, c_coordInf, 0.5f);
  }
};

struct IndexedMesh3DKind {
  using Field = PoSFIndexedMesh3D;
  using Node = PoIndexedMesh3D;
  static void setSample(Field& field)
  {
    const CubeNodes n;
    // A hexahedron, a pyramid on its top, a tetrahedron under it and a wedge beside it.
    const int index[] = {0, 1, 2, 3, 4, 5, 6, 7, 4, 5, 6, 7, 8, 0, 1, 2, 9, 1, 10, 2, 5, 10, 6};
    // Each entry is the node count of a cell and decides how much of index that cell takes: 8 + 5
    // + 4 + 6 = 23, the length of index. Changing one table without the other shifts the cells
    // after it.
    const int type[] = {8, 5, 4, 6};
    field.setGeometry(n.count(), n.x.data(), n.y.data(), n.z.data(), 4, index, type);
  }
  static void setNonFiniteSample(Field& field)
  {
    CubeNodes n;
    // Nodes 1, 6 and 10 leave no cell with all its corners finite: the pyramid contains 6, the
    // tetrahedron 1, the hexahedron both and the wedge all three.
    n.x[1] = c_coordNaN;
    n.y[6] = c_coordInf;
    n.z[10] = -c_coordInf;
    const int index[] = {0, 1, 2, 3, 4, 5, 6, 7, 4, 5, 6, 7, 8, 0, 1, 2, 9, 1, 10, 2, 5, 10, 6};
    const int type[] = {8, 5, 4, 6};
    field.setGeometry(n.count(), n.x.data(), n.y.data(), n.z.data(), 4, index, type);
  }
};

struct HexahedronMesh3DKind {
  using Field = PoSFHexahedronMesh3D;
  using Node = PoHexahedronMesh3D;
  static void setSample(Field& field)
  {
    // Two cubes side by side along x.
    std::vector<float> x, y, z;
    // Node numbers come out as layer*6 + i*2 + j, which the index table below relies on: layer 1,
    // i = 2, j = 0 is node 10 at (2, 0, 1).
    for (int layer = 0; layer < 2; ++layer)
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) {
          x.push_back(float(i));
          y.push_back(float(j));
          z.push_back(float(layer));
        }
    // Eight entries per cell, the z = 0 face followed by the same walk at z = 1, six nodes higher.
    // Nodes 2, 3, 8 and 9 appear in both cells, as the shared face.
    const int index[] = {0, 2, 3, 1, 6, 8, 9, 7, 2, 4, 5, 3, 8, 10, 11, 9};
    field.setGeometry(12, x.data(), y.data(), z.data(), 2, index);
  }
  static void setNonFiniteSample(Field& field)
  {
    CubeNodes n;
    n.x[0] = c_coordNaN;
    n.y[5] = c_coordInf;
    n.z[7] = -c_coordInf;
    const int index[] = {0, 1, 2, 3, 4, 5, 6, 7};
    field.setGeometry(n.count(), n.x.data(), n.y.data(), n.z.data(), 1, index);
  }
};

struct TetrahedronMesh3DKind {
  using Field = PoSFTetrahedronMesh3D;
  using Node = PoTetrahedronMesh3D;
  static void setSample(Field& field)
  {
    const CubeNodes n;
    // Two tetrahedra that share the edge 1-3. Nodes 5 and 7 to 10 are in no cell, so the mesh has
    // more nodes than its cells mention, and a round trip has to keep those too.
    const int index[] = {0, 1, 3, 4, 1, 2, 3, 6};
    field.setGeometry(n.count(), n.x.data(), n.y.data(), n.z.data(), 2, index);
  }
  static void setNonFiniteSample(Field& field)
  {
    CubeNodes n;
    n.x[3] = c_coordNaN;
    n.y[2] = c_coordInf;
    n.z[4] = -c_coordInf;
    const int index[] = {0, 1, 3, 4, 1, 2, 3, 6};
    field.setGeometry(n.count(), n.x.data(), n.y.data(), n.z.data(), 2, index);
  }
};

struct CartesianGrid2DKind {
  using Field = PoSFCartesianGrid2D;
  using Node = PoCartesianGrid2D;
  static void setSample(Field& field)
  {
    // 3 x 2 nodes, node (i, j) at index i*2 + j, with z.
    const float x[] = {0, 0.25f, 1, 1.5f, 2, 2.5f};
    const float y[] = {0, 1, 0, 1.25f, 0.5f, 1.5f};
    // z equals the node index, so a node that ends up in the wrong place is easy to recognise:
    // node (1, 1) is index 3, at (1.5, 1.25, 3).
    const float z[] = {0, 1, 2, 3, 4, 5};
    field.setGeometry(3, 2, x, y, z);
  }
  static void setNonFiniteSample(Field& field)
  {
    const float x[] = {0, c_coordNaN, 1, 1.5f, 2, 2.5f};
    const float y[] = {0, 1, c_coordInf, 1.25f, 0.5f, 1.5f};
    const float z[] = {0, 1, 2, -c_coordInf, 4, 5};
    field.setGeometry(3, 2, x, y, z);
  }
};

struct ParalCartesianGrid2DKind {
  using Field = PoSFParalCartesianGrid2D;
  using Node = PoParalCartesianGrid2D;
  static void setSample(Field& field)
  {
    const float x[] = {0, 0.5f, 2}, y[] = {-1, 1};
    // The plain sample has no z list; the non-finite one below passes z so that a bad z value is
    // covered too.
    field.setGeometry(3, 2, x, y, nullptr);
  }
  static void setNonFiniteSample(Field& field)
  {
    const float x[] = {0, c_coordNaN, 2}, y[] = {-1, c_coordInf};
    const float z[] = {0, 1, -c_coordInf, 3, 4, 5};
    field.setGeometry(3, 2, x, y, z);
  }
};

struct RegularCartesianGrid2DKind {
  using Field = PoSFRegularCartesianGrid2D;
  using Node = PoRegularCartesianGrid2D;
  static void setSample(Field& field)
  {
    const float z[] = {0, 1, 2, 1, 2, 3, 2, 3, 4};
    field.setGeometry(3, 3, -1, -1, 1, 1, z);
  }
  static void setNonFiniteSample(Field& field)
  {
    const float z[] = {0, 1, 2, 1, c_coordNaN, 3, 2, 3, -c_coordInf};
    field.setGeometry(3, 3, c_coordNaN, -1, 1, c_coordInf, z);
  }
};

struct PolarGrid2DKind {
  using Field = PoSFPolarGrid2D;
  using Node = PoPolarGrid2D;
  static void setSample(Field& field)
  {
    const float r[] = {1, 2}, t[] = {0, 0.5f, 1};
    field.setGeometry(2, 3, r, t, nullptr);
  }
  static void setNonFiniteSample(Field& field)
  {
    const float r[] = {c_coordInf, 2}, t[] = {0, c_coordNaN, 1};
    const float z[] = {0, 1, 2, -c_coordInf, 4, 5};
    field.setGeometry(2, 3, r, t, z);
  }
};

struct IndexedMesh2DKind {
  using Field = PoSFIndexedMesh2D;
  using Node = PoIndexedMesh2D;
  static void setSample(Field& field)
  {
    // A square, a triangle roof on it and a pentagon beside it, lifted by z.
    const float x[] = {0, 1, 1, 0, 0.5f, 2, 3, 3, 2};
    const float y[] = {0, 0, 1, 1, 1.5f, 0, 0, 1, 1.5f};
    const float z[] = {0, 0, 0.5f, 0.5f, 1, 0, 0, 0.25f, 0.25f};
    // The cells take 4, 3 and 5 entries in turn, 12 in all. The triangle shares the edge 3-2 with
    // the square, the pentagon just the corner 1.
    const int index[] = {0, 1, 2, 3, 3, 2, 4, 1, 5, 6, 7, 8};
    const int type[] = {4, 3, 5};
    field.setGeometry(9, x, y, z, 3, index, type);
  }
  static void setNonFiniteSample(Field& field)
  {
    // Node 4 belongs to the triangle and nodes 6 and 8 to the pentagon, so the square keeps finite
    // corners and one cell of the mesh stays whole.
    const float x[] = {0, 1, 1, 0, c_coordNaN, 2, 3, 3, 2};
    const float y[] = {0, 0, 1, 1, 1.5f, 0, c_coordInf, 1, 1.5f};
    const float z[] = {0, 0, 0.5f, 0.5f, 1, 0, 0, 0.25f, -c_coordInf};
    const int index[] = {0, 1, 2, 3, 3, 2, 4, 1, 5, 6, 7, 8};
    const int type[] = {4, 3, 5};
    field.setGeometry(9, x, y, z, 3, index, type);
  }
};

struct TriangleMesh2DKind {
  using Field = PoSFTriangleMesh2D;
  using Node = PoTriangleMesh2D;
  static void setSample(Field& field)
  {
    const float x[] = {0, 1, 1, 0}, y[] = {0, 0, 1, 1};
    const int index[] = {0, 1, 2, 0, 2, 3};
    field.setGeometry(4, x, y, 2, index);
  }
  static void setNonFiniteSample(Field& field)
  {
    const float x[] = {0, c_coordNaN, 1, 0}, y[] = {0, 0, c_coordInf, -c_coordInf};
    const int index[] = {0, 1, 2, 0, 2, 3};
    field.setGeometry(4, x, y, 2, index);
  }
};

struct QuadrangleMesh2DKind {
  using Field = PoSFQuadrangleMesh2D;
  using Node = PoQuadrangleMesh2D;
  static void setSample(Field& field)
  {
    const float x[] = {0, 1, 2, 0, 1, 2}, y[] = {0, 0, 0, 1, 1, 1}, z[] = {0, 0.5f, 1, 0, 0.5f, 1};
    const int index[] = {0, 1, 4, 3, 1, 2, 5, 4};
    field.setGeometry(6, x, y, z, 2, index);
  }
  static void setNonFiniteSample(Field& field)
  {
    const float x[] = {0, 1, 2, c_coordNaN, 1, 2}, y[] = {0, 0, c_coordInf, 1, 1, 1},
                z[] = {0, 0.5f, 1, 0, -c_coordInf, 1};
    const int index[] = {0, 1, 4, 3, 1, 2, 5, 4};
    field.setGeometry(6, x, y, z, 2, index);
  }
};

struct IrregularMesh1DKind {
  using Field = PoSFIrregularMesh1D;
  using Node = PoIrregularMesh1D;
  static void setSample(Field& field)
  {
    const float x[] = {-1.0f, 0.5f, 2.0f, 3.25f, 7.0f};
    field.setGeometry(5, x);
  }
  static void setNonFiniteSample(Field& field)
  {
    // No two neighbouring entries are both finite, so each of the four intervals has a bad end.
    const float x[] = {-1.0f, c_coordNaN, 2.0f, c_coordInf, -c_coordInf};
    field.setGeometry(5, x);
  }
};

struct RegularMesh1DKind {
  using Field = PoSFRegularMesh1D;
  using Node = PoRegularMesh1D;
  static void setSample(Field& field) { field.setGeometry(6, -1.5f, 4.0f); }
  static void setNonFiniteSample(Field& field) { field.setGeometry(6, c_coordNaN, -c_coordInf); }
};

// A bare comma-separated list, with no brackets round it, so that it can stand directly between
// the angle brackets of ::testing::Types. A new struct above has to be added here to be tested.
#define TESSARO_MESH_FIELD_KINDS                                                                                       \
  CartesianGrid3DKind, ParalCartesianGrid3DKind, RegularCartesianGrid3DKind, IndexedMesh3DKind, HexahedronMesh3DKind,  \
    TetrahedronMesh3DKind, CartesianGrid2DKind, ParalCartesianGrid2DKind, RegularCartesianGrid2DKind, PolarGrid2DKind, \
    IndexedMesh2DKind, TriangleMesh2DKind, QuadrangleMesh2DKind, IrregularMesh1DKind, RegularMesh1DKind

#endif
