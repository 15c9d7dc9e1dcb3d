/*
 * Checks that a numeric display format keeps its type, power of ten and decimal count through
 * setting, copying and assignment. Setting and assigning are each expected to notify once.
 */
#include <gtest/gtest.h>
#include <Tessaro/attributes/PbNumericDisplayFormat.h>
#include "NotificationRecorder.h"

namespace {

TEST(PbNumericDisplayFormat, SetFormatTakesTenPowerBeforeDecimals)
{
  PbNumericDisplayFormat f(PbNumericDisplayFormat::AUTO_FORMAT, 0, 0);
  Connected kit(f);
  // The two numbers differ so that swapped arguments would show in both the single getters and
  // getFormat.
  f.setFormat(PbNumericDisplayFormat::FLOAT_FORMAT, 3, 2);
  EXPECT_EQ(kit.types(), std::vector<PbBase::ChangeType>{PbBase::ATTRIBUTE_CHANGED});
  EXPECT_EQ(f.getFormatType(), PbNumericDisplayFormat::FLOAT_FORMAT);
  EXPECT_EQ(f.getTenPower(), 3);
  EXPECT_EQ(f.getNumDecimals(), 2);
  PbNumericDisplayFormat::FormatType type;
  int tenPower = 0, decimals = 0;
  f.getFormat(type, tenPower, decimals);
  EXPECT_EQ(type, PbNumericDisplayFormat::FLOAT_FORMAT);
  EXPECT_EQ(tenPower, 3);
  EXPECT_EQ(decimals, 2);
}

TEST(PbNumericDisplayFormat, CopyAndAssignment)
{
  const PbNumericDisplayFormat source(PbNumericDisplayFormat::INTEGER_FORMAT, -6, 4);
  const PbNumericDisplayFormat copy(source);
  EXPECT_EQ(copy.getFormatType(), PbNumericDisplayFormat::INTEGER_FORMAT);
  EXPECT_EQ(copy.getTenPower(), -6);
  EXPECT_EQ(copy.getNumDecimals(), 4);

  PbNumericDisplayFormat target(PbNumericDisplayFormat::AUTO_FORMAT, 0, 0);
  Connected kit(target);
  int seenTenPower = 0;
  // The callback captures the power during the notification; seeing -6 rather than 0 means the new
  // state was in place by then.
  kit->onChange = [&](PbBase* obj) { seenTenPower = static_cast<PbNumericDisplayFormat*>(obj)->getTenPower(); };
  target = source;
  EXPECT_EQ(seenTenPower, -6);
  EXPECT_EQ(kit.types().size(), 1u);
}

} // namespace
