#include <Tessaro/meshalgo/PiContouringLines.h>

PiContouringLines::PiContouringLines()
{
  m_lineFirst.reserve(100);
  m_lineCount.reserve(100);
  m_lineIsovalue.reserve(100);
  m_lineIsoIndex.reserve(100);
  m_lineRecords.reserve(100);
  m_linePoints.reserve(1000);
}

PiContouringLines::~PiContouringLines() = default;

void PiContouringLines::getLines(const float* values, const float* z, Tisoline_list* list)
{
  if (!values)
    return;
  removeThresholdElements(values);
  traceContours(values, z);
  buildLines(list);
}

void PiContouringLines::startLine(int node)
{
  m_lineFirst.push_back(int(m_linePoints.size()));
  m_lineCount.push_back(0);
  m_lineIsovalue.push_back(isovalueOf(m_nodes[node]));
  m_lineIsoIndex.push_back(m_nodes[node].isoIndex);
  appendPoint(node);
}

void PiContouringLines::appendPoint(int node)
{
  const SbVec3f& p = m_points[m_nodes[node].point];
  m_linePoints.push_back(Ppoint3{p[0], p[1], p[2]});
  ++m_lineCount.back();
}

void PiContouringLines::buildLines(Tisoline_list* list)
{
  m_lineFirst.clear();
  m_lineCount.clear();
  m_lineIsovalue.clear();
  m_lineIsoIndex.clear();
  m_linePoints.clear();
  // A node is taken once its edge index is cleared.
  auto taken = [this](int node) { return m_nodes[node].edge == 0; };
  int remaining = int(m_nodes.size()) - 1;
  auto take = [&](int node) {
    m_nodes[node].edge = 0;
    --remaining;
  };

  // Open lines, from the border crossings.
  for (int start : m_boundary) {
    if (taken(start))
      continue;
    startLine(start);
    take(start);
    int previous = start;
    int next = m_nodes[start].partners[0] ? m_nodes[start].partners[0] : m_nodes[start].partners[1];
    while (next && !taken(next)) {
      appendPoint(next);
      take(next);
      const IsoNode& node = m_nodes[next];
      int candidate = node.partners[0];
      if (!candidate || candidate == previous)
        candidate = node.partners[1];
      if (candidate == previous)
        candidate = 0;
      previous = next;
      next = candidate;
    }
  }

  // Closed lines, each from its lowest-numbered crossing and back to it.
  const int numNodes = int(m_nodes.size());
  for (int start = 1; remaining > 0 && start < numNodes; ++start) {
    if (taken(start))
      continue;
    startLine(start);
    take(start);
    int previous = start;
    int next = m_nodes[start].partners[1] ? m_nodes[start].partners[1] : m_nodes[start].partners[0];
    while (next && !taken(next)) {
      appendPoint(next);
      take(next);
      const IsoNode& node = m_nodes[next];
      int candidate = 0;
      for (int slot : {1, 0}) {
        const int p = node.partners[slot];
        if (p && p != previous && !taken(p)) {
          candidate = p;
          break;
        }
      }
      previous = next;
      next = candidate;
    }
    appendPoint(start);
  }

  const int numLines = int(m_lineFirst.size());
  m_lineRecords.resize(std::size_t(numLines));
  for (int k = 0; k < numLines; ++k)
    m_lineRecords[k] = Ppoint_list3{m_lineCount[k], m_linePoints.data() + m_lineFirst[k]};
  if (list) {
    list->isolines = numLines ? m_lineRecords.data() : nullptr;
    list->isovalues = numLines ? m_lineIsovalue.data() : nullptr;
    list->num_isolines = numLines;
    list->isoIndices = numLines ? m_lineIsoIndex.data() : nullptr;
  }
}
