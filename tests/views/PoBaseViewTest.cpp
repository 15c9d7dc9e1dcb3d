#include <gtest/gtest.h>

#include "TessaroTest.h"

#include <Tessaro/platform/SoGetView.h>
#include <Tessaro/views/PoBaseView.h>

namespace {

class PoBaseViewTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { tessaroTestInit(); }
  void SetUp() override
  {
    view = static_cast<PoBaseView*>(PoBaseView::getClassTypeId().createInstance());
    ASSERT_NE(view, nullptr);
    view->ref();
  }
  void TearDown() override { view->unref(); }
  PoBaseView* view = nullptr;
};

TEST_F(PoBaseViewTest, AnswersTheViewQueryWithItsRectangle)
{
  view->viewportOrigin.setValue(0.25f, 0.5f);
  view->viewportSize.setValue(0.5f, 0.25f);
  SoNode* node = view;
  auto* query = dynamic_cast<SoGetView*>(node);
  ASSERT_NE(query, nullptr);
  EXPECT_TRUE(query->getViewportIsEnabled());
  EXPECT_EQ(query->getViewportOrigin(), SbVec2f(0.25f, 0.5f));
  EXPECT_EQ(query->getViewportSize(), SbVec2f(0.5f, 0.25f));
  EXPECT_FALSE(view->isSensitiveOnEvents());
}

struct PointCase {
  const char* name;
  float x, y;
  bool inside;
};

TEST_F(PoBaseViewTest, EdgesOfTheRectangleCountAsInside)
{
  view->viewportOrigin.setValue(0.25f, 0.5f);
  view->viewportSize.setValue(0.5f, 0.25f);
  const PointCase cases[] = {
    {"centre", 0.5f, 0.6f, true},        {"lower-left corner", 0.25f, 0.5f, true},
    {"upper-right corner", 0.75f, 0.75f, true}, {"left of it", 0.2f, 0.6f, false},
    {"above it", 0.5f, 0.8f, false},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(bool(view->isPointWithinViewport(c.x, c.y)), c.inside);
  }
}

} // namespace
