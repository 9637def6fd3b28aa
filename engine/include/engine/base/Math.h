// base: 2D math value types: points, sizes, rectangles, colours and an affine transform.
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

constexpr float kPi = 3.14159265358979f;
inline float degreesToRadians(float degrees) {
  // Multiplying by kPi before dividing by 180 turns 90 into about 1.5708, the unit that
  // Vec2::rotated() expects.
  return degrees * kPi / 180.0f;
}

struct Vec2 {
  float x = 0;
  float y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { return *this = *this + o; }
  Vec2& operator-=(Vec2 o) { return *this = *this - o; }
  // Components are compared exactly, with no tolerance, so two results that differ only by
  // rounding are unequal, and a NaN component makes a vector unequal even to itself.
  constexpr bool operator==(Vec2 o) const { return x == o.x && y == o.y; }
  constexpr bool operator!=(Vec2 o) const { return !(*this == o); }

  constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
  float length() const { return std::sqrt(x * x + y * y); }
  float distance(Vec2 o) const { return (*this - o).length(); }
  // The unit vector in this direction; the zero vector stays zero.
  Vec2 normalized() const {
    const float len = length();
    // The test prevents a division by zero. For {3, 4} the length is 5 and the result {0.6, 0.8}.
    return len > 0 ? Vec2{x / len, y / len} : Vec2{};
  }
  // Rotated counter-clockwise by `radians` about the origin.
  Vec2 rotated(float radians) const {
    const float c = std::cos(radians), s = std::sin(radians);
    // Both components read the original x and y. A quarter turn has c near 0 and s = 1, so {1, 0}
    // becomes about {0, 1}.
    return {x * c - y * s, x * s + y * c};
  }
};

struct Size {
  float width = 0;
  float height = 0;

  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  constexpr bool operator==(Size o) const { return width == o.width && height == o.height; }
  constexpr bool operator!=(Size o) const { return !(*this == o); }
};

struct Rect {
  Vec2 origin;  // lower-left corner
  Size size;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

  constexpr float minX() const { return origin.x; }
  // The maximum edges assume a non-negative size: with a negative width maxX() falls below minX()
  // and contains() rejects every point.
  constexpr float maxX() const { return origin.x + size.width; }
  constexpr float minY() const { return origin.y; }
  constexpr float maxY() const { return origin.y + size.height; }
  constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }

  // Edges belong to the rectangle.
  constexpr bool contains(Vec2 p) const {
    return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
  }
  // Rectangles that only share an edge intersect.
  constexpr bool intersects(const Rect& o) const {
    // Two rectangles are apart when one ends strictly before the other begins on either axis.
    // Spans 0..10 and 10..20 still meet, because 10 < 10 is false.
    return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
  }
};

struct Color3B {
  uint8_t r = 255, g = 255, b = 255;
  constexpr bool operator==(Color3B o) const { return r == o.r && g == o.g && b == o.b; }
  constexpr bool operator!=(Color3B o) const { return !(*this == o); }
};

struct Color4B {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr bool operator==(Color4B o) const {
    return r == o.r && g == o.g && b == o.b && a == o.a;
  }
};

// Channels in 0..1.
struct Color4F {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color4B toBytes() const { return {toByte(r), toByte(g), toByte(b), toByte(a)}; }

 private:
  static constexpr uint8_t toByte(float v) {
    // Clamping comes before the cast because converting an out-of-range float to uint8_t is
    // undefined. Adding 0.5 makes the truncating cast round to nearest: 0.5 gives 127.5 + 0.5 =
    // 128.
    return static_cast<uint8_t>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f);
  }
};

namespace colors {
constexpr Color3B kWhite{255, 255, 255};
constexpr Color3B kBlack{0, 0, 0};
}  // namespace colors

// x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static constexpr AffineTransform identity() { return {}; }

  constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // The transform that applies `first`, then this one.
  constexpr AffineTransform after(const AffineTransform& first) const {
    // Order matters: with this scaling by 2 and `first` moving x by 3, tx is 2 * 3 = 6; swapped,
    // it would be 3.
    return {a * first.a + c * first.b,        b * first.a + d * first.b,
            a * first.c + c * first.d,        b * first.c + d * first.d,
            a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
  }
  AffineTransform inverted() const {
    const float det = a * d - b * c;
    // A zero determinant means the transform flattens the plane and has no inverse. The caller
    // gets identity, with no other sign of failure.
    if (det == 0) return identity();
    const float inv = 1.0f / det;
    // The translation is undone through the inverted linear part. Scale 2 with tx 6 has det 4,
    // giving scale 0.5 and tx -12 * 0.25 = -3, so x = 6 maps back to 0.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
  }
};

}  // namespace engine
