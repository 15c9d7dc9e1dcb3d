/*
 * Checks a text node derived from Coin's SoAsciiText: its registration, measured box, file round
 * trip and drawing when outlines are requested. The box tests share one helper, which builds a
 * small scene, measures it and releases it. The drawing test places callbacks before and after the
 * text, one raising the request and one reading it back, while Coin's debug handler is replaced to
 * collect warnings. The suite initialises the library first, because node types must be registered
 * before a node is made.
 */
#include <gtest/gtest.h>

#include "RenderHelper.h"
#include "SceneText.h"
#include "TessaroTest.h"

#include <Tessaro/platform/SoAnnoText3.h>

#include <Inventor/SbBox3f.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/elements/SoTextOutlineEnabledElement.h>
#include <Inventor/errors/SoDebugError.h>
#include <Inventor/misc/SoState.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class SoAnnoText3Test : public ::testing::Test {
protected:
  static void SetUpTestSuite() { tessaroTestInit(); }

  // The box of a text, measured as the text builder does: font and text in a group, a 0 x 0
  // viewport.
  static SbBox3f measure(SoAsciiText::Justification justification)
  {
    SoSeparator* group = new SoSeparator;
    group->ref();
    SoFont* font = new SoFont;
    font->size = 2.0f;
    group->addChild(font);
    SoAnnoText3* text = new SoAnnoText3;
    text->string.set1Value(0, "Hello");
    text->string.set1Value(1, "Wo");
    text->justification = justification;
    group->addChild(text);
    SoGetBoundingBoxAction bbox{SbViewportRegion(0, 0)};
    bbox.apply(group);
    // The box belongs to the action, so it can still be read once the group is gone.
    group->unref();
    return bbox.getBoundingBox();
  }
};

TEST_F(SoAnnoText3Test, RegisteredUnderAsciiText)
{
  const SoType type = SoType::fromName("SoAnnoText3");
  ASSERT_FALSE(type.isBad());
  EXPECT_EQ(type, SoAnnoText3::getClassTypeId());
  EXPECT_EQ(type.getParent(), SoAsciiText::getClassTypeId());
  EXPECT_TRUE(type.canCreateInstance());
}

TEST_F(SoAnnoText3Test, MeasuresInObjectSpaceWithMirroredJustifications)
{
  const SbBox3f left = measure(SoAsciiText::LEFT);
  const SbBox3f right = measure(SoAsciiText::RIGHT);
  const SbBox3f centre = measure(SoAsciiText::CENTER);
  ASSERT_FALSE(left.isEmpty());
  ASSERT_FALSE(right.isEmpty());
  // The left-justified width is the yardstick for the other two: right must span -width to 0, and
  // centre -width/2 to width/2.
  const float width = left.getMax()[0] - left.getMin()[0];
  EXPECT_GT(width, 0.0f);
  EXPECT_NEAR(left.getMin()[0], 0.0f, 1e-4f);
  EXPECT_NEAR(right.getMax()[0], 0.0f, 1e-4f);
  EXPECT_NEAR(right.getMin()[0], -width, 1e-4f);
  EXPECT_NEAR(centre.getMin()[0], -width / 2, 1e-4f);
  EXPECT_NEAR(centre.getMax()[0], width / 2, 1e-4f);
}

TEST_F(SoAnnoText3Test, WritesAndReadsBack)
{
  SoAnnoText3* text = new SoAnnoText3;
  text->ref();
  text->string = "x";
  text->justification = SoAsciiText::RIGHT;
  const std::string written = writtenText(text);
  text->unref();

  SoInput in;
  // SoInput reads this buffer in place, so the string has to outlive the readAll call.
  in.setBuffer(written.data(), written.size());
  SoSeparator* root = SoDB::readAll(&in);
  ASSERT_NE(root, nullptr) << written;
  root->ref();
  ASSERT_EQ(root->getNumChildren(), 1);
  // Fatal on a mismatch, since the static_cast below relies on this exact type.
  ASSERT_EQ(root->getChild(0)->getTypeId(), SoAnnoText3::getClassTypeId());
  auto* back = static_cast<SoAnnoText3*>(root->getChild(0));
  EXPECT_EQ(back->justification.getValue(), int(SoAsciiText::RIGHT));
  EXPECT_STREQ(back->string[0].getString(), "x");
  root->unref();
}

// The library asks for outlined text by default, which Coin cannot draw: the text is drawn
// without the request and without Coin's warning, and the request stays in the state for the
// nodes after it.
TEST_F(SoAnnoText3Test, DrawsWithoutHandingCoinTheOutlineRequest)
{
  // Filled by lambdas without captures, which reach it through their void* data argument.
  struct Seen {
    std::vector<std::string> warnings;
    std::vector<int> outlineAfterText;
  } seen;
  // The handler is global to the process and will point at a local variable, so the previous one
  // is kept for restoring.
  SoErrorCB* previous = SoDebugError::getHandlerCallback();
  void* previousData = SoDebugError::getHandlerData();
  SoDebugError::setHandlerCallback(
    [](const SoError* error, void* data) {
      static_cast<Seen*>(data)->warnings.push_back(error->getDebugString().getString());
    },
    &seen);

  SoSeparator* root = new SoSeparator;
  root->ref();
  SoCallback* request = new SoCallback;
  request->setCallback([](void*, SoAction* action) {
    // Callback nodes run under other actions too; the element is touched only under GL rendering.
    if (action->isOfType(SoGLRenderAction::getClassTypeId()))
      SoTextOutlineEnabledElement::set(action->getState(), TRUE);
  });
  root->addChild(request);
  SoAnnoText3* text = new SoAnnoText3;
  text->string = "42";
  root->addChild(text);
  SoCallback* after = new SoCallback;
  after->setCallback(
    [](void* data, SoAction* action) {
      if (action->isOfType(SoGLRenderAction::getClassTypeId()))
        static_cast<Seen*>(data)->outlineAfterText.push_back(SoTextOutlineEnabledElement::get(action->getState()));
    },
    &seen);
  root->addChild(after);
  const std::vector<unsigned char> rgba = tessaroRenderRGBA(root, 64, 64);
  root->unref();
  // Restored before the skip and the fatal assertions, which leave the function early and would
  // otherwise strand a pointer to the dead local.
  SoDebugError::setHandlerCallback(previous, previousData);
  if (rgba.empty())
    GTEST_SKIP() << "no headless GL context";

  // Some pixels must differ from the background, or the absence of a warning could simply mean
  // that nothing was drawn.
  EXPECT_GT(tessaroCountNonBackground(rgba), 0);
  for (const std::string& warning : seen.warnings)
    EXPECT_EQ(warning.find("outline"), std::string::npos) << warning;
  // Calling back() on an empty vector is undefined, so this has to stop the test. Rendering may
  // traverse the scene more than once; the last visit is the one judged.
  ASSERT_FALSE(seen.outlineAfterText.empty());
  EXPECT_EQ(seen.outlineAfterText.back(), TRUE);
}

} // namespace
