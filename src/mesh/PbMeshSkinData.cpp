#include <Tessaro/mesh/PbMeshSkinData.h>

#include "PbMeshSkinFill.h"

PbMeshSkinData::PbMeshSkinData() : m_tri(new Table<3>), m_quad(new Table<4>) {}

PbMeshSkinData::~PbMeshSkinData()
{
  delete m_tri;
  delete m_quad;
}

template <int N>
void PbMeshSkinData::reset(Table<N>& table, int expectedFaces, bool inParts)
{
  if (table.numBuckets == 0)
    table.numBuckets = std::max(100, int(expectedFaces * 0.1));
  // The meshes expect a face per cell: a slot per expected face is about eight per node in a
  // tetrahedron mesh, one per node in a hexahedron mesh.
  table.expectedFaces = std::max(expectedFaces, 0);
  // Filled in parts, the table of its own stays small.
  table.faces.reset(inParts ? 0 : expectedFaces);
  table.parts.clear();
  table.inParts = false;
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
  const auto* face = table.order[table.position++].record;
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
  m_tri->add(cellIndex, nodes);
}

void PbMeshSkinData::addFace4p(int cellIndex, int node0, int node1, int node2, int node3)
{
  if (m_quad->numBuckets == 0)
    reset(*m_quad, 0);
  const int nodes[4] = {node0, node1, node2, node3};
  m_quad->add(cellIndex, nodes);
}

int PbMeshSkinData::getNumFace3p() const
{
  return int(m_tri->numLive());
}

int PbMeshSkinData::getNumFace4p() const
{
  return int(m_quad->numLive());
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

// The parallel filling (PbMeshSkinFill.h) empties the tables from the meshes' files.
template void PbMeshSkinData::reset<3>(Table<3>&, int, bool);
template void PbMeshSkinData::reset<4>(Table<4>&, int, bool);
