#ifndef TESSARO_INTERNAL_FIELDDESCRIPTIONS_H
#define TESSARO_INTERNAL_FIELDDESCRIPTIONS_H
// The field descriptions a file gives for a node ("fields [ SFInt32 name, ... ]" in a text file,
// the descriptions after the control word in a binary one), and the connections of a kit being
// read.
//
// Coin adds a described field that the node does not have to the field data the node reads
// through, placed at the distance that the new field has from the node being read. Read through
// the class's field data, every node of the class made later would have a field at an address
// that belongs to no object (writing, copying or reading such a node crashes). So a library node
// reads through a copy of its class's field data, which its getFieldData() answers while the read
// runs (see PoSubClass.h): whatever the file describes lands in the copy, never in the class, and
// a copy that gained a field refuses the node.
//
// Coin's kit reader sets up the kit's connections after its read whether or not the read
// succeeded, on parts that it cleared or set half. The library's kits hold that call back while
// their read runs and make it only once the read succeeded.

#include <Inventor/SbBasic.h>
#include <Inventor/fields/SoFieldContainer.h>
#include <Inventor/fields/SoFieldData.h>

#include <memory>

class SoInput;

// The copy that the node reads through while its read runs (PoSubClass.h).
const SoFieldData* poFieldDataBeingRead(const SoFieldContainer* node);

namespace tessaro::fielddescriptions {

/// Lives while a library node's readInstance runs, on the stack of that readInstance. Reads nest
/// (a part, a child or a field's node is read inside its node): each node has its own.
class NodeRead {
public:
  explicit NodeRead(const SoFieldContainer* node);
  ~NodeRead();
  NodeRead(const NodeRead&) = delete;
  NodeRead& operator=(const NodeRead&) = delete;

  /// Ends the read, whose result Coin gave as `read`: the node reads through its class's field
  /// data again. False when the read failed, or when the file's descriptions named a field that
  /// the node does not have: then with a read error, and the fields Coin made for them deleted.
  bool end(SoInput* in, SbBool read);

  /// Whether a kit's setUpConnections(TRUE, ...) was held back during the read; `doItAlways` is
  /// the flag of the last one.
  bool connectionsHeld(SbBool& doItAlways) const;

  /// After a whole read: makes the setUpConnections(TRUE, doItAlways) call held back during it,
  /// if one was, as `setUp(doItAlways)`, with the kit's notification off.
  template <class SetUp>
  void setUpHeldConnections(SoFieldContainer* kit, SetUp setUp) const
  {
    SbBool doItAlways = FALSE;
    if (!connectionsHeld(doItAlways))
      return;
    const SbBool notify = kit->enableNotify(FALSE);
    setUp(doItAlways);
    kit->enableNotify(notify);
  }

private:
  friend const SoFieldData* ::poFieldDataBeingRead(const SoFieldContainer* node);
  friend bool holdConnections(const SoFieldContainer* kit, SbBool onOff, SbBool doItAlways);

  void leave();

  const SoFieldContainer* m_node;
  /// The class's field data that the copy was made from; null when not the class's (the node
  /// was being read already).
  const SoFieldData* m_classData;
  std::unique_ptr<SoFieldData> m_fields;
  int m_classFields;
  NodeRead* m_outer;
  bool m_left = false;
  bool m_connectionsHeld = false;
  SbBool m_doItAlways = FALSE;
};

/// Called in a kit's setUpConnections before it changes anything: true when the call is held
/// back, because it turns the connections on while the kit is being read. A call that turns them
/// off goes through and drops the one held.
bool holdConnections(const SoFieldContainer* kit, SbBool onOff, SbBool doItAlways);

} // namespace tessaro::fielddescriptions

#endif
