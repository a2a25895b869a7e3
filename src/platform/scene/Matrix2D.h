#pragma once
// A 2D affine map (x' = a·x + c·y + tx, y' = b·x + d·y + ty): what a transform chain composes to.
#include <cmath>

#include "platform/scene/Vector2.h"

struct Matrix2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Matrix2D Identity() { return {}; }
  static Matrix2D TRS(Vector2 translation, float rotationDegrees, Vector2 scale) {
    // Most objects are not turned: no trigonometry for them.
    if (rotationDegrees == 0) return {scale.x, 0, 0, scale.y, translation.x, translation.y};
    float rad = rotationDegrees * 3.14159265358979f / 180.0f;
    float cs = std::cos(rad), sn = std::sin(rad);
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, translation.x, translation.y};
  }

  Matrix2D operator*(const Matrix2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Vector2 MultiplyPoint(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vector2 MultiplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  float Determinant() const { return a * d - b * c; }
  // A collapsed map (a zero scale) inverts to one that sends everything to a far point, so hit
  // tests on a scaled-away element miss instead of dividing by zero.
  Matrix2D Inverse() const {
    if (b == 0 && c == 0) {  // not turned: most parents
      if (a == 1 && d == 1) return {1, 0, 0, 1, -tx, -ty};
      if (a != 0 && d != 0) return {1 / a, 0, 0, 1 / d, -tx / a, -ty / d};
    }
    float det = Determinant();
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 1e30f, 1e30f};
    float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
  }
};
