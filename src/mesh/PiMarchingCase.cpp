#include <Tessaro/mesh/PiMarchingCase.h>
#include <utility>

namespace {

// Reverses the whole list in place.
void reverseList(PbArrayOfInt& list)
{
  for (int i = 0, j = list.getNum() - 1; i < j; ++i, --j)
    std::swap(list[i], list[j]);
}

// Within each -1 separated run, keeps the first entry and exchanges the following ones
// pairwise (1 and 2, 3 and 4 ...): the strip then covers the same polygon turning the other way.
void swapStripPairs(PbArrayOfInt& list)
{
  const int n = list.getNum();
  int start = 0;
  while (start < n) {
    int end = start;
    while (end < n && list[end] != -1)
      ++end;
    for (int i = start + 1; i + 1 < end; i += 2)
      std::swap(list[i], list[i + 1]);
    start = end + 1;
  }
}

} // namespace

PiMarchingCase::PiMarchingCase(unsigned char baseNumber, unsigned char caseId) : m_id(caseId), m_baseNumber(baseNumber)
{
}

PiMarchingCase::PiMarchingCase(const PiMarchingCase& other)
  : m_id(other.m_id), m_stripEdges(other.m_stripEdges), m_baseNumber(other.m_baseNumber),
    m_stripNodes(other.m_stripNodes), m_polygonEdges(other.m_polygonEdges), m_polygonNodes(other.m_polygonNodes),
    m_optQuads(other.m_optQuads)
{
}

PiMarchingCase::~PiMarchingCase() = default;

void PiMarchingCase::setEdges(int count, const int* edges)
{
  m_stripEdges.empty();
  m_polygonEdges.empty();
  if (count > 0) {
    m_stripEdges.add(count, edges);
    m_polygonEdges.add(count, edges);
  }

  // Strip order to boundary order, by the length of the list.
  PbArrayOfInt& p = m_polygonEdges;
  switch (count) {
  case 4: // a quadrangle
  case 8: // a quadrangle, then a triangle
    std::swap(p[2], p[3]);
    break;
  case 5: { // a pentagon
    const int order[5] = {0, 1, 3, 4, 2};
    for (int i = 0; i < 5; ++i)
      p[i] = edges[order[i]];
    break;
  }
  case 6: { // a hexagon
    const int order[6] = {0, 1, 3, 5, 4, 2};
    for (int i = 0; i < 6; ++i)
      p[i] = edges[order[i]];
    break;
  }
  case 9:
    if (edges[3] == -1) { // a triangle, then a pentagon
      p[6] = edges[7];
      p[7] = edges[8];
      p[8] = edges[6];
    } else { // two quadrangles
      std::swap(p[2], p[3]);
      std::swap(p[7], p[8]);
    }
    break;
  default: // triangles only
    break;
  }
  rebuildNodes();
}

void PiMarchingCase::setOptQuads(int count, const int* quads)
{
  m_optQuads.empty();
  if (count > 0)
    m_optQuads.add(count, quads);
}

void PiMarchingCase::rot(int turns, const int* nodePerm, const int* edgePerm)
{
  unsigned int id = 0;
  for (int k = 0; k < getNumNodes(); ++k) {
    if (!(m_id & (1u << k)))
      continue;
    int node = k;
    for (int t = 0; t < turns; ++t)
      node = nodePerm[node];
    id |= 1u << node;
  }
  m_id = static_cast<unsigned char>(id);

  PbArrayOfInt* lists[2] = {&m_stripEdges, &m_polygonEdges};
  for (PbArrayOfInt* list : lists)
    for (int i = 0; i < list->getNum(); ++i) {
      int& edge = (*list)[i];
      if (edge == -1)
        continue;
      for (int t = 0; t < turns; ++t)
        edge = edgePerm[edge];
    }
  rebuildNodes();
}

void PiMarchingCase::revert()
{
  m_id = getRevertId();
  swapStripPairs(m_stripEdges);
  reverseList(m_polygonEdges);
  revertOptQuad();
  rebuildNodes();
}

void PiMarchingCase::revertOptQuad()
{
  if (m_optQuads.getNum() == 0)
    return;

  // Number the surface points in strip order, then move the numbers as the strips were
  // moved: the number now at position p is the point that position p held before.
  PbArrayOfInt numbering;
  int point = 0;
  for (int i = 0; i < m_stripEdges.getNum(); ++i)
    numbering.add(m_stripEdges[i] == -1 ? -1 : point++);
  swapStripPairs(numbering);
  PbArrayOfInt moved;
  for (int i = 0; i < numbering.getNum(); ++i)
    if (numbering[i] != -1)
      moved.add(numbering[i]);

  for (int i = 0; i < m_optQuads.getNum(); ++i) {
    int& entry = m_optQuads[i];
    if (entry != -1 && entry >= 0 && entry < moved.getNum())
      entry = moved[entry];
  }
  reverseList(m_optQuads);
}

void PiMarchingCase::rebuildNodes()
{
  const PbArrayOfInt* edges[2] = {&m_stripEdges, &m_polygonEdges};
  PbArrayOfInt* nodes[2] = {&m_stripNodes, &m_polygonNodes};
  for (int l = 0; l < 2; ++l) {
    nodes[l]->empty();
    for (int i = 0; i < edges[l]->getNum(); ++i) {
      const int edge = (*edges[l])[i];
      if (edge == -1) {
        nodes[l]->add(-1);
      } else {
        nodes[l]->add(getEdgeNode0(edge));
        nodes[l]->add(getEdgeNode1(edge));
      }
    }
  }
}
