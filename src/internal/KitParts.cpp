#include "internal/KitParts.h"

#include "internal/NodeLabel.h"

#include <Tessaro/base/PoDebugError.h>

#include <Inventor/fields/SoSFNode.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>
#include <Inventor/nodes/SoGroup.h>

#include <utility>
#include <vector>

namespace {

SoSFNode* partField(SoBaseKit* kit, const SoNodekitCatalog* catalog, int partNum)
{
  SoField* field = kit->getField(catalog->getName(partNum));
  return field && field->isOfType(SoSFNode::getClassTypeId()) ? static_cast<SoSFNode*>(field) : nullptr;
}

// The parts whose parent is `partNum`, in catalog order, which is the order of their nodes.
std::vector<int> partsBelow(const SoNodekitCatalog* catalog, int partNum)
{
  std::vector<int> below;
  const SbName& name = catalog->getName(partNum);
  for (int i = 1; i < catalog->getNumEntries(); ++i)
    if (i != partNum && catalog->getParentName(i) == name)
      below.push_back(i);
  return below;
}

void setQuietly(SoSFNode* field, SoNode* node)
{
  const SbBool notifying = field->enableNotify(FALSE);
  field->setValue(node);
  field->enableNotify(notifying);
}

void emptyFieldsBelow(SoBaseKit* kit, const SoNodekitCatalog* catalog, int partNum, bool& emptied)
{
  for (int below : partsBelow(catalog, partNum)) {
    emptyFieldsBelow(kit, catalog, below, emptied);
    SoSFNode* field = partField(kit, catalog, below);
    if (field && field->getValue()) {
      setQuietly(field, nullptr);
      emptied = true;
    }
  }
}

bool isPartBelow(SoBaseKit* kit, const SoNodekitCatalog* catalog, int partNum, const SoNode* node)
{
  for (int below : partsBelow(catalog, partNum)) {
    const SoSFNode* field = partField(kit, catalog, below);
    if ((field && field->getValue() == node) || isPartBelow(kit, catalog, below, node))
      return true;
  }
  return false;
}

void removeFrom(SoNode* holder, SoNode* node)
{
  if (!holder || !holder->isOfType(SoGroup::getClassTypeId()))
    return;
  auto* group = static_cast<SoGroup*>(holder);
  const int index = group->findChild(node);
  if (index >= 0)
    group->removeChild(index);
}

} // namespace

namespace tessaro::kitparts {

SbBool setPart(SoBaseKit* kit, int partNum, SoNode* node, const std::function<SbBool(int, SoNode*)>& set,
               const char* method, bool& emptiedBelow)
{
  emptiedBelow = false;
  const SoNodekitCatalog* catalog = kit->getNodekitCatalog();
  if (!catalog || partNum <= 0 || partNum >= catalog->getNumEntries() || catalog->isLeaf(partNum))
    return set(partNum, node);
  SoSFNode* field = partField(kit, catalog, partNum);
  SoNode* old = field ? field->getValue() : nullptr;
  // Of another type, the node is refused by Coin and nothing changes.
  if (!old || old == node || (node && !node->isOfType(catalog->getType(partNum))))
    return set(partNum, node);
  if (node && isPartBelow(kit, catalog, partNum, node)) {
    PoDebugError::post(method, "%s: the node given the part \"%s\" is a part below it already; the part stays as it is",
                       tessaro::nodelabel::of(kit), catalog->getName(partNum).getString());
    return FALSE;
  }

  // Held across the change: Coin lets the old holder go, and with it the nodes below.
  std::vector<std::pair<int, SoNode*>> held;
  for (int below : partsBelow(catalog, partNum))
    if (SoSFNode* belowField = partField(kit, catalog, below))
      if (SoNode* belowNode = belowField->getValue())
        held.emplace_back(below, belowNode);
  old->ref();
  for (const auto& [below, belowNode] : held)
    belowNode->ref();

  const SbBool done = set(partNum, node);
  if (done && !node) {
    emptyFieldsBelow(kit, catalog, partNum, emptiedBelow);
  } else if (done) {
    // All of them out first: Coin places a part before the node of its next sibling part, which
    // must then be in the new holder or in no part.
    for (const auto& [below, belowNode] : held) {
      setQuietly(partField(kit, catalog, below), nullptr);
      removeFrom(old, belowNode);
      // Coin would add a node the new holder holds already a second time, into a broken list.
      removeFrom(node, belowNode);
    }
    for (const auto& [below, belowNode] : held)
      set(below, belowNode);
  }

  for (const auto& [below, belowNode] : held)
    belowNode->unref();
  old->unref();
  return done;
}

void followNoPartConnections(SoBaseKit* kit)
{
  const SoNodekitCatalog* catalog = kit->getNodekitCatalog();
  for (int i = 1; catalog && i < catalog->getNumEntries(); ++i)
    if (SoSFNode* field = partField(kit, catalog, i))
      field->enableConnection(FALSE);
}

} // namespace tessaro::kitparts
