#pragma once
// A 2D value: canvas points, rectangle sizes, pivots and anchors.
#include <cmath>

struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr bool operator==(const Vector2&) const = default;

  float magnitude() const { return std::sqrt(x * x + y * y); }
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  // Unclamped: t outside 0..1 extrapolates (OutBack overshoots).
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
};

constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }
