/*
 * Checks the nodes that carry a data mapping, from value to colour and transparency, into the
 * traversal state. Field changes reach the mapping object only when it is next read, whether
 * through the node's own getters or by traversal, so the tests alternate between changing fields
 * and reading. Linear and function-based nodes are covered first. The per-level tests use a
 * fixture that captures messages, because a list that does not fit is refused, sometimes with an
 * error and sometimes silently, and the mapping then keeps its earlier lists.
 */
#include "PropertyTestSupport.h"
#include "MessageCapture.h"
#include "../attributes/NotificationRecorder.h"

#include <Tessaro/attributes/PbLinearDataMapping.h>
#include <Tessaro/attributes/PbNonLinearDataMapping2.h>
#include <Tessaro/elements/PoDataMappingElement.h>
#include <Tessaro/properties/PoDateFormatMapping.h>
#include <Tessaro/properties/PoDomain.h>
#include <Tessaro/properties/PoIsovaluesList.h>
#include <Tessaro/properties/PoLinearDataMapping.h>
#include <Tessaro/properties/PoMiscTextAttr.h>
#include <Tessaro/properties/PoNonLinearDataMapping.h>
#include <Tessaro/properties/PoNonLinearDataMapping2.h>
#include <Tessaro/properties/PoNumericDisplayFormat.h>

#include <cmath>

namespace {

::testing::AssertionResult colorIs(const SbColor* got, const SbColor& want)
{
  // Colours arrive as pointers and may be null, as for an empty level list, so this is tested
  // before any dereference.
  if (!got)
    return ::testing::AssertionFailure() << "no colour";
  for (int i = 0; i < 3; ++i)
    if (std::fabs((*got)[i] - want[i]) > 1e-5f)
      return ::testing::AssertionFailure() << "got " << (*got)[0] << " " << (*got)[1] << " " << (*got)[2] << ", want "
                                           << want[0] << " " << want[1] << " " << want[2];
  return ::testing::AssertionSuccess();
}

// The data mapping the state holds after the node.
const PbDataMapping* mappingInState(SoNode* node)
{
  // The pointer is used after the traversal has ended, so callers keep the node referenced while
  // they read through it.
  const PbDataMapping* seen = nullptr;
  traverse(node, [&](SoState* state) { seen = PoDataMappingElement::get(state); });
  return seen;
}

using DataMappingNode = PropertyTest;

TEST_F(DataMappingNode, AttributeNodesAreRegisteredUnderTheirParents)
{
  // PoDataMapping is the abstract parent of the mapping nodes: registered, but not creatable.
  const struct {
    const char* name;
    const char* parent;
    bool creatable;
  } rows[] = {
    {"PoDomain", "PoNode", true},
    {"PoNumericDisplayFormat", "PoNode", true},
    {"PoIsovaluesList", "PoNode", true},
    {"PoDateFormatMapping", "PoNode", true},
    {"PoMiscTextAttr", "PoNode", true},
    {"PoDataMapping", "PoNode", false},
    {"PoLinearDataMapping", "PoDataMapping", true},
    {"PoNonLinearDataMapping", "PoDataMapping", true},
    {"PoNonLinearDataMapping2", "PoDataMapping", true},
  };
  for (const auto& r : rows) {
    const SoType type = SoType::fromName(r.name);
    ASSERT_FALSE(type.isBad()) << r.name;
    EXPECT_EQ(type.getParent(), SoType::fromName(r.parent)) << r.name;
    EXPECT_EQ(type.canCreateInstance(), r.creatable) << r.name;
  }
}

TEST_F(DataMappingNode, DefaultLinearNodeMapsGreysInTheState)
{
  NodeRef<PoLinearDataMapping> node(new PoLinearDataMapping);
  const PbDataMapping* mapping = mappingInState(node.get());
  // Same pointer, not an equal copy: the state refers to the mapping the node owns.
  ASSERT_EQ(mapping, node->getDataMapping());
  EXPECT_TRUE(colorIs(mapping->getRGBColor(0.25f), SbColor(0.25f, 0.25f, 0.25f)));
  EXPECT_EQ(mapping->getClassType(), PbDataMapping::LINEAR_MAPPING);
}

TEST_F(DataMappingNode, MaximumThresholdFromFields)
{
  NodeRef<PoLinearDataMapping> node(new PoLinearDataMapping);
  node->maxThresholdEnabled = TRUE;
  node->maxThreshold = 0.8f;
  node->maxThresholdColor.setValue(1, 0, 0);
  const PbDataMapping* mapping = mappingInState(node.get());
  // The threshold is inclusive: a value of exactly 0.8 already takes its colour.
  EXPECT_TRUE(colorIs(mapping->getRGBColor(0.8f), SbColor(1, 0, 0)));
  // Both start at the opposite of the expected answer, so the call has to write each of them.
  int minOn = 1, maxOn = 0;
  mapping->thresholdsEnabled(minOn, maxOn);
  EXPECT_FALSE(minOn);
  EXPECT_TRUE(maxOn);
}

// Sensors only mark groups; the copy happens at the next read and goes through the mapping's
// setters, so a kit connected to the mapping is told once per copied group.
TEST_F(DataMappingNode, CopiesOnlyChangedGroupsLazily)
{
  // The count is the number of groups touched, not of fields set. The groups are the two points,
  // the minimum, the maximum and transparency.
  struct Row {
    const char* name;
    void (*change)(PoLinearDataMapping&);
    size_t notifications;
  };
  const Row rows[] = {
    {"nothing", [](PoLinearDataMapping&) {}, 0},
    {"one point", [](PoLinearDataMapping& n) { n.color1.setValue(1, 0, 0); }, 1},
    {"both points",
     [](PoLinearDataMapping& n) {
       // Two fields of the same group, hence a single notification.
       n.value1 = -1;
       n.value2 = 3;
     },
     1},
    {"minimum, disabled", [](PoLinearDataMapping& n) { n.minThreshold = 0.2f; }, 1},
    {"minimum, enabled",
     [](PoLinearDataMapping& n) {
       n.minThresholdEnabled = TRUE;
       n.minThreshold = 0.2f;
     },
     1},
    {"maximum", [](PoLinearDataMapping& n) { n.maxThresholdColor.setValue(0, 1, 0); }, 1},
    {"transparency", [](PoLinearDataMapping& n) { n.transparencyValueDeletedParts = 0.5f; }, 1},
    {"every group",
     [](PoLinearDataMapping& n) {
       // One field from each of the four groups, hence four notifications.
       n.value1 = 2;
       n.minThreshold = 3;
       n.maxThreshold = 4;
       n.transparencyEnabled = TRUE;
     },
     4},
  };
  for (const Row& r : rows) {
    NodeRef<PoLinearDataMapping> node(new PoLinearDataMapping);
    // Fetched before the recorder connects, because getDataMapping is itself a read and brings the
    // mapping up to date. The const_cast is there only to attach the recorder.
    PbDataMapping& mapping = const_cast<PbDataMapping&>(*node->getDataMapping());
    Connected kit(mapping);
    r.change(*node.get());
    EXPECT_TRUE(kit.types().empty()) << r.name << ": copied before it was read";
    node->getColor(0.5f);
    EXPECT_EQ(kit.types().size(), r.notifications) << r.name;
    // After the first read no group is still marked, so a second read, this time by traversal,
    // must notify nobody.
    kit.clear();
    mappingInState(node.get());
    EXPECT_TRUE(kit.types().empty()) << r.name << ": copied twice";
  }
}

TEST_F(DataMappingNode, GetDataMappingReflectsAFieldChangeAtOnce)
{
  NodeRef<PoLinearDataMapping> node(new PoLinearDataMapping);
  node->color2.setValue(0, 0, 1);
  node->transparency2 = 1;
  node->transparencyValueDeletedParts = 0.5f;
  const auto* mapping = static_cast<const PbLinearDataMapping*>(node->getDataMapping());
  float t = -1;
  EXPECT_TRUE(colorIs(mapping->getRGBColor(1, t), SbColor(0, 0, 1)));
  EXPECT_FLOAT_EQ(t, 1);
  EXPECT_FLOAT_EQ(mapping->getTransparencyValueDeletedParts(), 0.5f);
  // Halfway between the black point at 0 and the blue, fully transparent point at 1, both colour
  // and transparency come out at half.
  EXPECT_TRUE(colorIs(node->getColor(0.5f, t), SbColor(0, 0, 0.5f)));
  EXPECT_FLOAT_EQ(t, 0.5f);
}

// A function change gives the node a new identity, so the kits' caches of the element go stale.
TEST_F(DataMappingNode, FunctionSettersChangeTheNodeIdentity)
{
  NodeRef<PoNonLinearDataMapping> node(new PoNonLinearDataMapping);
  EXPECT_TRUE(colorIs(node->getColor(0.25f), SbColor(0.25f, 0.25f, 0.25f)));
  SbUniqueId id = node->getNodeId();
  node->setColorFunction([](float) -> const SbColor* {
    // Static because the function returns a pointer that is read after it has returned.
    static const SbColor green(0, 1, 0);
    return &green;
  });
  EXPECT_NE(node->getNodeId(), id);
  EXPECT_TRUE(colorIs(mappingInState(node.get())->getRGBColor(0.25f), SbColor(0, 1, 0)));
  // Taken again so that the next check depends on the transparency setter alone.
  id = node->getNodeId();
  node->setTransparencyFunction([](float) { return 0.7f; });
  EXPECT_NE(node->getNodeId(), id);
  float t = 0;
  node->getColor(3, t);
  EXPECT_FLOAT_EQ(t, 0.7f);
  // Null removes a function and brings back the defaults, a grey ramp with transparency 0.
  node->setTransparencyFunction(nullptr);
  node->setColorFunction(nullptr);
  EXPECT_TRUE(colorIs(node->getColor(0.5f, t), SbColor(0.5f, 0.5f, 0.5f)));
  EXPECT_FLOAT_EQ(t, 0);
}

class PerLevelNode : public MessageCapture {
protected:
  static void SetUpTestSuite() { tessaroTestInit(); }
};

TEST_F(PerLevelNode, DefaultFieldsGiveOneBlackLevel)
{
  NodeRef<PoNonLinearDataMapping2> node(new PoNonLinearDataMapping2);
  // Below, at and above the level: with a single black level, each value gives black.
  for (float v : {-1.f, 0.f, 5.f})
    EXPECT_TRUE(colorIs(node->getColor(v), SbColor(0, 0, 0))) << v;
  EXPECT_TRUE(messages.empty());
}

TEST_F(PerLevelNode, BandsNeedOneColourMoreThanLevels)
{
  NodeRef<PoNonLinearDataMapping2> node(new PoNonLinearDataMapping2);
  node->type = PoNonLinearDataMapping2::NON_LINEAR_PER_LEVEL;
  // Two levels cut the range into three bands, so the two colours set below are one short and the
  // lists are refused.
  const float values[] = {1, 2};
  node->value.setValues(0, 2, values);
  const SbColor twoColors[] = {SbColor(1, 0, 0), SbColor(0, 1, 0)};
  node->color.setValues(0, 2, twoColors);
  // The mapping keeps its previous lists: black at 0 to white at 1.
  EXPECT_TRUE(colorIs(node->getColor(0.5f), SbColor(0.5f, 0.5f, 0.5f)));
  // Fatal because messages[0] is read below.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(contains("PoNonLinearDataMapping2"));
  EXPECT_TRUE(contains("The number of colours must be >= to number of values + 1"));
  EXPECT_EQ(messages[0].severity, PoDebugError::SEVERITY_ERROR);

  // The third colour completes the list, so the next read accepts it without another message. A
  // level belongs to the band above it: 0.5 is red, 1 and 1.5 are green, 2 and 10 are blue.
  node->color.set1Value(2, SbColor(0, 0, 1));
  const struct {
    float v;
    SbColor want;
  } rows[] = {{0.5f, {1, 0, 0}}, {1, {0, 1, 0}}, {1.5f, {0, 1, 0}}, {2, {0, 0, 1}}, {10, {0, 0, 1}}};
  for (const auto& r : rows)
    EXPECT_TRUE(colorIs(node->getColor(r.v), r.want)) << r.v;
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(PerLevelNode, SurplusColoursAndTransparencies)
{
  NodeRef<PoNonLinearDataMapping2> node(new PoNonLinearDataMapping2);
  // Here the colours sit on the levels and are interpolated, so three levels use three colours and
  // the fourth is surplus. At 25, past the last level, the third entry holds: black with
  // transparency 0, not red with 0.5. At 5, halfway from 0 to 10, both come out at 0.5.
  const float values[] = {0, 10, 20};
  const SbColor colors[] = {SbColor(0, 0, 0), SbColor(1, 1, 1), SbColor(0, 0, 0), SbColor(1, 0, 0)};
  const float transparencies[] = {0, 1, 0, 0.5f};
  node->value.setValues(0, 3, values);
  node->color.setValues(0, 4, colors);
  node->transparency.setValues(0, 4, transparencies);
  float t = -1;
  EXPECT_TRUE(colorIs(node->getColor(25, t), SbColor(0, 0, 0)));
  EXPECT_FLOAT_EQ(t, 0);
  EXPECT_TRUE(colorIs(node->getColor(5, t), SbColor(0.5f, 0.5f, 0.5f)));
  EXPECT_FLOAT_EQ(t, 0.5f);
  int n = 0;
  static_cast<const PbNonLinearDataMapping2*>(node->getDataMapping())->getValuesList(n);
  EXPECT_EQ(n, 3);

  // Three colours but two transparencies: every transparency becomes 0.
  node->color.setNum(3);
  // The two values left, 0 and 1, would still interpolate to 0.5 at 5, so a result of 0 shows that
  // the short list was dropped as a whole.
  node->transparency.setNum(2);
  node->getColor(5, t);
  EXPECT_FLOAT_EQ(t, 0);

  // Fewer colours than levels keeps the previous lists, silently.
  node->color.setNum(2);
  // Black at 20 is the third colour, which the field no longer holds, so it can only come from the
  // earlier lists.
  EXPECT_TRUE(colorIs(node->getColor(20), SbColor(0, 0, 0)));
  EXPECT_TRUE(colorIs(node->getColor(10), SbColor(1, 1, 1)));
  EXPECT_TRUE(messages.empty());
}

TEST_F(PerLevelNode, ScenesFilesByFieldAndEnumerationNames)
{
  NodeRef<PoNonLinearDataMapping2> bands(
    readNode<PoNonLinearDataMapping2>("PoNonLinearDataMapping2 { type NON_LINEAR_PER_LEVEL value [] color [ 1 0 0 ] "
                                      "minThresholdEnabled TRUE minThreshold -5 }"));
  ASSERT_TRUE(bands);
  // No levels means one band, and the single colour covers every value outside the threshold.
  EXPECT_TRUE(colorIs(bands->getColor(3), SbColor(1, 0, 0)));
  EXPECT_TRUE(colorIs(bands->getColor(-5), SbColor(0, 0, 0))); // the minimum threshold, black
  const std::string text = writtenText(bands.get());
  EXPECT_NE(text.find("type NON_LINEAR_PER_LEVEL"), std::string::npos) << text;

  // The text is cut at the class name, leaving out the file header, because readNode is given a
  // bare node here as elsewhere.
  NodeRef<PoNonLinearDataMapping2> back(
    readNode<PoNonLinearDataMapping2>(text.substr(text.find("PoNonLinearDataMapping2"))));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->type.getValue(), int(PoNonLinearDataMapping2::NON_LINEAR_PER_LEVEL));
  EXPECT_EQ(back->value.getNum(), 0);

  // An empty level list from a file gives no colour in per-level interpolation, never a stray read.
  NodeRef<PoNonLinearDataMapping2> empty(
    readNode<PoNonLinearDataMapping2>("PoNonLinearDataMapping2 { value [] color [] transparency [] }"));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->getColor(0), nullptr);

  NodeRef<PoLinearDataMapping> linear(
    readNode<PoLinearDataMapping>("PoLinearDataMapping { value1 2 color1 1 0 0 value2 4 }"));
  ASSERT_TRUE(linear);
  // Only the first colour is in the file. 3 lies halfway from 2 to 4, so red blends evenly with
  // the default white.
  EXPECT_TRUE(colorIs(linear->getColor(3), SbColor(1, 0.5f, 0.5f)));

  // An unknown enumeration name and an abstract class each make the read yield no node, and
  // neither adds a captured message.
  EXPECT_FALSE(readNode<PoNonLinearDataMapping2>("PoNonLinearDataMapping2 { type BOGUS }"));
  EXPECT_FALSE(readNode<PoDataMapping>("PoDataMapping { }"));
  EXPECT_TRUE(messages.empty());
}

} // namespace
