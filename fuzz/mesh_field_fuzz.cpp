// Fuzz target of the mesh file form: reads one mesh field value, text or binary, from the input.
//
// The first input byte picks the field (byte % 15) and the form (text when (byte / 15) is even);
// the rest is the value, after the file header. A value that reads is exercised through the
// mesh interface and written back in binary, which must read back with the same counts. Built
// only with -DTESSARO_BUILD_FUZZ=ON; with clang it is a libFuzzer target, otherwise a standalone
// program that runs the files named on its command line (for AFL++-style drivers).

#include "FuzzSupport.h"

#include <Tessaro/mesh/PbCell.h>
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

#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>

#include <cstdio>
#include <cstdlib>

namespace {

template <class F>
class OpenField : public F {
public:
  using F::readValue;
  using F::writeValue;
};

const char c_textHeader[] = "#Inventor V2.1 ascii\n\n";

// The header a binary output object writes before its first item.
std::string binaryHeader()
{
  SoOutput out;
  out.setBuffer(malloc(64), 64, realloc);
  out.setBinary(TRUE);
  out.write(0);
  void* buffer = nullptr;
  size_t size = 0;
  out.getBuffer(buffer, size);
  const std::string header(static_cast<char*>(buffer), size - 4);
  free(buffer);
  return header;
}

template <class F>
bool readInto(OpenField<F>& field, const std::string& bytes)
{
  SoInput in;
  in.setBuffer(bytes.data(), bytes.size());
  in.isBinary();
  return field.readValue(&in) != FALSE;
}

// Queries a mesh read from the input could make go wrong: every cell and node, one point location.
void exercise(const PbMesh& mesh)
{
  const int numCells = mesh.getNumCells() < 4096 ? mesh.getNumCells() : 4096;
  PbArrayOfInt nodes;
  for (int c = 0; c < numCells; ++c)
    if (const PbCell* cell = mesh.getCell(c))
      cell->getNodesIndex(nodes);
  const int numNodes = mesh.getNumNodes() < 4096 ? mesh.getNumNodes() : 4096;
  for (int n = 0; n < numNodes; ++n)
    mesh.getNodeCoord(n);
  if (mesh.getNumNodes() > 0 && mesh.getNumCells() < 4096) {
    SbVec3f pcoord;
    mesh.findContainingCell(mesh.getNodeCoord(0), 0.001f, pcoord);
  }
}

template <class F>
void run(const std::string& bytes)
{
  OpenField<F> field;
  if (!readInto(field, bytes))
    return;
  const PbMesh& mesh = field.getValue();
  exercise(mesh);

  SoOutput text;
  text.setBuffer(malloc(1024), 1024, realloc);
  field.writeValue(&text);
  void* buffer = nullptr;
  size_t size = 0;
  text.getBuffer(buffer, size);
  free(buffer);

  SoOutput binary;
  binary.setBuffer(malloc(1024), 1024, realloc);
  binary.setBinary(TRUE);
  field.writeValue(&binary);
  binary.getBuffer(buffer, size);
  const std::string written(static_cast<char*>(buffer), size);
  free(buffer);
  OpenField<F> again;
  if (!readInto(again, written) || again.getValue().getNumNodes() != mesh.getNumNodes() ||
      again.getValue().getNumCells() != mesh.getNumCells() ||
      again.getValue().getNumValuesSet() != mesh.getNumValuesSet() ||
      again.getValue().getNumStringsSet() != mesh.getNumStringsSet() ||
      again.getValue().getNumVecsSet() != mesh.getNumVecsSet()) {
    fprintf(stderr, "mesh_field_fuzz: the binary form of a read value does not read back\n");
    abort();
  }
}

using Runner = void (*)(const std::string&);
const Runner c_runners[] = {
  &run<PoSFCartesianGrid3D>,        &run<PoSFParalCartesianGrid3D>, &run<PoSFRegularCartesianGrid3D>,
  &run<PoSFIndexedMesh3D>,          &run<PoSFHexahedronMesh3D>,     &run<PoSFTetrahedronMesh3D>,
  &run<PoSFCartesianGrid2D>,        &run<PoSFPolarGrid2D>,          &run<PoSFParalCartesianGrid2D>,
  &run<PoSFRegularCartesianGrid2D>, &run<PoSFIndexedMesh2D>,        &run<PoSFTriangleMesh2D>,
  &run<PoSFQuadrangleMesh2D>,       &run<PoSFIrregularMesh1D>,      &run<PoSFRegularMesh1D>,
};
const int c_numRunners = int(sizeof(c_runners) / sizeof(c_runners[0]));

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  fuzz::startQuietly();
  if (size < 1)
    return 0;
  const int selector = data[0];
  const bool binary = (selector / c_numRunners) % 2 == 1;
  static const std::string header = binaryHeader();
  std::string bytes = binary ? header : std::string(c_textHeader);
  bytes.append(reinterpret_cast<const char*>(data) + 1, size - 1);
  c_runners[selector % c_numRunners](bytes);
  return 0;
}
