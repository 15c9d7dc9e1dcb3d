/*
 * Drives PbBase through a small subclass, Probe, and checks what a connected kit hears when the
 * object is copied, assigned, changed or destroyed. A Connected guard attaches a recorder to the
 * object, the test acts on the object, and the list of recorded change types is compared with the
 * expected one. Objects deleted inside a test need the guard released first, as its destructor
 * otherwise disconnects from them.
 */
#include <gtest/gtest.h>
#include <Tessaro/attributes/PbBase.h>
#include "NotificationRecorder.h"

#include <vector>

namespace {

struct Probe : PbBase {
  using PbBase::notifyChange;
  using PbBase::setChangeType;

  // A setter of the usual shape: store, set the change type, notify.
  void set(int v)
  {
    value = v;
    setChangeType(ATTRIBUTE_CHANGED);
    notifyChange();
  }
  int value = 0;
};

using Types = std::vector<PbBase::ChangeType>;

TEST(PbBase, CopyHasNoConnectionsAndSelfAssignmentIsQuiet)
{
  Probe a;
  Connected kit(a);
  a.enableConnection(0);
  Probe b(a);
  // The copy takes over the disabled state but not the list of kits.
  EXPECT_EQ(b.isConnectionEnabled(), 0);
  EXPECT_EQ(b.removeConnection(kit.operator->()), 0) << "the copy starts without connections";

  // Enabled again, so that an empty record below can't be put down to the disabled connection.
  a.enableConnection(1);
  Probe& self = a;
  a = self;
  EXPECT_TRUE(kit.types().empty()) << "assigning an object to itself notifies nobody";
}

TEST(PbBase, DisabledNotificationStillReportsDestruction)
{
  auto* object = new Probe;
  Connected kit(*object);
  // The object is deleted before the guard goes out of scope, so the guard must not call
  // removeConnection on it. The recorder stays alive through the guard's own reference and can
  // still be read after the delete.
  kit.release();
  object->enableConnection(0);
  object->set(3);
  object->touch();
  EXPECT_EQ(object->value, 3) << "the setter still changes the object";
  EXPECT_TRUE(kit.types().empty());
  delete object;
  EXPECT_EQ(kit.types(), Types{PbBase::OBJECT_DESTROYED});
}

TEST(PbBase, KitConnectedTwiceIsNotifiedTwiceAndNeedsTwoRemovals)
{
  Probe object;
  Connected kit(object);
  object.addConnection(kit.operator->());
  object.touch();
  EXPECT_EQ(kit.types(), (Types{PbBase::ATTRIBUTE_CHANGED, PbBase::ATTRIBUTE_CHANGED}));

  EXPECT_EQ(object.removeConnection(kit.operator->()), 1);
  kit.clear();
  object.touch();
  EXPECT_EQ(kit.types(), Types{PbBase::ATTRIBUTE_CHANGED}) << "one connection is left";
  // The guard removes the last one.
}

TEST(PbBase, AssignmentKeepsTheTargetsConnectionsAndNotifiesThem)
{
  Probe source, target;
  Connected sourceKit(source), targetKit(target);
  // Gives the source a change type that differs from the one expected in the target, which shows
  // that assignment sets ATTRIBUTE_CHANGED itself and does not carry the source's type over.
  source.setChangeType(PbBase::VALUES_SET_CHANGED);
  target = source;
  EXPECT_EQ(targetKit.types(), Types{PbBase::ATTRIBUTE_CHANGED});
  EXPECT_TRUE(sourceKit.types().empty()) << "the source's kits are not the target's";
  EXPECT_EQ(target.getChangeType(), PbBase::ATTRIBUTE_CHANGED);

  targetKit.clear();
  target.set(1);
  EXPECT_EQ(targetKit.types(), Types{PbBase::ATTRIBUTE_CHANGED}) << "the connection survives the assignment";
}

} // namespace
