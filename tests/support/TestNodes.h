#ifndef TESSARO_TEST_TESTNODES_H
#define TESSARO_TEST_TESTNODES_H

#include <Inventor/fields/SoSFInt32.h>

#include <Tessaro/properties/PoNode.h>

#include <functional>
#include <vector>

class SoState;

// The creatable node classes the library registers, which a file can name (the library's "Po"
// classes and SoAnnoText3; Coin's own PointSet and PolygonOffset are left out).
std::vector<SoType> libraryNodeClasses();

// Those of them that are kits or views.
std::vector<SoType> libraryKitClasses();

// A property node for tests: every action runs `setter` with the state and the node, the way a
// library property node sets its element. Changing `value` gives the node a new identity.
class PoTestProperty : public PoNode {
  typedef PoNode inherited;
  PO_NODE_HEADER(PoTestProperty);

public:
  SoSFInt32 value;

  static void initClass();
  PoTestProperty();

  virtual void doAction(SoAction* action);

  std::function<void(SoState*, PoTestProperty*)> setter;
  int doActionCount = 0;

protected:
  virtual ~PoTestProperty();
};

// tessaroTestInit, then the registration of the test node classes above.
void tessaroTestNodesInit();

#endif
