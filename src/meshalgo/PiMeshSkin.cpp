#include <Tessaro/meshalgo/PiMeshSkin.h>
#include <Tessaro/base/PbArrayOfInt.h>

#include <algorithm>
#include <cmath>

namespace {
const int blockSize = 5000;
}

PiMeshSkin::PiMeshSkin(int)
  : m_poolSize(0)
{
}

PiMeshSkin::~PiMeshSkin()
{
  for (Face* block : m_blocks)
    delete[] block;
}

void PiMeshSkin::allocateBlock(int count)
{
  Face* block = new Face[count];
  m_blocks.push_back(block);
  for (int i = 0; i < count; ++i)
    m_free.push_back(block + i);
}

void PiMeshSkin::clear(int numCells)
{
  m_poolSize = numCells > 0 ? int(10.0 * std::pow(double(numCells), 2.0 / 3.0)) : 0;
  m_free.reserve(m_poolSize);
  for (Face* face : m_faces)
    m_free.push_back(face);
  m_faces.clear();
  if (int(m_free.size()) < m_poolSize)
    allocateBlock(m_poolSize - int(m_free.size()));
}

void PiMeshSkin::addFace(int cellIndex, PbArrayOfInt& nodes)
{
  const int count = nodes.getNum();
  if (count != 3 && count != 4)
    return;
  if (m_free.empty())
    allocateBlock(blockSize);
  Face* face = m_free.back();
  face->cellIndex = cellIndex;
  for (int i = 0; i < 4; ++i)
    face->nodes[i] = i < count ? nodes[i] : -1;
  std::copy(face->nodes, face->nodes + 4, face->key.begin());
  std::sort(face->key.begin(), face->key.end());
  const auto inserted = m_faces.insert(face);
  if (inserted.second) {
    m_free.pop_back();
  } else {
    // Shared by two accepted cells: not part of the skin.
    Face* shared = *inserted.first;
    m_faces.erase(inserted.first);
    m_free.push_back(shared);
  }
}

void PiMeshSkin::getFaceNodes(std::vector<int>& faceNodes) const
{
  for (const Face* face : m_faces) {
    for (int i = 0; i < 4 && face->nodes[i] != -1; ++i)
      faceNodes.push_back(face->nodes[i]);
    faceNodes.push_back(-1);
  }
}

void PiMeshSkin::getFaceNodesAndCellData(const float* cellValues, std::vector<int>& faceNodes,
                                         std::vector<float>& faceValues) const
{
  for (const Face* face : m_faces) {
    for (int i = 0; i < 4 && face->nodes[i] != -1; ++i)
      faceNodes.push_back(face->nodes[i]);
    faceNodes.push_back(-1);
    faceValues.push_back(cellValues ? cellValues[face->cellIndex] : 0.0f);
  }
}
