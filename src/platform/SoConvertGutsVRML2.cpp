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

// Whether nesting runs of the group's children that keep their state to themselves changes
// nothing but their paths: the converter takes a group's and a separator's children one after
// the other, and converts every child of a switch (the switch of the result keeps the choice by
// its index, which holds again once the children are put back in place).
bool nestsChildren(const SoGroup* group)
{
  const SoType type = group->getTypeId();
  return type == SoGroup::getClassTypeId() || type == SoSeparator::getClassTypeId() ||
         type == SoSwitch::getClassTypeId() || type == SoBlinker::getClassTypeId();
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

// The nodes [first, last) as at most kNestingFanOut nodes: runs of more than one are wrapped
// into separators named `wrapperName`, nested again while they are too long.
void nestRun(const std::vector<SoNode*>& nodes, size_t first, size_t last, const SbName& wrapperName,
             std::vector<SoNode*>& out)
{
  const size_t count = last - first;
  if (count <= size_t(kNestingFanOut)) {
    out.insert(out.end(), nodes.begin() + first, nodes.begin() + last);
    return;
  }
  for (size_t k = 0; k < size_t(kNestingFanOut); ++k) {
    const size_t from = first + count * k / kNestingFanOut;
    const size_t to = first + count * (k + 1) / kNestingFanOut;
    if (to - from == 1) {
      out.push_back(nodes[from]);
      continue;
    }
    std::vector<SoNode*> inner;
    nestRun(nodes, from, to, wrapperName, inner);
    auto* wrapper = new SoSeparator;
    wrapper->setName(wrapperName);
    for (SoNode* child : inner)
      wrapper->addChild(child);
    out.push_back(wrapper);
  }
}

void setChildren(SoGroup* group, const std::vector<SoNode*>& children)
{
  group->removeAllChildren();
  for (SoNode* child : children)
    group->addChild(child);
}

// Nests the group's long runs of nodes that keep their state to themselves; `original` gets its children as they were,
// each referenced.
void nestLongRuns(SoGroup* group, const SbName& wrapperName, StateKeeping& state, std::vector<SoNode*>& original)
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
    nestRun(original, i, end, wrapperName, nested);
    i = end;
  }
  setChildren(group, nested);
}

// One walk of the converted graph: finds the VRML nodes of the markers by name, and puts the
// children of every wrapper back in the wrapper's place, in order.
class ResultWalk {
public:
  ResultWalk(const std::unordered_map<const char*, size_t>& markerNames, const SbName& wrapperName,
             std::vector<SoNode*>& markerNodes)
    : m_markerNames(markerNames), m_wrapperName(wrapperName.getString()), m_markerNodes(markerNodes)
  {
  }

  void walk(SoNode* node)
  {
    if (!m_visited.insert(node).second)
      return;
    const char* name = node->getName().getString();
    if (*name) {
      const auto marker = m_markerNames.find(name);
      if (marker != m_markerNames.end() && !m_markerNodes[marker->second])
        m_markerNodes[marker->second] = node;
    }
    const SoChildList* children = node->getChildren();
    if (!children)
      return;
    bool holdsWrapper = false;
    for (int i = 0; i < children->getLength(); ++i) {
      SoNode* child = (*children)[i];
      walk(child);
      holdsWrapper = holdsWrapper || isWrapper(child);
    }
    if (holdsWrapper && !isWrapper(node) && node->isOfType(SoGroup::getClassTypeId()))
      unwrapChildren(static_cast<SoGroup*>(node));
  }

private:
  bool isWrapper(const SoNode* node) const { return node->getName().getString() == m_wrapperName; }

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

  const std::unordered_map<const char*, size_t>& m_markerNames;
  const char* m_wrapperName;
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
  std::unordered_map<const char*, size_t> markerNames;
  SoNode* converted = stage1Root;
  for (const GroupSite& site : stage.sites) {
    if (site.group->getNumChildren() != 0)
      continue;
    const auto entry = markerOf.emplace(site.group, markers.size());
    if (entry.second) {
      auto* marker = new SoSeparator;
      marker->ref();
      const SbName name(SbString("PlConvertGutsGroup_") + SbString(int(markers.size())));
      marker->setName(name);
      markerNames.emplace(name.getString(), markers.size());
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
  const SbName wrapperName("PlConvertGutsNesting");
  std::vector<SoGroup*> nestingParents;
  StateKeeping state;
  for (SoGroup* group : stage.longGroups)
    if (state.hasLongRun(group))
      nestingParents.push_back(group);
  std::vector<std::vector<SoNode*>> originalChildren(nestingParents.size());
  for (size_t i = 0; i < nestingParents.size(); ++i)
    nestLongRuns(nestingParents[i], wrapperName, state, originalChildren[i]);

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
    ResultWalk(markerNames, wrapperName, markerNodes).walk(result);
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
