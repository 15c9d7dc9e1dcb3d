#include "internal/FieldDescriptions.h"

#include <Tessaro/base/PoSubClass.h>

#include <Inventor/SoInput.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/fields/SoField.h>
#include <Inventor/fields/SoFieldContainer.h>

#include <atomic>
#include <unordered_map>
#include <vector>

namespace {

// The innermost node being read on this thread; the others follow through m_outer.
thread_local tessaro::fielddescriptions::NodeRead* t_innermost = nullptr;
// The nodes being read on all threads: while there are none, no thread-local look-up is needed.
std::atomic<int> s_reads{0};

// Copies of a class's field data that their read left as they were, kept for the next read of the
// class: a copy costs an allocation per field and per enumeration, at every library node read.
// A few per class cover nested reads of one class.
constexpr size_t c_keptCopiesPerClass = 4;
thread_local std::unordered_map<const SoFieldData*, std::vector<std::unique_ptr<SoFieldData>>> t_keptCopies;

std::unique_ptr<SoFieldData> copyOf(const SoFieldData* classFields, bool fromKept)
{
  if (fromKept) {
    auto found = t_keptCopies.find(classFields);
    if (found != t_keptCopies.end() && !found->second.empty()) {
      std::unique_ptr<SoFieldData> copy = std::move(found->second.back());
      found->second.pop_back();
      return copy;
    }
  }
  return std::make_unique<SoFieldData>(classFields);
}

} // namespace

// Called by every getFieldData() of the library's class macros, so the case of no read in
// progress stays a single check. The node asking is nearly always the innermost one.
const SoFieldData* poFieldDataBeingRead(const SoFieldContainer* node)
{
  if (s_reads.load(std::memory_order_relaxed) == 0)
    return nullptr;
  for (auto* read = t_innermost; read; read = read->m_outer)
    if (read->m_node == node)
      return read->m_fields.get();
  return nullptr;
}

namespace tessaro::fielddescriptions {

NodeRead::NodeRead(const SoFieldContainer* node)
  // A node being read already answers the copy of that read, which lives no longer than it: a copy
  // of that is not kept.
  : m_node(node), m_classData(poFieldDataBeingRead(node) ? nullptr : node->getFieldData()),
    m_fields(copyOf(node->getFieldData(), m_classData != nullptr)), m_classFields(m_fields->getNumFields()),
    m_outer(t_innermost)
{
  t_innermost = this;
  s_reads.fetch_add(1, std::memory_order_relaxed);
}

NodeRead::~NodeRead()
{
  leave();
  if (!m_classData || m_fields->getNumFields() != m_classFields)
    return;
  auto& kept = t_keptCopies[m_classData];
  if (kept.size() < c_keptCopiesPerClass)
    kept.push_back(std::move(m_fields));
}

void NodeRead::leave()
{
  if (m_left)
    return;
  m_left = true;
  t_innermost = m_outer;
  s_reads.fetch_sub(1, std::memory_order_relaxed);
}

bool NodeRead::end(SoInput* in, SbBool read)
{
  leave();
  const int count = m_fields->getNumFields();
  if (count == m_classFields)
    return read;
  SoReadError::post(in, "%s has no field \"%s\", which the file's field descriptions name; the node is refused",
                    m_node->getTypeId().getName().getString(), m_fields->getFieldName(m_classFields).getString());
  // Coin made them for the node alone; nothing else knows them.
  for (int i = m_classFields; i < count; ++i)
    delete m_fields->getField(m_node, i);
  return false;
}

bool NodeRead::connectionsHeld(SbBool& doItAlways) const
{
  doItAlways = m_doItAlways;
  return m_connectionsHeld;
}

bool holdConnections(const SoFieldContainer* kit, SbBool onOff, SbBool doItAlways)
{
  for (auto* read = t_innermost; read; read = read->m_outer) {
    if (read->m_node != kit)
      continue;
    read->m_connectionsHeld = onOff;
    read->m_doItAlways = doItAlways;
    return onOff;
  }
  return false;
}

} // namespace tessaro::fielddescriptions
