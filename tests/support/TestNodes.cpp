/*
 * Provides a property node whose effect each test supplies as a function, and lists the registered
 * classes that tests can loop over.
 */
#include "TestNodes.h"
#include "TessaroTest.h"

#include <Inventor/SoType.h>
#include <Inventor/actions/SoAction.h>
#include <Inventor/lists/SoTypeList.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodes/SoNode.h>

#include <cctype>
#include <string>

PO_NODE_SOURCE(PoTestProperty);

void PoTestProperty::initClass()
{
  PO_NODE_INIT_CLASS(PoTestProperty, PoNode, "PoNode");
}

PoTestProperty::PoTestProperty()
{
  PO_NODE_CONSTRUCTOR(PoTestProperty);
  PO_ADD_FIELD(value, (0));
}

PoTestProperty::~PoTestProperty() = default;

void PoTestProperty::doAction(SoAction* action)
{
  // Counted before the setter is looked at, so traversals show even when none is set; calling an
  // empty std::function would throw.
  ++doActionCount;
  if (setter)
    setter(action->getState(), this);
}

void tessaroTestNodesInit()
{
  // The library goes first, because the parent class must be registered before the node derived
  // from it.
  tessaroTestInit();
  PoTestProperty::initClass();
}

std::vector<SoType> libraryNodeClasses()
{
  SoTypeList nodes;
  SoType::getAllDerivedFrom(SoNode::getClassTypeId(), nodes);
  std::vector<SoType> classes;
  for (int i = 0; i < nodes.getLength(); ++i) {
    const std::string name = nodes[i].getName().getString();
    // The third letter tells them apart: "PoView" passes, "PointSet" fails on its lowercase "i".
    const bool isLibraryName = name.size() > 2 && name.compare(0, 2, "Po") == 0 && std::isupper(name[2]);
    if (nodes[i].canCreateInstance() && (isLibraryName || name == "SoAnnoText3"))
      classes.push_back(nodes[i]);
  }
  return classes;
}

std::vector<SoType> libraryKitClasses()
{
  std::vector<SoType> kits;
  for (const SoType& type : libraryNodeClasses())
    if (type.isDerivedFrom(SoBaseKit::getClassTypeId()))
      kits.push_back(type);
  return kits;
}
