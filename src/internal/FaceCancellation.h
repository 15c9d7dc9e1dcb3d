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

#include <algorithm>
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
    if (m_heads.empty())
      reset(0);
    int key[N];
    sortedKey(nodes, key);
    ++m_numAdded;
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
    record.added = m_numAdded;
    int& head = m_heads[slotOf(key)];
    record.next = head;
    head = r;
    if (++m_numLive > 2 * m_heads.size())
      grow();
    return 1;
  }

  size_t numLive() const { return m_numLive; }

  // The records present, in no particular order.
  void live(std::vector<const Record*>& records) const
  {
    records.clear();
    records.reserve(m_numLive);
    for (int head : m_heads)
      for (int r = head; r >= 0; r = m_pool[size_t(r)].next)
        records.push_back(&m_pool[size_t(r)]);
  }

private:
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

} // namespace tessaro::facecancellation

#endif
