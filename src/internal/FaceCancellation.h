#ifndef TESSARO_FACECANCELLATION_H
#define TESSARO_FACECANCELLATION_H

// Cancellation of faces by their sorted node keys, shared by the skin collectors.
//
// Faces are chained per slot: eight slots per value of one entry of the sorted key (the smallest
// node), told apart by the low bits of the next entry, masked to the table size. Neighbouring
// cells share nodes of nearby indices, so the faces that meet while a mesh is walked cell by cell
// fall in nearby slots, and the records freed by cancellation are reused at once from
// a pool: the working set stays small and in cache however large the mesh. The collectors hand the
// surviving faces out in their own order by sorting the survivors once the adding is over.

#include "internal/Parallel.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace tessaro::facecancellation {

template <int N>
struct FaceRecord {
  int key[N];   // node indices sorted increasingly
  int nodes[N]; // as the cell gave them
  int cellIndex;
  int next;       // next record of the slot's chain, or of the free list; -1 ends both
  uint64_t added; // running number of the add that created the record
};

// `E` is the key entry that decides the slot (with the low bits of entry E + 1). The slots only
// need to cover the nodes of the faces waiting for their second cell at one time (a band of the
// mesh); nodes further apart share slots without lengthening the chains much.
template <int N, int E>
class FaceCancellation {
public:
  using Record = FaceRecord<N>;

  // Empties the table, with at least `minSlots` slots (a power of two, at most 2^26 to begin
  // with). The pool keeps its storage, so that a collector refilled for the same mesh allocates
  // nothing.
  void reset(int minSlots)
  {
    size_t slots = 1024;
    while (slots < size_t(std::max(minSlots, 0)) && slots < (size_t(1) << 26))
      slots *= 2;
    m_heads.assign(slots, -1);
    m_mask = uint32_t(slots - 1);
    m_pool.clear();
    m_free = -1;
    m_numLive = 0;
    m_numAdded = 0;
  }

  void reservePool(size_t records) { m_pool.reserve(records); }

  // Adds the face; a face of the same key already present is removed instead. Returns +1 when a
  // record was added, -1 when one was removed.
  int add(int cellIndex, const int* nodes)
  {
    int key[N];
    sortedKey(nodes, key);
    return addKeyed(cellIndex, nodes, key, ++m_numAdded);
  }

  // As add, for a face whose sorted key is known, with the running number of the add given
  // (tables filled in parts number the adds of the whole mesh).
  int addKeyed(int cellIndex, const int* nodes, const int* key, uint64_t added)
  {
    if (m_heads.empty())
      reset(0);
    int* link = &m_heads[slotOf(key)];
    for (int r = *link; r >= 0; r = *link) {
      Record& record = m_pool[size_t(r)];
      if (sameKey(record.key, key)) {
        *link = record.next;
        record.next = m_free;
        m_free = r;
        --m_numLive;
        return -1;
      }
      link = &record.next;
    }
    int r = m_free;
    if (r >= 0) {
      m_free = m_pool[size_t(r)].next;
    } else {
      r = int(m_pool.size());
      m_pool.emplace_back();
    }
    Record& record = m_pool[size_t(r)];
    std::copy(key, key + N, record.key);
    std::copy(nodes, nodes + N, record.nodes);
    record.cellIndex = cellIndex;
    record.added = added;
    int& head = m_heads[slotOf(key)];
    record.next = head;
    head = r;
    if (++m_numLive > 2 * m_heads.size())
      grow();
    return 1;
  }

  size_t numLive() const { return m_numLive; }

  // The records present, in no particular order, after those already in `records`.
  void live(std::vector<const Record*>& records) const
  {
    records.reserve(records.size() + m_numLive);
    for (int head : m_heads)
      for (int r = head; r >= 0; r = m_pool[size_t(r)].next)
        records.push_back(&m_pool[size_t(r)]);
  }

  // A sorting network of min and max on scalars, kept in registers (a copy of the array would
  // be read back through memory in wider words than it was written).
  static void sortedKey(const int* nodes, int* key)
  {
    const auto order = [](int& low, int& high) {
      const int a = low, b = high;
      low = a < b ? a : b;
      high = a < b ? b : a;
    };
    int k0 = nodes[0], k1 = nodes[1], k2 = nodes[2];
    if (N == 3) {
      order(k0, k1);
      order(k1, k2);
      order(k0, k1);
      key[0] = k0;
      key[1] = k1;
      key[2] = k2;
    } else {
      int k3 = nodes[N - 1];
      order(k0, k1);
      order(k2, k3);
      order(k0, k2);
      order(k1, k3);
      order(k1, k2);
      key[0] = k0;
      key[1] = k1;
      key[2] = k2;
      key[N - 1] = k3;
    }
  }

private:
  // One test per record rather than one per entry: the entries of a chain mostly agree.
  static bool sameKey(const int* a, const int* b)
  {
    uint32_t differ = 0;
    for (int i = 0; i < N; ++i)
      differ |= uint32_t(a[i] ^ b[i]);
    return differ == 0;
  }

  uint32_t slotOf(const int* key) const { return (8 * uint32_t(key[E]) + (uint32_t(key[E + 1]) & 7)) & m_mask; }

  // More faces than expected stay present: twice the slots, chains rebuilt.
  void grow()
  {
    std::vector<int> old;
    old.swap(m_heads);
    m_heads.assign(old.size() * 2, -1);
    m_mask = uint32_t(m_heads.size() - 1);
    for (int head : old) {
      for (int r = head; r >= 0;) {
        Record& record = m_pool[size_t(r)];
        const int next = record.next;
        int& slot = m_heads[slotOf(record.key)];
        record.next = slot;
        slot = r;
        r = next;
      }
    }
  }

  std::vector<int> m_heads;
  uint32_t m_mask = 0;
  std::vector<Record> m_pool;
  int m_free = -1;
  size_t m_numLive = 0;
  uint64_t m_numAdded = 0;
};

// The same cancellation on several threads: the faces are split by key entry `E` into node
// ranges, one table per range. Each thread walks the cells in index order and adds only the faces
// of its range, numbering each add by its place in the walk of the whole mesh, so that every key
// meets its adds in the one-thread order and the survivors are those of one table.
template <int N, int E>
class FaceParts {
public:
  using Table = FaceCancellation<N, E>;

  // `numParts` ranges of equal width over the nodes [lowest, highest]; the first and last reach
  // to the ends of the integers. The tables are reset by their threads (resetPart).
  void split(int numParts, int lowest, int highest)
  {
    m_firsts.assign(size_t(numParts), INT_MIN);
    const int64_t width = int64_t(highest) - int64_t(lowest) + 1;
    for (int p = 1; p < numParts; ++p)
      m_firsts[size_t(p)] = int(int64_t(lowest) + width * p / numParts);
    // The tables of earlier fillings keep their storage, as one table does across resets.
    if (m_tables.size() < size_t(numParts))
      m_tables.resize(size_t(numParts));
  }

  void resetPart(int part, int minSlots) { m_tables[size_t(part)].reset(minSlots); }

  int numParts() const { return int(m_firsts.size()); }
  int64_t firstOf(int part) const { return m_firsts[size_t(part)]; }
  // The last node of the part's range.
  int64_t lastOf(int part) const { return part + 1 < numParts() ? int64_t(m_firsts[size_t(part) + 1]) - 1 : INT_MAX; }

  int partOf(const int* key) const
  {
    return int(std::upper_bound(m_firsts.begin(), m_firsts.end(), key[E]) - m_firsts.begin()) - 1;
  }

  Table& table(int part) { return m_tables[size_t(part)]; }

  // Adds the face to `part` when its key falls there.
  void addIfOwned(int part, int cellIndex, const int* nodes, uint64_t added)
  {
    int key[N];
    Table::sortedKey(nodes, key);
    if (key[E] >= firstOf(part) && key[E] <= lastOf(part))
      m_tables[size_t(part)].addKeyed(cellIndex, nodes, key, added);
  }

  // Adds the face to the part of its key.
  int add(int cellIndex, const int* nodes, uint64_t added)
  {
    int key[N];
    Table::sortedKey(nodes, key);
    return m_tables[size_t(partOf(key))].addKeyed(cellIndex, nodes, key, added);
  }

  size_t numLive() const
  {
    size_t count = 0;
    for (int part = 0; part < numParts(); ++part)
      count += m_tables[size_t(part)].numLive();
    return count;
  }

  void live(std::vector<const FaceRecord<N>*>& records) const
  {
    for (int part = 0; part < numParts(); ++part)
      m_tables[size_t(part)].live(records);
  }

  // No part until the next split; the tables stay for it.
  void clear() { m_firsts.clear(); }

private:
  std::vector<int> m_firsts;   // the first node of each part's range
  std::vector<Table> m_tables; // the first numParts() are in use
};

// Node bounds of blocks of consecutive cells, so that the thread of a node range walks only the
// blocks that reach into it (the cells of a mesh walked in order mostly use nearby nodes).
class CellBlocks {
public:
  // `bounds(i, lowest, highest)` widens the two by the nodes of cell i.
  template <class Bounds>
  void measure(int threads, int numCells, const Bounds& bounds)
  {
    m_numCells = std::max(numCells, 0);
    const int numBlocks = (m_numCells + c_blockCells - 1) / c_blockCells;
    m_lowest.assign(size_t(numBlocks), INT_MAX);
    m_highest.assign(size_t(numBlocks), INT_MIN);
    tessaro::parallel::forEachOn(threads, size_t(numBlocks), [&](size_t b) {
      int lowest = INT_MAX, highest = INT_MIN;
      for (int i = int(b) * c_blockCells, end = std::min(m_numCells, int(b + 1) * c_blockCells); i < end; ++i)
        bounds(i, lowest, highest);
      m_lowest[b] = lowest;
      m_highest[b] = highest;
    });
  }

  int lowest() const { return m_lowest.empty() ? 0 : *std::min_element(m_lowest.begin(), m_lowest.end()); }
  int highest() const { return m_highest.empty() ? 0 : *std::max_element(m_highest.begin(), m_highest.end()); }

  // Every cell, in index order, of the blocks that use a node in [first, last].
  template <class Visit>
  void forCellsReaching(int64_t first, int64_t last, const Visit& visit) const
  {
    for (size_t b = 0; b < m_lowest.size(); ++b) {
      if (m_highest[b] < first || m_lowest[b] > last)
        continue;
      for (int i = int(b) * c_blockCells, end = std::min(m_numCells, int(b + 1) * c_blockCells); i < end; ++i)
        visit(i);
    }
  }

private:
  static constexpr int c_blockCells = 2048;
  int m_numCells = 0;
  std::vector<int> m_lowest, m_highest;
};

} // namespace tessaro::facecancellation

#endif
