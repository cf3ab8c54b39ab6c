#pragma once
// Small value types of the 2D world: vectors, colours and the affine matrix that places
// sprites. Single precision throughout, because board geometry is defined in floats.

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vector2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr bool operator==(const Vector3&) const = default;
  static constexpr Vector3 one() { return {1, 1, 1}; }
  constexpr Vector2 xy() const { return {x, y}; }
};

constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

// A colour with float channels 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color clear() { return {1, 1, 1, 0}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
};

constexpr Color Lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// An 8-bit colour, converted to Color where it is used.
struct Color32 {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

// Nearest integer with halves going to the even neighbour, as board snapping requires. Values
// beyond the int range (and NaN) saturate, so a wild position snaps far off the board instead
// of being undefined.
inline int RoundToInt(float value) {
  float rounded = std::nearbyint(value);
  if (!(rounded > -2147483648.0f)) return std::numeric_limits<int>::min();
  if (rounded >= 2147483648.0f) return std::numeric_limits<int>::max();
  return static_cast<int>(rounded);
}

// 2D affine transform with a separate z: world = M * local for x/y, z adds up.
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a*x + c*y + tx, y' = b*x + d*y + ty
  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2D operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d, a * o.tx + c * o.ty + tx,
            b * o.tx + d * o.ty + ty};
  }
  Affine2D Inverse() const {
    float det = a * d - b * c;
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  static Affine2D TRS(Vector2 t, float degrees, Vector2 s) {
    float r = degrees * 3.14159265358979f / 180.0f;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
  }
};

}  // namespace engine
