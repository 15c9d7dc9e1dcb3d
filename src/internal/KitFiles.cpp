#include "internal/KitFiles.h"

#include <Inventor/SoOutput.h>
#include <Inventor/SoType.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/fields/SoFieldData.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/lists/SoFieldList.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/misc/SoNotification.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>
#include <Inventor/nodes/SoInfo.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

// A kit's own marks and parts, which Coin keeps protected: reached through a class of its own.
struct KitAccess : SoBaseKit {
  // The marks of what the kit leaves out (SoBaseKit leaves out a leaf part whose node holds only
  // defaults), which Coin sets when it counts a kit held in a part.
  static void setOwnMarks(SoBaseKit* kit) { (kit->*&KitAccess::setDefaultOnNonWritingFields)(); }
  static void emptyPart(SoBaseKit* kit, const SbName& name) { (kit->*&KitAccess::setAnyPart)(name, nullptr, TRUE); }
};

// The name of the stand-ins for emptied parts: an application names no node so by accident.
const char* const c_nullPartName = "Tessaro_null_part";

// What a new kit of a class holds in each entry of its catalog, found once per class: the reader's
// constructor fills these parts.
struct NewKitParts {
  std::vector<char> filled;        // a leaf part of a creatable type, filled
  std::vector<char> fieldsToWrite; // filled with a kit that has something to write
};

const NewKitParts& newKitParts(const SoBaseKit* kit)
{
  static std::unordered_map<int16_t, NewKitParts> classes;
  const SoType type = kit->getTypeId();
  auto found = classes.find(type.getKey());
  if (found != classes.end())
    return found->second;
  NewKitParts parts;
  const SoNodekitCatalog* catalog = kit->getNodekitCatalog();
  const int count = catalog ? catalog->getNumEntries() : 0;
  parts.filled.assign(size_t(count), 0);
  parts.fieldsToWrite.assign(size_t(count), 0);
  auto* fresh = type.canCreateInstance() ? static_cast<SoBaseKit*>(type.createInstance()) : nullptr;
  if (fresh) {
    fresh->ref();
    for (int i = 1; i < count; ++i) {
      if (!catalog->isLeaf(i) || !catalog->getDefaultType(i).canCreateInstance())
        continue;
      const auto* part = static_cast<const SoSFNode*>(fresh->getField(catalog->getName(i)));
      SoNode* node = part ? part->getValue() : nullptr;
      parts.filled[size_t(i)] = node != nullptr;
      parts.fieldsToWrite[size_t(i)] = node && node->isOfType(SoBaseKit::getClassTypeId()) &&
                                       tessaro::kitfiles::hasFieldsToWrite(static_cast<SoBaseKit*>(node));
    }
    fresh->unref();
  }
  return classes.emplace(type.getKey(), std::move(parts)).first->second;
}

// Where a kit class keeps its part fields, found once per class: the reads of the kit ask at
// every part they set, so by the field's place in the kit rather than by name.
struct PartPlaces {
  std::vector<std::ptrdiff_t> byIndex; // the place of each catalog entry's field (entry 0 has none)
  std::unordered_map<std::ptrdiff_t, int> indexOf;
};

std::ptrdiff_t placeIn(const SoBaseKit* kit, const SoField* field)
{
  return reinterpret_cast<const char*>(field) - reinterpret_cast<const char*>(kit);
}

const PartPlaces& partPlaces(const SoBaseKit* kit)
{
  static std::unordered_map<int16_t, PartPlaces> classes;
  const int16_t key = kit->getTypeId().getKey();
  auto found = classes.find(key);
  if (found != classes.end())
    return found->second;
  PartPlaces places;
  const SoNodekitCatalog* catalog = kit->getNodekitCatalog();
  for (int i = 1; catalog && i < catalog->getNumEntries(); ++i)
    if (const SoField* field = kit->getField(catalog->getName(i))) {
      places.byIndex.resize(size_t(i) + 1, -1);
      places.byIndex[size_t(i)] = placeIn(kit, field);
      places.indexOf.emplace(placeIn(kit, field), i);
    }
  return classes.emplace(key, std::move(places)).first->second;
}

// The catalog index of a part field of the kit, -1 for any other field.
int partIndex(const SoBaseKit* kit, const SoSFNode* part)
{
  const PartPlaces& places = partPlaces(kit);
  const auto found = places.indexOf.find(placeIn(kit, part));
  return found == places.indexOf.end() ? -1 : found->second;
}

// Whether a node read into a part is the stand-in that a write puts there for an emptied part: of
// the part's type, named so and holding nothing (no child, every field at its default), as the
// write makes it. Any other node of that name is the application's own.
bool isNullPartStandIn(const SoNode* node, SoType partType)
{
  if (!node || node->getTypeId() != partType || node->getName() != c_nullPartName)
    return false;
  const SoChildList* children = node->getChildren();
  if (children && children->getLength() > 0)
    return false;
  SoFieldList fields;
  const int count = node->getFields(fields);
  for (int i = 0; i < count; ++i)
    if (!fields[i]->isDefault())
      return false;
  return true;
}

// The stand-in of one emptied part, and whether the kit's marks at its first count write it.
struct NullPart {
  SoSFNode* part;
  SoNode* standIn;
  enum { UNDECIDED, WRITTEN, LEFT_OUT } decision;
};

// A field's default mark before a write counted its kit, and as the count left it.
struct FieldMark {
  const SoBaseKit* kit;
  SoField* field;
  SbBool before;
  SbBool counted;
};

// What the first count of a write marked, on the kit and on the kits its parts hold, until the
// kit's writing stage.
struct WriteMarks {
  bool counted = false;
  std::vector<FieldMark> fields;
};

// What a write keeps for a kit between its references and stages.
struct KitState {
  // The marks of the last count of the kit, until the kit is written.
  WriteMarks marks;
  // The stand-ins of a write that counted the kit and has not written it yet.
  std::vector<NullPart> nullParts;
  // Counted in the write that held back references from connections, and alive until a later
  // write (the output may look it up until its write ends): it tells that write from later ones.
  SoNode* writeMark = nullptr;
  int heldBack = 0;
  // The nodes that the kit's read gave its parts: a later USE in the file may still name them
  // after the kit let go of them, and Coin's reader holds no reference to what it names.
  std::vector<SoNode*> keptFromRead;
  // While the kit is read: the nodes its parts held before it, and those its parts that hold others
  // were given since (see keepChildrenRead), held until its end: a node that the file gives later
  // could otherwise be made where one of them was.
  std::vector<SoNode*> seenInRead;
};

std::unordered_map<const SoBaseKit*, KitState>& kitStates()
{
  static std::unordered_map<const SoBaseKit*, KitState> states;
  return states;
}

KitState* stateOf(const SoBaseKit* kit)
{
  auto found = kitStates().find(kit);
  return found == kitStates().end() ? nullptr : &found->second;
}

void dropIfEmpty(const SoBaseKit* kit)
{
  auto found = kitStates().find(kit);
  if (found != kitStates().end() && found->second.nullParts.empty() && !found->second.writeMark &&
      found->second.keptFromRead.empty() && found->second.seenInRead.empty() && !found->second.marks.counted)
    kitStates().erase(found);
}

void unrefNullParts(KitState& state)
{
  for (const NullPart& nullPart : state.nullParts)
    nullPart.standIn->unref();
  state.nullParts.clear();
}

// Sets a part field's value as a write or a read does: without notifying, keeping its default mark.
void setQuietly(SoSFNode* field, SoNode* node)
{
  const SbBool wasDefault = field->isDefault();
  const SbBool notified = field->enableNotify(FALSE);
  field->setValue(node);
  field->enableNotify(notified);
  field->setDefault(wasDefault);
}

// The fields of a kit, whichever class level holds them.
const SoFieldData* fieldsOf(const SoBaseKit* kit)
{
  return static_cast<const SoFieldContainer*>(kit)->getFieldData();
}

// The kit, then every kit that its parts hold or that lies below the other nodes they hold (an
// appearance kit, an axis of a group, a kit in a view's scene), and the kits below those in turn,
// each once: Coin's count of a kit counts and marks those as well. Each comes after the kit above
// it.
std::vector<SoBaseKit*> kitAndPartKits(SoBaseKit* kit)
{
  std::vector<SoBaseKit*> kits{kit};
  std::unordered_set<const SoNode*> met{kit};
  std::vector<SoNode*> pending;
  for (size_t k = 0; k < kits.size(); ++k) {
    const SoNodekitCatalog* catalog = kits[k]->getNodekitCatalog();
    for (int i = 1; catalog && i < catalog->getNumEntries(); ++i) {
      const SoField* field = kits[k]->getField(catalog->getName(i));
      if (field && field->isOfType(SoSFNode::getClassTypeId()))
        if (SoNode* node = static_cast<const SoSFNode*>(field)->getValue())
          pending.push_back(node);
    }
    while (!pending.empty()) {
      SoNode* node = pending.back();
      pending.pop_back();
      if (!met.insert(node).second)
        continue;
      if (node->isOfType(SoBaseKit::getClassTypeId())) {
        kits.push_back(static_cast<SoBaseKit*>(node));
        continue;
      }
      if (const SoChildList* children = node->getChildren())
        for (int c = 0; c < children->getLength(); ++c)
          pending.push_back((*children)[c]);
    }
  }
  return kits;
}

// Sets a field's ignore flag without notifying.
void setIgnoredQuietly(SoField* field, SbBool ignored)
{
  const SbBool notified = field->enableNotify(FALSE);
  field->setIgnored(ignored);
  field->enableNotify(notified);
}

// Makes Coin let go of what it kept from a count of the kit that no writing stage followed: its
// check for something to write, made on the kit with every field marked as holding its default,
// none ignored and every part empty for the while, finds nothing and drops it. The kit is left as
// it was, unchanged as far as sensors can tell.
void forgetCount(SoBaseKit* kit, SoOutput* out)
{
  struct Held {
    SoField* field;
    SbBool wasDefault;
    SbBool wasIgnored;
    SoNode* node;
  };
  std::vector<Held> held;
  const SoFieldData* fields = fieldsOf(kit);
  const SoNodekitCatalog* catalog = kit->getNodekitCatalog();
  for (int i = 0; fields && i < fields->getNumFields(); ++i) {
    SoField* field = fields->getField(kit, i);
    SoNode* node = nullptr;
    if (catalog && catalog->getPartNumber(fields->getFieldName(i)) > 0 && field->isOfType(SoSFNode::getClassTypeId())) {
      node = static_cast<SoSFNode*>(field)->getValue();
      if (node) {
        node->ref();
        setQuietly(static_cast<SoSFNode*>(field), nullptr);
      }
    }
    held.push_back({field, field->isDefault(), field->isIgnored(), node});
    if (field->isIgnored())
      setIgnoredQuietly(field, FALSE);
    field->setDefault(TRUE);
  }
  kit->forceChildDrivenWriteRefs(out);
  for (const Held& each : held) {
    if (each.node) {
      setQuietly(static_cast<SoSFNode*>(each.field), each.node);
      each.node->unrefNoDelete();
    }
    if (each.wasIgnored)
      setIgnoredQuietly(each.field, TRUE);
    each.field->setDefault(each.wasDefault);
  }
}

// Keeps a node that the kit's read gave a part while the kit lives (see keepPartRead).
void keepNodeRead(const SoBaseKit* kit, SoNode* node)
{
  // The kit itself (a USE of it inside it) outlives its read without help; kept by itself it would
  // never go.
  if (!node || node == kit)
    return;
  node->ref();
  kitStates()[kit].keptFromRead.push_back(node);
}

// The node in the part field at `place` in the kit.
SoNode* partAt(const SoBaseKit* kit, std::ptrdiff_t place)
{
  return reinterpret_cast<const SoSFNode*>(reinterpret_cast<const char*>(kit) + place)->getValue();
}

// Coin's kit puts the parts below a part that holds others in place of the children of the node
// the file gave that part, and lets those go: with them would go a node that a later USE names,
// and what they hold of the nodes still being read (the kit, a node around it, when the file uses
// one of them inside the part). The file's children are kept while the kit lives, once for each
// node: the later notifications of the part, while Coin puts the parts there, show the kit's own
// parts, and so do those of the nodes the kit held before its read.
void keepChildrenRead(SoBaseKit* kit, SoNode* node)
{
  std::vector<SoNode*>& seen = kitStates()[kit].seenInRead;
  if (std::find(seen.begin(), seen.end(), node) != seen.end())
    return;
  node->ref();
  seen.push_back(node);
  const SoChildList* children = node->getChildren();
  for (int i = 0; children && i < children->getLength(); ++i)
    keepNodeRead(kit, (*children)[i]);
}

// The catalog of a kit class, or null for a type that is not a creatable kit. A class's catalog
// lives as long as the class: it is taken once from a kit made for it.
const SoNodekitCatalog* catalogOfType(SoType type)
{
  if (type.isBad() || !type.isDerivedFrom(SoBaseKit::getClassTypeId()) || !type.canCreateInstance())
    return nullptr;
  static std::unordered_map<int16_t, const SoNodekitCatalog*> catalogs;
  auto found = catalogs.find(type.getKey());
  if (found != catalogs.end())
    return found->second;
  auto* kit = static_cast<SoBaseKit*>(type.createInstance());
  kit->ref();
  const SoNodekitCatalog* catalog = kit->getNodekitCatalog();
  kit->unref();
  return catalogs.emplace(type.getKey(), catalog).first->second;
}

} // namespace

namespace tessaro::kitfiles {

bool isFollowablePartName(const SoBaseKit* kit, const char* name)
{
  if (!name || !std::strpbrk(name, "[."))
    return true;
  const std::string text(name);
  const SoBaseKit* level = kit;
  const SoNodekitCatalog* catalog = kit->getNodekitCatalog();
  for (size_t start = 0;;) {
    // A last name without an index is Coin's to find, as a name alone is; but entry 0 ("this", the
    // kit itself) is no part, and Coin's kits take it for one after a dot and crash.
    if (text.find_first_of("[.", start) == std::string::npos)
      return !catalog || catalog->getPartNumber(SbName(text.c_str() + start)) != 0;
    const size_t dot = text.find('.', start);
    const std::string segment = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    const size_t bracket = segment.find('[');
    const SbName partName(segment.substr(0, bracket).c_str());
    const int part = catalog ? catalog->getPartNumber(partName) : SO_CATALOG_NAME_NOT_FOUND;
    // A name that only a search of the kits below finds is not followed, nor "this" before a dot.
    if (part == SO_CATALOG_NAME_NOT_FOUND || part == 0)
      return false;
    // Nothing after a list entry is followed either.
    if (bracket != std::string::npos)
      return catalog->isList(part) && dot == std::string::npos;
    // The next level is the kit the part holds, or the kit that Coin would make for it; a part
    // that holds no kit has no parts.
    const auto* field = level ? static_cast<const SoSFNode*>(level->getField(partName)) : nullptr;
    SoNode* node = field ? field->getValue() : nullptr;
    if (node) {
      level = node->isOfType(SoBaseKit::getClassTypeId()) ? static_cast<const SoBaseKit*>(node) : nullptr;
      catalog = level ? level->getNodekitCatalog() : nullptr;
    } else {
      level = nullptr;
      catalog = catalogOfType(catalog->getDefaultType(part));
    }
    if (!catalog)
      return false;
    start = dot + 1;
  }
}

bool hasFieldsToWrite(SoBaseKit* kit)
{
  // Asked, not written: the kit's marks are put back once the answer is known.
  const SoFieldData* fields = fieldsOf(kit);
  const int count = fields ? fields->getNumFields() : 0;
  std::vector<SbBool> before(size_t(count), FALSE);
  for (int i = 0; i < count; ++i)
    before[size_t(i)] = fields->getField(kit, i)->isDefault();
  KitAccess::setOwnMarks(kit);
  const SoNodekitCatalog* catalog = kit->getNodekitCatalog();
  bool toWrite = false;
  for (int i = 0; i < count && !toWrite; ++i) {
    SoField* field = fields->getField(kit, i);
    if (!field->isDefault()) {
      toWrite = true;
    } else if (catalog && catalog->getPartNumber(fields->getFieldName(i)) >= 0) {
      SoNode* node = static_cast<SoSFNode*>(field)->getValue();
      toWrite = node && node->isOfType(SoBaseKit::getClassTypeId()) && hasFieldsToWrite(static_cast<SoBaseKit*>(node));
    } else {
      toWrite = field->isIgnored();
    }
  }
  for (int i = 0; i < count; ++i)
    fields->getField(kit, i)->setDefault(before[size_t(i)]);
  return toWrite;
}

bool newKitHasFieldsToWriteIn(const SoBaseKit* kit, const SoSFNode* part)
{
  const int index = partIndex(kit, part);
  const NewKitParts& parts = newKitParts(kit);
  return index >= 0 && size_t(index) < parts.fieldsToWrite.size() && parts.fieldsToWrite[size_t(index)];
}

bool isNamedOrShared(const SoBaseKit* kit, const SoSFNode* part)
{
  SoNode* node = part->getValue();
  const int index = node ? partIndex(kit, part) : -1;
  if (index <= 0)
    return false;
  if (node->getName() != SbName::empty())
    return true;
  // The kit's own references: the part's field, and the children of the node above the part.
  const SoNodekitCatalog* catalog = kit->getNodekitCatalog();
  const SbName& parentName = catalog->getParentName(index);
  SoNode* parent = nullptr;
  if (parentName == "this") {
    parent = const_cast<SoBaseKit*>(kit);
  } else if (const SoField* field = kit->getField(parentName); field && field->isOfType(SoSFNode::getClassTypeId())) {
    parent = static_cast<const SoSFNode*>(field)->getValue();
  }
  const SoChildList* children = parent ? parent->getChildren() : nullptr;
  const int own = 1 + (children && children->find(node) >= 0 ? 1 : 0);
  return node->getRefCount() > own;
}

// The kits whose writing stage is running (OwnWrite).
std::vector<const SoBaseKit*>& kitsBeingWritten()
{
  static std::vector<const SoBaseKit*> kits;
  return kits;
}

OwnWrite::OwnWrite(const SoBaseKit* kit)
{
  if (!kit)
    return;
  std::vector<const SoBaseKit*>& kits = kitsBeingWritten();
  m_inner = std::find(kits.begin(), kits.end(), kit) != kits.end();
  if (!m_inner) {
    m_kit = kit;
    kits.push_back(kit);
  }
}

OwnWrite::~OwnWrite()
{
  if (m_kit)
    kitsBeingWritten().pop_back();
}

void countReference(SoBaseKit* kit, SoOutput* out, SbBool isFromField, const std::function<void(SbBool)>& count)
{
  if (isFromField && out && out->getStage() == SoOutput::COUNT_REFS && !kit->shouldWrite()) {
    KitState& state = kitStates()[kit];
    // The first reference held back in this write.
    if (!state.writeMark || !state.writeMark->shouldWrite()) {
      if (state.writeMark)
        state.writeMark->unref();
      state.writeMark = new SoInfo;
      state.writeMark->ref();
      state.writeMark->addWriteReference(out);
      state.heldBack = 0;
    }
    ++state.heldBack;
    return;
  }
  count(isFromField);
  if (isFromField)
    return;
  KitState* state = stateOf(kit);
  if (!state || state->heldBack == 0 || !state->writeMark->shouldWrite())
    return;
  // Counted once the kit is, as when the scene reaches it first.
  const int heldBack = state->heldBack;
  state->heldBack = 0;
  for (int i = 0; i < heldBack; ++i)
    count(TRUE);
}

CountingMarks::CountingMarks(SoBaseKit* kit, SoOutput* out)
{
  // Coin marks and counts the kit's fields at the first reference of a write only.
  if (!kit || !out || out->getStage() != SoOutput::COUNT_REFS || kit->shouldWrite())
    return;
  m_kit = kit;
  const std::vector<SoBaseKit*> kits = kitAndPartKits(kit);
  // The marks of a kit that this write counted already (a kit in another's part too) are this
  // write's.
  bool countedBefore = false;
  for (SoBaseKit* each : kits)
    if (KitState* state = stateOf(each); state && state->marks.counted && !each->shouldWrite()) {
      countedBefore = true;
      state->marks = WriteMarks();
      dropIfEmpty(each);
    }
  // Those the write counts already (a part kit shared with a kit counted before) keep this count.
  if (countedBefore)
    for (auto each = kits.rbegin(); each != kits.rend(); ++each)
      if (!(*each)->shouldWrite())
        forgetCount(*each, out);
  WriteMarks& marks = kitStates()[kit].marks;
  marks.counted = true;
  for (SoBaseKit* each : kits) {
    const SoFieldData* fields = fieldsOf(each);
    for (int i = 0; fields && i < fields->getNumFields(); ++i) {
      SoField* field = fields->getField(each, i);
      marks.fields.push_back({each, field, field->isDefault(), field->isDefault()});
    }
  }
}

CountingMarks::~CountingMarks()
{
  KitState* state = m_kit ? stateOf(m_kit) : nullptr;
  if (!state || !state->marks.counted)
    return;
  for (FieldMark& mark : state->marks.fields) {
    mark.counted = mark.field->isDefault();
    if (mark.counted != mark.before)
      mark.field->setDefault(mark.before);
  }
}

WritingMarks::WritingMarks(SoBaseKit* kit)
{
  KitState* state = kit ? stateOf(kit) : nullptr;
  if (!state || !state->marks.counted)
    return;
  m_kit = kit;
  // Only on the kits that the parts hold still: no write changes them between its stages, but the
  // marks are kept without holding the kits.
  const std::vector<SoBaseKit*> kits = kitAndPartKits(kit);
  for (const FieldMark& mark : state->marks.fields)
    if (mark.counted != mark.before && std::find(kits.begin(), kits.end(), mark.kit) != kits.end())
      m_marked.push_back({mark.field, mark.before, mark.counted});
  // A field changed since the count keeps what the change gave it.
  for (const Marked& marked : m_marked)
    if (marked.field->isDefault() == marked.before)
      marked.field->setDefault(marked.counted);
}

WritingMarks::~WritingMarks()
{
  for (const Marked& marked : m_marked)
    if (marked.field->isDefault() == marked.counted)
      marked.field->setDefault(marked.before);
  if (KitState* state = m_kit ? stateOf(m_kit) : nullptr) {
    state->marks = WriteMarks();
    dropIfEmpty(m_kit);
  }
}

void keepNullPartStandIns(SoBaseKit* kit)
{
  const NewKitParts& fresh = newKitParts(kit);
  const SoNodekitCatalog* catalog = kit->getNodekitCatalog();
  KitState* state = stateOf(kit);
  const auto isKept = [state](const SoSFNode* part) {
    if (state)
      for (const NullPart& nullPart : state->nullParts)
        if (nullPart.part == part)
          return part->getValue() == nullPart.standIn;
    return false;
  };
  std::vector<std::pair<SoSFNode*, SoType>> emptied;
  for (int i = 1; i < int(fresh.filled.size()); ++i) {
    if (!fresh.filled[size_t(i)])
      continue;
    auto* part = static_cast<SoSFNode*>(kit->getField(catalog->getName(i)));
    if (part && (!part->getValue() || isKept(part)))
      emptied.emplace_back(part, catalog->getDefaultType(i));
  }

  // Coin counts the fields at the first reference of a write and writes what it counted: every
  // reference of a write shows the same stand-ins. Those kept from an earlier write that counted
  // the kit and did not write it serve as well.
  if (state && !state->nullParts.empty()) {
    bool same = state->nullParts.size() == emptied.size();
    for (size_t i = 0; same && i < emptied.size(); ++i)
      same = state->nullParts[i].part == emptied[i].first;
    if (same)
      return;
    unrefNullParts(*state);
    dropIfEmpty(kit);
  }
  std::vector<NullPart> nullParts;
  for (const auto& [part, type] : emptied) {
    auto* standIn = static_cast<SoNode*>(type.createInstance());
    standIn->ref();
    standIn->setName(c_nullPartName);
    // Only what a read takes for a stand-in: a part type whose new node holds something (a kit
    // with parts of its own) is left out as before.
    if (!isNullPartStandIn(standIn, type)) {
      standIn->unref();
      continue;
    }
    nullParts.push_back({part, standIn, NullPart::UNDECIDED});
  }
  if (!nullParts.empty())
    kitStates()[kit].nullParts = std::move(nullParts);
}

ShownNullParts::ShownNullParts(SoBaseKit* kit, const SoOutput* out)
{
  KitState* state = kit && out ? stateOf(kit) : nullptr;
  if (!state)
    return;
  m_kit = kit;
  m_counting = out->getStage() == SoOutput::COUNT_REFS;
  for (const NullPart& nullPart : state->nullParts) {
    // Only over a part that is still empty.
    if (nullPart.part->getValue())
      continue;
    m_shown.push_back({nullPart.part, nullPart.part->isDefault()});
    setQuietly(nullPart.part, nullPart.standIn);
    nullPart.part->setDefault(nullPart.decision == NullPart::LEFT_OUT);
  }
}

ShownNullParts::~ShownNullParts()
{
  KitState* state = m_kit ? stateOf(m_kit) : nullptr;
  for (const Shown& shown : m_shown) {
    if (state && m_counting)
      for (NullPart& nullPart : state->nullParts)
        if (nullPart.part == shown.part && nullPart.decision == NullPart::UNDECIDED)
          nullPart.decision = shown.part->isDefault() ? NullPart::LEFT_OUT : NullPart::WRITTEN;
    setQuietly(shown.part, nullptr);
    shown.part->setDefault(shown.wasDefault);
  }
}

bool holdsNullPartStandIn(const SoBaseKit* kit, const SoSFNode* part)
{
  const KitState* state = stateOf(kit);
  if (state)
    for (const NullPart& nullPart : state->nullParts)
      if (nullPart.part == part)
        return part->getValue() == nullPart.standIn;
  return false;
}

void releaseNullParts(const SoBaseKit* kit)
{
  KitState* state = stateOf(kit);
  if (!state)
    return;
  unrefNullParts(*state);
  dropIfEmpty(kit);
}

KitRead::KitRead(SoBaseKit* kit) : m_kit(kit)
{
  m_kit->ref();
  std::vector<SoNode*> parts;
  for (const std::ptrdiff_t place : partPlaces(kit).byIndex)
    if (place >= 0)
      if (SoNode* node = partAt(kit, place)) {
        node->ref();
        parts.push_back(node);
      }
  if (!parts.empty())
    kitStates()[kit].seenInRead = std::move(parts);
}

KitRead::~KitRead()
{
  if (KitState* state = stateOf(m_kit)) {
    const std::vector<SoNode*> seen = std::move(state->seenInRead);
    state->seenInRead.clear();
    dropIfEmpty(m_kit);
    for (SoNode* node : seen)
      node->unref();
  }
  m_kit->unrefNoDelete();
}

void keepPartRead(SoBaseKit* kit, const SoNotList* list)
{
  SoField* field = list->getLastField();
  if (!field || field->getContainer() != kit || !field->isOfType(SoSFNode::getClassTypeId()))
    return;
  auto* part = static_cast<SoSFNode*>(field);
  SoNode* node = part->getValue();
  const int index = node ? partIndex(kit, part) : -1;
  if (index <= 0)
    return;
  // Only the field holds a node that the file gave it (and the parts that Coin sets back hold more).
  if (node->getRefCount() == 1)
    keepNodeRead(kit, node);
  const SoNodekitCatalog* catalog = kit->getNodekitCatalog();
  if (node->isOfType(catalog->getType(index))) {
    if (!catalog->isLeaf(index))
      keepChildrenRead(kit, node);
    return;
  }
  // The field's reference may be the only one: a kit used inside itself, while it is read.
  node->ref();
  setQuietly(part, nullptr);
  node->unrefNoDelete();
}

void emptyNullPartStandIns(SoBaseKit* kit)
{
  const NewKitParts* fresh = nullptr;
  const SoNodekitCatalog* catalog = kit->getNodekitCatalog();
  for (int i = 1; catalog && i < catalog->getNumEntries(); ++i) {
    const SbName& name = catalog->getName(i);
    const auto* part = static_cast<const SoSFNode*>(kit->getField(name));
    if (!part || !catalog->isLeaf(i) || !isNullPartStandIn(part->getValue(), catalog->getDefaultType(i)))
      continue;
    // The write puts a stand-in only in a part that a new kit fills.
    if (!fresh)
      fresh = &newKitParts(kit);
    if (size_t(i) < fresh->filled.size() && fresh->filled[size_t(i)]) {
      keepNodeRead(kit, part->getValue());
      KitAccess::emptyPart(kit, name);
    }
  }
}

UnconnectedParts::UnconnectedParts(SoBaseKit* kit)
{
  const std::vector<std::ptrdiff_t>& places = partPlaces(kit).byIndex;
  for (size_t i = 1; i < places.size(); ++i) {
    if (places[i] < 0)
      continue;
    auto* part = reinterpret_cast<SoField*>(reinterpret_cast<char*>(kit) + places[i]);
    tessaro::fieldconnections::TakenConnection taken;
    if (part->isConnected() && taken.takeOff(part))
      m_taken.push_back(taken);
  }
}

UnconnectedParts::~UnconnectedParts()
{
  for (const tessaro::fieldconnections::TakenConnection& taken : m_taken)
    taken.putBack();
}

bool hasNoConnectedPart(SoBaseKit* kit, SoInput* in)
{
  const std::vector<std::ptrdiff_t>& places = partPlaces(kit).byIndex;
  for (size_t i = 1; i < places.size(); ++i) {
    if (places[i] < 0 ||
        !reinterpret_cast<const SoField*>(reinterpret_cast<const char*>(kit) + places[i])->isConnected())
      continue;
    SoReadError::post(in, "the part \"%s\" of %s is connected, which a part cannot be; the kit is refused",
                      kit->getNodekitCatalog()->getName(int(i)).getString(), kit->getTypeId().getName().getString());
    return false;
  }
  return true;
}

void forget(const SoBaseKit* kit)
{
  KitState* state = stateOf(kit);
  if (!state)
    return;
  unrefNullParts(*state);
  for (SoNode* node : state->keptFromRead)
    node->unref();
  if (state->writeMark)
    state->writeMark->unref();
  kitStates().erase(kit);
}

} // namespace tessaro::kitfiles
