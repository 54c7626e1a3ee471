#pragma once
// An array indexed by the board's own coordinates: signed ints, which step off the board on the
// way (a piece held over an edge, a neighbour of an edge cell) and are tested with IsOnBoard before
// they index anything. It takes them as they are, so no caller converts a coordinate at each use.

#include <array>
#include <cstddef>

template <typename T, int N>
struct BoardIndexed {
    std::array<T, N> values{};

    using iterator = typename std::array<T, N>::iterator;
    using const_iterator = typename std::array<T, N>::const_iterator;

    constexpr T& operator[](int i) { return values[static_cast<std::size_t>(i)]; }
    constexpr const T& operator[](int i) const { return values[static_cast<std::size_t>(i)]; }
    constexpr iterator begin() { return values.begin(); }
    constexpr iterator end() { return values.end(); }
    constexpr const_iterator begin() const { return values.begin(); }
    constexpr const_iterator end() const { return values.end(); }
    friend constexpr bool operator==(const BoardIndexed&, const BoardIndexed&) = default;
};
