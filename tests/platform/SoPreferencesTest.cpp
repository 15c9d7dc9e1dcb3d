/*
 * Checks settings read from environment variables, both as raw text and as booleans, by changing
 * real variables of the test process. Each test removes its variable at the end so that later
 * tests do not inherit it.
 */
#include <gtest/gtest.h>

#include <Tessaro/platform/SoPreferences.h>

#include <cstdlib>

namespace {

struct PreferenceCase {
  const char* value; // null: unset
  SbBool defaultValue;
  SbBool expected;
};

TEST(SoPreferences, ValuesAndBooleans)
{
  const char* name = "OIV_QORVAL_USE_TRIANGLE_STRIP_SET";
  // For each recognised word the default is the opposite of the expected result, so falling back
  // to the default cannot pass by accident. An unrecognised word such as "maybe" does return the
  // default.
  const PreferenceCase cases[] = {
    {nullptr, TRUE, TRUE}, {nullptr, FALSE, FALSE}, {"1", FALSE, TRUE},    {"true", FALSE, TRUE},
    {"Yes", FALSE, TRUE},  {"ON", FALSE, TRUE},     {"0", TRUE, FALSE},    {"FALSE", TRUE, FALSE},
    {"no", TRUE, FALSE},   {"Off", TRUE, FALSE},    {"maybe", TRUE, TRUE}, {"", FALSE, FALSE},
  };
  for (const PreferenceCase& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    if (c.value)
      setenv(name, c.value, 1);
    else
      unsetenv(name);
    const char* read = SoPreferences::getValue(name);
    if (c.value) {
      ASSERT_NE(read, nullptr);
      EXPECT_STREQ(read, c.value);
    } else {
      EXPECT_EQ(read, nullptr);
    }
    EXPECT_EQ(SoPreferences::getBool(name, c.defaultValue), c.expected);
  }
  unsetenv(name);
  EXPECT_EQ(SoPreferences::getValue(nullptr), nullptr);
}

// Read afresh at every call.
TEST(SoPreferences, ChangesAreSeenAtOnce)
{
  const char* name = "OIV_QORVAL_CROSS_SECTION_METHOD";
  setenv(name, "ISOSURFACE", 1);
  EXPECT_STREQ(SoPreferences::getValue(name), "ISOSURFACE");
  setenv(name, "intersection", 1);
  EXPECT_STREQ(SoPreferences::getValue(name), "intersection");
  unsetenv(name);
  EXPECT_EQ(SoPreferences::getValue(name), nullptr);
}

} // namespace
