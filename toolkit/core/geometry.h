#ifndef VORLA_TOOLKIT_CORE_GEOMETRY_H
#define VORLA_TOOLKIT_CORE_GEOMETRY_H

#include <cstdint>

// The geometry and colour types the toolkit's users and both backends share.
// Coordinates are pixels; a Rect is half-open like a Win32 RECT: left and top
// are inside it, right and bottom just outside.
namespace toolkit {

struct Point {
  int x = 0;
  int y = 0;
  friend constexpr bool operator==(const Point&, const Point&) = default;
  friend constexpr Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
};

struct Size {
  int width = 0;
  int height = 0;
  friend constexpr bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;   // exclusive
  int bottom = 0;  // exclusive

  static constexpr Rect withSize(int left, int top, int width, int height) {
    return {left, top, left + width, top + height};
  }
  static constexpr Rect withSize(Point topLeft, Size size) {
    return withSize(topLeft.x, topLeft.y, size.width, size.height);
  }

  constexpr int width() const { return right - left; }
  constexpr int height() const { return bottom - top; }
  constexpr Point topLeft() const { return {left, top}; }
  constexpr Size size() const { return {width(), height()}; }
  constexpr bool isEmpty() const { return right <= left || bottom <= top; }
  constexpr bool contains(Point p) const {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }
  constexpr Rect translated(Point by) const {
    return {left + by.x, top + by.y, right + by.x, bottom + by.y};
  }
  // Grown by d on every side (shrunk for a negative d).
  constexpr Rect inflated(int d) const { return {left - d, top - d, right + d, bottom + d}; }
  // The common part; empty (isEmpty) when there is none.
  constexpr Rect intersected(const Rect& o) const {
    return {left > o.left ? left : o.left, top > o.top ? top : o.top,
            right < o.right ? right : o.right, bottom < o.bottom ? bottom : o.bottom};
  }
  // The smallest rectangle holding both.
  constexpr Rect united(const Rect& o) const {
    return {left < o.left ? left : o.left, top < o.top ? top : o.top,
            right > o.right ? right : o.right, bottom > o.bottom ? bottom : o.bottom};
  }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// An opaque colour as 0xRRGGBB.
struct Color {
  std::uint32_t rgb = 0;

  constexpr int red() const { return static_cast<int>((rgb >> 16U) & 0xFFU); }
  constexpr int green() const { return static_cast<int>((rgb >> 8U) & 0xFFU); }
  constexpr int blue() const { return static_cast<int>(rgb & 0xFFU); }
  friend constexpr bool operator==(const Color&, const Color&) = default;
};

}  // namespace toolkit

#endif  // VORLA_TOOLKIT_CORE_GEOMETRY_H
