/*
 * Exercises the four concrete 1D mesh filters through their common base PoMesh1DFilter. The first
 * test creates each by its type and looks for the same node in PoMesh1DFilterElement after every
 * probed action; the second checks default fields, given fields, rewriting and refused input. What
 * the filters select is not tested here.
 */
#include "PropertyNodeTestSupport.h"
#include <Tessaro/elements/PoMesh1DFilterElement.h>
#include <Tessaro/properties/PoCoordinateListFilter.h>
#include <Tessaro/properties/PoIndexListFilter.h>
#include <Tessaro/properties/PoPeriodFilter.h>
#include <Tessaro/properties/PoPeriodIndexFilter.h>

TEST(PoMesh1DFilter, EachFilterPutsItselfIntoTheState)
{
  tessaroTestInit();
  // Creating the nodes from their types lets one loop body serve all four classes. A further
  // filter class is covered by adding its type to this array.
  const SoType types[] = {PoPeriodIndexFilter::getClassTypeId(), PoIndexListFilter::getClassTypeId(),
                          PoPeriodFilter::getClassTypeId(), PoCoordinateListFilter::getClassTypeId()};
  for (SoType type : types) {
    SCOPED_TRACE(type.getName().getString());
    // The cast below is valid only for classes derived from the filter base, so this check has to
    // stop the test first.
    ASSERT_TRUE(type.isDerivedFrom(PoMesh1DFilter::getClassTypeId()));
    for (ProbeAction action : c_probeActions) {
      SCOPED_TRACE(probeActionName(action));
      PoMesh1DFilter* filter = static_cast<PoMesh1DFilter*>(type.createInstance());
      // The reference keeps the filter alive through the probe; without it, the probe's scene
      // could delete the node when it lets go of it.
      filter->ref();
      const PoMesh1DFilter* seen = nullptr;
      EXPECT_TRUE(probeState(action, {filter}, [&](SoState* state) { seen = PoMesh1DFilterElement::get(state); }));
      EXPECT_EQ(seen, filter);
      filter->unref();
    }
  }
  // The start value is deliberately not null, so the null expected below must have been stored by
  // the reader. It is only compared, never dereferenced.
  const PoMesh1DFilter* seen = reinterpret_cast<const PoMesh1DFilter*>(1);
  probeState(ProbeAction::CALLBACK, {}, [&](SoState* state) { seen = PoMesh1DFilterElement::get(state); });
  EXPECT_EQ(seen, nullptr) << "no filter above: every node is drawn";
}

TEST(PoMesh1DFilter, DefaultsAndSceneFiles)
{
  // Empty braces leave all fields at their defaults, which the checks below read back: a period of
  // 1, one index 0, one coordinate 0 and the X axis.
  SoSeparator* root = readScene("#Inventor V2.1 ascii\n Separator {"
                                " PoPeriodIndexFilter { }"
                                " PoIndexListFilter { }"
                                " PoPeriodFilter { }"
                                " PoCoordinateListFilter { } }");
  ASSERT_TRUE(root);
  PoPeriodIndexFilter* periodIndex = firstOfType<PoPeriodIndexFilter>(root);
  PoIndexListFilter* indexList = firstOfType<PoIndexListFilter>(root);
  PoPeriodFilter* period = firstOfType<PoPeriodFilter>(root);
  PoCoordinateListFilter* coordList = firstOfType<PoCoordinateListFilter>(root);
  // All four pointers are checked together, as the lines below dereference them without a further
  // test.
  ASSERT_TRUE(periodIndex && indexList && period && coordList);
  EXPECT_EQ(periodIndex->period.getValue(), 1);
  ASSERT_EQ(indexList->index.getNum(), 1);
  EXPECT_EQ(indexList->index[0], 0);
  EXPECT_EQ(period->period.getValue(), 1.0f);
  EXPECT_EQ(period->axis.getValue(), (int)PoPeriodFilter::X);
  ASSERT_EQ(coordList->coord.getNum(), 1);
  EXPECT_EQ(coordList->coord[0], 0.0f);
  EXPECT_EQ(coordList->axis.getValue(), (int)PoCoordinateListFilter::X);
  // This releases the first scene, so the four node pointers taken from it must not be used any
  // more.
  root->unref();

  root = readScene("#Inventor V2.1 ascii\n Separator {"
                   " PoPeriodIndexFilter { period 3 }"
                   " PoIndexListFilter { index [ 4, 1, 9 ] }"
                   " PoPeriodFilter { period 0.5 axis Y }"
                   " PoCoordinateListFilter { coord [ 1.5, 2.5 ] axis Y } }");
  ASSERT_TRUE(root);
  EXPECT_EQ(firstOfType<PoPeriodIndexFilter>(root)->period.getValue(), 3);
  // The list in the file replaces the single default index, so the count is 3 and not 4.
  EXPECT_EQ(firstOfType<PoIndexListFilter>(root)->index.getNum(), 3);
  EXPECT_EQ(firstOfType<PoPeriodFilter>(root)->axis.getValue(), (int)PoPeriodFilter::Y);
  EXPECT_EQ(firstOfType<PoCoordinateListFilter>(root)->axis.getValue(), (int)PoCoordinateListFilter::Y);
  const std::string written = writtenText(root);
  EXPECT_NE(written.find("axis Y"), std::string::npos) << written;
  SoSeparator* again = readScene(written);
  ASSERT_TRUE(again);
  // Equal text after a second write shows that the lists, periods and axes all survive the round
  // trip.
  EXPECT_EQ(writtenText(again), written);
  again->unref();
  root->unref();

  EXPECT_EQ(readScene("#Inventor V2.1 ascii\n PoMesh1DFilter { }"), nullptr) << "abstract";
  // These filters work on a 1D mesh laid out in x and y, so Z is not a value of the axis field and
  // the read fails.
  EXPECT_EQ(readScene("#Inventor V2.1 ascii\n PoPeriodFilter { axis Z }"), nullptr) << "no such axis";
}
