#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Numbers kept by mesh edge, an edge being the pair (lo, hi) of its node numbers, lo <= hi, both
// not negative (a node's own point is (node, node)): the points made on edges are shared by the
// cells around them through these tables.
namespace tessaro::edgetable {

/// The edge (lo, hi) as one word.
inline std::uint64_t key(int lo, int hi)
{
  return std::uint64_t(std::uint32_t(lo)) << 32 | std::uint32_t(hi);
}

/// No edge has this key: node numbers are not negative.
constexpr std::uint64_t c_noKey = ~std::uint64_t(0);

/// The key's bits mixed, so that the edges of neighbouring cells, whose keys differ in a few low
/// bits, spread over the table.
inline std::size_t mix(std::uint64_t key)
{
  key ^= key >> 33;
  key *= 0xff51afd7ed558ccdULL;
  key ^= key >> 33;
  return std::size_t(key);
}

/// A power of two of at least `least` slots holding `expected` keys at most half full.
inline std::size_t slotsFor(std::size_t expected, std::size_t least)
{
  std::size_t size = least;
  while (size < 2 * expected)
    size *= 2;
  return size;
}

/// A number by edge, on one thread: open addressing, at most half full (it grows). It keeps its
/// storage from one use to the next.
class EdgeTable {
public:
  /// Empties it, with room for `expected` keys before it grows.
  void reset(std::size_t expected)
  {
    const std::size_t size = slotsFor(expected, c_leastSlots);
    if (m_slots.size() != size)
      m_slots.assign(size, Slot{c_noKey, -1});
    else if (m_count)
      std::fill(m_slots.begin(), m_slots.end(), Slot{c_noKey, -1});
    m_count = 0;
  }
  /// Empties it. `held` lists the edges it holds (members lo and hi): when they are few for its
  /// size, their slots alone are emptied, so that many small uses in a row cost what they hold,
  /// not what the largest one grew it to.
  template <class Pairs>
  void clear(const Pairs& held)
  {
    if (m_slots.empty()) {
      reset(0);
      return;
    }
    if (m_count == 0)
      return;
    if (m_count * 16 >= m_slots.size()) {
      std::fill(m_slots.begin(), m_slots.end(), Slot{c_noKey, -1});
      m_count = 0;
      return;
    }
    // Every slot is found before any is emptied: emptying breaks the probe chains.
    m_found.clear();
    for (const auto& pair : held)
      m_found.push_back(slotOf(key(pair.lo, pair.hi)));
    for (std::size_t at : m_found)
      m_slots[at] = Slot{c_noKey, -1};
    m_count = 0;
  }
  /// The number of edge (lo, hi), or -1 when it has none.
  int find(int lo, int hi) const
  {
    if (m_slots.empty())
      return -1;
    const Slot& slot = m_slots[slotOf(key(lo, hi))];
    return slot.key == c_noKey ? -1 : slot.number;
  }
  /// The number of edge (lo, hi); when it has none, `next` is recorded for it and `made` set.
  int findOrAdd(int lo, int hi, int next, bool& made)
  {
    if (2 * (m_count + 1) > m_slots.size())
      grow();
    const std::uint64_t k = key(lo, hi);
    Slot& slot = m_slots[slotOf(k)];
    if (slot.key == k) {
      made = false;
      return slot.number;
    }
    slot = Slot{k, next};
    ++m_count;
    made = true;
    return next;
  }
  std::size_t size() const { return m_count; }

private:
  static constexpr std::size_t c_leastSlots = 1024;
  struct Slot {
    std::uint64_t key;
    int number;
  };
  // The slot holding `k`, or the empty one where it would go.
  std::size_t slotOf(std::uint64_t k) const
  {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t at = mix(k) & mask;
    while (m_slots[at].key != k && m_slots[at].key != c_noKey)
      at = (at + 1) & mask;
    return at;
  }
  void grow()
  {
    std::vector<Slot> old(std::max(2 * m_slots.size(), c_leastSlots), Slot{c_noKey, -1});
    old.swap(m_slots);
    for (const Slot& s : old)
      if (s.key != c_noKey)
        m_slots[slotOf(s.key)] = s;
  }
  std::vector<Slot> m_slots;
  std::size_t m_count = 0;
  std::vector<std::size_t> m_found;
};

/// The edges met by parts of a mesh walked on several threads at once: each keeps the lowest part
/// that met it, whatever the threads' order, and, once the parts' points are numbered, the number
/// of its point. It does not grow: reset() sizes it for every key it will hold.
class SharedEdgeTable {
public:
  /// Empties it with room for `expected` keys, the slots emptied on the library's threads.
  void reset(std::size_t expected);
  /// The slot of edge (lo, hi), met by `part`.
  std::size_t insert(int lo, int hi, int part)
  {
    const std::uint64_t k = key(lo, hi);
    const std::size_t mask = m_size - 1;
    for (std::size_t at = mix(k) & mask;; at = (at + 1) & mask) {
      Slot& slot = m_slots[at];
      std::uint64_t held = slot.key.load(std::memory_order_acquire);
      if (held == c_noKey && slot.key.compare_exchange_strong(held, k, std::memory_order_acq_rel))
        held = k;
      if (held != k)
        continue;
      int first = slot.part.load(std::memory_order_relaxed);
      while (part < first && !slot.part.compare_exchange_weak(first, part, std::memory_order_relaxed)) {
      }
      return at;
    }
  }
  /// The lowest part that met the edge of `slot`.
  int firstPart(std::size_t slot) const { return m_slots[slot].part.load(std::memory_order_relaxed); }
  /// The number of the point of the edge of `slot`, as the caller sets it.
  int& number(std::size_t slot) { return m_slots[slot].number; }

private:
  struct Slot {
    std::atomic<std::uint64_t> key;
    std::atomic<int> part;
    int number;
  };
  std::unique_ptr<Slot[]> m_slots;
  std::size_t m_size = 0;
  std::size_t m_capacity = 0;
};

} // namespace tessaro::edgetable
