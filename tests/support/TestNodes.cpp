#include "TestNodes.h"
#include "TessaroTest.h"

#include <Inventor/actions/SoAction.h>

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
  ++doActionCount;
  if (setter)
    setter(action->getState(), this);
}

void tessaroTestNodesInit()
{
  tessaroTestInit();
  PoTestProperty::initClass();
}
