// Rect: an axis-aligned rectangle given by its lower-left corner and its size. The UI uses it
// for widget rects in canvas units and in screen pixels (both y up).
#pragma once
#include <algorithm>

#include "engine/math/Vector3.h"

namespace eng::ui {

struct Rect {
  float x = 0, y = 0;           // lower-left corner
  float width = 0, height = 0;  // never negative once built with fromCorners

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  // From any two opposite corners, in either order.
  static constexpr Rect fromCorners(Vector2 a, Vector2 b) {
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
  }

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 min() const { return {x, y}; }
  constexpr Vector2 max() const { return {x + width, y + height}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr bool isEmpty() const { return width <= 0 || height <= 0; }
  // Half-open on the max edges, so two abutting rects never both contain a point; an empty
  // rect contains nothing.
  constexpr bool contains(Vector2 p) const { return !isEmpty() && p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace eng::ui
