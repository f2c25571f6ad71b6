#pragma once
#include <cmath>

namespace platform {

struct vec2 {
  float x = 0, y = 0;
  constexpr vec2() = default;
  constexpr vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr vec2 operator+(vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr vec2 operator-(vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr vec2 operator-() const { return {-x, -y}; }
  constexpr vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr vec2 operator/(float s) const { return {x / s, y / s}; }
  vec2& operator+=(vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  vec2& operator-=(vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr bool operator==(const vec2&) const = default;
  float sqr_magnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqr_magnitude()); }
  // Unit vector; shorter than 1e-5 gives zero, so nothing divides by a vanishing length.
  vec2 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? vec2{x / m, y / m} : vec2{};
  }
};

struct vec3 {
  float x = 0, y = 0, z = 0;
  constexpr vec3() = default;
  constexpr vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr vec3(vec2 v) : x(v.x), y(v.y), z(0) {}
  constexpr vec3 operator+(vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr vec3 operator-(vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const vec3&) const = default;
  constexpr vec2 xy() const { return {x, y}; }
  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
};

struct color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const color&) const = default;
};

inline bool is_finite(vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline bool is_finite(vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

inline float dot(vec2 a, vec2 b) { return a.x * b.x + a.y * b.y; }
inline float distance(vec2 a, vec2 b) { return (a - b).magnitude(); }
// Unit vector from `from` towards `to`; zero when the points are closer than 1e-5.
inline vec2 direction_towards(vec2 from, vec2 to) { return (to - from).normalized(); }
// Unsigned angle in degrees between a and b (0 when either is zero).
float angle_between(vec2 a, vec2 b);
// Signed angle of v from (1, 0) in degrees: positive above the x axis, negative below.
float signed_angle(vec2 v);
vec2 rotate_degrees(vec2 v, float degrees);

constexpr float deg_to_rad = 3.1415927f / 180.0f;

}  // namespace platform
