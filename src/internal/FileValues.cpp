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

// Whether a read would take an Info node of the application's holding this text for a stand-in.
bool looksLikeStandIn(const SbString& text)
{
  SbString rest;
  return text == c_olderNullText || hasMarkedWord(text, "", rest);
}

SoInfo* newStandIn(const SbString& text)
{
  auto* info = new SoInfo;
  info->string.setValue(text);
  return info;
}

// A group holding the marked Info node and the entry: inside a group Coin writes "USE name"
// without a comma after it.
SoGroup* newWrapper(SoNode* entry)
{
  auto* group = new SoGroup;
  group->addChild(newStandIn(SbString(c_mark) + c_entryWord));
  group->addChild(entry);
  return group;
}

// The entry a wrapper read from a file holds, null for any other node.
SoNode* wrappedEntry(SoNode* node)
{
  if (!node || node->getTypeId() != SoGroup::getClassTypeId())
    return nullptr;
  auto* group = static_cast<SoGroup*>(node);
  const SbString* text = group->getNumChildren() == 2 ? infoText(group->getChild(0)) : nullptr;
  return text && *text == SbString(c_mark) + c_entryWord ? group->getChild(1) : nullptr;
}

// Puts the entry back in place of its substitute and drops the references the write held.
void restoreEntry(SoMFNode& nodes, int j, std::unordered_map<SoNode*, SoNode*>::iterator found,
                  std::unordered_map<SoNode*, SoNode*>& live)
{
  SoNode* substitute = found->first;
  SoNode* original = found->second;
  live.erase(found);
  nodes.set1Value(j, original);
  if (original)
    original->unref();
  substitute->unref();
}

// The nodes that the running writes put in lists in place of others, each held with a
// reference, with the entry it stands for (held too; null for a null entry).
std::unordered_map<SoNode*, SoNode*>& liveSubstitutes()
{
  static std::unordered_map<SoNode*, SoNode*> live;
  return live;
}

// Calls `change(nodes, index)` for every entry of the container's multiple node fields, with the
// fields' notifications off and their default marks kept.
template <class Change>
void changeEntries(SoFieldContainer* container, Change change)
{
  const SoFieldData* fields = container->getFieldData();
  for (int i = 0; fields && i < fields->getNumFields(); ++i) {
    SoField* field = fields->getField(container, i);
    if (!field->isOfType(SoMFNode::getClassTypeId()) || static_cast<SoMFNode*>(field)->getNum() == 0)
      continue;
    auto* nodes = static_cast<SoMFNode*>(field);
    const SbBool wasDefault = field->isDefault();
    const SbBool notified = field->enableNotify(FALSE);
    for (int j = 0; j < nodes->getNum(); ++j)
      change(*nodes, j);
    field->enableNotify(notified);
    field->setDefault(wasDefault);
  }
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

void substituteListEntries(SoFieldContainer* container, const SoOutput* out)
{
  const bool text = !out || !out->isBinary();
  // The first index of each node met so far in the field being walked (each walk starts at
  // entry 0), so that a long list is not walked again for every entry, and how often each node
  // stands in the field.
  std::unordered_map<const SoNode*, int> firstIndex, entries;
  std::unordered_map<SoNode*, SoNode*>& live = liveSubstitutes();
  changeEntries(container, [&firstIndex, &entries, &live, text](SoMFNode& nodes, int j) {
    if (j == 0) {
      firstIndex.clear();
      entries.clear();
      for (int k = 0; k < nodes.getNum(); ++k)
        ++entries[nodes[k]];
    }
    SoNode* node = nodes[j];
    // A list that another write of the same scene walks already holds its stand-ins.
    if (node && live.count(node))
      return;
    SoNode* substitute = nullptr;
    if (!node) {
      substitute = newStandIn(SbString(c_mark) + c_nullWord);
    } else {
      const auto [first, isNew] = firstIndex.emplace(node, j);
      const SbString* info = infoText(node);
      if (!isNew) {
        SbString reference = SbString(c_mark) + c_repeatWord;
        reference.addIntString(first->second);
        substitute = newStandIn(reference);
      } else if (info && looksLikeStandIn(*info)) {
        substitute = newStandIn(SbString(c_mark) + c_textWord + *info);
        substitute->setName(node->getName());
      } else if (text && node->getRefCount() > entries[node]) {
        // Held elsewhere too (each entry holds one reference): the scene may write it before the
        // list, and the list would then hold its USE; whether it does is known when the list is
        // written (keepNeededWrappers).
        substitute = newWrapper(node);
      } else {
        return;
      }
    }
    substitute->ref();
    if (node)
      node->ref();
    live.emplace(substitute, node);
    nodes.set1Value(j, substitute);
  });
}

void keepNeededWrappers(SoFieldContainer* container, SoOutput* out)
{
  std::unordered_map<SoNode*, SoNode*>& live = liveSubstitutes();
  if (live.empty())
    return;
  changeEntries(container, [&live, out](SoMFNode& nodes, int j) {
    auto found = live.find(nodes[j]);
    if (found != live.end() && found->second && wrappedEntry(found->first) && out->findReference(found->second) == -1)
      restoreEntry(nodes, j, found, live);
  });
}

void restoreListEntries(SoFieldContainer* container)
{
  std::unordered_map<SoNode*, SoNode*>& live = liveSubstitutes();
  if (live.empty())
    return;
  changeEntries(container, [&live](SoMFNode& nodes, int j) {
    auto found = live.find(nodes[j]);
    if (found != live.end())
      restoreEntry(nodes, j, found, live);
  });
}

void readStandIns(SoFieldContainer* container, SoInput* in)
{
  changeEntries(container, [container, in](SoMFNode& nodes, int j) {
    if (SoNode* entry = wrappedEntry(nodes[j])) {
      nodes.set1Value(j, entry);
      return;
    }
    const SbString* text = infoText(nodes[j]);
    if (!text)
      return;
    SbString rest;
    if (*text == c_olderNullText || *text == SbString(c_mark) + c_nullWord) {
      nodes.set1Value(j, nullptr);
    } else if (hasMarkedWord(*text, c_textWord, rest)) {
      // The Info node of the application's own, read afresh: its text is put back.
      auto* info = static_cast<SoInfo*>(nodes[j]);
      const SbBool notified = info->string.enableNotify(FALSE);
      info->string.setValue(rest);
      info->string.enableNotify(notified);
    } else if (hasMarkedWord(*text, c_repeatWord, rest)) {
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
      nodes.set1Value(j, valid ? nodes[int(first)] : nullptr);
    }
  });
}

} // namespace tessaro::filevalues
