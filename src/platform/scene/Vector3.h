/*
 * Plain value arithmetic on three floats, passed by copy and mostly usable in constant
 * expressions; only the length-based functions need a square root at run time. Nothing is
 * normalized or range-checked here, so angles may leave 0 to 360 until their user wraps them.
 */
#pragma once
// A 3D value: positions, euler angles (degrees) and scales of transforms.
#include <cmath>

#include "platform/scene/Vector2.h"

struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr explicit Vector3(Vector2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }

  constexpr Vector2 xy() const { return {x, y}; }
  // An index other than 0 or 1 reads z, with no range check.
  constexpr float operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
  constexpr float& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  // Compares exactly, with no tolerance: results that differ by rounding are unequal, and a NaN
  // component makes a vector unequal to itself.
  constexpr bool operator==(const Vector3&) const = default;

  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  // Unclamped: t outside 0..1 extrapolates (OutBack overshoots).
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    // From 0 to 10, t = 1.1 gives 11. Rounding can leave the result at t = 1 slightly off b.
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }
