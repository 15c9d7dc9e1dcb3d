/*
 * Joins contour crossings, held in m_nodes with up to two partner links each, into polylines.
 * getLines runs removeThresholdElements, traceContours and buildLines in that order. Walking the
 * links clears the edge index of each crossing it takes, so the crossings have to be traced anew
 * before lines can be built again. A single thread walks straight into m_lines; with several
 * isovalues and enough crossings, walkLevels fills one LineSet per isovalue and joins them. The
 * caller's list points into member storage, so it holds only until the next call or the end of the
 * object.
 */
#include <Tessaro/meshalgo/PiContouringLines.h>

#include "internal/Parallel.h"

#include <algorithm>
#include <cstdint>

PiContouringLines::PiContouringLines()
{
  m_lines.first.reserve(100);
  m_lines.count.reserve(100);
  m_lines.isovalue.reserve(100);
  m_lines.isoIndex.reserve(100);
  m_lineRecords.reserve(100);
  m_lines.points.reserve(1000);
}

PiContouringLines::~PiContouringLines() = default;

void PiContouringLines::getLines(const float* values, const float* z, Tisoline_list* list)
{
  // Without values the list keeps whatever it held, so it must not be taken for an empty result.
  if (!values)
    return;
  removeThresholdElements(values);
  traceContours(values, z);
  buildLines(list);
}

void PiContouringLines::LineSet::clear()
{
  first.clear();
  count.clear();
  isovalue.clear();
  isoIndex.clear();
  start.clear();
  points.clear();
}

// Needs a node above 0, because the sign of start records the kind of line: 7 for an open line
// from crossing 7, -7 for a closed one.
void PiContouringLines::startLine(LineSet& lines, int node, bool open) const
{
  lines.first.push_back(int(lines.points.size()));
  lines.count.push_back(0);
  lines.isovalue.push_back(isovalueOf(m_nodes[node]));
  lines.isoIndex.push_back(m_nodes[node].isoIndex);
  lines.start.push_back(open ? node : -node);
  appendPoint(lines, node);
}

// Adds to the newest line only, as the points of a line lie side by side from its first offset.
// startLine must have pushed a count before.
void PiContouringLines::appendPoint(LineSet& lines, int node) const
{
  const SbVec3f& p = m_points[m_nodes[node].point];
  lines.points.push_back(Ppoint3{p[0], p[1], p[2]});
  ++lines.count.back();
}

// Open lines first, from the border crossings in the order given, then the closed lines, each from
// the first of the given crossings it holds and back to it. A crossing is taken once its edge index
// is cleared. Links join crossings of one isovalue only, so the walks of a set of isovalues touch
// nothing outside it.
template <class NodeAt>
void PiContouringLines::walkLines(LineSet& lines, const int* border, int numBorder, int numNodes, NodeAt nodeAt)
{
  auto taken = [this](int node) { return m_nodes[node].edge == 0; };
  int remaining = numNodes;
  auto take = [&](int node) {
    m_nodes[node].edge = 0;
    --remaining;
  };

  for (int k = 0; k < numBorder; ++k) {
    const int start = border[k];
    // A line that ends on the border twice has both ends in border; the walk from one end takes
    // the other, so the line is not started again from there.
    if (taken(start))
      continue;
    startLine(lines, start, true);
    take(start);
    int previous = start;
    int next = m_nodes[start].partners[0] ? m_nodes[start].partners[0] : m_nodes[start].partners[1];
    while (next && !taken(next)) {
      appendPoint(lines, next);
      take(next);
      const IsoNode& node = m_nodes[next];
      int candidate = node.partners[0];
      // Go on through the link that does not lead back. When there is none, candidate ends up 0
      // and the open line stops here.
      if (!candidate || candidate == previous)
        candidate = node.partners[1];
      if (candidate == previous)
        candidate = 0;
      previous = next;
      next = candidate;
    }
  }

  for (int k = 0; remaining > 0 && k < numNodes; ++k) {
    const int start = nodeAt(k);
    if (taken(start))
      continue;
    startLine(lines, start, false);
    // Taking start before the walk is what ends the loop below when it comes round again.
    take(start);
    int previous = start;
    int next = m_nodes[start].partners[1] ? m_nodes[start].partners[1] : m_nodes[start].partners[0];
    while (next && !taken(next)) {
      appendPoint(lines, next);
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
    // The first point is repeated to close the line: a ring of the crossings 4, 5 and 6 yields
    // four points.
    appendPoint(lines, start);
  }
}

void PiContouringLines::buildLines(Tisoline_list* list)
{
  m_lines.clear();
  // Slot 0 of m_nodes stands for "no partner", so the crossings run from 1 to numNodes.
  const int numNodes = int(m_nodes.size()) - 1;
  const int numLevels = int(m_sortedIso.size());
  const int threads = numLevels > 1 ? tessaro::parallel::threadsFor(std::size_t(numNodes), 1 << 14) : 1;
  if (threads > 1)
    walkLevels(threads);
  else
    walkLines(m_lines, m_boundary.data(), int(m_boundary.size()), numNodes, [](int k) { return k + 1; });

  const int numLines = int(m_lines.first.size());
  // The pointers are taken only now that m_lines.points has its final size; had it grown
  // afterwards, they would point into released storage.
  m_lineRecords.resize(std::size_t(numLines));
  for (int k = 0; k < numLines; ++k)
    m_lineRecords[k] = Ppoint_list3{m_lines.count[k], m_lines.points.data() + m_lines.first[k]};
  if (list) {
    list->isolines = numLines ? m_lineRecords.data() : nullptr;
    list->isovalues = numLines ? m_lines.isovalue.data() : nullptr;
    list->num_isolines = numLines;
    list->isoIndices = numLines ? m_lines.isoIndex.data() : nullptr;
  }
}

// The lines of every isovalue on their own thread, then joined in the one-thread order: the open
// lines by their first border crossing, then the closed lines by their first crossing. The
// crossings of every isovalue, in ascending order, come from a counting sort over blocks of them.
void PiContouringLines::walkLevels(int threads)
{
  const int numNodes = int(m_nodes.size()) - 1;
  const int numLevels = int(m_sortedIso.size());
  const int numBlocks = 4 * threads;
  // Block b runs from firstNode(b) up to but not including firstNode(b + 1). The product is formed
  // in 64 bits because it can exceed an int. With 100000 crossings and 8 blocks, block 1 starts at
  // 12501.
  auto firstNode = [numNodes, numBlocks](int b) { return 1 + int(std::int64_t(numNodes) * b / numBlocks); };
  // counts[b * numLevels + rank]: the crossings of the rank in block b, then where they go.
  std::vector<int>& counts = m_levelCounts;
  counts.assign(std::size_t(numBlocks) * std::size_t(numLevels), 0);
  tessaro::parallel::forEach(std::size_t(numBlocks), [&](std::size_t b) {
    int* count = counts.data() + b * std::size_t(numLevels);
    for (int n = firstNode(int(b)), end = firstNode(int(b) + 1); n < end; ++n)
      ++count[rankOf(m_nodes[n].isoIndex)];
  });
  m_levelFirst.assign(std::size_t(numLevels) + 1, 0);
  int position = 0;
  // Turns counts into first places, rank by rank and within a rank block by block. With counts {3,
  // 1} in block 0 and {2, 4} in block 1, rank 0 starts at 0 and 3, rank 1 at 5 and 6, and
  // m_levelFirst becomes {0, 5, 10}.
  for (int rank = 0; rank < numLevels; ++rank) {
    m_levelFirst[std::size_t(rank)] = position;
    for (int b = 0; b < numBlocks; ++b) {
      int& count = counts[std::size_t(b) * std::size_t(numLevels) + std::size_t(rank)];
      const int c = count;
      count = position;
      position += c;
    }
  }
  m_levelFirst[std::size_t(numLevels)] = position;
  m_levelNodes.resize(std::size_t(numNodes));
  // Each block fills its own stretch of every rank, so the threads need no lock.
  tessaro::parallel::forEach(std::size_t(numBlocks), [&](std::size_t b) {
    int* place = counts.data() + b * std::size_t(numLevels);
    for (int n = firstNode(int(b)), end = firstNode(int(b) + 1); n < end; ++n)
      m_levelNodes[std::size_t(place[rankOf(m_nodes[n].isoIndex)]++)] = n;
  });
  // The border crossings are few: sorted by rank on this thread.
  m_levelBorderFirst.assign(std::size_t(numLevels) + 1, 0);
  // Counting one slot further on lets the running sum give first places: 2 and 3 crossings are
  // stored as {0, 2, 3} and become {0, 2, 5}.
  for (int n : m_boundary)
    ++m_levelBorderFirst[std::size_t(rankOf(m_nodes[n].isoIndex)) + 1];
  for (int rank = 0; rank < numLevels; ++rank)
    m_levelBorderFirst[std::size_t(rank) + 1] += m_levelBorderFirst[std::size_t(rank)];
  m_levelBorder.resize(m_boundary.size());
  {
    // The block places are used up by now, so their storage is taken again for the next free place
    // of each rank.
    std::vector<int>& place = counts;
    place.assign(m_levelBorderFirst.begin(), m_levelBorderFirst.end() - 1);
    for (int n : m_boundary)
      m_levelBorder[std::size_t(place[std::size_t(rankOf(m_nodes[n].isoIndex))]++)] = n;
  }

  // Grown but not shrunk, so the sets keep their storage between calls. Sets beyond numLevels may
  // hold old lines and must not be read.
  if (m_levelLines.size() < std::size_t(numLevels))
    m_levelLines.resize(std::size_t(numLevels));
  tessaro::parallel::forEach(std::size_t(numLevels), [&](std::size_t rank) {
    LineSet& lines = m_levelLines[rank];
    lines.clear();
    const int* border = m_levelBorder.data() + m_levelBorderFirst[std::size_t(rank)];
    const int numBorder = m_levelBorderFirst[std::size_t(rank) + 1] - m_levelBorderFirst[std::size_t(rank)];
    const int* nodes = m_levelNodes.data() + m_levelFirst[std::size_t(rank)];
    const int count = m_levelFirst[std::size_t(rank) + 1] - m_levelFirst[std::size_t(rank)];
    walkLines(lines, border, numBorder, count, [nodes](int k) { return nodes[k]; });
  });

  // The one-thread order: open lines (positive starts) before closed ones, each by its start.
  struct Line {
    std::int64_t key;
    int level, index;
  };
  std::vector<Line> order;
  std::size_t numPoints = 0;
  for (int rank = 0; rank < numLevels; ++rank) {
    const LineSet& lines = m_levelLines[std::size_t(rank)];
    for (std::size_t k = 0; k < lines.start.size(); ++k) {
      const int start = lines.start[k];
      // An open line from crossing 7 gets key 7, a closed one from crossing 3 gets 4294967296 + 3,
      // above any int. No two keys are equal, since a crossing is taken once, so the unstable sort
      // has one result. For open lines it matches the one-thread order as long as m_boundary is
      // ascending.
      order.push_back(Line{start > 0 ? start : (std::int64_t(1) << 32) - start, rank, int(k)});
    }
    numPoints += lines.points.size();
  }
  std::sort(order.begin(), order.end(), [](const Line& a, const Line& b) { return a.key < b.key; });
  const int numLines = int(order.size());
  m_lines.first.resize(std::size_t(numLines));
  m_lines.count.resize(std::size_t(numLines));
  m_lines.isovalue.resize(std::size_t(numLines));
  m_lines.isoIndex.resize(std::size_t(numLines));
  int first = 0;
  for (int k = 0; k < numLines; ++k) {
    const LineSet& lines = m_levelLines[std::size_t(order[std::size_t(k)].level)];
    const int index = order[std::size_t(k)].index;
    // Offsets in a level's set count from the start of that set, so they are worked out anew for
    // the joined points.
    m_lines.first[std::size_t(k)] = first;
    m_lines.count[std::size_t(k)] = lines.count[std::size_t(index)];
    m_lines.isovalue[std::size_t(k)] = lines.isovalue[std::size_t(index)];
    m_lines.isoIndex[std::size_t(k)] = lines.isoIndex[std::size_t(index)];
    first += lines.count[std::size_t(index)];
  }
  m_lines.points.resize(numPoints);
  // The offsets and counts set above give each line its own stretch of m_lines.points, so the
  // copies do not overlap.
  tessaro::parallel::forRange(std::size_t(numLines), 16, [&](std::size_t begin, std::size_t end) {
    for (std::size_t k = begin; k < end; ++k) {
      const LineSet& lines = m_levelLines[std::size_t(order[k].level)];
      const Ppoint3* from = lines.points.data() + lines.first[std::size_t(order[k].index)];
      std::copy(from, from + m_lines.count[k], m_lines.points.data() + m_lines.first[k]);
    }
  });
}
