#pragma once
// A setting of a scene object that the screen shows (a picture, a tint, a fade), held so that
// setting it to something new is noticed: a window works a frame out again only when something
// drawn changed since the last one. It reads as the value itself and is set by assignment; a
// pointer or reference to the part that holds it may be kept across frames.

#include <type_traits>
#include <utility>

namespace SceneChanges {
// Something the scenes draw changed: the next frame is worked out anew.
void Note();
}  // namespace SceneChanges

template <class T>
class Drawn {
public:
    Drawn() = default;
    Drawn(T value) : value_(std::move(value)) {}
    Drawn(const Drawn&) = default;
    Drawn& operator=(const Drawn& other) { return *this = other.value_; }
    Drawn& operator=(T value) {
        if (value_ == value) return *this;
        value_ = std::move(value);
        SceneChanges::Note();
        return *this;
    }

    operator const T&() const { return value_; }
    const T& get() const { return value_; }
    // A path or a tint compares as itself; a number through the conversion, as numbers do.
    friend bool operator==(const Drawn& a, const T& b)
        requires(!std::is_arithmetic_v<T>)
    {
        return a.value_ == b;
    }
    friend bool operator==(const Drawn& a, const Drawn& b)
        requires(!std::is_arithmetic_v<T>)
    {
        return a.value_ == b.value_;
    }

private:
    T value_{};
};
