// Non-finite numeric fields of the axes: every float field of every axis kind, set to NaN or an
// infinity, leaves the axis as it was (a finite bounding box, no non-finite vertex) with one
// error per rebuild naming the axis and the field; restoring the value builds again in silence.
#include "AxisTestSupport.h"
#include "MessageCapture.h"
#include "TessaroTest.h"

#include <Tessaro/axes/PoAngularAxis.h>
#include <Tessaro/axes/PoCoordinateSystemAxis.h>
#include <Tessaro/axes/PoGenAxis.h>
#include <Tessaro/axes/PoLinearAxis.h>
#include <Tessaro/axes/PoLogAxis.h>
#include <Tessaro/axes/PoPolarLinAxis.h>
#include <Tessaro/axes/PoPolarLogAxis.h>
#include <Tessaro/axes/PoTimeAxis.h>

#include <Inventor/SbBox3f.h>
#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFVec2f.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/lists/SoFieldList.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace axistest;

namespace {

// Pairs a class name with a factory. The name is kept as text because the expected messages
// contain it, and the factory because each field under test gets a new axis, so that no bad value
// from an earlier round can linger.
struct AxisKind {
  const char* name;
  std::function<PoBase*()> make;
};

// The table is built on the first call, and later calls return the same one. The tests reach an
// axis class through this loop only if it has a row here.
const std::vector<AxisKind>& kinds()
{
  // Static storage lets the PoGenAxis lambda use the array without a capture and keeps it alive
  // when the lambda runs, after this function has returned.
  static const char* strings[] = {"a", "b", "c"};
  static const std::vector<AxisKind> all = {
    {"PoLinearAxis", [] { return new PoLinearAxis(SbVec3f(0, 0, 0), 10, PoLinearAxis::XY); }},
    {"PoLogAxis",
     [] { return new PoLogAxis(SbVec3f(0, 0, 0), 3, PoLogAxis::XY, PoLogAxis::DECADE_LIST_AUTO, nullptr, 0); }},
    {"PoGenAxis", [] { return new PoGenAxis(SbVec3f(0, 0, 0), 10, PoGenAxis::XY, strings, 3); }},
    {"PoTimeAxis", [] { return new PoTimeAxis; }},
    {"PoPolarLinAxis", [] { return new PoPolarLinAxis(0, 0, 10, 0.5f); }},
    {"PoPolarLogAxis", [] { return new PoPolarLogAxis; }},
    {"PoAngularAxis", [] { return new PoAngularAxis; }},
    {"PoCoordinateSystemAxis", [] { return new PoCoordinateSystemAxis; }},
  };
  return all;
}

// Looks at the six corner coordinates only. Whether the box is empty is a separate question, which
// the tests put to isEmpty().
bool isFiniteBox(const SbBox3f& box)
{
  for (int k = 0; k < 3; ++k)
    if (!std::isfinite(box.getMin()[k]) || !std::isfinite(box.getMax()[k]))
      return false;
  return true;
}

// Sets the first value of a float field to `value`; false for fields of other types.
bool setNonFinite(SoField* field, float value)
{
  // Types are compared exactly, so a field of a derived class falls through to false. A vector
  // takes the value in one component and zero in the others: the first of an SoSFVec2f, the second
  // of an SoSFVec3f. An SoMFFloat takes it at index 0, which also gives an empty field one value.
  const SoType type = field->getTypeId();
  if (type == SoSFFloat::getClassTypeId())
    static_cast<SoSFFloat*>(field)->setValue(value);
  else if (type == SoSFVec2f::getClassTypeId())
    static_cast<SoSFVec2f*>(field)->setValue(value, 0);
  else if (type == SoSFVec3f::getClassTypeId())
    static_cast<SoSFVec3f*>(field)->setValue(0, value, 0);
  else if (type == SoMFFloat::getClassTypeId())
    static_cast<SoMFFloat*>(field)->set1Value(0, value);
  else
    return false;
  return true;
}

// The tests count errors in the inherited message list and drive the builds by asking for a
// bounding box, so they need no rendering.
class NonFiniteAxisFieldsTest : public MessageCapture {
protected:
  static void SetUpTestSuite() { tessaroTestInit(); }

  // The traversal makes a changed axis rebuild, so a call both triggers the build and measures its
  // result.
  SbBox3f boundingBox(SoNode* root)
  {
    SoGetBoundingBoxAction action(SbViewportRegion(100, 100));
    action.apply(root);
    return action.getBoundingBox();
  }
};

// Takes one field at a time through four traversals: a good build, a bad value, no change, and the
// value restored.
TEST_F(NonFiniteAxisFieldsTest, EveryFloatFieldOfEveryAxis)
{
  int checked = 0;
  for (const AxisKind& kind : kinds()) {
    // The float fields of this kind, by name.
    std::vector<std::string> names;
    {
      // This axis only supplies the field names. They are kept as strings because the fields die
      // with it at unref().
      PoBase* probe = kind.make();
      probe->ref();
      SoFieldList fields;
      probe->getFields(fields);
      for (int i = 0; i < fields.getLength(); ++i) {
        SbName name;
        probe->getFieldName(fields[i], name);
        // The type check works by writing, so it is given a detached field of the same type and
        // the probe keeps its values.
        std::unique_ptr<SoField> copy(static_cast<SoField*>(fields[i]->getTypeId().createInstance()));
        if (setNonFinite(copy.get(), 0.0f))
          names.push_back(name.getString());
      }
      probe->unref();
    }
    ASSERT_FALSE(names.empty()) << kind.name;
    for (size_t f = 0; f < names.size(); ++f) {
      // The kinds of bad value alternate: fields at even positions get NaN, those at odd positions
      // infinity.
      const float bad = f % 2 ? std::numeric_limits<float>::infinity() : std::numeric_limits<float>::quiet_NaN();
      SCOPED_TRACE(std::string(kind.name) + "." + names[f] + " = " + std::to_string(bad));
      auto* root = new SoSeparator;
      root->ref();
      // With caching on, the separator could answer the repeated traversal itself, and the test
      // for a second message would never reach the axis.
      root->boundingBoxCaching = SoSeparator::OFF;
      PoBase* axis = kind.make();
      root->addChild(axis);
      messages.clear();
      const SbBox3f before = boundingBox(root);
      ASSERT_TRUE(messages.empty()) << messages[0].text;
      // Two empty boxes would compare equal and prove nothing, so the good build must have
      // produced geometry.
      ASSERT_FALSE(before.isEmpty());

      SoField* field = axis->getField(SbName(names[f].c_str()));
      // The default is saved in a field of the same type, which works for single values, vectors
      // and lists alike.
      std::unique_ptr<SoField> saved(static_cast<SoField*>(field->getTypeId().createInstance()));
      saved->copyFrom(*field);
      setNonFinite(field, bad);
      const SbBox3f after = boundingBox(root);
      EXPECT_TRUE(isFiniteBox(after));
      // The comparison is exact because the axis is expected to keep its parts, not to build
      // similar ones.
      EXPECT_EQ(before.getMin(), after.getMin());
      EXPECT_EQ(before.getMax(), after.getMax());
      EXPECT_TRUE(allFinite(allPoints(axis)));
      ASSERT_EQ(1u, messages.size());
      EXPECT_NE(messages[0].text.find(std::string(kind.name) + "::rebuild"), std::string::npos) << messages[0].text;
      EXPECT_NE(messages[0].text.find(std::string(kind.name) + ": " + names[f] + " is not finite"), std::string::npos)
        << messages[0].text;

      // Nothing changed: no rebuild, no second message.
      boundingBox(root);
      EXPECT_EQ(1u, messages.size());

      // Copying into the live field notifies the axis, so the next traversal builds again.
      field->copyFrom(*saved);
      messages.clear();
      const SbBox3f restored = boundingBox(root);
      EXPECT_TRUE(messages.empty()) << messages[0].text;
      EXPECT_EQ(before.getMin(), restored.getMin());
      EXPECT_EQ(before.getMax(), restored.getMax());
      root->unref();
      ++checked;
    }
  }
  // Counts pairs of axis kind and field that ran to the end. It guards against setNonFinite() or
  // the field listing skipping fields unnoticed.
  EXPECT_GT(checked, 80);
}

// An axis whose first build meets a non-finite field has no part to keep: the scene's box
// stays empty rather than non-finite.
TEST_F(NonFiniteAxisFieldsTest, FirstBuildWithAnInfiniteArrowHeight)
{
  auto* root = new SoSeparator;
  root->ref();
  auto* axis = new PoLinearAxis(SbVec3f(0, 0, 0), 10, PoLinearAxis::XY);
  // Set before the first traversal, so there is no earlier good build to fall back on.
  axis->arrowHeight = std::numeric_limits<float>::infinity();
  root->addChild(axis);
  const SbBox3f box = boundingBox(root);
  EXPECT_TRUE(box.isEmpty() || isFiniteBox(box));
  // FALSE asks for the part without creating it; otherwise the query itself could make the body it
  // is looking for.
  EXPECT_EQ(axis->getPart("body", FALSE), nullptr);
  ASSERT_EQ(1u, messages.size());
  EXPECT_NE(messages[0].text.find("PoLinearAxis: arrowHeight is not finite"), std::string::npos) << messages[0].text;
  root->unref();
}

} // namespace
