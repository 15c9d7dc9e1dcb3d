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
    {"PoRectangle", "PoPloxan", true},
    {"PoParallelogram", "PoPloxan", true},
    {"PoCircle", "PoPloxan", true},
    {"PoCircleCenterRadius", "PoCircle", true},
    {"PoCircleThreePoints", "PoCircle", true},
    {"PoCircleArc", "PoPloxan", true},
    {"PoCircleArcCtrPtAngle", "PoCircleArc", true},
    {"PoCircleArcCtrTwoPts", "PoCircleArc", true},
    {"PoCircleArcThreePts", "PoCircleArc", true},
    {"PoCircleArcCtrRadTwoAngle", "PoCircleArc", true},
    {"PoHighLowClose", "PoPloxan", true},
    {"PoErrorCurve", "PoPloxan", true},
    {"PoBiErrorPointField", "PoPloxan", true},
    {"PoErrorPointField", "PoPloxan", true},
    {"PoArrow", "PoPloxan", true},
    {"PoCurve", "PoPloxan", true},
    {"PoParallelogram3", "PoPloxan", true},
    {"PoCircle3", "PoPloxan", true},
    {"PoCircle3CenterRadius", "PoCircle3", true},
    {"PoCircle3ThreePoints", "PoCircle3", true},
    {"PoCircleArc3", "PoPloxan", true},
    {"PoCircleArc3CtrPtAngle", "PoCircleArc3", true},
    {"PoCircleArc3CtrTwoPts", "PoCircleArc3", true},
    {"PoArrow3", "PoPloxan", true},
    {"PoCoordinateSystemAxis", "PoPloxan", true},
    {"PoCurve3", "PoPloxan", true},
    {"PoCircleArc3ThreePts", "PoCircleArc3", true},
    {"PoBaseAxis", "PoPloxan", true},
    {"PoAxis", "PoBaseAxis", true},
    {"PoCartesianAxis", "PoAxis", true},
    {"PoLinearAxis", "PoCartesianAxis", true},
    {"PoHistogram", "PoPloxan", true},
    {"PoSingleHistogram", "PoHistogram", true},
    {"PoMultipleHistogram", "PoHistogram", true},
    {"PoPieChart", "PoPloxan", true},
    {"PoPieChart2D", "PoPieChart", true},
    {"PoPieChart3D", "PoPieChart", true},
    {"PoChart", "PoPloxan", true},
    {"PoCurveLine", "PoChart", true},
    {"PoBar", "PoChart", true},
    {"PoLinearBar", "PoBar", true},
    {"PoConicBar", "PoBar", true},
    {"PoCylindricalBar", "PoBar", true},
    {"PoProfileBar", "PoBar", true},
    {"PoGeneralizedBar", "PoBar", true},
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
