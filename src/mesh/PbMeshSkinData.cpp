#include <Tessaro/mesh/PbMeshSkinData.h>

#include <algorithm>
#include <cstdint>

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

PbMeshSkinData::PbMeshSkinData()
  : m_tri{0, 0, 0, nullptr, nullptr}, m_quad{0, 0, 0, nullptr, nullptr}
{
}

PbMeshSkinData::~PbMeshSkinData()
{
  freeFaces(m_tri);
  freeFaces(m_quad);
  delete[] m_tri.buckets;
  delete[] m_quad.buckets;
}

template <int N>
void PbMeshSkinData::freeFaces(Table<N>& table)
{
  for (int b = 0; b < table.numBuckets; ++b) {
    Face<N>* face = table.buckets[b];
    while (face) {
      Face<N>* next = face->next;
      delete face;
      face = next;
    }
    table.buckets[b] = nullptr;
  }
}

template <int N>
void PbMeshSkinData::reset(Table<N>& table, int expectedFaces)
{
  if (table.numBuckets == 0) {
    table.numBuckets = std::max(100, int(expectedFaces * 0.1));
    table.buckets = new Face<N>*[table.numBuckets]();
  } else {
    freeFaces(table);
  }
  table.numFaces = 0;
  table.position = 0;
  table.current = nullptr;
}

template <int N>
void PbMeshSkinData::add(Table<N>& table, int cellIndex, const int* nodes)
{
  // A table used before its first reset gets the smallest size.
  if (table.numBuckets == 0)
    reset(table, 0);
  int key[N];
  std::copy(nodes, nodes + N, key);
  std::sort(key, key + N);
  Face<N>** link = &table.buckets[bucketOf(key, uint32_t(table.numBuckets))];
  for (Face<N>** l = link; *l; l = &(*l)->next) {
    if (std::equal(key, key + N, (*l)->key)) {
      Face<N>* shared = *l;
      *l = shared->next;
      // An iteration in progress must not step onto the freed face.
      if (table.current == shared)
        table.current = nullptr;
      delete shared;
      --table.numFaces;
      return;
    }
  }
  Face<N>* face = new Face<N>;
  std::copy(key, key + N, face->key);
  std::copy(nodes, nodes + N, face->nodes);
  face->cellIndex = cellIndex;
  face->next = *link;
  *link = face;
  ++table.numFaces;
}

template <int N>
const PbMeshSkinData::Face<N>* PbMeshSkinData::next(Table<N>& table)
{
  if (table.current)
    table.current = table.current->next;
  while (!table.current && table.position < table.numBuckets)
    table.current = table.buckets[table.position++];
  return table.current;
}

void PbMeshSkinData::init3pFaceList(int expectedFaces)
{
  reset(m_tri, expectedFaces);
}

void PbMeshSkinData::init4pFaceList(int expectedFaces)
{
  reset(m_quad, expectedFaces);
}

void PbMeshSkinData::addFace3p(int cellIndex, int node0, int node1, int node2)
{
  const int nodes[3] = {node0, node1, node2};
  add(m_tri, cellIndex, nodes);
}

void PbMeshSkinData::addFace4p(int cellIndex, int node0, int node1, int node2, int node3)
{
  const int nodes[4] = {node0, node1, node2, node3};
  add(m_quad, cellIndex, nodes);
}

void PbMeshSkinData::startGettingFace3p()
{
  m_tri.position = 0;
  m_tri.current = nullptr;
}

void PbMeshSkinData::startGettingFace4p()
{
  m_quad.position = 0;
  m_quad.current = nullptr;
}

int PbMeshSkinData::getFace3p(int& cellIndex, int& node0, int& node1, int& node2)
{
  const Face<3>* face = next(m_tri);
  if (!face)
    return 0;
  cellIndex = face->cellIndex;
  node0 = face->nodes[0];
  node1 = face->nodes[1];
  node2 = face->nodes[2];
  return 1;
}

int PbMeshSkinData::getFace4p(int& cellIndex, int& node0, int& node1, int& node2, int& node3)
{
  const Face<4>* face = next(m_quad);
  if (!face)
    return 0;
  cellIndex = face->cellIndex;
  node0 = face->nodes[0];
  node1 = face->nodes[1];
  node2 = face->nodes[2];
  node3 = face->nodes[3];
  return 1;
}
