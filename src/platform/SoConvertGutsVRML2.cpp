#include <Tessaro/platform/SoConvertGutsVRML2.h>

#include <Inventor/SbString.h>
#include <Inventor/VRMLnodes/SoVRMLGroup.h>
#include <Inventor/VRMLnodes/SoVRMLParent.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoToVRML2Action.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoBlinker.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

// The converter looks back over the current path at every shape, walking every earlier sibling
// at every level, and lists the children of the group it fills at every separator: long child
// lists cost the square of their length. Runs of more than this many consecutive nodes that keep
// their state to themselves are nested into balanced separators of at most this many children.
constexpr int kNestingFanOut = 16;

// One place where a plain group of the first-stage graph stands: its parent (null for the
// root) and its index there.
struct GroupSite {
  SoGroup* group;
  SoGroup* parent;
  int index;
};

// What the first-stage graph holds that the conversion changes for a while.
struct FirstStage {
  // The plain SoGroup nodes in traversal order.
  std::vector<GroupSite> sites;
  // The groups that may hold long runs to nest, each once.
  std::vector<SoGroup*> longGroups;
  std::unordered_set<SoGroup*> seenLongGroups;
};

// Whether the group is of a type whose children the converter takes in a way that nesting runs of
// them may keep: a group's and a separator's one after the other, a switch's each (the switch of
// the result keeps the choice by its index, which holds again once the children are put back in
// place). Whether a switch's may be nested depends on its choice too (StateKeeping::keepsChoice).
bool nestsChildren(const SoGroup* group)
{
  const SoType type = group->getTypeId();
  return type == SoGroup::getClassTypeId() || type == SoSeparator::getClassTypeId() ||
         type == SoSwitch::getClassTypeId() || type == SoBlinker::getClassTypeId();
}

// How many nodes a run of `length` consecutive nodes becomes once nested (see nestRun).
size_t nestedLength(size_t length)
{
  while (length > size_t(kNestingFanOut))
    length = (length + kNestingFanOut - 1) / kNestingFanOut;
  return length;
}

// Whether nodes change nothing of the traversal state for what follows them: separators, and
// plain groups holding only such nodes (the frames of an animation, each a group around its own
// separators). Each group is looked at once.
class StateKeeping {
public:
  bool keepsStateToItself(const SoNode* node)
  {
    if (node->isOfType(SoSeparator::getClassTypeId()))
      return true;
    if (node->getTypeId() != SoGroup::getClassTypeId())
      return false;
    const auto known = m_known.find(node);
    if (known != m_known.end())
      return known->second;
    const auto* group = static_cast<const SoGroup*>(node);
    bool keeps = true;
    for (int i = 0; keeps && i < group->getNumChildren(); ++i)
      keeps = keepsStateToItself(group->getChild(i));
    m_known.emplace(node, keeps);
    return keeps;
  }

  bool hasLongRun(const SoGroup* group)
  {
    int run = 0;
    for (int i = 0; i < group->getNumChildren(); ++i) {
      run = keepsStateToItself(group->getChild(i)) ? run + 1 : 0;
      if (run > kNestingFanOut)
        return true;
    }
    return false;
  }

  // Whether nesting the group's runs leaves a switch's choice what it was. The converter takes the
  // chosen child (the one at the switch's index, or at the index an enclosing switch hands down)
  // without keeping what it changes, so what follows the switch sees the state that child leaves;
  // nesting shifts the children, and the same index then takes another node. That changes nothing
  // when no child or every child is chosen, or when the child chosen before and the node chosen
  // after both keep their state to themselves (or there is none).
  bool keepsChoice(const SoGroup* group)
  {
    if (!group->isOfType(SoSwitch::getClassTypeId()))
      return true;
    const int which = static_cast<const SoSwitch*>(group)->whichChild.getValue();
    if (which == SO_SWITCH_NONE || which == SO_SWITCH_ALL)
      return true;
    const int count = group->getNumChildren();
    if (which < 0) {
      // The index is handed down, and may differ from place to place.
      for (int i = 0; i < count; ++i)
        if (!keepsStateToItself(group->getChild(i)))
          return false;
      return true;
    }
    if (which < count && !keepsStateToItself(group->getChild(which)))
      return false;
    // The node at the index in the nested list: a run's nodes (or its wrappers) keep their state.
    size_t position = 0;
    int i = 0;
    while (i < count && position <= size_t(which)) {
      if (!keepsStateToItself(group->getChild(i))) {
        if (position == size_t(which))
          return false;
        ++position;
        ++i;
        continue;
      }
      int end = i;
      while (end < count && keepsStateToItself(group->getChild(end)))
        ++end;
      position += nestedLength(size_t(end - i));
      i = end;
    }
    return true;
  }

private:
  std::unordered_map<const SoNode*, bool> m_known;
};

// Walks the groups below `node` (VRML grouping nodes are taken as they are, like the first
// stage does).
void collectGroups(SoNode* node, SoGroup* parent, int index, FirstStage& stage)
{
  if (!node || !node->isOfType(SoGroup::getClassTypeId()) || node->isOfType(SoVRMLParent::getClassTypeId()))
    return;
  SoGroup* group = static_cast<SoGroup*>(node);
  if (group->getTypeId() == SoGroup::getClassTypeId())
    stage.sites.push_back({group, parent, index});
  if (nestsChildren(group) && group->getNumChildren() > kNestingFanOut && stage.seenLongGroups.insert(group).second)
    stage.longGroups.push_back(group);
  for (int i = 0; i < group->getNumChildren(); ++i)
    collectGroups(group->getChild(i), group, i, stage);
}

// The names of the separators a conversion adds, each its own and numbered afresh at every
// conversion: the scene-graph library keeps every name for good, and one list of the nodes of each
// name, so a name shared by many nodes costs the square of their number to take them off it. The
// converter carries every name over, so the result tells the added separators by their names: a
// name that some node holds already (one read from a file, say) is passed over.
//
// What the scene-graph library keeps of a name (its string, and the entry and list it makes the
// first time a node takes it) is a few small blocks of memory. Made one name at a time, between
// the nodes of a conversion, they would stay scattered over all the memory the conversion used
// and gave back, and later exports would find that memory in pieces between them. The names are
// made in blocks instead, each in one go before the nodes that take them, and only once in the
// process: `made` counts the names of the prefix made so far.
class AddedNames {
public:
  AddedNames(const char* prefix, int& made) : m_prefix(prefix), m_made(made) {}

  SbName next()
  {
    SbName name;
    do {
      if (m_suffix == m_made)
        makeBlock();
      name = SbName(SbString(m_prefix) + SbString(m_suffix++));
    } while (SoNode::getByName(name));
    m_numbers.emplace(name.getString(), m_numbers.size());
    return name;
  }

  static constexpr size_t none = size_t(-1);

  // The number of a name given out (names are interned, so the string's address tells), or none.
  size_t numberOf(const char* name) const
  {
    const auto it = m_numbers.find(name);
    return it == m_numbers.end() ? none : it->second;
  }

  bool gave(const char* name) const { return numberOf(name) != none; }

private:
  // The blocks grow up to a limit, so that a conversion that adds a few names makes few.
  static constexpr int kFirstNameBlock = 16;
  static constexpr int kLastNameBlock = 256;

  // Has one node take each name of the next block in turn: the scene-graph library then holds all
  // it keeps of them, whether a conversion uses them or not.
  void makeBlock()
  {
    const int block = m_made == 0 ? kFirstNameBlock : std::min(m_made, kLastNameBlock);
    auto* holder = new SoGroup;
    holder->ref();
    for (int i = 0; i < block; ++i)
      holder->setName(SbName(SbString(m_prefix) + SbString(m_made + i)));
    holder->unref();
    m_made += block;
  }

  const char* m_prefix;
  int m_suffix = 0;
  int& m_made;
  std::unordered_map<const char*, size_t> m_numbers;
};

int madeMarkerNames = 0;
int madeWrapperNames = 0;

// The nodes [first, last) as at most kNestingFanOut nodes: blocks of about kNestingFanOut
// consecutive nodes are wrapped into separators, level after level, so every wrapper but the
// top ones holds between half of kNestingFanOut and kNestingFanOut nodes.
void nestRun(const std::vector<SoNode*>& nodes, size_t first, size_t last, AddedNames& wrapperNames,
             std::vector<SoNode*>& out)
{
  std::vector<SoNode*> level(nodes.begin() + first, nodes.begin() + last);
  while (level.size() > size_t(kNestingFanOut)) {
    const size_t blocks = (level.size() + kNestingFanOut - 1) / kNestingFanOut;
    std::vector<SoNode*> wrappers;
    wrappers.reserve(blocks);
    for (size_t k = 0; k < blocks; ++k) {
      auto* wrapper = new SoSeparator;
      wrapper->setName(wrapperNames.next());
      for (size_t i = level.size() * k / blocks; i < level.size() * (k + 1) / blocks; ++i)
        wrapper->addChild(level[i]);
      wrappers.push_back(wrapper);
    }
    level.swap(wrappers);
  }
  out.insert(out.end(), level.begin(), level.end());
}

void setChildren(SoGroup* group, const std::vector<SoNode*>& children)
{
  group->removeAllChildren();
  for (SoNode* child : children)
    group->addChild(child);
}

// Nests the group's long runs of nodes that keep their state to themselves; `original` gets its children as they were,
// each referenced.
void nestLongRuns(SoGroup* group, AddedNames& wrapperNames, StateKeeping& state, std::vector<SoNode*>& original)
{
  original.clear();
  for (int i = 0; i < group->getNumChildren(); ++i) {
    original.push_back(group->getChild(i));
    original.back()->ref();
  }
  std::vector<SoNode*> nested;
  size_t i = 0;
  while (i < original.size()) {
    size_t end = i;
    while (end < original.size() && state.keepsStateToItself(original[end]))
      ++end;
    if (end == i) {
      nested.push_back(original[i++]);
      continue;
    }
    nestRun(original, i, end, wrapperNames, nested);
    i = end;
  }
  setChildren(group, nested);
}

// One walk of the converted graph: finds the VRML nodes of the markers by name, and puts the
// children of every wrapper back in the wrapper's place, in order.
class ResultWalk {
public:
  ResultWalk(const AddedNames& markerNames, const AddedNames& wrapperNames, std::vector<SoNode*>& markerNodes)
    : m_markerNames(markerNames), m_wrapperNames(wrapperNames), m_markerNodes(markerNodes)
  {
  }

  // Whether the node is a wrapper. Markers and wrappers become groups, and stand among the
  // children of groups: the walk stays out of shapes and their parts.
  bool walk(SoNode* node)
  {
    if (!node->isOfType(SoGroup::getClassTypeId()))
      return false;
    const char* name = node->getName().getString();
    const bool wrapper = *name && m_wrapperNames.gave(name);
    if (!m_visited.insert(node).second)
      return wrapper;
    if (*name && !wrapper) {
      const size_t marker = m_markerNames.numberOf(name);
      if (marker != AddedNames::none && !m_markerNodes[marker])
        m_markerNodes[marker] = node;
    }
    const SoChildList* children = node->getChildren();
    if (!children)
      return wrapper;
    bool holdsWrapper = false;
    for (int i = 0; i < children->getLength(); ++i)
      holdsWrapper = walk((*children)[i]) || holdsWrapper;
    if (holdsWrapper && !wrapper)
      unwrapChildren(static_cast<SoGroup*>(node));
    return wrapper;
  }

private:
  bool isWrapper(const SoNode* node) const { return m_wrapperNames.gave(node->getName().getString()); }

  void appendUnwrapped(SoNode* node, std::vector<SoNode*>& out) const
  {
    if (!isWrapper(node)) {
      out.push_back(node);
      return;
    }
    const SoChildList* children = node->getChildren();
    for (int i = 0; children && i < children->getLength(); ++i)
      appendUnwrapped((*children)[i], out);
  }

  void unwrapChildren(SoGroup* group) const
  {
    std::vector<SoNode*> children;
    const SoChildList* list = group->getChildren();
    for (int i = 0; list && i < list->getLength(); ++i)
      appendUnwrapped((*list)[i], children);
    for (SoNode* child : children)
      child->ref();
    setChildren(group, children);
    for (SoNode* child : children)
      child->unref();
  }

  const AddedNames& m_markerNames;
  const AddedNames& m_wrapperNames;
  std::vector<SoNode*>& m_markerNodes;
  std::unordered_set<SoNode*> m_visited;
};

} // namespace

SoConvertGutsVRML2::SoConvertGutsVRML2() : m_action(new SoCallbackAction) {}

SoConvertGutsVRML2::~SoConvertGutsVRML2()
{
  delete m_action;
}

SoVRMLGroup* SoConvertGutsVRML2::convertInventorToVRML2(SoNode* stage1Root)
{
  m_converted.clear();
  if (!stage1Root)
    return nullptr;
  stage1Root->ref();

  FirstStage stage;
  collectGroups(stage1Root, nullptr, 0, stage);
  // Held while they are out of the graph.
  for (const GroupSite& site : stage.sites)
    site.group->ref();

  // Each empty plain group is converted as a named empty separator (one per group, wherever
  // it stands), then put back. The names are numbered afresh at every conversion, so repeated
  // conversions add no names.
  std::unordered_map<SoGroup*, size_t> markerOf;
  std::vector<SoSeparator*> markers;
  AddedNames markerNames("PlConvertGutsGroup_", madeMarkerNames);
  SoNode* converted = stage1Root;
  for (const GroupSite& site : stage.sites) {
    if (site.group->getNumChildren() != 0)
      continue;
    const auto entry = markerOf.emplace(site.group, markers.size());
    if (entry.second) {
      auto* marker = new SoSeparator;
      marker->ref();
      marker->setName(markerNames.next());
      markers.push_back(marker);
    }
    SoSeparator* marker = markers[entry.first->second];
    if (site.parent)
      site.parent->replaceChild(site.index, marker);
    else
      converted = marker;
  }
  converted->ref();

  // The markers are separators too: runs of placeholders are nested like any other.
  AddedNames wrapperNames("PlConvertGutsNesting_", madeWrapperNames);
  std::vector<SoGroup*> nestingParents;
  StateKeeping state;
  for (SoGroup* group : stage.longGroups)
    if (state.hasLongRun(group) && state.keepsChoice(group))
      nestingParents.push_back(group);
  std::vector<std::vector<SoNode*>> originalChildren(nestingParents.size());
  for (size_t i = 0; i < nestingParents.size(); ++i)
    nestLongRuns(nestingParents[i], wrapperNames, state, originalChildren[i]);

  SoVRMLGroup* result = nullptr;
  {
    SoToVRML2Action coinConverter;
    coinConverter.reuseAppearanceNodes(m_reuseAppearanceNodes);
    coinConverter.reusePropertyNodes(m_reuseGeometryPropertyNodes);
    coinConverter.reuseGeometryNodes(m_reuseGeometryNodes);
    coinConverter.convertInlineNodes(m_convertInlineNodes);
    coinConverter.conditionalConversion(m_conditionalConversion);
    coinConverter.expandTexture2Node(m_expandTextureNodes);
    coinConverter.apply(converted);
    result = coinConverter.getVRML2SceneGraph();
    if (result)
      result->ref();
  }

  std::vector<SoNode*> markerNodes(markers.size(), nullptr);
  if (result)
    ResultWalk(markerNames, wrapperNames, markerNodes).walk(result);
  for (SoNode* vrmlNode : markerNodes)
    if (vrmlNode)
      vrmlNode->setName(SbName::empty());
  for (const auto& entry : markerOf)
    m_converted[entry.first] = markerNodes[entry.second];

  // The first-stage graph goes back to what it was.
  for (size_t i = nestingParents.size(); i-- > 0;) {
    setChildren(nestingParents[i], originalChildren[i]);
    for (SoNode* child : originalChildren[i])
      child->unref();
  }
  for (auto it = stage.sites.rbegin(); it != stage.sites.rend(); ++it)
    if (it->parent && markerOf.count(it->group))
      it->parent->replaceChild(it->index, it->group);
  for (SoSeparator* marker : markers)
    marker->unref();
  converted->unref();

  for (const GroupSite& site : stage.sites)
    convertSoGroup(site.group, m_action);
  for (const GroupSite& site : stage.sites)
    site.group->unrefNoDelete();

  m_converted.clear();
  stage1Root->unrefNoDelete();
  if (result)
    result->unrefNoDelete();
  return result;
}

SoNode* SoConvertGutsVRML2::convertSoGroup(SoGroup* group, SoCallbackAction*)
{
  const auto it = m_converted.find(group);
  return it == m_converted.end() ? nullptr : it->second;
}
