#ifndef TESSARO_PIMATRIX3_H
#define TESSARO_PIMATRIX3_H

#include <Inventor/SbVec3f.h>
#include <cstdio>

/// 3x3 float matrix in row order, m[row][col], used for the affine map of the tetrahedron.
/// Vectors are rows: the product v*M gives dst[j] = sum over i of v[i]*m[i][j].
class PiMatrix3 {
public:
  /// Leaves the elements unset.
  PiMatrix3() {}

  void setValue(float a00, float a01, float a02, float a10, float a11, float a12, float a20, float a21, float a22);
  const float* operator[](int row) const { return m_m[row]; }
  void makeIdentity();
  /// Cofactor expansion along row 0.
  float det() const;
  /// Inverts in place (adjugate over determinant, computed in double). A matrix that is
  /// singular, or so nearly singular that |det| is below 1e-15 of the sum of the absolute
  /// products of its expansion, or whose inverse does not fit a float, is left unchanged and
  /// 0 is returned; otherwise 1 (the identity is left as it is).
  int inverse();
  void multVecMatrix(const SbVec3f& src, SbVec3f& dst) const;
  /// Three lines, each element written with "%10.5g".
  void print(FILE* stream) const;

private:
  float m_m[3][3];
};

/// Row vector times matrix.
SbVec3f operator*(const SbVec3f& v, const PiMatrix3& m);

float Determinant2x2(float a, float b, float c, float d);
/// Determinant of the rows (a, b, c), (d, e, f), (g, h, i).
float Determinant3x3(float a, float b, float c, float d, float e, float f, float g, float h, float i);

#endif
