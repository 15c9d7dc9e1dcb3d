/*
 * Checks that a bevel node's four fields reach the traversal state and survive a scene file. One
 * helper makes a configured node, and another runs a probe action over a list of nodes and reads
 * the element afterwards. The state test repeats the same checks for each probe action, from no
 * node at all to two nodes in a row with one field ignored.
 */
#include "PropertyNodeTestSupport.h"
#include <Tessaro/elements/PoBevelEdgeElement.h>
#include <Tessaro/properties/PoBevelEdge.h>

namespace {
// The -1 defaults match no expected value, so a member the element never writes shows up as a
// failure.
struct Bevel {
  int on = -1;
  float radius = -1;
  PoBevelEdge::RadiusFlag flag = (PoBevelEdge::RadiusFlag)-1;
  float angle = -1;
};

Bevel readBevel(ProbeAction action, std::initializer_list<SoNode*> nodes)
{
  Bevel b;
  probeState(action, nodes, [&](SoState* state) { PoBevelEdgeElement::get(state, b.on, b.radius, b.flag, b.angle); });
  return b;
}

// Initialises the library before constructing, as node classes require. The node comes back with
// no reference taken.
PoBevelEdge* newBevel(SbBool on, float radius, PoBevelEdge::RadiusFlag flag, float angle)
{
  tessaroTestInit();
  PoBevelEdge* bevel = new PoBevelEdge;
  bevel->on = on;
  bevel->radius = radius;
  bevel->radiusFlag = flag;
  bevel->bevelAngle = angle;
  return bevel;
}
} // namespace

TEST(PoBevelEdge, ReachesTheStateAndHonoursIgnoredFields)
{
  for (ProbeAction action : c_probeActions) {
    SCOPED_TRACE(probeActionName(action));
    // With no nodes the probe sees the element's own defaults.
    Bevel b = readBevel(action, {});
    EXPECT_EQ(b.on, 1);
    EXPECT_FLOAT_EQ(b.radius, 0.05f);
    EXPECT_EQ(b.flag, PoBevelEdge::PERCENTAGE_RADIUS);
    EXPECT_FLOAT_EQ(b.angle, 0.5f);

    b = readBevel(action, {newBevel(FALSE, 2, PoBevelEdge::ABSOLUTE_RADIUS, 0.25f)});
    EXPECT_EQ(b.on, 0) << "off still sets the element";
    EXPECT_FLOAT_EQ(b.radius, 2.0f);
    EXPECT_EQ(b.flag, PoBevelEdge::ABSOLUTE_RADIUS);
    EXPECT_FLOAT_EQ(b.angle, 0.25f);

    // The first node sets 0, 2, absolute, 0.25 and the second 1, 0.1, percentage, 0.75. Ignoring
    // "on" or "radiusFlag" on the second keeps only that one value from the first: with
    // "radiusFlag" the result is 1, 0.1, absolute, 0.75. Ignoring "radius" or "bevelAngle" holds
    // back the whole second node, so all four values stay those of the first.
    struct Row {
      const char* ignored;
      Bevel expected;
    } rows[] = {
      {"radius", {0, 2, PoBevelEdge::ABSOLUTE_RADIUS, 0.25f}},
      {"bevelAngle", {0, 2, PoBevelEdge::ABSOLUTE_RADIUS, 0.25f}},
      {"on", {0, 0.1f, PoBevelEdge::PERCENTAGE_RADIUS, 0.75f}},
      {"radiusFlag", {1, 0.1f, PoBevelEdge::ABSOLUTE_RADIUS, 0.75f}},
    };
    for (const Row& row : rows) {
      SCOPED_TRACE(row.ignored);
      PoBevelEdge* below = newBevel(TRUE, 0.1f, PoBevelEdge::PERCENTAGE_RADIUS, 0.75f);
      below->getField(row.ignored)->setIgnored(TRUE);
      b = readBevel(action, {newBevel(FALSE, 2, PoBevelEdge::ABSOLUTE_RADIUS, 0.25f), below});
      EXPECT_EQ(b.on, row.expected.on);
      EXPECT_FLOAT_EQ(b.radius, row.expected.radius);
      EXPECT_EQ(b.flag, row.expected.flag);
      EXPECT_FLOAT_EQ(b.angle, row.expected.angle);
    }
  }
}

TEST(PoBevelEdge, SceneFiles)
{
  SoSeparator* root =
    readScene("#Inventor V2.1 ascii\n PoBevelEdge { on FALSE radius 3 radiusFlag ABSOLUTE_RADIUS bevelAngle 1 }");
  ASSERT_TRUE(root);
  PoBevelEdge* bevel = firstOfType<PoBevelEdge>(root);
  ASSERT_TRUE(bevel);
  EXPECT_FALSE(bevel->on.getValue());
  EXPECT_EQ(bevel->radius.getValue(), 3.0f);
  EXPECT_EQ(bevel->radiusFlag.getValue(), (int)PoBevelEdge::ABSOLUTE_RADIUS);
  EXPECT_EQ(bevel->bevelAngle.getValue(), 1.0f);
  const std::string written = writtenText(root);
  EXPECT_NE(written.find("ABSOLUTE_RADIUS"), std::string::npos) << written;
  SoSeparator* again = readScene(written);
  ASSERT_TRUE(again);
  // Comparing the whole text of a second write catches a change in any written field, not just the
  // flag.
  EXPECT_EQ(writtenText(again), written);
  again->unref();
  root->unref();
}
