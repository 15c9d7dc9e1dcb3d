#include <gtest/gtest.h>
#include <Tessaro/attributes/PbBase.h>

namespace {
struct Probe : PbBase {
  using PbBase::notifyChange;
  using PbBase::setChangeType;
};
} // namespace

TEST(PbBase, CopyHasNoConnectionsAndSelfAssignmentIsQuiet)
{
  Probe a;
  a.enableConnection(0);
  Probe b(a);
  EXPECT_EQ(b.isConnectionEnabled(), 0);
  EXPECT_EQ(b.removeConnection(nullptr), 0);
  b = b;
  EXPECT_EQ(b.isConnectionEnabled(), 0);
}
