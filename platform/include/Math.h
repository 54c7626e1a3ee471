/*
 * Plain float aggregates whose arithmetic works component by component and returns new values;
 * only += changes its operand.
 */
#pragma once
// Small value types shared by the engine and the game: 2D vectors and RGBA colours.

#include <cmath>

struct Vec2 {
    float x = 0;
    float y = 0;

    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    // Scales each axis separately, not a dot product: (2, 3) * (4, 5) gives (8, 15).
    friend constexpr Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    friend constexpr Vec2 operator/(Vec2 a, Vec2 b) { return {a.x / b.x, a.y / b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
    // Exact float comparison with no tolerance, so nearly equal results count as different.
    friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
    Vec2& operator+=(Vec2 b) { x += b.x; y += b.y; return *this; }
};

struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    friend constexpr bool operator==(const Color&, const Color&) = default;
    // Replaces the alpha instead of multiplying it; this colour stays unchanged.
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
};
