/*
 * Checks that the four fields of PoLabelHints reach PoLabelHintsElement and that each ignored
 * field lets the value from the node above through. newHints builds a node, readHints runs a probe
 * over a chain of nodes and copies what the element holds, and the scene file test covers value
 * names and rewriting.
 */
#include "PropertyNodeTestSupport.h"
#include <Tessaro/elements/PoLabelHintsElement.h>
#include <Tessaro/properties/PoLabelHints.h>

namespace {
// The initial values differ from the element's defaults in all four members, so a probe that never
// ran its reader cannot pass for one that found the defaults.
struct Hints {
  PoLabelHints::LabelPath path = PoLabelHints::PATH_RIGHT;
  PoLabelHints::Justification justification = PoLabelHints::LEFT;
  std::string text = "unread";
  int visible = -1;
};

Hints readHints(ProbeAction action, std::initializer_list<SoNode*> nodes)
{
  Hints h;
  probeState(action, nodes, [&](SoState* state) {
    const char* text = nullptr;
    PoLabelHintsElement::get(state, h.path, h.justification, text, h.visible);
    h.text = text ? text : "<none>";
  });
  return h;
}

// The node comes back unreferenced, ready to be handed straight to readHints.
PoLabelHints* newHints(PoLabelHints::LabelPath path, PoLabelHints::Justification justification, const char* text,
                       SbBool visible)
{
  tessaroTestInit();
  PoLabelHints* hints = new PoLabelHints;
  hints->labelPath = path;
  hints->justification = justification;
  hints->addString = text;
  hints->isLabelLineVisible = visible;
  return hints;
}
} // namespace

TEST(PoLabelHints, ReachesTheStateAndHonoursIgnoredFields)
{
  for (ProbeAction action : c_probeActions) {
    SCOPED_TRACE(probeActionName(action));
    // With no node in the scene the element's own defaults show: both enumerations depend on the
    // context, there is no text, and the line is hidden.
    Hints h = readHints(action, {});
    EXPECT_EQ(h.path, PoLabelHints::PATH_DEPEND);
    EXPECT_EQ(h.justification, PoLabelHints::DEPEND);
    EXPECT_EQ(h.text, "<none>");
    EXPECT_EQ(h.visible, 0);

    h = readHints(action, {newHints(PoLabelHints::PATH_UP, PoLabelHints::RIGHT, " kg", TRUE)});
    EXPECT_EQ(h.path, PoLabelHints::PATH_UP);
    EXPECT_EQ(h.justification, PoLabelHints::RIGHT);
    EXPECT_EQ(h.text, " kg");
    EXPECT_EQ(h.visible, 1);

    // An ignored text keeps the text above; the other fields still apply.
    PoLabelHints* below = newHints(PoLabelHints::PATH_DOWN, PoLabelHints::CENTER, " g", FALSE);
    // The flag belongs to a single field, so the node still sets path, justification and
    // visibility while " g" is passed over.
    below->addString.setIgnored(TRUE);
    h = readHints(action, {newHints(PoLabelHints::PATH_UP, PoLabelHints::RIGHT, " kg", TRUE), below});
    EXPECT_EQ(h.path, PoLabelHints::PATH_DOWN);
    EXPECT_EQ(h.justification, PoLabelHints::CENTER);
    EXPECT_EQ(h.text, " kg");
    EXPECT_EQ(h.visible, 0);

    // Every other ignored field keeps its value from above as well.
    below = newHints(PoLabelHints::PATH_DOWN, PoLabelHints::CENTER, " g", FALSE);
    below->labelPath.setIgnored(TRUE);
    below->justification.setIgnored(TRUE);
    below->isLabelLineVisible.setIgnored(TRUE);
    // This is the reverse case: only the text " g" comes from the lower node, and the other three
    // values stay those of the upper one.
    h = readHints(action, {newHints(PoLabelHints::PATH_UP, PoLabelHints::RIGHT, " kg", TRUE), below});
    EXPECT_EQ(h.path, PoLabelHints::PATH_UP);
    EXPECT_EQ(h.justification, PoLabelHints::RIGHT);
    EXPECT_EQ(h.text, " g");
    EXPECT_EQ(h.visible, 1);
  }
}

TEST(PoLabelHints, SceneFilesUseTheValueNames)
{
  SoSeparator* root = readScene("#Inventor V2.1 ascii\n PoLabelHints { labelPath PATH_UP justification CENTER"
                                " addString \" m/s\" isLabelLineVisible TRUE }");
  ASSERT_TRUE(root);
  PoLabelHints* hints = firstOfType<PoLabelHints>(root);
  ASSERT_TRUE(hints);
  // The plain numbers pin the values behind the names: PATH_UP is 2 and CENTER is 1.
  EXPECT_EQ(hints->labelPath.getValue(), 2);
  EXPECT_EQ(hints->justification.getValue(), 1);
  // The leading blank inside the quotes belongs to the text and must not be trimmed.
  EXPECT_EQ(hints->addString.getValue(), SbString(" m/s"));
  EXPECT_TRUE(hints->isLabelLineVisible.getValue());
  const std::string written = writtenText(root);
  EXPECT_NE(written.find("PATH_UP"), std::string::npos) << written;
  SoSeparator* again = readScene(written);
  ASSERT_TRUE(again);
  EXPECT_EQ(writtenText(again), written);
  again->unref();
  root->unref();
  // A name outside the enumeration makes the read fail as a whole; it does not fall back to a
  // default.
  EXPECT_EQ(readScene("#Inventor V2.1 ascii\n PoLabelHints { labelPath SIDEWAYS }"), nullptr);
}
