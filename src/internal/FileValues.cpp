#include "internal/FileValues.h"
#include "internal/FiniteFields.h"

#include <Inventor/SbName.h>
#include <Inventor/SbString.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/fields/SoFieldContainer.h>
#include <Inventor/fields/SoFieldData.h>
#include <Inventor/fields/SoMFBitMask.h>
#include <Inventor/fields/SoMFEnum.h>
#include <Inventor/fields/SoMFNode.h>
#include <Inventor/fields/SoSFBitMask.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFPlane.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoInfo.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <vector>

namespace {

// Whether the enumeration's names cover the value: one of them, or for a bit mask, bits of them.
template <class Field>
bool namesCover(const Field& field, int value, bool isBitMask)
{
  SbName name;
  int bits = 0;
  for (int i = 0; i < field.getNumEnums(); ++i) {
    const int named = field.getEnum(i, name);
    if (named == value)
      return true;
    bits |= named;
  }
  return isBitMask && (value & ~bits) == 0;
}

bool enumStorable(const SoField* field, bool binary)
{
  if (field->isOfType(SoSFEnum::getClassTypeId())) {
    const auto& f = *static_cast<const SoSFEnum*>(field);
    if (f.getNumEnums() == 0)
      return !binary;
    return namesCover(f, f.getValue(), field->isOfType(SoSFBitMask::getClassTypeId()));
  }
  const auto& f = *static_cast<const SoMFEnum*>(field);
  if (f.getNumEnums() == 0)
    return !binary || f.getNum() == 0;
  const bool isBitMask = field->isOfType(SoMFBitMask::getClassTypeId());
  for (int i = 0; i < f.getNum(); ++i)
    if (!namesCover(f, f[i], isBitMask))
      return false;
  return true;
}

// The texts of the Info nodes that a write puts in node lists in place of entries that Coin cannot
// write or read back. Each starts with a mark that no text of an application's own starts with
// by accident; "NULL" alone is the null stand-in of files written before the mark.
const char* const c_mark = "@Tessaro ";
const char* const c_nullWord = "null";
const char* const c_repeatWord = "repeats ";
const char* const c_textWord = "text ";
const char* const c_entryWord = "entry";
const char* const c_olderNullText = "NULL";

// The text of an Info node, null for any other node.
const SbString* infoText(const SoNode* node)
{
  if (!node || node->getTypeId() != SoInfo::getClassTypeId())
    return nullptr;
  return &static_cast<const SoInfo*>(node)->string.getValue();
}

// Whether the text starts with the mark followed by `word`; `rest` is what follows them.
bool hasMarkedWord(const SbString& text, const char* word, SbString& rest)
{
  const SbString prefix = SbString(c_mark) + word;
  if (text.getLength() < prefix.getLength() || text.getSubString(0, prefix.getLength() - 1) != prefix)
    return false;
  rest = text.getLength() > prefix.getLength() ? text.getSubString(prefix.getLength()) : SbString();
  return true;
}

SoInfo* newStandIn(const SbString& text)
{
  auto* info = new SoInfo;
  info->string.setValue(text);
  return info;
}

// The group that holds an entry after the marked Info node (the entry goes in while the group
// stands in the list): inside a group Coin writes "USE name" without a comma after it.
SoGroup* newWrapper()
{
  auto* group = new SoGroup;
  group->addChild(newStandIn(SbString(c_mark) + c_entryWord));
  return group;
}

// The entry that a group of the kind above holds, null for any other node.
SoNode* wrappedEntry(const SoNode* node)
{
  if (!node || node->getTypeId() != SoGroup::getClassTypeId())
    return nullptr;
  const auto* group = static_cast<const SoGroup*>(node);
  const SbString* text = group->getNumChildren() == 2 ? infoText(group->getChild(0)) : nullptr;
  return text && *text == SbString(c_mark) + c_entryWord ? group->getChild(1) : nullptr;
}

// Whether a read would take the node, as an entry of a list, for a stand-in (texts beginning
// with the mark are all kept for the library).
bool readAsStandIn(const SoNode* node)
{
  SbString rest;
  const SbString* text = infoText(node);
  return (text && (*text == c_olderNullText || hasMarkedWord(*text, "", rest))) || wrappedEntry(node);
}

// The multiple node field of the container with the index, null for any other.
SoMFNode* listField(SoFieldContainer* container, int index)
{
  const SoFieldData* fields = container->getFieldData();
  if (!fields || index < 0 || index >= fields->getNumFields())
    return nullptr;
  SoField* field = fields->getField(container, index);
  return field->isOfType(SoMFNode::getClassTypeId()) ? static_cast<SoMFNode*>(field) : nullptr;
}

// Sets an entry as writes and reads do: without notifying, keeping the field's default mark.
void setQuietly(SoMFNode& nodes, int index, SoNode* node)
{
  const SbBool wasDefault = nodes.isDefault();
  const SbBool notified = nodes.enableNotify(FALSE);
  nodes.set1Value(index, node);
  nodes.enableNotify(notified);
  nodes.setDefault(wasDefault);
}

// Calls `change(nodes, fieldIndex)` for each non-empty multiple node field of the container.
template <class Change>
void forEachList(SoFieldContainer* container, Change change)
{
  const SoFieldData* fields = container->getFieldData();
  for (int i = 0; fields && i < fields->getNumFields(); ++i) {
    SoMFNode* nodes = listField(container, i);
    if (nodes && nodes->getNum() > 0)
      change(*nodes, i);
  }
}

// What the entry of a list read from a file stands for, itself when it is no stand-in. The Info
// node of an older file's escaped entry gets its text back.
SoNode* standsFor(const SoMFNode& nodes, int j, SoFieldContainer* container, SoInput* in)
{
  SoNode* node = nodes[j];
  if (SoNode* entry = wrappedEntry(node))
    return entry;
  const SbString* text = infoText(node);
  SbString rest;
  if (!text)
    return node;
  if (*text == c_olderNullText || *text == SbString(c_mark) + c_nullWord)
    return nullptr;
  if (hasMarkedWord(*text, c_textWord, rest)) {
    auto* info = static_cast<SoInfo*>(node);
    const SbBool notified = info->string.enableNotify(FALSE);
    info->string.setValue(rest);
    info->string.enableNotify(notified);
    return node;
  }
  if (!hasMarkedWord(*text, c_repeatWord, rest))
    return node;
  // The entries before this one are already what they stand for.
  char* end = nullptr;
  const long first = std::strtol(rest.getString(), &end, 10);
  const bool valid = rest.getLength() > 0 && end && *end == '\0' && first >= 0 && first < j && nodes[int(first)];
  if (!valid && in) {
    SbName fieldName;
    container->getFieldName(&nodes, fieldName);
    SoReadError::post(in,
                      "entry %d of %s stands for entry \"%s\", which is not an earlier node of the list; it is "
                      "read as null",
                      j, fieldName.getString(), rest.getString());
  }
  return valid ? nodes[int(first)] : nullptr;
}

} // namespace

namespace tessaro::filevalues {

bool isStorable(const SoField* field, bool binary)
{
  if (field->isOfType(SoSFEnum::getClassTypeId()) || field->isOfType(SoMFEnum::getClassTypeId()))
    return enumStorable(field, binary);
  if (field->getTypeId() == SoSFPlane::getClassTypeId()) {
    const SbPlane& plane = static_cast<const SoSFPlane*>(field)->getValue();
    const float values[4] = {plane.getNormal()[0], plane.getNormal()[1], plane.getNormal()[2],
                             plane.getDistanceFromOrigin()};
    return tessaro::finitefields::allFinite(values, 4);
  }
  return tessaro::finitefields::fieldIsFinite(field);
}

LeaveOutUnstorable::LeaveOutUnstorable(SoFieldContainer* container, const SoOutput* out)
{
  const SoFieldData* fields = container->getFieldData();
  const bool binary = out && out->isBinary();
  for (int i = 0; fields && i < fields->getNumFields(); ++i) {
    SoField* field = fields->getField(container, i);
    if (!field->isDefault() && !isStorable(field, binary)) {
      field->setDefault(TRUE);
      m_marked.push_back(field);
    }
  }
}

LeaveOutUnstorable::~LeaveOutUnstorable()
{
  for (SoField* field : m_marked)
    field->setDefault(FALSE);
}

ListStandIns::~ListStandIns()
{
  dropWritten();
  for (SoNode* node : m_read)
    node->unref();
}

bool ListStandIns::madeInThisWrite(SoFieldContainer* container) const
{
  // Made by the kit's count in this write: the kit is counted in it, or, where a count (from a
  // connection) leaves the kit itself out, the stand-ins are.
  return !m_written.empty() && (container->shouldWrite() || m_written.front().node->shouldWrite());
}

void ListStandIns::dropWritten()
{
  for (const Written& written : m_written)
    written.node->unref();
  m_written.clear();
}

void ListStandIns::count(std::unique_ptr<ListStandIns>& kept, SoFieldContainer* container, const SoOutput* out,
                         const std::function<void()>& count)
{
  // Counted again from inside its own count (the kit is an entry of its own list): the lists
  // hold the stand-ins already.
  if (kept && kept->m_isIn) {
    count();
    return;
  }
  if (kept)
    kept->dropUnusedRead();
  // Met again in the same write, the kit has its fields counted with the stand-ins made the
  // first time; those of an earlier write are dropped.
  if (!kept || !kept->madeInThisWrite(container)) {
    if (kept)
      kept->dropWritten();
    const bool text = !out || !out->isBinary();
    std::vector<Written> made;
    forEachList(container, [&made, text](SoMFNode& nodes, int field) {
      // The first index of each node met so far, so that a long list is not walked again for
      // every entry, and how often each node stands in the list.
      std::unordered_map<const SoNode*, int> firstIndex, entries;
      for (int k = 0; k < nodes.getNum(); ++k)
        ++entries[nodes[k]];
      for (int j = 0; j < nodes.getNum(); ++j) {
        SoNode* node = nodes[j];
        SoNode* standIn = nullptr;
        bool optional = false;
        if (!node) {
          standIn = newStandIn(SbString(c_mark) + c_nullWord);
        } else if (const auto [first, isNew] = firstIndex.emplace(node, j); !isNew) {
          SbString reference = SbString(c_mark) + c_repeatWord;
          reference.addIntString(first->second);
          standIn = newStandIn(reference);
        } else if (readAsStandIn(node)) {
          standIn = newWrapper();
        } else if (text && node->getRefCount() > entries[node]) {
          // Held elsewhere too (each entry holds one reference): the scene may write it before
          // the list, and the list would then hold its USE; whether it does is known when the
          // list is written.
          standIn = newWrapper();
          optional = true;
        }
        if (standIn) {
          standIn->ref();
          made.push_back({field, j, standIn, node, optional, false});
        }
      }
    });
    if (made.empty()) {
      count();
      return;
    }
    if (!kept)
      kept = std::make_unique<ListStandIns>();
    kept->m_written = std::move(made);
  }
  kept->putIn(container, nullptr);
  count();
  kept->takeOut(container);
}

void ListStandIns::write(ListStandIns* kept, SoFieldContainer* container, SoOutput* out,
                         const std::function<void()>& write)
{
  // Those of an earlier write may stand for entries that the lists no longer hold.
  if (!kept || kept->m_isIn || !kept->madeInThisWrite(container)) {
    write();
    return;
  }
  kept->putIn(container, out);
  write();
  kept->takeOut(container);
}

void ListStandIns::putIn(SoFieldContainer* container, const SoOutput* out)
{
  m_isIn = true;
  for (Written& written : m_written) {
    SoMFNode* nodes = listField(container, written.field);
    if (!nodes || written.index >= nodes->getNum() || (*nodes)[written.index] != written.entry)
      continue;
    // An entry that the file does not hold yet is written in the list itself.
    if (out && written.optional && out->findReference(written.entry) == -1)
      continue;
    if (written.node->getTypeId() == SoGroup::getClassTypeId())
      static_cast<SoGroup*>(written.node)->addChild(written.entry);
    // The list lets go of the entry, which may be all that holds it.
    if (written.entry)
      written.entry->ref();
    setQuietly(*nodes, written.index, written.node);
    written.isIn = true;
  }
}

void ListStandIns::takeOut(SoFieldContainer* container)
{
  for (Written& written : m_written) {
    if (!written.isIn)
      continue;
    written.isIn = false;
    SoMFNode* nodes = listField(container, written.field);
    if (nodes && written.index < nodes->getNum() && (*nodes)[written.index] == written.node)
      setQuietly(*nodes, written.index, written.entry);
    if (written.node->getTypeId() == SoGroup::getClassTypeId())
      static_cast<SoGroup*>(written.node)->removeChild(1);
    if (written.entry)
      written.entry->unref();
  }
  m_isIn = false;
}

void ListStandIns::dropUnusedRead()
{
  // Once the file is read, a stand-in that nothing else holds is named no more.
  auto unused =
    std::stable_partition(m_read.begin(), m_read.end(), [](SoNode* node) { return node->getRefCount() > 1; });
  for (auto it = unused; it != m_read.end(); ++it)
    (*it)->unref();
  m_read.erase(unused, m_read.end());
}

void ListStandIns::read(std::unique_ptr<ListStandIns>& kept, SoFieldContainer* container, SoInput* in)
{
  if (kept)
    kept->dropUnusedRead();
  forEachList(container, [&kept, container, in](SoMFNode& nodes, int) {
    const SbBool wasDefault = nodes.isDefault();
    const SbBool notified = nodes.enableNotify(FALSE);
    std::unordered_map<const SoNode*, int> entries;
    for (int k = 0; k < nodes.getNum(); ++k)
      ++entries[nodes[k]];
    // What each node of the list is read as, so that one held by several entries is read once.
    std::unordered_map<const SoNode*, SoNode*> readAs;
    for (int j = 0; j < nodes.getNum(); ++j) {
      SoNode* node = nodes[j];
      if (!node)
        continue;
      if (const auto done = readAs.find(node); done != readAs.end()) {
        if (done->second != node)
          nodes.set1Value(j, done->second);
        continue;
      }
      // A node that the file holds elsewhere before the list is no stand-in of a write's.
      SoNode* becomes = node->getRefCount() == entries[node] ? standsFor(nodes, j, container, in) : node;
      readAs.emplace(node, becomes);
      if (becomes == node)
        continue;
      // The stand-in stays alive: the file may name it again further on, and Coin's input keeps
      // no reference of its own.
      if (!kept)
        kept = std::make_unique<ListStandIns>();
      node->ref();
      kept->m_read.push_back(node);
      // The group keeps the entry, which the list holds now too: the file may name the group
      // again further on, as a USE of it, which then holds what it held here.
      nodes.set1Value(j, becomes);
    }
    nodes.enableNotify(notified);
    nodes.setDefault(wasDefault);
  });
}

} // namespace tessaro::filevalues
