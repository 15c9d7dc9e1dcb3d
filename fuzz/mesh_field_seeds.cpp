// Writes a seed corpus for mesh_field_fuzz: the sample mesh of every field, with a values set
// per node, one per cell, a strings set and a vectors set, then with NaNs of both signs and the
// infinities among the values and vectors, in text and in binary, each file starting with the
// selector byte that the fuzz target reads.
//
//   mesh_field_seeds <directory>

#include "../tests/meshfields/MeshFieldKinds.h"
#include "FuzzSupport.h"

#include <Inventor/SoOutput.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

template <class F>
class OpenField : public F {
public:
  using F::writeValue;
};

std::string valueBytes(const PoSFMesh& field, void (*write)(const PoSFMesh&, SoOutput*), bool binary)
{
  SoOutput out;
  out.setBuffer(malloc(1024), 1024, realloc);
  out.setBinary(binary ? TRUE : FALSE);
  out.write(""); // the header alone, to be cut off
  void* buffer = nullptr;
  size_t headerSize = 0;
  out.getBuffer(buffer, headerSize);
  write(field, &out);
  size_t size = 0;
  out.getBuffer(buffer, size);
  const std::string bytes(static_cast<char*>(buffer) + headerSize, size - headerSize);
  free(buffer);
  return bytes;
}

// Seeds written, or -1 once a file could not be written.
int g_written = 0;

template <class Kind>
void writeSeeds(const char* directory, int selector, const char* name)
{
  OpenField<typename Kind::Field> field;
  Kind::setSample(field);
  const int numNodes = field.getValue().getNumNodes();
  const int numCells = field.getValue().getNumCells();
  std::vector<float> nodeValues(size_t(numNodes), 1.5f), cellValues(size_t(numCells), -2.0f);
  std::vector<SbString> strings(size_t(numNodes), SbString("s"));
  std::vector<SbVec3f> vectors(size_t(numNodes), SbVec3f(1, 2, 3));
  field.addValuesSet(0, nodeValues.data(), "a");
  field.addStringsSet(0, strings.data(), "b");
  field.addVecsSet(0, vectors.data(), "c");
  auto write = [](const PoSFMesh& f, SoOutput* out) {
    static_cast<const OpenField<typename Kind::Field>&>(f).writeValue(out);
  };
  const char* const layouts[] = {"-plain", "-indexed", "-nonfinite"};
  for (int layout = 0; layout < 3; ++layout) {
    if (layout == 1)
      field.addValuesSet(3, cellValues.data(), PoMeshProperty::PER_CELL, "d");
    if (layout == 2) {
      // The words of the text form: nan, -nan, inf, -inf.
      const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
      const float nonFinite[] = {nan, -nan, inf, -inf};
      for (size_t i = 0; i < nodeValues.size(); ++i) {
        nodeValues[i] = nonFinite[i % 4];
        vectors[i][i % 3] = nonFinite[(i + 1) % 4];
      }
      field.addValuesSet(0, nodeValues.data(), "a");
      field.addVecsSet(0, vectors.data(), "c");
    }
    for (int binary = 0; binary < 2; ++binary) {
      const std::string path = std::string(directory) + "/" + name + layouts[layout] + (binary ? ".bin" : ".txt");
      std::ofstream file(path, std::ios::binary);
      file.put(char(selector + (binary ? 15 : 0)));
      file << valueBytes(field, write, binary != 0);
      if (!file) {
        fprintf(stderr, "mesh_field_seeds: cannot write %s\n", path.c_str());
        g_written = -1;
      } else if (g_written >= 0) {
        ++g_written;
      }
    }
  }
}

} // namespace

int main(int argc, char** argv)
{
  if (argc != 2) {
    fprintf(stderr, "usage: mesh_field_seeds <directory>\n");
    return 1;
  }
  fuzz::startQuietly();
  const char* d = argv[1];
  std::error_code error;
  std::filesystem::create_directories(d, error);
  writeSeeds<CartesianGrid3DKind>(d, 0, "cartesian3d");
  writeSeeds<ParalCartesianGrid3DKind>(d, 1, "paral3d");
  writeSeeds<RegularCartesianGrid3DKind>(d, 2, "regular3d");
  writeSeeds<IndexedMesh3DKind>(d, 3, "indexed3d");
  writeSeeds<HexahedronMesh3DKind>(d, 4, "hexahedron3d");
  writeSeeds<TetrahedronMesh3DKind>(d, 5, "tetrahedron3d");
  writeSeeds<CartesianGrid2DKind>(d, 6, "cartesian2d");
  writeSeeds<PolarGrid2DKind>(d, 7, "polar2d");
  writeSeeds<ParalCartesianGrid2DKind>(d, 8, "paral2d");
  writeSeeds<RegularCartesianGrid2DKind>(d, 9, "regular2d");
  writeSeeds<IndexedMesh2DKind>(d, 10, "indexed2d");
  writeSeeds<TriangleMesh2DKind>(d, 11, "triangle2d");
  writeSeeds<QuadrangleMesh2DKind>(d, 12, "quadrangle2d");
  writeSeeds<IrregularMesh1DKind>(d, 13, "irregular1d");
  writeSeeds<RegularMesh1DKind>(d, 14, "regular1d");
  if (g_written < 0)
    return 1;
  printf("mesh_field_seeds: wrote %d seeds to %s\n", g_written, d);
  return 0;
}
