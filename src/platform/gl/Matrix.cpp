/*
 * Builds 4×4 float matrices for row vectors, where a point (x, y, z, 1) is multiplied on the left,
 * so translations sit in row 3. It also builds left-handed orthographic and look-at matrices,
 * products and exact comparisons.
 */
#include "platform/gl/Matrix.h"

#include <cmath>

namespace Platform {
namespace {

void Normalize(float v[3]) {
  float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // A zero vector is left as it is rather than divided by zero; this happens, for example, when
  // eye equals at.
  if (length == 0.0f) return;
  for (int i = 0; i < 3; ++i) v[i] /= length;
}

void Cross(const float a[3], const float b[3], float out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

float Dot(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

Matrix Matrix::Identity() { return Scaling(1.0f, 1.0f, 1.0f); }

Matrix Matrix::Translation(float x, float y, float z) {
  Matrix r = Identity();
  // Row 3 is added to any point with w = 1, so (0,0,0,1) becomes (x,y,z,1).
  r.m[3][0] = x;
  r.m[3][1] = y;
  r.m[3][2] = z;
  return r;
}

Matrix Matrix::Scaling(float x, float y, float z) {
  Matrix r{};
  r.m[0][0] = x;
  r.m[1][1] = y;
  r.m[2][2] = z;
  r.m[3][3] = 1.0f;
  return r;
}

Matrix Matrix::RotationX(float angle) {
  Matrix r = Identity();
  float c = std::cos(angle), s = std::sin(angle);
  r.m[1][1] = c;
  r.m[1][2] = s;
  r.m[2][1] = -s;
  r.m[2][2] = c;
  return r;
}

Matrix Matrix::RotationY(float angle) {
  Matrix r = Identity();
  float c = std::cos(angle), s = std::sin(angle);
  r.m[0][0] = c;
  r.m[0][2] = -s;
  r.m[2][0] = s;
  r.m[2][2] = c;
  return r;
}

Matrix Matrix::RotationZ(float angle) {
  Matrix r = Identity();
  float c = std::cos(angle), s = std::sin(angle);
  r.m[0][0] = c;
  r.m[0][1] = s;
  r.m[1][0] = -s;
  r.m[1][1] = c;
  return r;
}

Matrix Matrix::OrthoOffCenterLH(float left, float right, float bottom, float top, float zNear, float zFar) {
  Matrix r = Identity();
  // Maps x from [left,right] to [-1,1] and z from [zNear,zFar] to [0,1]; e.g. left=0, right=640
  // gives m00=1/320 and m30=-1, so x=640 maps to 1.
  r.m[0][0] = 2.0f / (right - left);
  r.m[1][1] = 2.0f / (top - bottom);
  r.m[2][2] = 1.0f / (zFar - zNear);
  r.m[3][0] = (left + right) / (left - right);
  r.m[3][1] = (top + bottom) / (bottom - top);
  r.m[3][2] = zNear / (zNear - zFar);
  return r;
}

Matrix Matrix::LookAtLH(const float eye[3], const float at[3], const float up[3]) {
  float zAxis[3] = {at[0] - eye[0], at[1] - eye[1], at[2] - eye[2]};
  Normalize(zAxis);
  float xAxis[3];
  Cross(up, zAxis, xAxis);
  Normalize(xAxis);
  float yAxis[3];
  // Since zAxis and xAxis are unit length and perpendicular, this cross product is already unit
  // length and needs no normalising.
  Cross(zAxis, xAxis, yAxis);
  Matrix r = Identity();
  for (int i = 0; i < 3; ++i) {
    r.m[i][0] = xAxis[i];
    r.m[i][1] = yAxis[i];
    r.m[i][2] = zAxis[i];
  }
  // The negated dot products move the eye to the origin in the camera's axes.
  r.m[3][0] = -Dot(xAxis, eye);
  r.m[3][1] = -Dot(yAxis, eye);
  r.m[3][2] = -Dot(zAxis, eye);
  return r;
}

Matrix Matrix::operator*(const Matrix& other) const {
  Matrix r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float sum = 0.0f;
      // With row vectors, v*(A*B) applies A first, then B.
      for (int k = 0; k < 4; ++k) sum += m[i][k] * other.m[k][j];
      r.m[i][j] = sum;
    }
  return r;
}

bool Matrix::operator==(const Matrix& other) const {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (m[i][j] != other.m[i][j]) return false;
  return true;
}

}  // namespace Platform
