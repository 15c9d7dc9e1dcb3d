/*
 * Takes nodes out of a kit's appearance part and removes the appearance kit too once nothing in it
 * is worth keeping. The stricter entry point first checks that the node is unnamed and has only
 * default fields, then hands over to the general one. Whether an empty appearance kit may go is
 * decided by making a new kit of the same class and looking at that part, an answer remembered for
 * the rest of the program.
 */
#include "GeneratedParts.h"

#include <Inventor/fields/SoSFNode.h>
#include <Inventor/lists/SoFieldList.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>

#include <map>
#include <string>
#include <utility>

namespace tessaro::generatedparts {

namespace {

// Whether no part of the kit holds a node (entry 0 is the kit itself).
bool holdsNoPart(const SoBaseKit& kit)
{
  // Walks the whole catalog, so a node in an inner entry counts as much as one in a leaf.
  const SoNodekitCatalog* catalog = kit.getNodekitCatalog();
  for (int i = 1; catalog && i < catalog->getNumEntries(); ++i) {
    const SoField* field = kit.getField(catalog->getName(i));
    if (field && field->isOfType(SoSFNode::getClassTypeId()) && static_cast<const SoSFNode*>(field)->getValue())
      return false;
  }
  return true;
}

// Whether a new kit of the kit's class holds a node in `part`, once per class and part.
bool newKitFills(const SoBaseKit& kit, const char* part)
{
  static std::map<std::pair<int, std::string>, bool> fills;
  const std::pair<int, std::string> key(kit.getTypeId().getKey(), part);
  const auto known = fills.find(key);
  if (known != fills.end())
    return known->second;
  // A class that cannot be instantiated counts as filling the part, so its appearance kit is kept.
  bool filled = true;
  if (kit.getTypeId().canCreateInstance()) {
    auto* fresh = static_cast<SoBaseKit*>(kit.getTypeId().createInstance());
    // The reference keeps the new kit alive while it is examined; the matching unref destroys it.
    fresh->ref();
    filled = fresh->getPart(part, FALSE) != nullptr;
    fresh->unref();
  }
  fills[key] = filled;
  return filled;
}

bool isMadeAsDefault(const SoNode& node)
{
  if (node.getName().getLength() > 0)
    return false;
  // Default flags are tested, not values: a field explicitly set to its default value normally
  // counts as changed.
  SoFieldList fields;
  const int n = node.getFields(fields);
  for (int i = 0; i < n; ++i)
    if (!fields[i]->isDefault())
      return false;
  return true;
}

} // namespace

void clearAppearancePart(SoBaseKit& kit, const char* appearance, const char* part)
{
  SoNode* node = kit.getPart(appearance, FALSE);
  if (!node || !node->isOfType(SoBaseKit::getClassTypeId()))
    return;
  auto* appearanceKit = static_cast<SoBaseKit*>(node);
  if (appearanceKit->getPart(part, FALSE))
    appearanceKit->setPart(part, nullptr);
  // Tested after the part is emptied, or that part would count as held; the costly test, which may
  // build a kit, comes last.
  if (holdsNoPart(*appearanceKit) && appearanceKit->getName().getLength() == 0 && !newKitFills(kit, appearance))
    kit.setPart(appearance, nullptr);
}

void clearMadeAppearancePart(SoBaseKit& kit, const char* appearance, const char* part)
{
  SoNode* node = kit.getPart(appearance, FALSE);
  if (!node || !node->isOfType(SoBaseKit::getClassTypeId()))
    return;
  // With no node in the part nothing happens, and even an empty appearance kit stays.
  SoNode* made = static_cast<SoBaseKit*>(node)->getPart(part, FALSE);
  if (made && isMadeAsDefault(*made))
    clearAppearancePart(kit, appearance, part);
}

} // namespace tessaro::generatedparts
