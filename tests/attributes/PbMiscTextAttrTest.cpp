/*
 * Checks the defaults, setters and copying of the miscellaneous text attributes. Each test changes
 * an object through its setters and reads it back through the getters, while a Connected object
 * attached beforehand records the notifications.
 */
#include <gtest/gtest.h>
#include <Tessaro/attributes/PbMiscTextAttr.h>
#include "NotificationRecorder.h"

namespace {

TEST(PbMiscTextAttr, Defaults)
{
  const PbMiscTextAttr a;
  char c = 0;
  int length = -1;
  a.getLineLength(c, length);
  EXPECT_EQ(c, ' ');
  EXPECT_EQ(length, 0);
  EXPECT_STREQ(a.getFontName().getString(), "defaultFont");
  EXPECT_FALSE(a.isProfileEnabled());
  EXPECT_TRUE(a.isPredefinedProfileEnabled());
  EXPECT_TRUE(a.isOutliningEnabled());
}

TEST(PbMiscTextAttr, EverySetterNotifiesOnce)
{
  PbMiscTextAttr a;
  Connected kit(a);
  a.setLineLength('\n', 12);
  a.setFontName("Times");
  a.enableProfile(1);
  a.enablePredefinedProfile(0);
  a.enableOutlining(0);
  // Parentheses build a vector of five equal entries, one for each setter call above.
  EXPECT_EQ(kit.types(), std::vector<PbBase::ChangeType>(5, PbBase::ATTRIBUTE_CHANGED));

  char c = 0;
  int length = 0;
  a.getLineLength(c, length);
  EXPECT_EQ(c, '\n');
  EXPECT_EQ(length, 12);
  EXPECT_STREQ(a.getFontName().getString(), "Times");
  EXPECT_TRUE(a.isProfileEnabled());
  EXPECT_FALSE(a.isPredefinedProfileEnabled());
  EXPECT_FALSE(a.isOutliningEnabled());

  kit.clear();
  // A null name is ignored: the old name stays and no notification goes out.
  a.setFontName(nullptr);
  EXPECT_STREQ(a.getFontName().getString(), "Times");
  EXPECT_TRUE(kit.types().empty());
}

TEST(PbMiscTextAttr, CopiesKeepEveryFlag)
{
  PbMiscTextAttr source;
  // Outlining is on by default, so only a value of 0 can reveal a copy that drops the flag.
  source.enableOutlining(0);
  source.setFontName("Courier");
  const PbMiscTextAttr copy(source);
  EXPECT_FALSE(copy.isOutliningEnabled());
  EXPECT_STREQ(copy.getFontName().getString(), "Courier");

  PbMiscTextAttr target;
  Connected kit(target);
  int seenOutlining = -1;
  // Reading inside the callback shows that the flag was already copied when the notification went
  // out.
  kit->onChange = [&](PbBase* obj) { seenOutlining = static_cast<PbMiscTextAttr*>(obj)->isOutliningEnabled(); };
  target = source;
  EXPECT_EQ(seenOutlining, 0);
  EXPECT_EQ(kit.types().size(), 1u);
}

} // namespace
