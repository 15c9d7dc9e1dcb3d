/*
 * Shared base for the helper tests. NodeTest starts Coin before the first node is made and owns
 * one referenced group for the length of a test; tests pass that group to a builder and read the
 * result back through child(). The stream operators let a failed vector comparison print its
 * coordinates.
 */
#ifndef TESSARO_HELPER_TEST_SUPPORT_H
#define TESSARO_HELPER_TEST_SUPPORT_H
// Small shared pieces of the helper tests: Coin start-up, a referenced group, vector checks.

#include "TessaroTest.h"
#include <Inventor/SbVec2f.h>
#include <Inventor/SbVec3f.h>
#include <Inventor/nodes/SoGroup.h>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

inline std::ostream& operator<<(std::ostream& os, const SbVec3f& v)
{
  return os << "(" << v[0] << ", " << v[1] << ", " << v[2] << ")";
}
inline std::ostream& operator<<(std::ostream& os, const SbVec2f& v)
{
  return os << "(" << v[0] << ", " << v[1] << ")";
}

inline bool isFinite(const SbVec3f& v)
{
  return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

inline ::testing::AssertionResult vec3Near(const char* actualText, const char* expectedText, const char*,
                                           const SbVec3f& actual, const SbVec3f& expected, float tol)
{
  // The test is written as a negated <= so that a NaN component fails, since each comparison with
  // NaN is false.
  for (int i = 0; i < 3; i++)
    if (!(std::fabs(actual[i] - expected[i]) <= tol))
      return ::testing::AssertionFailure() << actualText << " = " << actual << ", expected " << expectedText << " = "
                                           << expected << " within " << tol;
  return ::testing::AssertionSuccess();
}

#define EXPECT_VEC3_NEAR(actual, expected, tol) EXPECT_PRED_FORMAT3(vec3Near, actual, expected, tol)

/// Fixture for tests that create scene-graph nodes: starts Coin and holds a referenced group.
class NodeTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    tessaroTestInit();
    group = new SoGroup;
    group->ref();
  }
  void TearDown() override { group->unref(); }

  template <class T>
  T* child(int i) const
  {
    // A missing child and a child of another type both give nullptr; i must not be negative.
    if (i >= group->getNumChildren())
      return nullptr;
    SoNode* node = group->getChild(i);
    return node->isOfType(T::getClassTypeId()) ? static_cast<T*>(node) : nullptr;
  }

  SoGroup* group = nullptr;
};

#endif
