#include "internal/EdgeTable.h"

#include "internal/Parallel.h"

#include <limits>

namespace tessaro::edgetable {

void SharedEdgeTable::reset(std::size_t expected)
{
  m_size = slotsFor(expected, 1024);
  if (m_size > m_capacity) {
    m_slots.reset(new Slot[m_size]);
    m_capacity = m_size;
  }
  Slot* slots = m_slots.get();
  // Emptied by parts, whose first touch of a fresh block is then shared too.
  tessaro::parallel::forRange(m_size, std::size_t(1) << 13, [slots](std::size_t begin, std::size_t end) {
    for (std::size_t at = begin; at < end; ++at) {
      slots[at].key.store(c_noKey, std::memory_order_relaxed);
      slots[at].part.store(std::numeric_limits<int>::max(), std::memory_order_relaxed);
    }
  });
}

} // namespace tessaro::edgetable
