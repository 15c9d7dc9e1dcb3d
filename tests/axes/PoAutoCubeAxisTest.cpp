// Automatic axis box: edges shown by the view, axis set-up, suppressed graduations, grid lines
// and background faces, quiet re-renders, the rebuild block and the classes of the axes.
#include <Tessaro/axes/PoAutoCubeAxis.h>
#include <Tessaro/axes/PoLinearAxis.h>
#include <Tessaro/axes/PoLogAxis.h>
#include <Tessaro/properties/PoDomain.h>

#include "AxisTestSupport.h"
#include "../../src/internal/PathAccess.h"
#include "MessageCapture.h"
#include "SceneText.h"

#include <Inventor/SoPath.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/sensors/SoNodeSensor.h>

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

using namespace axistest;

namespace {

// kSwitches and kAxes are parallel: entry i of one is the switch above entry i of the other.
// shown() relies on this, so both must keep the same order.
const char* kSwitches[12] = {"xAxisSwitch03", "xAxisSwitch12", "xAxisSwitch65", "xAxisSwitch74",
                             "yAxisSwitch01", "yAxisSwitch76", "yAxisSwitch45", "yAxisSwitch32",
                             "zAxisSwitch07", "zAxisSwitch34", "zAxisSwitch25", "zAxisSwitch16"};
const char* kAxes[12] = {"xAxis03", "xAxis12", "xAxis65", "xAxis74", "yAxis01", "yAxis76",
                         "yAxis45", "yAxis32", "zAxis07", "zAxis34", "zAxis25", "zAxis16"};

// The root is referenced for the whole test and owns the camera and boxes added to it, so the raw
// pointers the helpers return stay valid until TearDown.
class AutoCubeAxisTest : public MessageCapture {
protected:
  void SetUp() override
  {
    MessageCapture::SetUp();
    root = new SoSeparator;
    root->ref();
    root->renderCaching = SoSeparator::OFF;
  }
  void TearDown() override
  {
    root->unref();
    MessageCapture::TearDown();
  }
  // A camera looking at the unit box from the front right, above: three faces seen.
  void addObliqueCamera()
  {
    auto* camera = new SoPerspectiveCamera;
    camera->position.setValue(3, -2, 2.5f);
    camera->pointAt(SbVec3f(0.5f, 0.5f, 0.5f), SbVec3f(0, 0, 1));
    root->addChild(camera);
  }
  PoAutoCubeAxis* addBox()
  {
    auto* box = new PoAutoCubeAxis;
    root->addChild(box);
    return box;
  }
  // A callback action traverses cameras and carries a viewport, so the box gets a view to lay
  // itself out by without any OpenGL context. With no camera in the scene that view is the
  // identity.
  void callbackTraversal()
  {
    SoCallbackAction action(SbViewportRegion(400, 300));
    action.apply(root);
  }

  // The switch above an axis part (switches are not leaf parts, so getPart does not give them).
  static SoSwitch* switchOf(PoAutoCubeAxis* box, const char* axisName)
  {
    // FALSE keeps getPart from creating the part, so an axis the box has removed gives null here.
    SoNode* axis = box->getPart(axisName, FALSE);
    if (!axis)
      return nullptr;
    SoSearchAction search;
    search.setNode(axis);
    search.setSearchingAll(TRUE); // also below hidden switches, and without rebuilding
    // Node kits hide their inner nodes from searches unless this flag is on. It is global to all
    // kits, so it is turned off again right after the search.
    SoBaseKit::setSearchingChildren(TRUE);
    search.apply(box);
    SoBaseKit::setSearchingChildren(FALSE);
    // The whole path: the switch is a node inside the kit.
    SoNode* parent = tessaro::pathaccess::fromTail(search.getPath(), 1);
    return parent ? dynamic_cast<SoSwitch*>(parent) : nullptr;
  }
  // Returns switch names, not axis names. A missing axis counts as not shown, and a switch that is
  // present must be either fully on or fully off; a single selected child is reported as a
  // failure.
  static std::set<std::string> shown(PoAutoCubeAxis* box)
  {
    std::set<std::string> out;
    for (int i = 0; i < 12; ++i) {
      SoSwitch* sw = switchOf(box, kAxes[i]);
      if (sw && sw->whichChild.getValue() == SO_SWITCH_ALL)
        out.insert(kSwitches[i]);
      else
        EXPECT_TRUE(!sw || sw->whichChild.getValue() == SO_SWITCH_NONE) << kSwitches[i];
    }
    return out;
  }
  static PoCartesianAxis* axis(PoAutoCubeAxis* box, const char* name)
  {
    return dynamic_cast<PoCartesianAxis*>(box->getPart(name, FALSE));
  }

  SoSeparator* root = nullptr;
};

TEST_F(AutoCubeAxisTest, IdentityViewShowsTheFaceAtTheSmallestZ)
{
  PoAutoCubeAxis* box = addBox();
  box->xTitle = "x";
  box->isBackgroundFacesVisible = TRUE;
  callbackTraversal();
  // Four edges around one face: two along x, two along y, and none along z, which the identity
  // view looks straight down.
  EXPECT_EQ(shown(box), (std::set<std::string>{"xAxisSwitch03", "xAxisSwitch12", "yAxisSwitch01", "yAxisSwitch32"}));
  PoCartesianAxis* x = axis(box, "xAxis03");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->type.getValue(), PoCartesianAxis::XY);
  EXPECT_EQ(x->arrowVisibility.getValue(), PoAxis::VISIBILITY_OFF);
  EXPECT_EQ(x->gradPosition.getValue(), PoAxis::GRAD_BELOW);
  // Just xTitle was set, so the x axis shows its title and the y axis, with an empty one, has it
  // switched off.
  EXPECT_EQ(x->titleVisibility.getValue(), PoAxis::VISIBILITY_ON);
  EXPECT_EQ(axis(box, "yAxis01")->titleVisibility.getValue(), PoAxis::VISIBILITY_OFF);
  // This y edge lies on the far side in x: it starts at (1, 0, 0) and ends at y = 1, since end is
  // a coordinate along the axis.
  EXPECT_EQ(axis(box, "yAxis32")->start.getValue(), SbVec3f(1, 0, 0));
  EXPECT_FLOAT_EQ(axis(box, "yAxis32")->end.getValue(), 1.0f);
  // One far face, filled.
  EXPECT_EQ(allPoints(box->getPart("backgroundFace", FALSE)).size(), 4u);
  EXPECT_EQ(box->getPart("mainGradGrid", FALSE), nullptr);
  EXPECT_TRUE(messages.empty());
}

TEST_F(AutoCubeAxisTest, ObliqueViewShowsTheOutline)
{
  addObliqueCamera();
  PoAutoCubeAxis* box = addBox();
  callbackTraversal();
  const std::set<std::string> s = shown(box);
  // Seen from a corner, the outline of a box is a hexagon, so six of the twelve edges are shown,
  // two for each direction.
  ASSERT_EQ(s.size(), 6u);
  int perDirection[3] = {0, 0, 0};
  // The first letter of the switch name gives the index: 'x' is 0, 'y' is 1, 'z' is 2.
  for (const std::string& name : s)
    ++perDirection[name[0] - 'x'];
  EXPECT_EQ(perDirection[0], 2);
  EXPECT_EQ(perDirection[1], 2);
  EXPECT_EQ(perDirection[2], 2);
  // The shown axes meet at corners in different planes: some leave out an end graduation.
  int suppressed = 0;
  for (const char* name : kAxes) {
    PoCartesianAxis* a = axis(box, name);
    // Both fields are 1 when nothing is left out, so a sum over 2 means that at least one end was
    // moved inwards.
    if (a && a->tickFirstGrad.getValue() + a->tickLastGrad.getValue() > 2)
      ++suppressed;
  }
  EXPECT_GT(suppressed, 0);
  box->isIntersectingGradsVisible = TRUE;
  callbackTraversal();
  for (const char* name : kAxes) {
    PoCartesianAxis* a = axis(box, name);
    ASSERT_NE(a, nullptr);
    // Turns an axis name into its switch name: replacing the four letters after the first makes
    // "xAxis03" into "xAxisSwitch03". The set s is from the first traversal and still holds, since
    // the camera has not moved.
    if (s.count(std::string(name).replace(1, 4, "AxisSwitch"))) {
      EXPECT_EQ(a->tickFirstGrad.getValue(), 1) << name;
      EXPECT_EQ(a->tickLastGrad.getValue(), 1) << name;
    }
  }
}

// A re-render with the same view neither notifies (no redraw loop) nor touches the axes.
TEST_F(AutoCubeAxisTest, UnchangedViewRebuildsNothing)
{
  addObliqueCamera();
  PoAutoCubeAxis* box = addBox();
  box->isGridLinesXVisible = TRUE;
  // The first traversal lays the box out and the second lets it settle; counting starts after
  // both, so the building itself is not counted.
  callbackTraversal();
  callbackTraversal();
  int boxNotes = 0, axisRebuilds = 0;
  SoNodeSensor sensor([](void* data, SoSensor*) { ++*static_cast<int*>(data); }, &boxNotes);
  // Priority 0 makes the sensor fire at once during notification. With another priority it would
  // wait in a queue that nothing here processes, and the count would stay 0 whatever happened.
  sensor.setPriority(0);
  sensor.attach(box);
  for (const char* name : kAxes)
    if (PoCartesianAxis* a = axis(box, name))
      a->addPostRebuildCallback([](void* data, PoBase*) { ++*static_cast<int*>(data); }, &axisRebuilds);
  callbackTraversal();
  callbackTraversal();
  EXPECT_EQ(boxNotes, 0);
  EXPECT_EQ(axisRebuilds, 0);
  EXPECT_FALSE(box->isModified());
  // A new view re-lays the box quietly.
  auto* camera = static_cast<SoPerspectiveCamera*>(root->getChild(0));
  // The sensor is off while the camera moves, so boxNotes counts just what the traversal after it
  // causes. The axes must be rebuilt for the new view, yet the box itself must not notify.
  sensor.detach();
  camera->position.setValue(-2, -3, 2);
  camera->pointAt(SbVec3f(0.5f, 0.5f, 0.5f), SbVec3f(0, 0, 1));
  sensor.attach(box);
  callbackTraversal();
  EXPECT_EQ(boxNotes, 0);
  EXPECT_GT(axisRebuilds, 0);
}

TEST_F(AutoCubeAxisTest, GridLinesOnTheFarFaces)
{
  PoAutoCubeAxis* box = addBox();
  box->isGridLinesXVisible = TRUE;
  box->isGridLinesYVisible = TRUE;
  callbackTraversal();
  // Identity view: face 2 only; x and y graduations 0, 0.2, ..., 1 across it.
  const std::vector<SbVec3f> lines = allPoints(box->getPart("mainGradGrid", FALSE));
  // Six graduations along x and six along y make 12 lines of two points each, 24 points in all.
  EXPECT_EQ(lines.size(), 2u * 12u);
  for (const SbVec3f& p : lines)
    EXPECT_FLOAT_EQ(p[2], 0.0f);
  box->isGridLinesXVisible = FALSE;
  box->isGridLinesYVisible = FALSE;
  callbackTraversal();
  // Switching the lines off removes the part; it is not left behind empty.
  EXPECT_EQ(box->getPart("mainGradGrid", FALSE), nullptr);
}

TEST_F(AutoCubeAxisTest, DegenerateBoxHasNoAxes)
{
  PoAutoCubeAxis* box = addBox();
  callbackTraversal();
  ASSERT_NE(axis(box, "xAxis03"), nullptr);
  // Start and end now share x = 1, so the box has no width although y and z still span 2. All
  // twelve axes go, not just those along x.
  box->start.setValue(1, 0, 0);
  box->end.setValue(1, 2, 2);
  callbackTraversal();
  for (const char* name : kAxes)
    EXPECT_EQ(axis(box, name), nullptr) << name;
  // A proper box again: the axes come back.
  box->start.setValue(0, 0, 0);
  callbackTraversal();
  EXPECT_NE(axis(box, "xAxis03"), nullptr);
}

TEST_F(AutoCubeAxisTest, RebuildBlockIsHonoured)
{
  PoBase::blockRebuild(TRUE);
  PoAutoCubeAxis* box = addBox();
  callbackTraversal();
  // The block is static and holds for every kit, so it is lifted before the checks and does not
  // reach other tests.
  PoBase::blockRebuild(FALSE);
  EXPECT_TRUE(shown(box).empty());
  // The box still counts as unbuilt after the blocked traversal, which is why the next one lays it
  // out without any field change.
  EXPECT_FALSE(box->isBuilt());
  callbackTraversal();
  EXPECT_EQ(shown(box).size(), 4u);
}

// Other actions see a modified box with all twelve axes; a later render lays it out again.
TEST_F(AutoCubeAxisTest, ActionsWithoutAViewShowEveryAxis)
{
  PoAutoCubeAxis* box = addBox();
  rebuildAll(root);
  EXPECT_EQ(shown(box).size(), 12u);
  callbackTraversal();
  EXPECT_EQ(shown(box).size(), 4u);
}

// The type fields give the classes of the axes, also for a box read from a file without them.
TEST_F(AutoCubeAxisTest, AxisClassesFollowTheTypeFields)
{
  SoSeparator* scene = readSceneText("#Inventor V2.1 ascii\n"
                                     "PoAutoCubeAxis { end 3 1 1 xAxisType LOGARITHMIC }\n");
  ASSERT_NE(scene, nullptr);
  // An action references its root while it runs and releases it afterwards, which would delete a
  // scene that nobody else holds.
  scene->ref();
  SoCallbackAction action(SbViewportRegion(400, 300));
  action.apply(scene);
  auto* box = static_cast<PoAutoCubeAxis*>(scene->getChild(0));
  EXPECT_EQ(axis(box, "xAxis03")->getTypeId(), PoLogAxis::getClassTypeId());
  EXPECT_EQ(axis(box, "yAxis01")->getTypeId(), PoLinearAxis::getClassTypeId());
  // x runs from 0 to 3, giving four decades, and each label is two texts, the 10 and its exponent:
  // 4 * 2 = 8.
  EXPECT_EQ(texts(group(axis(box, "xAxis03"), "mainGradText")).size(), 8u); // 10^0..10^3
  scene->unref();

  PoAutoCubeAxis* own = addBox();
  // The axes exist as soon as the box is constructed, so a field can be set before any traversal.
  // The value must survive the change of class, which puts a new node in place of this axis; hence
  // the axis is fetched by name again below.
  axis(own, "zAxis07")->gradFontSize = 0.05f;
  own->zAxisType = PoAutoCubeAxis::LOGARITHMIC;
  callbackTraversal();
  rebuildAll(root);
  EXPECT_EQ(axis(own, "zAxis07")->getTypeId(), PoLogAxis::getClassTypeId());
  EXPECT_FLOAT_EQ(axis(own, "zAxis07")->gradFontSize.getValue(), 0.05f);
}

// Written and read back in both write formats, the box lays itself out again.
TEST_F(AutoCubeAxisTest, WrittenBoxReadsBack)
{
  PoAutoCubeAxis* box = addBox();
  box->xTitle = "time";
  box->isBackgroundFacesVisible = TRUE;
  callbackTraversal();
  for (PoBase::NodeWriteFormat format : {PoBase::FIELDS_WRITE_FORMAT, PoBase::PARTS_WRITE_FORMAT}) {
    SCOPED_TRACE(format);
    PoBase::setNodeWriteFormat(format);
    const std::string text = writtenText(root);
    // The write format is static, so it is put back before the first assertion that could leave
    // the test early.
    PoBase::setNodeWriteFormat(PoBase::FIELDS_WRITE_FORMAT);
    SoSeparator* back = readSceneText(text);
    ASSERT_NE(back, nullptr);
    back->ref();
    SoCallbackAction action(SbViewportRegion(400, 300));
    action.apply(back);
    // After the parts format the test asks just that the text can be read and traversed; the
    // class, layout and title are checked for the fields format.
    if (format == PoBase::FIELDS_WRITE_FORMAT) {
      auto* read = dynamic_cast<PoAutoCubeAxis*>(back->getChild(0));
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(shown(read).size(), 4u);
      EXPECT_STREQ(read->xTitle.getValue().getString(), "time");
    }
    back->unref();
  }
}

TEST_F(AutoCubeAxisTest, NonFiniteCornerIsReported)
{
  PoAutoCubeAxis* box = addBox();
  box->end.setValue(1, std::numeric_limits<float>::infinity(), 1);
  callbackTraversal();
  // Components are reported by index, so the infinite y is component 1.
  EXPECT_TRUE(contains("end component 1 is inf; must be finite"));
  // A new box already has its axes, so null here means they were removed, as for a box without
  // width. Axis groups behave differently and keep their children on such input.
  EXPECT_EQ(axis(box, "xAxis03"), nullptr);
}

} // namespace
