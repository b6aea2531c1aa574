#pragma once
// A rectangle as the toolkit passes it around: left, top, width, height.

#include <algorithm>
#include <cstdint>

namespace lirvo {

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    // Strictly inside: a point on any edge is outside.
    constexpr bool ContainsStrictly(std::int32_t x, std::int32_t y) const {
        return left < x && x < left + width && top < y && y < top + height;
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

constexpr bool IsEmpty(const Rect& rect) { return rect.width <= 0 || rect.height <= 0; }

constexpr bool Intersects(const Rect& a, const Rect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

// The common part; empty (at the far corner's near side) when there is none.
constexpr Rect Intersect(const Rect& a, const Rect& b) {
    const std::int32_t left = std::max(a.left, b.left);
    const std::int32_t top = std::max(a.top, b.top);
    const std::int32_t right = std::min(a.left + a.width, b.left + b.width);
    const std::int32_t bottom = std::min(a.top + a.height, b.top + b.height);
    if (right <= left || bottom <= top) return {left, top, 0, 0};
    return {left, top, right - left, bottom - top};
}

// The smallest rectangle holding both; an empty one adds nothing.
constexpr Rect Union(const Rect& a, const Rect& b) {
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    const std::int32_t left = std::min(a.left, b.left), top = std::min(a.top, b.top);
    const std::int32_t right = std::max(a.left + a.width, b.left + b.width);
    const std::int32_t bottom = std::max(a.top + a.height, b.top + b.height);
    return {left, top, right - left, bottom - top};
}

}  // namespace lirvo
