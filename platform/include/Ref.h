#pragma once
// A reference to an engine object that knows when the object has been destroyed. Sequences and
// components hold these instead of raw pointers wherever the object may go away before they do.
// T must tell destroyed() itself: a destroyed object may linger in memory until the frame ends.

#include <memory>

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(std::weak_ptr<T> p) : p_(std::move(p)) {}

    // The object, or nullptr once it is destroyed (or when the reference was never set).
    T* get() const {
        auto alive = p_.lock();
        return alive && !alive->destroyed() ? alive.get() : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void reset() { p_.reset(); }
    friend bool operator==(const Ref& a, const Ref& b) { return !a.p_.owner_before(b.p_) && !b.p_.owner_before(a.p_); }

private:
    std::weak_ptr<T> p_;
};
