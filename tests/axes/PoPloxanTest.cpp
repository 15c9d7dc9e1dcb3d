// Chart class registration: the order of PoPloxan::initClasses, each class under its parent.
#include <Tessaro/axes/PoGenAxis.h>
#include <Tessaro/axes/PoGroup2Axis.h>
#include <Tessaro/axes/PoGroup3Axis3.h>
#include <Tessaro/axes/PoGroup4Axis.h>
#include <Tessaro/axes/PoGroup6Axis3.h>
#include <Tessaro/axes/PoLinearAxis.h>
#include <Tessaro/axes/PoLogAxis.h>
#include <Tessaro/axes/PoPloxan.h>

#include "TessaroTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ChartClass {
  const char *name;
  const char *parent;
  bool hasCreator;
};

// In registration order (the chart classes registered so far).
const ChartClass kChartClasses[] = {
  {"PoPloxan", "PoBase", true},
  {"PoBaseAxis", "PoPloxan", true},
  {"PoAxis", "PoBaseAxis", true},
  {"PoCartesianAxis", "PoAxis", true},
  {"PoLinearAxis", "PoCartesianAxis", true},
  {"PoGenAxis", "PoCartesianAxis", true},
  {"PoLogAxis", "PoCartesianAxis", true},
  {"PoGroup2Axis", "PoBaseAxis", true},
  {"PoGroup4Axis", "PoBaseAxis", true},
  {"PoGroup6Axis3", "PoBaseAxis", true},
  {"PoGroup3Axis3", "PoBaseAxis", true},
  {"PoAutoCubeAxis", "PoBaseAxis", true},
  {"PoPolarAxis", "PoAxis", true},
  {"PoPolarLinAxis", "PoPolarAxis", true},
  {"PoPolarLogAxis", "PoPolarAxis", true},
  {"PoAngularAxis", "PoAxis", true},
  {"PoChart", "PoPloxan", true},
  {"PoCurveLine", "PoChart", true},
};

TEST(PoPloxanRegistration, ChartClassesInOrderUnderTheirParents)
{
  tessaroTestInit();
  SoType previous;
  for (const ChartClass &c : kChartClasses) {
    SCOPED_TRACE(c.name);
    const SoType type = SoType::fromName(c.name);
    ASSERT_FALSE(type.isBad());
    EXPECT_EQ(type.getParent(), SoType::fromName(c.parent));
    EXPECT_EQ(bool(type.canCreateInstance()), c.hasCreator);
    if (!previous.isBad()) {
      EXPECT_LT(previous.getKey(), type.getKey());
    }
    previous = type;
  }
}

} // namespace
