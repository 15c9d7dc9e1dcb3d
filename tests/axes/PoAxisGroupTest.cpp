// Axis groups: children placed and settled from the group's fields, application settings kept,
// child classes following the axis type fields (also from scene files).
#include <Tessaro/axes/PoGroup2Axis.h>
#include <Tessaro/axes/PoGroup3Axis3.h>
#include <Tessaro/axes/PoGroup4Axis.h>
#include <Tessaro/axes/PoGroup6Axis3.h>
#include <Tessaro/axes/PoLinearAxis.h>
#include <Tessaro/axes/PoLogAxis.h>

#include "AxisTestSupport.h"
#include "MessageCapture.h"
#include "SceneText.h"

#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace axistest;

namespace {

class AxisGroupTest : public AxisScene {
protected:
  template <class T>
  T* add()
  {
    auto* g = new T;
    root->addChild(g);
    return g;
  }
  void traverse() { rebuildAll(root); }
};

// Returns null for a missing part, since FALSE creates nothing. Fetch the child again after a
// rebuild that may change its class: the node is then replaced and an older pointer no longer
// refers to the group's child.
PoCartesianAxis* child(SoBaseKit* group, const char* part)
{
  return dynamic_cast<PoCartesianAxis*>(group->getPart(part, FALSE));
}

// end is a coordinate along the axis, not a length, so it can lie below the matching component of
// start.
struct Expected {
  const char* part;
  SoType type;
  SbVec3f start;
  float end;
  PoCartesianAxis::Type axisType;
  float grid; // gridLengthGradOtherSide
  const char* title;
  int titleVisibility;
};

// Call it after traverse(), as each child must also be built. A missing child ends this helper and
// skips the remaining rows, but the calling test goes on.
void expectChildren(SoBaseKit* group, std::initializer_list<Expected> rows)
{
  for (const Expected& e : rows) {
    SCOPED_TRACE(e.part);
    PoCartesianAxis* axis = child(group, e.part);
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->getTypeId(), e.type);
    EXPECT_EQ(axis->start.getValue(), e.start);
    EXPECT_FLOAT_EQ(axis->end.getValue(), e.end);
    EXPECT_EQ(axis->type.getValue(), e.axisType);
    EXPECT_FLOAT_EQ(axis->gridLengthGradOtherSide.getValue(), e.grid);
    EXPECT_STREQ(axis->titleString.getValue().getString(), e.title);
    EXPECT_EQ(axis->titleVisibility.getValue(), e.titleVisibility);
    EXPECT_TRUE(axis->isBuilt());
  }
}

TEST_F(AxisGroupTest, TwoAxesFromOneCorner)
{
  auto* g = add<PoGroup2Axis>();
  traverse();
  const SoType lin = PoLinearAxis::getClassTypeId();
  expectChildren(g, {{"xAxis", lin, SbVec3f(0, 0, 0), 1, PoCartesianAxis::XY, 1, "", PoAxis::VISIBILITY_ON},
                     {"yAxis", lin, SbVec3f(0, 0, 0), 1, PoCartesianAxis::YX, 1, "", PoAxis::VISIBILITY_ON}});
  // A reversed rectangle still gives positive grid lengths.
  g->start.setValue(4, 3);
  g->end.setValue(1, -1);
  g->xTitle = "x";
  traverse();
  expectChildren(g, {{"xAxis", lin, SbVec3f(4, 3, 0), 1, PoCartesianAxis::XY, 4, "x", PoAxis::VISIBILITY_ON},
                     {"yAxis", lin, SbVec3f(4, 3, 0), -1, PoCartesianAxis::YX, 3, "", PoAxis::VISIBILITY_ON}});
  EXPECT_TRUE(messages.empty());
}

TEST_F(AxisGroupTest, FourSidesOfARectangle)
{
  auto* g = add<PoGroup4Axis>();
  g->start.setValue(0, 0);
  g->end.setValue(2, 1);
  g->xTitle = "time";
  g->yTitle = "height";
  traverse();
  const SoType lin = PoLinearAxis::getClassTypeId();
  const int on = PoAxis::VISIBILITY_ON, depend = PoAxis::VISIBILITY_DEPEND;
  // The lower and left axes carry the titles and grids across the rectangle, 1 high and 2 wide.
  // The other two get an empty title with dependent visibility, and the right axis shows that no
  // crossing length is set there: its grid stays 1 although the width is 2.
  expectChildren(g, {{"xDownAxis", lin, SbVec3f(0, 0, 0), 2, PoCartesianAxis::XY, 1, "time", on},
                     {"xUpAxis", lin, SbVec3f(0, 1, 0), 2, PoCartesianAxis::XY, 1, "", depend},
                     {"yLeftAxis", lin, SbVec3f(0, 0, 0), 1, PoCartesianAxis::YX, 2, "height", on},
                     {"yRightAxis", lin, SbVec3f(2, 0, 0), 1, PoCartesianAxis::YX, 1, "", depend}});
  EXPECT_EQ(child(g, "xUpAxis")->gradPosition.getValue(), PoAxis::GRAD_ABOVE);
  EXPECT_EQ(child(g, "yRightAxis")->gradPosition.getValue(), PoAxis::GRAD_BELOW);
  EXPECT_EQ(child(g, "yLeftAxis")->titlePath.getValue(), PoAxis::PATH_LEFT);
  for (const char* part : {"xDownAxis", "xUpAxis", "yLeftAxis", "yRightAxis"})
    EXPECT_EQ(child(g, part)->arrowVisibility.getValue(), PoAxis::VISIBILITY_OFF) << part;
  // Texts on the right axis stand right of x = 2 (GRAD_BELOW of a YX axis is +x).
  PoCartesianAxis* right = child(g, "yRightAxis");
  SoGetBoundingBoxAction bbox(SbViewportRegion(100, 100));
  bbox.apply(right->getPart("mainGradText", FALSE));
  SbBox3f box = bbox.getBoundingBox();
  // The box was computed from the text part alone, so it is in the axis's own coordinates. The
  // matrix of the axis's transform part moves it to those of the group, where x = 2 is the right
  // side.
  auto* placement = dynamic_cast<SoMatrixTransform*>(right->getPart("transform", FALSE));
  ASSERT_NE(placement, nullptr);
  box.transform(placement->matrix.getValue());
  EXPECT_GT(box.getMin()[0], 2.0f);
}

// A child field the application set stays through the group's rebuilds.
TEST_F(AxisGroupTest, ApplicationSettingsOnChildrenStay)
{
  auto* g = add<PoGroup2Axis>();
  // The children exist from construction, so these fields are set before the group has settled
  // anything. Both rebuilds must respect them.
  child(g, "xAxis")->titleVisibility = PoAxis::VISIBILITY_OFF;
  child(g, "yAxis")->gradPath = PoAxis::PATH_UP;
  traverse();
  g->xTitle = "changed";
  g->end.setValue(5, 5);
  traverse();
  EXPECT_EQ(child(g, "xAxis")->titleVisibility.getValue(), PoAxis::VISIBILITY_OFF);
  EXPECT_EQ(child(g, "yAxis")->gradPath.getValue(), PoAxis::PATH_UP);
  // The new title reaches the same child whose title visibility was left alone, so the group goes
  // on updating the fields the application did not touch.
  EXPECT_STREQ(child(g, "xAxis")->titleString.getValue().getString(), "changed");
}

TEST_F(AxisGroupTest, ThreeAxesSettleForTheirUprightAxis)
{
  auto* g = add<PoGroup3Axis3>();
  // Three different sizes, so that an axis given the extent of another direction fails the check
  // of its end.
  g->end.setValue(2, 3, 4);
  traverse();
  // Expected values while z is upright, the setting a new group starts with. The x axis alone is
  // reversed outright; the other two leave it to depend.
  struct Row {
    const char* part;
    PoCartesianAxis::Type type;
    int gradPath, gradPosition, titlePath, reverse;
    float end;
  } zRows[] = {
    {"xAxis", PoCartesianAxis::XZ, PoAxis::PATH_RIGHT, PoAxis::GRAD_BELOW, PoAxis::PATH_RIGHT, PoAxis::AXIS_REVERSE, 2},
    {"yAxis", PoCartesianAxis::YZ, PoAxis::PATH_RIGHT, PoAxis::GRAD_BELOW, PoAxis::PATH_RIGHT,
     PoAxis::AXIS_REVERSE_DEPEND, 3},
    {"zAxis", PoCartesianAxis::ZY, PoAxis::PATH_DOWN, PoAxis::GRAD_ABOVE, PoAxis::PATH_DOWN,
     PoAxis::AXIS_REVERSE_DEPEND, 4},
  };
  for (const Row& r : zRows) {
    SCOPED_TRACE(r.part);
    PoCartesianAxis* a = child(g, r.part);
    EXPECT_EQ(a->type.getValue(), r.type);
    EXPECT_EQ(a->gradPath.getValue(), r.gradPath);
    EXPECT_EQ(a->gradPosition.getValue(), r.gradPosition);
    EXPECT_EQ(a->titlePath.getValue(), r.titlePath);
    EXPECT_EQ(a->reverseFlag.getValue(), r.reverse);
    EXPECT_EQ(a->titlePosition.getValue(), PoAxis::TITLE_END);
    EXPECT_FLOAT_EQ(a->end.getValue(), r.end);
  }
  // Switched to X_AXIS: the types follow, and so do the fields the group settled, as in a group
  // made with X_AXIS; a field the application set since stays.
  child(g, "yAxis")->titlePath = PoAxis::PATH_UP;
  g->verticalAxisName = PoGroup3Axis3::X_AXIS;
  traverse();
  EXPECT_EQ(child(g, "xAxis")->type.getValue(), PoCartesianAxis::XZ);
  EXPECT_EQ(child(g, "yAxis")->type.getValue(), PoCartesianAxis::YX);
  EXPECT_EQ(child(g, "zAxis")->type.getValue(), PoCartesianAxis::ZX);
  // Was PATH_RIGHT with z upright. Most of the checks here look at a field whose value differs
  // between the two settings, so a group that did not settle its children again would fail.
  EXPECT_EQ(child(g, "xAxis")->gradPath.getValue(), PoAxis::PATH_UP);
  EXPECT_EQ(child(g, "xAxis")->gradPosition.getValue(), PoAxis::GRAD_BELOW);
  EXPECT_EQ(child(g, "yAxis")->gradPath.getValue(), PoAxis::PATH_LEFT);
  EXPECT_EQ(child(g, "yAxis")->gradPosition.getValue(), PoAxis::GRAD_ABOVE);
  EXPECT_EQ(child(g, "yAxis")->titlePath.getValue(), PoAxis::PATH_UP);
  EXPECT_EQ(child(g, "zAxis")->gradPath.getValue(), PoAxis::PATH_RIGHT);
  EXPECT_EQ(child(g, "zAxis")->titlePath.getValue(), PoAxis::PATH_RIGHT);
  // Back to Z_AXIS: the settled fields return to their first values.
  g->verticalAxisName = PoGroup3Axis3::Z_AXIS;
  traverse();
  EXPECT_EQ(child(g, "xAxis")->gradPath.getValue(), PoAxis::PATH_RIGHT);
  EXPECT_EQ(child(g, "zAxis")->gradPath.getValue(), PoAxis::PATH_DOWN);
  EXPECT_EQ(child(g, "yAxis")->titlePath.getValue(), PoAxis::PATH_UP);
}

TEST_F(AxisGroupTest, SixEdgesOfABox)
{
  auto* g = add<PoGroup6Axis3>();
  g->end.setValue(2, 3, 4);
  g->zTitle = "z";
  traverse();
  const SoType lin = PoLinearAxis::getClassTypeId();
  const int on = PoAxis::VISIBILITY_ON, depend = PoAxis::VISIBILITY_DEPEND;
  // The x and y axes form the rectangle at z = 0, and the two z axes rise from its corners (0, 3)
  // and (2, 0). Where a grid crosses the box, its length is the size along the second letter of
  // the type: ZX gives 2, ZY gives 3. Both z axes carry the title.
  expectChildren(g, {{"xDownAxis", lin, SbVec3f(0, 0, 0), 2, PoCartesianAxis::XY, 3, "", on},
                     {"xUpAxis", lin, SbVec3f(0, 3, 0), 2, PoCartesianAxis::XY, 1, "", depend},
                     {"yLeftAxis", lin, SbVec3f(0, 0, 0), 3, PoCartesianAxis::YX, 2, "", on},
                     {"yRightAxis", lin, SbVec3f(2, 0, 0), 3, PoCartesianAxis::YX, 1, "", depend},
                     {"zUpAxis", lin, SbVec3f(0, 3, 0), 4, PoCartesianAxis::ZX, 2, "z", on},
                     {"zDownAxis", lin, SbVec3f(2, 0, 0), 4, PoCartesianAxis::ZY, 3, "z", on}});
  for (const char* part : {"zUpAxis", "zDownAxis"}) {
    SCOPED_TRACE(part);
    PoCartesianAxis* z = child(g, part);
    // Counting starts at 1, so 2 makes the second graduation the first main one.
    EXPECT_EQ(z->tickFirstGrad.getValue(), 2);
    EXPECT_EQ(z->reverseFlag.getValue(), PoAxis::AXIS_REVERSE);
    EXPECT_EQ(z->arrowVisibility.getValue(), PoAxis::VISIBILITY_ON);
    // The first graduation (z = 0) is a sub-graduation: no text stands on the bottom axes.
    const float* coords = nullptr;
    // The call sets coords to the graduations and returns their number; an empty result must stop
    // here, before coords[0] is read.
    ASSERT_GT(z->getMainGradCoords(coords), 0);
    EXPECT_GT(coords[0], 0.0f);
  }
  EXPECT_EQ(child(g, "zUpAxis")->gradPosition.getValue(), PoAxis::GRAD_BELOW);
  EXPECT_EQ(child(g, "zDownAxis")->gradPosition.getValue(), PoAxis::GRAD_ABOVE);
  EXPECT_EQ(child(g, "xUpAxis")->gradPath.getValue(), PoAxis::PATH_LEFT);
}

// The type fields choose the children's classes at every rebuild, so a group read from a file
// that does not hold its children gets logarithmic ones again; a replaced child keeps the
// fields the application set on it.
TEST_F(AxisGroupTest, ChildClassesFollowTheTypeFields)
{
  auto* g = add<PoGroup2Axis>();
  // Set on the linear child that the type change is about to replace, so its value has to be
  // carried over to the logarithmic one.
  child(g, "xAxis")->titleVisibility = PoAxis::VISIBILITY_OFF;
  g->xAxisType = PoGroup2Axis::LOGARITHMIC;
  g->end.setValue(3, 1);
  traverse();
  // Fetched after the traversal, because the rebuild has put a new node in place of the old x
  // axis.
  PoCartesianAxis* x = child(g, "xAxis");
  ASSERT_EQ(x->getTypeId(), PoLogAxis::getClassTypeId());
  EXPECT_EQ(x->titleVisibility.getValue(), PoAxis::VISIBILITY_OFF);
  EXPECT_FLOAT_EQ(x->end.getValue(), 3.0f);
  // Four decades with two texts each, the 10 and its exponent.
  EXPECT_EQ(texts(group(x, "mainGradText")).size(), 8u); // 10^0 .. 10^3
  EXPECT_EQ(child(g, "yAxis")->getTypeId(), PoLinearAxis::getClassTypeId());

  const std::string written = writtenText(root);
  // The type must be written as a field of the group, since the reading group picks the class of
  // its child from it.
  EXPECT_NE(written.find("xAxisType LOGARITHMIC"), std::string::npos);
  SoSeparator* back = readSceneText(written);
  ASSERT_NE(back, nullptr);
  back->ref();
  rebuildAll(back);
  auto* read = dynamic_cast<PoGroup2Axis*>(back->getChild(0));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(child(read, "xAxis")->getTypeId(), PoLogAxis::getClassTypeId());
  EXPECT_EQ(child(read, "yAxis")->getTypeId(), PoLinearAxis::getClassTypeId());

  // One type field governs both axes of its direction: the two z axes become logarithmic while the
  // x axis stays linear.
  SoSeparator* box = readSceneText("#Inventor V2.1 ascii\n"
                                   "PoGroup6Axis3 { end 3 1 1 zAxisType LOGARITHMIC }\n");
  ASSERT_NE(box, nullptr);
  box->ref();
  rebuildAll(box);
  auto* g6 = static_cast<SoBaseKit*>(box->getChild(0));
  EXPECT_EQ(child(g6, "zUpAxis")->getTypeId(), PoLogAxis::getClassTypeId());
  EXPECT_EQ(child(g6, "zDownAxis")->getTypeId(), PoLogAxis::getClassTypeId());
  EXPECT_EQ(child(g6, "xUpAxis")->getTypeId(), PoLinearAxis::getClassTypeId());
  box->unref();
  back->unref();
}

TEST_F(AxisGroupTest, NonFiniteCornersAreReportedAndLeaveTheChildren)
{
  auto* g = add<PoGroup4Axis>();
  // This first traversal places the children from the default corners. After the bad value the x
  // axis still ends at 1, so the rebuild stopped before it changed the children.
  traverse();
  g->end.setValue(std::numeric_limits<float>::quiet_NaN(), 1);
  traverse();
  EXPECT_TRUE(contains("end component 0 is nan; must be finite"));
  EXPECT_FLOAT_EQ(child(g, "xDownAxis")->end.getValue(), 1.0f);
}

} // namespace
