/*
 * Exercises a 3x3 float matrix: inversion in place with its refusals, products with row vectors,
 * determinants and the printed layout. The inverse is checked by multiplying it back with the
 * original values, which the table row still holds.
 */
#include <gtest/gtest.h>

#include <Tessaro/mesh/PiMatrix3.h>

#include "PrintedText.h"

#include <cmath>
#include <string>

namespace {

// Taking the array by reference keeps both dimensions in the type, so only a full 3x3 array is
// accepted. Values are passed row by row.
PiMatrix3 matrix(const float (&m)[3][3])
{
  PiMatrix3 result;
  result.setValue(m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]);
  return result;
}

TEST(PiMatrix3, Inverse)
{
  struct Row {
    const char* name;
    float m[3][3];
    int inverted; // 0: left unchanged
  };
  // A small determinant alone must not cause a refusal: 1e-20 on the diagonal is still inverted.
  // With 1e-39 the inverse would need 1e39, above the largest float of about 3.4e38, so the matrix
  // has to stay as it was.
  const Row rows[] = {
    {"identity", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 1},
    {"two equal rows (ratio 0)", {{1, 1, 0}, {1, 1, 0}, {0, 0, 1}}, 0},
    {"diagonal 1, 1, 1e-20 (ratio 1)", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1e-20f}}, 1},
    {"general", {{2, 0.3f, 0.1f}, {-0.2f, 1.5f, 0.4f}, {0.1f, -0.3f, 1.8f}}, 1},
    {"all zero", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 0},
    {"a NaN", {{1, 0, 0}, {0, NAN, 0}, {0, 0, 1}}, 0},
    {"inverse beyond the float range", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1e-39f}}, 0},
  };
  for (const Row& row : rows) {
    PiMatrix3 m = matrix(row.m);
    EXPECT_EQ(m.inverse(), row.inverted) << row.name;
    // NaN never equals itself, so an unchanged NaN entry needs the separate isnan test.
    if (!row.inverted) {
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
          EXPECT_TRUE(m[i][j] == row.m[i][j] || (std::isnan(m[i][j]) && std::isnan(row.m[i][j])))
            << row.name << " [" << i << "][" << j << "]";
      continue;
    }
    // M times its inverse is the identity.
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        // Summing in double keeps the check's own rounding far below the 1e-6 tolerance.
        double sum = 0;
        for (int k = 0; k < 3; ++k)
          sum += double(row.m[i][k]) * m[k][j];
        EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-6) << row.name << " [" << i << "][" << j << "]";
      }
  }
}

TEST(PiMatrix3, RowVectorTimesMatrixAndDeterminants)
{
  const float m[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 10}};
  const PiMatrix3 a = matrix(m);
  EXPECT_EQ(SbVec3f(1, 0, 0) * a, SbVec3f(1, 2, 3));
  EXPECT_EQ(SbVec3f(1, 1, 1) * a, SbVec3f(12, 15, 19));
  // This vector selects the second row. Source and result are the same object, so the inputs must
  // be read before any is overwritten: with x already 4, y would come out as 4*2 + 1*5 = 13
  // instead of 5.
  SbVec3f v(0, 1, 0);
  a.multVecMatrix(v, v); // in place
  EXPECT_EQ(v, SbVec3f(4, 5, 6));
  // Expanding along the first row gives 1*(50 - 48) - 2*(40 - 42) + 3*(32 - 35) = -3.
  EXPECT_FLOAT_EQ(a.det(), -3.0f);
  EXPECT_FLOAT_EQ(Determinant3x3(1, 2, 3, 4, 5, 6, 7, 8, 10), -3.0f);
  EXPECT_FLOAT_EQ(Determinant2x2(1, 2, 3, 4), -2.0f);
}

TEST(PiMatrix3, PrintWritesThreeRows)
{
  const float m[3][3] = {{1, 2.5f, -3}, {0, 1e-7f, 123456}, {7, 8, 9}};
  // Entries are right-aligned in ten characters with five significant digits, so 123456 is rounded
  // to 1.2346e+05, which just fills its column. Tabs stand only between entries.
  EXPECT_EQ(printedText(matrix(m)), "         1\t       2.5\t        -3\n"
                                    "         0\t     1e-07\t1.2346e+05\n"
                                    "         7\t         8\t         9\n");
}

} // namespace
