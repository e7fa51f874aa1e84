#pragma once

namespace Platform {

// A 4x4 single-precision matrix in the row-vector convention: a point is a row on the
// left, so `a * b` applies a first, then b. m[row][column].
struct Matrix {
  float m[4][4];

  static Matrix Identity();
  static Matrix Translation(float x, float y, float z);
  static Matrix Scaling(float x, float y, float z);
  static Matrix RotationX(float angle);
  static Matrix RotationY(float angle);
  static Matrix RotationZ(float angle);
  // Left-handed orthographic projection of the box [left, right] x [bottom, top] x
  // [zNear, zFar] onto x, y in [-1, 1] and z in [0, 1].
  static Matrix OrthoOffCenterLH(float left, float right, float bottom, float top, float zNear, float zFar);
  // Left-handed view from `eye` towards `at`.
  static Matrix LookAtLH(const float eye[3], const float at[3], const float up[3]);

  Matrix operator*(const Matrix& other) const;
  bool operator==(const Matrix& other) const;
};

}  // namespace Platform
