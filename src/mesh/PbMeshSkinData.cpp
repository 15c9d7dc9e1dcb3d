#include <Tessaro/mesh/PbMeshSkinData.h>

#include "internal/FaceCancellation.h"

#include <algorithm>
#include <cstdint>
#include <vector>

using tessaro::facecancellation::FaceCancellation;
using tessaro::facecancellation::FaceRecord;

namespace {

// Bucket of a sorted key; the sum wraps as an unsigned 32-bit integer.
uint32_t bucketOf(const int (&k)[3], uint32_t n)
{
  const uint32_t a = uint32_t(k[0]), b = uint32_t(k[1]), c = uint32_t(k[2]);
  return (c + ((c + 1) % n) * ((b + 1) % n) + b + a) % n;
}

uint32_t bucketOf(const int (&k)[4], uint32_t n)
{
  const uint32_t a = uint32_t(k[0]), b = uint32_t(k[1]), c = uint32_t(k[2]), d = uint32_t(k[3]);
  return (d + ((d + 1) % n) * ((b + 1) % n) + c + b + a) % n;
}

} // namespace

template <int N>
struct PbMeshSkinData::Table {
  int numBuckets = 0;           ///< fixed by the first reset; decides the reading order
  FaceCancellation<N, 0> faces; ///< chained by the smallest node
  struct Entry {
    uint32_t bucket;
    uint64_t added;
    const FaceRecord<N>* record;
  };
  std::vector<Entry> order; ///< the faces present in reading order, when `isOrdered`
  bool isOrdered = true;
  size_t position = 0; ///< faces read since the iteration started
  bool isOver = false; ///< the iteration has run out; it stays so until restarted

  void sortFaces()
  {
    std::vector<const FaceRecord<N>*> records;
    faces.live(records);
    order.clear();
    order.reserve(records.size());
    for (const FaceRecord<N>* r : records)
      order.push_back({bucketOf(r->key, uint32_t(numBuckets)), r->added, r});
    // Bucket by bucket; within a bucket the latest added first, as a chain with head insertion.
    std::sort(order.begin(), order.end(), [](const Entry& x, const Entry& y) {
      return x.bucket != y.bucket ? x.bucket < y.bucket : x.added > y.added;
    });
    isOrdered = true;
  }
};

PbMeshSkinData::PbMeshSkinData() : m_tri(new Table<3>), m_quad(new Table<4>) {}

PbMeshSkinData::~PbMeshSkinData()
{
  delete m_tri;
  delete m_quad;
}

template <int N>
void PbMeshSkinData::reset(Table<N>& table, int expectedFaces)
{
  if (table.numBuckets == 0)
    table.numBuckets = std::max(100, int(expectedFaces * 0.1));
  // The meshes expect a face per cell: a slot per expected face is about eight per node in a
  // tetrahedron mesh, one per node in a hexahedron mesh.
  table.faces.reset(expectedFaces);
  table.order.clear();
  table.isOrdered = true;
  table.position = 0;
  table.isOver = false;
}

template <int N>
const int* PbMeshSkinData::next(Table<N>& table, int& cellIndex)
{
  if (table.isOver)
    return nullptr;
  if (!table.isOrdered)
    table.sortFaces();
  if (table.position >= table.order.size()) {
    table.isOver = true;
    return nullptr;
  }
  const FaceRecord<N>* face = table.order[table.position++].record;
  cellIndex = face->cellIndex;
  return face->nodes;
}

void PbMeshSkinData::init3pFaceList(int expectedFaces)
{
  reset(*m_tri, expectedFaces);
}

void PbMeshSkinData::init4pFaceList(int expectedFaces)
{
  reset(*m_quad, expectedFaces);
}

void PbMeshSkinData::addFace3p(int cellIndex, int node0, int node1, int node2)
{
  // A table used before its first reset gets the smallest size.
  if (m_tri->numBuckets == 0)
    reset(*m_tri, 0);
  const int nodes[3] = {node0, node1, node2};
  m_tri->faces.add(cellIndex, nodes);
  m_tri->isOrdered = false;
}

void PbMeshSkinData::addFace4p(int cellIndex, int node0, int node1, int node2, int node3)
{
  if (m_quad->numBuckets == 0)
    reset(*m_quad, 0);
  const int nodes[4] = {node0, node1, node2, node3};
  m_quad->faces.add(cellIndex, nodes);
  m_quad->isOrdered = false;
}

int PbMeshSkinData::getNumFace3p() const
{
  return int(m_tri->faces.numLive());
}

int PbMeshSkinData::getNumFace4p() const
{
  return int(m_quad->faces.numLive());
}

void PbMeshSkinData::startGettingFace3p()
{
  m_tri->position = 0;
  m_tri->isOver = false;
}

void PbMeshSkinData::startGettingFace4p()
{
  m_quad->position = 0;
  m_quad->isOver = false;
}

int PbMeshSkinData::getFace3p(int& cellIndex, int& node0, int& node1, int& node2)
{
  const int* nodes = next(*m_tri, cellIndex);
  if (!nodes)
    return 0;
  node0 = nodes[0];
  node1 = nodes[1];
  node2 = nodes[2];
  return 1;
}

int PbMeshSkinData::getFace4p(int& cellIndex, int& node0, int& node1, int& node2, int& node3)
{
  const int* nodes = next(*m_quad, cellIndex);
  if (!nodes)
    return 0;
  node0 = nodes[0];
  node1 = nodes[1];
  node2 = nodes[2];
  node3 = nodes[3];
  return 1;
}
