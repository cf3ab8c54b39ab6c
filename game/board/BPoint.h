#pragma once
// A board coordinate: x is the row (0 = bottom row), y the column (0 = left column), and
// status the cell status code a cell takes when this point is placed on the board. Points are
// plain values, created and discarded freely; callers compare x and y, never identity.

#include <cstdint>

struct BPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t status = 0;

  BPoint() = default;
  BPoint(std::int32_t x_, std::int32_t y_, std::int32_t status_) : x(x_), y(y_), status(status_) {}
};
