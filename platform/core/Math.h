#pragma once

#include <cstdint>

namespace platform {

struct Vec2 {
    float x = 0;
    float y = 0;

    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    bool operator==(const Vec2&) const = default;
};

// Origin top left, y grows downwards, in canvas units unless stated otherwise.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    bool Contains(Vec2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    Vec2 Center() const { return {x + width / 2, y + height / 2}; }
    // The part both rectangles cover (empty, at the nearer corner, when they do not meet).
    Rect Intersection(const Rect& o) const {
        float x0 = x > o.x ? x : o.x;
        float y0 = y > o.y ? y : o.y;
        float x1 = x + width < o.x + o.width ? x + width : o.x + o.width;
        float y1 = y + height < o.y + o.height ? y + height : o.y + o.height;
        return {x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
    }
    bool operator==(const Rect&) const = default;
};

// 8-bit channels, opaque unless an alpha is given.
struct Color {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    bool operator==(const Color&) const = default;
};

}  // namespace platform
