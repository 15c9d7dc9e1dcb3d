#include <Tessaro/platform/SoConvertGutsVRML2.h>

#include <Inventor/SbString.h>
#include <Inventor/SoPath.h>
#include <Inventor/VRMLnodes/SoVRMLGroup.h>
#include <Inventor/VRMLnodes/SoVRMLParent.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoToVRML2Action.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>

#include <utility>

namespace {

// One place where a plain group of the first-stage graph stands: its parent (null for the
// root) and its index there.
struct GroupSite {
  SoGroup* group;
  SoGroup* parent;
  int index;
};

// The plain SoGroup nodes below `node` in traversal order (VRML grouping nodes are taken as
// they are, like the first stage does).
void collectPlainGroups(SoNode* node, SoGroup* parent, int index, std::vector<GroupSite>& sites)
{
  if (!node || !node->isOfType(SoGroup::getClassTypeId()) || node->isOfType(SoVRMLParent::getClassTypeId()))
    return;
  SoGroup* group = static_cast<SoGroup*>(node);
  if (group->getTypeId() == SoGroup::getClassTypeId())
    sites.push_back({group, parent, index});
  for (int i = 0; i < group->getNumChildren(); ++i)
    collectPlainGroups(group->getChild(i), group, i, sites);
}

SoNode* findByName(SoNode* root, const SbName& name)
{
  SoSearchAction search;
  search.setName(name);
  search.setInterest(SoSearchAction::FIRST);
  search.setSearchingAll(TRUE);
  search.apply(root);
  const SoPath* path = search.getPath();
  return path ? path->getTail() : nullptr;
}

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

  std::vector<GroupSite> sites;
  collectPlainGroups(stage1Root, nullptr, 0, sites);
  // Held while they are out of the graph.
  for (const GroupSite& site : sites)
    site.group->ref();

  // Each empty plain group is converted as a named empty separator (one per group, wherever
  // it stands), then put back.
  static unsigned long serial = 0;
  std::map<SoGroup*, SoSeparator*> markers;
  SoNode* converted = stage1Root;
  for (const GroupSite& site : sites) {
    if (site.group->getNumChildren() != 0)
      continue;
    SoSeparator*& marker = markers[site.group];
    if (!marker) {
      marker = new SoSeparator;
      marker->ref();
      marker->setName(SbName(SbString("PlConvertGutsGroup_") + SbString(int(++serial % 1000000000UL))));
    }
    if (site.parent)
      site.parent->replaceChild(site.index, marker);
    else
      converted = marker;
  }
  converted->ref();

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

  for (const auto& entry : markers) {
    SoNode* vrmlNode = result ? findByName(result, entry.second->getName()) : nullptr;
    if (vrmlNode)
      vrmlNode->setName(SbName::empty());
    m_converted[entry.first] = vrmlNode;
  }
  // The first-stage graph goes back to what it was.
  for (auto it = sites.rbegin(); it != sites.rend(); ++it)
    if (it->parent && markers.count(it->group))
      it->parent->replaceChild(it->index, it->group);
  for (auto& entry : markers)
    entry.second->unref();
  converted->unref();

  for (const GroupSite& site : sites)
    convertSoGroup(site.group, m_action);
  for (const GroupSite& site : sites)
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
