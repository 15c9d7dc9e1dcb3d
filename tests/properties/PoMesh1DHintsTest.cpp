/*
 * Checks that the geomInterpretation field of PoMesh1DHints reaches PoMesh1DHintsElement, that a
 * later node overrides an earlier one unless its field is ignored, and that each value can be read
 * by its name. The state test repeats its three cases for each probed action.
 */
#include "PropertyNodeTestSupport.h"
#include <Tessaro/elements/PoMesh1DHintsElement.h>
#include <Tessaro/properties/PoMesh1DHints.h>

namespace {
// The returned node has no reference yet; the probe it is passed to takes it over.
PoMesh1DHints* newHints(PoMesh1DHints::GeomInterpretation value)
{
  tessaroTestInit();
  PoMesh1DHints* hints = new PoMesh1DHints;
  hints->geomInterpretation = value;
  return hints;
}
} // namespace

TEST(PoMesh1DHints, ReachesTheStateAndHonoursTheIgnoreFlag)
{
  for (ProbeAction action : c_probeActions) {
    SCOPED_TRACE(probeActionName(action));
    // SMOOTH differs from the expected AS_IS, so the check cannot pass on the start value.
    PoMesh1DHints::GeomInterpretation seen = PoMesh1DHints::SMOOTH;
    probeState(action, {}, [&](SoState* state) { seen = PoMesh1DHintsElement::get(state); });
    EXPECT_EQ(seen, PoMesh1DHints::AS_IS);
    EXPECT_EQ(PoMesh1DHintsElement::getDefault(), PoMesh1DHints::AS_IS);

    PoMesh1DHints* above = newHints(PoMesh1DHints::HISTO_Y);
    PoMesh1DHints* below = newHints(PoMesh1DHints::STAIRS_X);
    probeState(action, {above, below}, [&](SoState* state) { seen = PoMesh1DHintsElement::get(state); });
    EXPECT_EQ(seen, PoMesh1DHints::STAIRS_X);

    above = newHints(PoMesh1DHints::HISTO_Y);
    below = newHints(PoMesh1DHints::STAIRS_X);
    // Same pair as before; only this flag differs, so the result changes from STAIRS_X to HISTO_Y.
    below->geomInterpretation.setIgnored(TRUE);
    probeState(action, {above, below}, [&](SoState* state) { seen = PoMesh1DHintsElement::get(state); });
    EXPECT_EQ(seen, PoMesh1DHints::HISTO_Y) << "an ignored field leaves the value above";
  }
}

TEST(PoMesh1DHints, SceneFilesUseTheValueNames)
{
  // The position of a name is its enumeration value, for example 5 for HISTO_Y, so the order must
  // follow the enumeration.
  const char* names[] = {"AS_IS", "SMOOTH", "STAIRS_X", "STAIRS_Y", "HISTO_X", "HISTO_Y", "STAIRS_2X", "STAIRS_2Y"};
  for (int value = 0; value < 8; value++) {
    SCOPED_TRACE(names[value]);
    SoSeparator* root =
      readScene(std::string("#Inventor V2.1 ascii\n PoMesh1DHints { geomInterpretation ") + names[value] + " }");
    ASSERT_TRUE(root);
    PoMesh1DHints* hints = firstOfType<PoMesh1DHints>(root);
    ASSERT_TRUE(hints);
    EXPECT_EQ(hints->geomInterpretation.getValue(), value);
    // Value 0 is the default, and Inventor may leave default fields out of the written text, so
    // its name is not looked for.
    if (value != 0) {
      EXPECT_NE(writtenText(root).find(names[value]), std::string::npos);
    }
    root->unref();
  }
}
