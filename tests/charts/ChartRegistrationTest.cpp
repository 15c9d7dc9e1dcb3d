// The chart classes that PoPloxan::initClasses registers, in its order: each after the one
// before it, under its parent, concrete or abstract.
#include "TessaroTest.h"

#include <Inventor/SbName.h>
#include <Inventor/SoType.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Registration {
  const char* name;
  const char* parent;
  bool concrete;
};

// In the order of the class table; classes not built yet have no row.
const std::vector<Registration>& registrations()
{
  static const std::vector<Registration> rows = {
    {"PoPloxan", "PoBase", true},
    {"PoHighLowClose", "PoPloxan", true},
    {"PoErrorCurve", "PoPloxan", true},
    {"PoBiErrorPointField", "PoPloxan", true},
    {"PoErrorPointField", "PoPloxan", true},
    {"PoCurve", "PoPloxan", true},
    {"PoCurve3", "PoPloxan", true},
    {"PoBaseAxis", "PoPloxan", true},
    {"PoAxis", "PoBaseAxis", true},
    {"PoCartesianAxis", "PoAxis", true},
    {"PoLinearAxis", "PoCartesianAxis", true},
    {"PoChart", "PoPloxan", true},
    {"PoCurveLine", "PoChart", true},
    {"PoRibbon", "PoCurveLine", true},
    {"PoTube", "PoCurveLine", true},
    {"PoCurveFilling", "PoCurveLine", true},
    {"PoBar", "PoChart", true},
    {"PoLinearBar", "PoBar", true},
    {"PoConicBar", "PoBar", true},
    {"PoCylindricalBar", "PoBar", true},
    {"PoProfileBar", "PoBar", true},
    {"PoGeneralizedBar", "PoBar", true},
    {"PoScatter", "PoChart", true},
    {"PoGeneralizedScatter", "PoChart", true},
    {"PoLabel", "PoChart", true},
  };
  return rows;
}

class ChartRegistration : public ::testing::Test {
protected:
  static void SetUpTestSuite() { tessaroTestInit(); }
};

TEST_F(ChartRegistration, EachClassUnderItsParentInTableOrder)
{
  const auto& rows = registrations();
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    const SoType type = SoType::fromName(rows[i].name);
    ASSERT_FALSE(type.isBad());
    EXPECT_EQ(SoType::fromName(rows[i].parent), type.getParent());
    EXPECT_EQ(rows[i].concrete, bool(type.canCreateInstance()));
    if (i > 0) {
      // Coin numbers types in the order they are created.
      EXPECT_LT(SoType::fromName(rows[i - 1].name).getKey(), type.getKey()) << "after " << rows[i - 1].name;
    }
  }
}

} // namespace
