#include <Tessaro/meshalgo/PiMeshSkin.h>
#include <Tessaro/base/PbArrayOfInt.h>

#include "internal/FaceCancellation.h"

#include <algorithm>
#include <cmath>

using tessaro::facecancellation::FaceRecord;

// Triangles carry -1 as fourth node, so their key starts with -1; chained by the key's second
// entry, the smallest node of a triangle. The faces come one addFace() at a time from the calling
// thread and cancel as they come, with a working set that stays in cache: the collector stays on
// that thread (holding the faces back for threads to cancel them costs more memory and time than
// the threads give back).
struct PiMeshSkin::Faces {
  tessaro::facecancellation::FaceCancellation<4, 1> table;

  // The faces present, in key order (keys are unique among them).
  std::vector<const FaceRecord<4>*> sorted() const
  {
    std::vector<const FaceRecord<4>*> records;
    table.live(records);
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
  m_faces->table.reset(numCells);
  m_faces->table.reservePool(size_t(m_poolSize));
}

void PiMeshSkin::addFace(int cellIndex, PbArrayOfInt& nodes)
{
  const PbArrayOfInt& given = nodes;
  const int count = given.getNum();
  if (count != 3 && count != 4)
    return;
  const int face[4] = {given[0], given[1], given[2], count == 4 ? given[3] : -1};
  m_faces->table.add(cellIndex, face);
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
