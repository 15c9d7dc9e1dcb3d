#include <Tessaro/meshalgo/PiMeshSkin.h>
#include <Tessaro/base/PbArrayOfInt.h>

#include "internal/FaceCancellation.h"
#include "internal/Parallel.h"

#include <algorithm>
#include <cmath>

using tessaro::facecancellation::FaceRecord;

namespace {
// Smaller meshes are collected on the calling thread as their faces come.
constexpr std::size_t c_minCellsPerThread = std::size_t(1) << 16;
} // namespace

// Triangles carry -1 as fourth node, so their key starts with -1; chained by the key's second
// entry, the smallest node of a triangle.
struct PiMeshSkin::Faces {
  tessaro::facecancellation::FaceCancellation<4, 1> table;

  // On several threads the faces wait until they are read, then go to the parts of their node
  // ranges in the order they came.
  int threads = 1;
  struct Pending {
    int cellIndex;
    int nodes[4];
  };
  std::vector<Pending> pending;
  tessaro::facecancellation::FaceParts<4, 1> parts;
  uint64_t numAdded = 0;
  int expectedCells = 0;

  void add(int cellIndex, const int* nodes)
  {
    if (threads > 1)
      pending.push_back({cellIndex, {nodes[0], nodes[1], nodes[2], nodes[3]}});
    else
      table.add(cellIndex, nodes);
  }

  void settle()
  {
    if (pending.empty())
      return;
    tessaro::facecancellation::CellBlocks blocks;
    // The parts go by the key's second entry: a triangle's smallest node (its -1 left out).
    blocks.measure(threads, int(pending.size()), [this](int i, int& lowest, int& highest) {
      const int* n = pending[size_t(i)].nodes;
      const int last = n[3] == -1 ? n[0] : n[3];
      lowest = std::min({lowest, n[0], n[1], n[2], last});
      highest = std::max({highest, n[0], n[1], n[2], last});
    });
    const bool first = parts.numParts() == 0;
    if (first)
      parts.split(threads, blocks.lowest(), blocks.highest());
    const int numParts = parts.numParts();
#pragma omp parallel for num_threads(threads) schedule(dynamic, 1)
    for (int part = 0; part < numParts; ++part) {
      if (first)
        parts.resetPart(part, expectedCells / numParts);
      blocks.forCellsReaching(parts.firstOf(part), parts.lastOf(part), [&](int i) {
        const Pending& face = pending[size_t(i)];
        parts.addIfOwned(part, face.cellIndex, face.nodes, numAdded + uint64_t(i) + 1);
      });
    }
    numAdded += pending.size();
    pending.clear();
  }

  // The faces present, in key order (keys are unique among them).
  std::vector<const FaceRecord<4>*> sorted()
  {
    settle();
    std::vector<const FaceRecord<4>*> records;
    table.live(records);
    parts.live(records);
    std::sort(records.begin(), records.end(), [](const FaceRecord<4>* x, const FaceRecord<4>* y) {
      return std::lexicographical_compare(x->key, x->key + 4, y->key, y->key + 4);
    });
    return records;
  }
};

PiMeshSkin::PiMeshSkin(int) : m_poolSize(0), m_faces(new Faces) {}

PiMeshSkin::~PiMeshSkin()
{
  delete m_faces;
}

void PiMeshSkin::clear(int numCells)
{
  m_poolSize = numCells > 0 ? int(10.0 * std::pow(double(numCells), 2.0 / 3.0)) : 0;
  Faces& faces = *m_faces;
  faces.threads = tessaro::parallel::threadsFor(std::size_t(std::max(numCells, 0)), c_minCellsPerThread);
  faces.pending.clear();
  faces.parts.clear();
  faces.numAdded = 0;
  faces.expectedCells = std::max(numCells, 0);
  if (faces.threads > 1) {
    // A cell has four facets or more.
    faces.pending.reserve(4 * size_t(faces.expectedCells));
    faces.table.reset(0);
  } else {
    faces.table.reset(numCells);
    faces.table.reservePool(size_t(m_poolSize));
  }
}

void PiMeshSkin::addFace(int cellIndex, PbArrayOfInt& nodes)
{
  const PbArrayOfInt& given = nodes;
  const int count = given.getNum();
  if (count != 3 && count != 4)
    return;
  const int face[4] = {given[0], given[1], given[2], count == 4 ? given[3] : -1};
  m_faces->add(cellIndex, face);
}

void PiMeshSkin::getFaceNodes(std::vector<int>& faceNodes) const
{
  for (const FaceRecord<4>* face : m_faces->sorted()) {
    for (int i = 0; i < 4 && face->nodes[i] != -1; ++i)
      faceNodes.push_back(face->nodes[i]);
    faceNodes.push_back(-1);
  }
}

void PiMeshSkin::getFaceNodesAndCellData(const float* cellValues, std::vector<int>& faceNodes,
                                         std::vector<float>& faceValues) const
{
  for (const FaceRecord<4>* face : m_faces->sorted()) {
    for (int i = 0; i < 4 && face->nodes[i] != -1; ++i)
      faceNodes.push_back(face->nodes[i]);
    faceNodes.push_back(-1);
    faceValues.push_back(cellValues ? cellValues[face->cellIndex] : 0.0f);
  }
}
