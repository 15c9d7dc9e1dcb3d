/*
 * Applies a seeded list of random operations to one kit, then checks that writing it, reading it
 * back and copying it still agree. orderSteps derives the steps from a seed and a subject's name,
 * and runOrderSequence puts the subject's kit into a Sequence, applies the steps in order and
 * returns what check found, empty when nothing differs. A twin of the same type outside the scene
 * supplies parts and connections. Some steps exchange the kit for a copy or for the one read back,
 * and the later steps go on with that.
 */
#include "OrderSequences.h"

#include "FieldChanges.h"
#include "RenderHelper.h"
#include "SceneText.h"
#include "TestNodes.h"

#include <Tessaro/base/PoBase.h>

#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/fields/SoFields.h>
#include <Inventor/lists/SoFieldList.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cmath>
#include <limits>
#include <random>
#include <regex>
#include <set>

namespace {

// Indexed by the number of an OrderKind, so the names must keep the order of that enumeration.
const char* const kKindNames[] = {
  "render",   "bounding box",  "write",        "write path through", "write path by",   "copy", "read back", "set part",
  "get part", "connect field", "connect part", "odd value",          "rebuild callback"};

// The scene comes back without a reference: the caller has to reference it or add it to a parent.
SoSeparator* readFile(const std::string& file)
{
  SoInput in;
  if (!in.openFile(file.c_str(), TRUE))
    return nullptr;
  return SoDB::readAll(&in);
}

// The public parts of the kit's catalog, the kit itself left out.
std::vector<SbName> publicParts(const SoBaseKit* kit)
{
  std::vector<SbName> parts;
  const SoNodekitCatalog* catalog = kit->getNodekitCatalog();
  // Entry 0 of a catalog is the kit itself.
  for (int i = 1; i < catalog->getNumEntries(); ++i)
    if (catalog->isPublic(i))
      parts.push_back(catalog->getName(i));
  return parts;
}

// The fields of the kit that are not parts.
std::vector<SbName> valueFields(SoBaseKit* kit)
{
  std::vector<SbName> names;
  const SoNodekitCatalog* catalog = kit->getNodekitCatalog();
  SoFieldList fields;
  const int n = kit->getFields(fields);
  for (int i = 0; i < n; ++i) {
    SbName name;
    if (kit->getFieldName(fields[i], name) && catalog->getPartNumber(name) == SO_CATALOG_NAME_NOT_FOUND)
      names.push_back(name);
  }
  return names;
}

// An action applied to the kit from its rebuild callbacks, once: not again from a rebuild inside.
struct CallbackAction {
  // The remainder by 4 picks the action: 0 writes text, 1 writes binary, 2 takes a bounding box
  // and 3 renders, or does nothing when rendering is off.
  uint32_t what = 0;
  int depth = 0;
  bool render = true;

  static void run(void* data, PoBase* kit)
  {
    auto* action = static_cast<CallbackAction*>(data);
    // The action can make the kit rebuild and so call this again. The inner call finds a depth
    // above 0 and only counts up and down, which ends the recursion.
    if (action->depth++ == 0) {
      switch (action->what % 4) {
      case 0: writtenText(kit, false); break;
      case 1: writtenText(kit, true); break;
      case 2: {
        SoGetBoundingBoxAction box{SbViewportRegion(64, 48)};
        box.apply(kit);
        break;
      }
      default:
        if (action->render) {
          // Holds the kit while the render references and releases it. unrefNoDelete gives the
          // reference back without deleting a kit that is still in its rebuild.
          kit->ref();
          tessaroRenderRGBA(kit, 32, 24);
          kit->unrefNoDelete();
        }
        break;
      }
    }
    --action->depth;
  }
};

// Holds a reference of its own on the root, the kit and the twin, so the kit outlives a step that
// takes it out of the scene.
class Sequence {
public:
  Sequence(const OrderSubject& subject, bool render, std::string* trace) : m_render(render), m_trace(trace)
  {
    m_root = new SoSeparator;
    m_root->ref();
    // Stands first in the root: oddValue puts this same cube into node fields, and the WritePathBy
    // step writes the path to it.
    m_shared = new SoCube;
    m_root->addChild(m_shared);
    if (subject.file.empty()) {
      m_kit = static_cast<SoBaseKit*>(subject.type.createInstance());
      m_root->addChild(m_kit);
    } else {
      SoSeparator* scene = readFile(subject.file);
      if (scene) {
        // The root's reference keeps the scene alive while its kits are listed.
        m_root->addChild(scene);
        const std::vector<SoBaseKit*> kits = libraryKits(scene);
        if (subject.kit >= 0 && subject.kit < int(kits.size()))
          m_kit = kits[subject.kit];
      }
    }
    if (m_kit) {
      m_kit->ref();
      m_twin = static_cast<SoBaseKit*>(m_kit->getTypeId().createInstance());
      m_twin->ref();
    }
  }

  ~Sequence()
  {
    if (m_twin)
      m_twin->unref();
    if (m_kit)
      m_kit->unref();
    m_root->unref();
  }

  // apply and check use the kit without testing it, so this has to be asked first.
  bool ok() const { return m_kit != nullptr; }

  void apply(const OrderStep& step);
  std::string check();

private:
  void note(const std::string& text)
  {
    if (m_trace)
      *m_trace += text + "\n";
  }
  SoPath* pathToKit();
  void unshare();
  void settleConnections();
  void replaceKit(SoBaseKit* kit);
  void oddValue(SoField* field, uint32_t which);

  bool m_render;
  std::string* m_trace;
  SoSeparator* m_root = nullptr;
  SoCube* m_shared = nullptr;
  SoBaseKit* m_kit = nullptr;
  SoBaseKit* m_twin = nullptr;
  // The kit's callbacks keep the addresses of these two. The destructor's body releases the kit
  // before the members go.
  CallbackAction m_pre, m_post;
};

// Gives null when the kit is no longer below the root, and otherwise a referenced path that the
// caller must release.
SoPath* Sequence::pathToKit()
{
  // Whether searches enter kits is a global setting; it is turned on for this search and then put
  // back.
  const SbBool searching = SoBaseKit::isSearchingChildren();
  SoBaseKit::setSearchingChildren(TRUE);
  SoSearchAction search;
  search.setNode(m_kit);
  search.setSearchingAll(TRUE);
  search.apply(m_root);
  SoBaseKit::setSearchingChildren(searching);
  // The action owns the path it found and drops it at the end of this function, hence the copy.
  SoPath* path = search.getPath() ? search.getPath()->copy() : nullptr;
  if (path)
    path->ref();
  return path;
}

// The kit in its place in the scene given way to `kit`, which the sequence goes on with.
void Sequence::replaceKit(SoBaseKit* kit)
{
  SoPath* path = pathToKit();
  if (!path) {
    note("  (the kit is no longer in the scene)");
    return;
  }
  // On success this reference becomes the one m_kit holds; on failure it is given back below.
  kit->ref();
  SoNode* parent = path->getLength() > 1 ? path->getNodeFromTail(1) : nullptr;
  bool replaced = false;
  if (parent && parent->isOfType(SoBaseKit::getClassTypeId())) {
    auto* owner = static_cast<SoBaseKit*>(parent);
    const SoNodekitCatalog* catalog = owner->getNodekitCatalog();
    // Looks for the part whose field holds the kit, as setPart needs its name. A refused setPart
    // leaves `replaced` false and the search goes on.
    for (int i = 1; i < catalog->getNumEntries() && !replaced; ++i) {
      auto* field = static_cast<SoSFNode*>(owner->getField(catalog->getName(i)));
      if (field && field->getValue() == m_kit) {
        SbString name = catalog->getName(i).getString();
        replaced = owner->setPart(name.getString(), kit);
      }
    }
  } else if (parent && parent->isOfType(SoGroup::getClassTypeId())) {
    static_cast<SoGroup*>(parent)->replaceChild(path->getIndexFromTail(0), kit);
    replaced = true;
  }
  path->unref();
  if (!replaced) {
    note("  (not replaced)");
    kit->unref();
    return;
  }
  // The old kit is let go only once the new one has its place, so a failed replacement leaves the
  // sequence as it was.
  m_kit->unref();
  m_kit = kit;
  // The new twin starts from default values, without the parts and odd values that earlier steps
  // gave the old one.
  SoBaseKit* twin = static_cast<SoBaseKit*>(kit->getTypeId().createInstance());
  twin->ref();
  m_twin->unref();
  m_twin = twin;
}

void Sequence::oddValue(SoField* f, uint32_t which)
{
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const float odd[] = {nan, inf, -inf, -nan};
  // The two remainders are independent: 7 picks the negative NaN and sets a value, while 5 picks
  // infinity and empties a list.
  const float v = odd[which % 4];
  const bool empty = which % 5 == 0;
  const SoType type = f->getTypeId();
  if (type.isDerivedFrom(SoSFFloat::getClassTypeId())) {
    static_cast<SoSFFloat*>(f)->setValue(v);
  } else if (type.isDerivedFrom(SoSFDouble::getClassTypeId())) {
    static_cast<SoSFDouble*>(f)->setValue(v);
  } else if (type.isDerivedFrom(SoSFVec2f::getClassTypeId())) {
    static_cast<SoSFVec2f*>(f)->setValue(v, 1.0f);
  } else if (type.isDerivedFrom(SoSFVec3f::getClassTypeId())) {
    static_cast<SoSFVec3f*>(f)->setValue(1.0f, v, 0.0f);
  } else if (type.isDerivedFrom(SoSFEnum::getClassTypeId())) {
    static_cast<SoSFEnum*>(f)->setValue(which % 2 ? 12345 : -3);
  } else if (type.isDerivedFrom(SoMFEnum::getClassTypeId()) && !empty) {
    static_cast<SoMFEnum*>(f)->set1Value(0, 777);
  } else if (type.isDerivedFrom(SoSFNode::getClassTypeId())) {
    static_cast<SoSFNode*>(f)->setValue(m_shared);
  } else if (type.isDerivedFrom(SoMFNode::getClassTypeId()) && !empty) {
    static_cast<SoMFNode*>(f)->set1Value(0, m_shared);
  } else if (type.isDerivedFrom(SoMFFloat::getClassTypeId()) && !empty) {
    static_cast<SoMFFloat*>(f)->set1Value(0, v);
  } else if (type.isDerivedFrom(SoMFVec3f::getClassTypeId()) && !empty) {
    static_cast<SoMFVec3f*>(f)->set1Value(0, SbVec3f(v, 0.0f, 1.0f));
  } else if (type.isDerivedFrom(SoMFVec2f::getClassTypeId()) && !empty) {
    static_cast<SoMFVec2f*>(f)->set1Value(0, SbVec2f(0.0f, v));
  } else if (type.isDerivedFrom(SoMField::getClassTypeId())) {
    // Has to stay after the list branches above: it takes the lists that are to be emptied and the
    // list types that have no branch of their own.
    static_cast<SoMField*>(f)->setNum(0);
    note("  (emptied)");
  } else {
    note("  (no odd value for " + std::string(type.getName().getString()) + ")");
  }
}

void Sequence::apply(const OrderStep& step)
{
  note(describe(step));
  switch (step.kind) {
  case OrderKind::Render:
    if (m_render) {
      tessaroRenderRGBA(m_root, 48, 36);
      break;
    }
    // A bounding box instead.
    [[fallthrough]];
  case OrderKind::BoundingBox: {
    SoGetBoundingBoxAction box{SbViewportRegion(64, 48)};
    box.apply(m_root);
    break;
  }
  case OrderKind::Write: writtenText(m_root, step.a % 2); break;
  case OrderKind::WritePathThrough: {
    SoPath* path = pathToKit();
    if (!path)
      break;
    // With a child appended, the path runs through the kit instead of ending at it. A kit without
    // children is written as the path's tail.
    SoChildList* children = m_kit->getChildren();
    if (children && children->getLength() > 0)
      path->append(0);
    writtenText(path, step.a % 2);
    path->unref();
    break;
  }
  case OrderKind::WritePathBy: {
    SoPath* path = new SoPath(m_root);
    path->ref();
    // Child 0 is the shared cube, so this path goes past the kit, although the kit may hold the
    // same cube in a field.
    path->append(0);
    writtenText(path, step.a % 2);
    path->unref();
    break;
  }
  case OrderKind::Copy: {
    auto* copy = static_cast<SoBaseKit*>(m_kit->copy(step.a % 2));
    // replaceKit takes its own reference, so the unref below deletes only a copy that did not go
    // into the scene.
    copy->ref();
    if (step.b % 2)
      replaceKit(copy);
    copy->unref();
    break;
  }
  case OrderKind::ReadBack: {
    SoSeparator* read = readSceneText(writtenText(m_kit, step.a % 2));
    if (!read) {
      note("  (does not read)");
      break;
    }
    read->ref();
    // A first child of another type is ignored and the sequence keeps its kit.
    if (read->getNumChildren() > 0 && read->getChild(0)->isOfType(m_kit->getTypeId()))
      replaceKit(static_cast<SoBaseKit*>(read->getChild(0)));
    read->unref();
    break;
  }
  case OrderKind::SetPart: {
    const std::vector<SbName> parts = publicParts(m_kit);
    if (parts.empty())
      break;
    // The random number is cut to the list's length: 17 with five parts takes index 2.
    const SbName name = parts[step.a % parts.size()];
    SoNode* node = nullptr;
    const char* what = "null";
    // A remainder of 0 leaves the node null, which asks setPart to clear the part. The same
    // happens when the part's default type cannot be instantiated.
    if (step.b % 3 == 1) {
      const SoNodekitCatalog* catalog = m_kit->getNodekitCatalog();
      const SoType type = catalog->getDefaultType(catalog->getPartNumber(name));
      if (type.canCreateInstance()) {
        node = static_cast<SoNode*>(type.createInstance());
        what = "a new node";
      }
    } else if (step.b % 3 == 2) {
      // TRUE creates the part if the twin has none yet. If setPart accepts it, both kits hold the
      // same node until unshare separates them.
      node = m_twin->getPart(name, TRUE);
      what = "the twin's node";
    }
    // Without this reference a new node that setPart refuses would never be deleted.
    if (node)
      node->ref();
    const SbBool set = m_kit->setPart(name, node);
    note(std::string("  ") + name.getString() + " <- " + what + (set ? "" : " (refused)"));
    if (node)
      node->unref();
    break;
  }
  case OrderKind::GetPart: {
    const std::vector<SbName> parts = publicParts(m_kit);
    if (parts.empty())
      break;
    const SbName name = parts[step.a % parts.size()];
    // Not a mere query: TRUE makes the kit create the part when it is missing.
    SoNode* node = m_kit->getPart(name, TRUE);
    note(std::string("  ") + name.getString() + (node ? "" : " (none)"));
    break;
  }
  case OrderKind::ConnectField:
  case OrderKind::ConnectPart: {
    const std::vector<SbName> names = step.kind == OrderKind::ConnectField ? valueFields(m_kit) : publicParts(m_kit);
    if (names.empty())
      break;
    const SbName name = names[step.a % names.size()];
    SoField* field = m_kit->getField(name);
    SoField* from = m_twin->getField(name);
    // The kit's field now follows the twin's field of the same name, so a later odd value on the
    // twin reaches the kit through it.
    if (field && from)
      field->connectFrom(from);
    note(std::string("  ") + name.getString());
    break;
  }
  case OrderKind::OddValue: {
    // One value of `c` in three goes to the twin, where the kit is affected only through a
    // connection or a shared part.
    SoBaseKit* target = step.c % 3 == 2 ? m_twin : m_kit;
    const std::vector<SbName> names = valueFields(target);
    if (names.empty())
      break;
    const SbName name = names[step.a % names.size()];
    note(std::string("  ") + (target == m_twin ? "twin." : "") + name.getString());
    oddValue(target->getField(name), step.b);
    break;
  }
  case OrderKind::RebuildCallback: {
    if (!m_kit->isOfType(PoBase::getClassTypeId()))
      break;
    auto* kit = static_cast<PoBase*>(m_kit);
    // There is one action before and one after the rebuild. A repeated step registers the callback
    // again with the same action, and its new `what` then holds for the earlier registration too.
    CallbackAction& action = step.a % 2 ? m_post : m_pre;
    action.what = step.b;
    action.render = m_render;
    if (step.a % 2)
      kit->addPostRebuildCallback(&CallbackAction::run, &action);
    else
      kit->addPreRebuildCallback(&CallbackAction::run, &action);
    break;
  }
  // The number of kinds rather than a step; orderSteps takes the remainder by it and so never
  // draws it.
  case OrderKind::Count: break;
  }
}

// Coin names the unnamed nodes that a file writes more than once "_+0", "_+1", and a read gives
// them the name "_", which the next write keeps: the same scene.
std::string withoutNumbers(const std::string& text)
{
  // "DEF _+3" and "USE _+3" become "DEF _" and "USE _"; other names stay. The expression is
  // static, so it is compiled once.
  static const std::regex numbered("(DEF|USE) _\\+[0-9]+");
  return std::regex_replace(text, numbered, "$1 _");
}

void gather(SoNode* node, std::set<SoNode*>& nodes)
{
  if (!node || !nodes.insert(node).second)
    return;
  if (SoChildList* children = node->getChildren())
    for (int i = 0; i < children->getLength(); ++i)
      gather((*children)[i], nodes);
}

// The twin lets go of the parts it shares with the kit: a copy cannot share them with the twin,
// and a file writes a shared node otherwise than one the kit alone holds.
void Sequence::unshare()
{
  // Collects every node below the kit, not just its direct parts, since a twin's part may sit
  // deeper in the kit.
  std::set<SoNode*> nodes;
  gather(m_kit, nodes);
  const SoNodekitCatalog* catalog = m_twin->getNodekitCatalog();
  // Goes from the last entry down, so that a part is handled before the part that contains it, and
  // stops short of entry 0, the twin itself.
  for (int i = catalog->getNumEntries() - 1; i > 0; --i) {
    auto* field = static_cast<SoSFNode*>(m_twin->getField(catalog->getName(i)));
    if (field && field->getValue() && nodes.count(field->getValue()))
      m_twin->setPart(catalog->getName(i), nullptr);
  }
}

// The connected fields of the kit take their masters' values again: a value set on a connected
// field holds until the master changes, and a copy with connections takes the master's at once.
void Sequence::settleConnections()
{
  SoFieldList fields;
  const int n = m_kit->getFields(fields);
  for (int i = 0; i < n; ++i) {
    SoField* master = nullptr;
    // Touching the master notifies the fields connected to it, which then take its value the next
    // time they are read.
    if (fields[i]->getConnectedField(master) && master)
      master->touch();
  }
}

// Returns the first difference found and skips the remaining checks. The twin's parts and the
// connections must be settled before the reference text is written, as either would make a copy or
// a read-back kit differ for reasons of its own.
std::string Sequence::check()
{
  unshare();
  settleConnections();
  // Built alone, as the kit read back is: a kit of a scene may be built otherwise in its place.
  SoGetBoundingBoxAction box{SbViewportRegion(64, 48)};
  // Builds the kit before the reference text is taken, so that a build still due cannot change it
  // between two writes.
  box.apply(m_kit);
  const std::string text = writtenText(m_kit, false);
  for (const bool binary : {false, true}) {
    const char* form = binary ? "binary" : "text";
    // Writing must not alter the kit, so two writes in a row have to match byte for byte.
    const std::string first = writtenText(m_kit, binary);
    const std::string second = writtenText(m_kit, binary);
    if (first != second)
      return std::string("a second ") + form + " write differs";
    SoSeparator* read = readSceneText(first);
    if (!read) {
      // Only the text form goes to the trace, as binary data would not be readable there.
      if (!binary)
        note(first);
      return std::string("the ") + form + " write does not read back";
    }
    read->ref();
    // Built as the kit was before its write, and compared in text, which names shared nodes
    // alike whatever the form read.
    box.apply(read);
    // Anything but exactly one child gives an empty text, which the comparison below reports as a
    // difference.
    const std::string again = read->getNumChildren() == 1 ? writtenText(read->getChild(0), false) : "";
    read->unref();
    if (withoutNumbers(again) != withoutNumbers(text)) {
      note(text + "\n---- read back:\n" + again);
      return std::string("the ") + form + " write read back writes differently";
    }
  }
  for (const bool connections : {false, true}) {
    SoNode* copy = m_kit->copy(connections);
    copy->ref();
    // The copy is not traversed first, unlike the kit read back, so whatever it fails to take over
    // shows in its text.
    const std::string copied = writtenText(copy, false);
    copy->unref();
    if (copied != text) {
      note(text + "\n---- copy:\n" + copied);
      return std::string("the copy") + (connections ? " with connections" : "") + " writes differently";
    }
  }
  // Once more after the copies: a copy must leave the kit as it was.
  if (writtenText(m_kit, false) != text)
    return "the kit writes differently after being copied";
  return "";
}

// Mixes the seed with the subject's name, so that one seed gives different subjects different
// steps. The arithmetic is fixed and wraps at 32 bits, unlike std::hash, whose results may vary
// between libraries.
uint32_t mix(uint32_t seed, const std::string& text)
{
  uint32_t h = 2166136261u ^ seed * 2654435761u;
  // The cast to uint8_t keeps a byte above 127 from being sign-extended where char is signed.
  for (const char c : text)
    h = (h ^ uint8_t(c)) * 16777619u;
  return h;
}

} // namespace

std::vector<OrderSubject> orderClassSubjects()
{
  std::vector<OrderSubject> subjects;
  for (const SoType& type : libraryNodeClasses())
    if (type.isDerivedFrom(SoBaseKit::getClassTypeId()))
      subjects.push_back({type, "", -1, type.getName().getString()});
  return subjects;
}

std::vector<OrderSubject> orderSceneSubjects(const std::vector<std::string>& files)
{
  std::vector<OrderSubject> subjects;
  for (const std::string& file : files) {
    SoSeparator* scene = readFile(file);
    if (!scene)
      continue;
    scene->ref();
    // The kits are only counted and named here. Sequence reads the file again and finds the kit by
    // its index, so a subject holds no nodes.
    const std::vector<SoBaseKit*> kits = libraryKits(scene);
    for (size_t k = 0; k < kits.size(); ++k)
      subjects.push_back({kits[k]->getTypeId(), file, int(k),
                          file + "#" + std::to_string(k) + " " + kits[k]->getTypeId().getName().getString()});
    scene->unref();
  }
  return subjects;
}

std::vector<OrderStep> orderSteps(uint32_t seed, const std::string& subject)
{
  std::mt19937 random(mix(seed, subject));
  // Gives 3 to 8 steps. The standard fixes the output of mt19937 but not that of its
  // distributions, so plain remainders keep a seed repeatable everywhere.
  const int n = 3 + int(random() % 6);
  std::vector<OrderStep> steps;
  for (int i = 0; i < n; ++i) {
    OrderStep step;
    step.kind = OrderKind(random() % uint32_t(OrderKind::Count));
    // All three numbers are drawn whatever the kind needs, so a kind that starts using another one
    // does not shift the steps after it.
    step.a = random();
    step.b = random();
    step.c = random();
    steps.push_back(step);
  }
  return steps;
}

std::string describe(const OrderStep& step)
{
  std::string text = kKindNames[int(step.kind)];
  // Shows the last three digits only: 4294967295 appears as 295. The remainders by 2, 4 and 5 can
  // still be read from them, those by 3 cannot.
  text +=
    " " + std::to_string(step.a % 1000) + " " + std::to_string(step.b % 1000) + " " + std::to_string(step.c % 1000);
  return text;
}

std::string runOrderSequence(const OrderSubject& subject, const std::vector<OrderStep>& steps, bool render,
                             std::string* trace)
{
  Sequence sequence(subject, render, trace);
  // A file that does not read or an index outside its kits ends here, before any step touches the
  // kit.
  if (!sequence.ok())
    return "no kit";
  for (const OrderStep& step : steps)
    sequence.apply(step);
  return sequence.check();
}
