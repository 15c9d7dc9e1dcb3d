/*
 * Checks the link between a kit's fields and its modified mark, which tells the kit to rebuild.
 * The tests share one pattern: a bounding box traversal brings the kit up to date and clears the
 * mark, a field is then changed or touched, and isModified() shows whether the change arrived. One
 * parameterized test runs this over the library's own kits, field by field. The others use
 * PoRebuildKit, which makes the watching and connecting methods of PoBase public, to cover a
 * foreign field and switched-off connections.
 */
#include <gtest/gtest.h>

#include "MessageCapture.h"
#include "RebuildKit.h"
#include "TessaroTest.h"

#include <Tessaro/axes/PoLinearAxis.h>
#include <Tessaro/charts/PoConicBar.h>
#include <Tessaro/charts/PoCurve.h>
#include <Tessaro/charts/PoCurve3.h>
#include <Tessaro/charts/PoCurveFilling.h>
#include <Tessaro/charts/PoCurveLine.h>
#include <Tessaro/charts/PoErrorCurve.h>
#include <Tessaro/charts/PoBiErrorPointField.h>
#include <Tessaro/charts/PoErrorPointField.h>
#include <Tessaro/charts/PoGeneralizedBar.h>
#include <Tessaro/charts/PoGeneralizedScatter.h>
#include <Tessaro/charts/PoHighLowClose.h>
#include <Tessaro/charts/PoLabel.h>
#include <Tessaro/charts/PoRibbon.h>
#include <Tessaro/charts/PoScatter.h>
#include <Tessaro/streamnodes/PoMesh2DVec.h>
#include <Tessaro/streamnodes/PoMesh3DVecCrossSection.h>
#include <Tessaro/meshnodes/PoMeshCrossContour.h>
#include <Tessaro/meshnodes/PoMeshCrossSection.h>
#include <Tessaro/meshnodes/PoMeshFilled.h>
#include <Tessaro/meshnodes/PoMeshLevelSurf.h>
#include <Tessaro/meshnodes/PoMeshSkeleton.h>
#include <Tessaro/meshnodes/PoMeshSkin.h>

#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>

#include <functional>
#include <string>

namespace {

class WatchedFieldsTest : public MessageCapture {
protected:
  static void SetUpTestSuite()
  {
    tessaroTestInit();
    // PoRebuildKit derives from PoBase, so its type can be registered only after the library's
    // types are.
    PoRebuildKit::initClass();
  }
};

// Every field of a kit that is not one of its parts drives its geometry, so a change of any of
// them must reach the rebuild machinery; a field left out of the watched list would be
// silently ignored.
struct KitRow {
  // Used in failure messages and as the test's suffix, so it must be unique and hold only
  // characters that GoogleTest accepts in a test name.
  const char* name;
  // A factory rather than an instance: the rows are created before SetUpTestSuite runs, when the
  // node types are not yet registered and no kit can be constructed.
  std::function<PoBase*()> make;
};

class EveryFieldIsWatched : public ::testing::TestWithParam<KitRow> {
protected:
  static void SetUpTestSuite() { tessaroTestInit(); }
};

TEST_P(EveryFieldIsWatched, AChangeOfAnyOwnFieldMarksTheKitModified)
{
  PoBase* kit = GetParam().make();
  kit->ref();
  const SoNodekitCatalog* catalog = kit->getNodekitCatalog();
  SoFieldList fields;
  kit->getFields(fields);
  int checked = 0;
  for (int i = 0; i < fields.getLength(); ++i) {
    SoField* field = fields[i];
    SbName name;
    kit->getFieldName(field, name);
    // Parts are stored in fields too, under their catalog names; a name the catalog does not know
    // is therefore a field of the kit proper.
    if (catalog->getPartNumber(name) != SO_CATALOG_NAME_NOT_FOUND)
      continue;
    // Traversed again for each field: the mark left by the previous touch would otherwise let an
    // unwatched field pass.
    SoGetBoundingBoxAction action{SbViewportRegion()};
    action.apply(kit);
    ASSERT_FALSE(kit->isModified()) << name.getString();
    // touch() notifies without changing the value, so one call serves every field type.
    field->touch();
    EXPECT_TRUE(kit->isModified()) << GetParam().name << "." << name.getString() << " is not watched";
    ++checked;
  }
  // Keeps the test from passing when the loop skipped every field.
  EXPECT_GT(checked, 0);
  kit->unref();
}

// The last argument names each test after its row, as in
// Kits/EveryFieldIsWatched.AChangeOfAnyOwnFieldMarksTheKitModified/PoCurve. A kit class is covered
// only if it has a row here.
INSTANTIATE_TEST_SUITE_P(
  Kits, EveryFieldIsWatched,
  ::testing::Values(
    KitRow{"PoLinearAxis", [] { return new PoLinearAxis; }}, KitRow{"PoCurveLine", [] { return new PoCurveLine; }},
    KitRow{"PoCurve", [] { return new PoCurve; }}, KitRow{"PoCurve3", [] { return new PoCurve3; }},
    KitRow{"PoErrorCurve", [] { return new PoErrorCurve; }},
    KitRow{"PoHighLowClose", [] { return new PoHighLowClose; }},
    KitRow{"PoErrorPointField", [] { return new PoErrorPointField; }},
    KitRow{"PoBiErrorPointField", [] { return new PoBiErrorPointField; }},
    KitRow{"PoConicBar", [] { return new PoConicBar; }},
    KitRow{"PoGeneralizedBar", [] { return new PoGeneralizedBar; }},
    KitRow{"PoCurveFilling", [] { return new PoCurveFilling; }}, KitRow{"PoRibbon", [] { return new PoRibbon; }},
    KitRow{"PoScatter", [] { return new PoScatter; }},
    KitRow{"PoGeneralizedScatter", [] { return new PoGeneralizedScatter; }},
    KitRow{"PoLabel", [] { return new PoLabel; }}, KitRow{"PoMeshFilled", [] { return new PoMeshFilled; }},
    KitRow{"PoMeshSkin", [] { return new PoMeshSkin; }}, KitRow{"PoMeshLevelSurf", [] { return new PoMeshLevelSurf; }},
    KitRow{"PoMeshCrossSection", [] { return new PoMeshCrossSection; }},
    KitRow{"PoMeshCrossContour", [] { return new PoMeshCrossContour; }},
    KitRow{"PoMeshSkeleton", [] { return new PoMeshSkeleton; }}, KitRow{"PoMesh2DVec", [] { return new PoMesh2DVec; }},
    KitRow{"PoMesh3DVec", [] { return new PoMesh3DVec; }},
    KitRow{"PoMesh3DVecCrossSection", [] { return new PoMesh3DVecCrossSection; }},
    KitRow{"PoMesh3DVecGridCrossSection", [] { return new PoMesh3DVecGridCrossSection; }}),
  [](const ::testing::TestParamInfo<KitRow>& info) { return std::string(info.param.name); });

TEST_F(WatchedFieldsTest, AFieldOfAnotherNodeIsRefusedAloudAndNeverWatched)
{
  PoRebuildKit* kit = new PoRebuildKit;
  PoRebuildKit* other = new PoRebuildKit;
  kit->ref();
  other->ref();
  const int before = kit->getWatchedFields().getLength();

  // The refusal must show in three ways: a single error message, a watched list of unchanged
  // length, and no reaction when the other kit's field changes.
  kit->watchFields({&other->size});

  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].severity, PoDebugError::SEVERITY_ERROR);
  EXPECT_TRUE(contains("PoRebuildKit watches a field that is not one of its own")) << messages[0].text;
  EXPECT_EQ(kit->getWatchedFields().getLength(), before);
  // Clears the mark a new kit may carry, so that the check below depends on other->size alone.
  SoGetBoundingBoxAction action{SbViewportRegion()};
  action.apply(kit);
  other->size = 5.0f;
  EXPECT_FALSE(kit->isModified());
  other->unref();
  kit->unref();
}

TEST_F(WatchedFieldsTest, SensorsFollowTheConnections)
{
  PoRebuildKit* kit = new PoRebuildKit;
  kit->ref();
  SoGetBoundingBoxAction action{SbViewportRegion()};
  action.apply(kit);

  // The kit is up to date at this point, so a mark after the next assignment could come only from
  // a sensor still attached.
  kit->setUpConnections(FALSE);
  kit->size = 2.0f;
  EXPECT_FALSE(kit->isModified()) << "a kit without connections ignores its fields";

  kit->setUpConnections(TRUE);
  // Clears whatever mark reconnecting or the missed change to 2 left, so that only the change to 3
  // can set it.
  action.apply(kit);
  kit->size = 3.0f;
  EXPECT_TRUE(kit->isModified());
  kit->unref();
}

} // namespace
