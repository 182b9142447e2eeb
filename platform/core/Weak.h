#pragma once

#include <memory>

namespace platform {

// A reference to an object or component owned by the tree. It reads as empty as soon
// as its target is marked destroyed, even before the end of the frame frees it.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* target) {
        if (target != nullptr) {
            ptr = std::static_pointer_cast<T>(target->shared_from_this());
        }
    }
    Weak(T& target) : Weak(&target) {}

    template <class U>
    Weak(const Weak<U>& other) : ptr(other.Lock()) {}

    T* Get() const {
        auto p = ptr.lock();
        if (!p || p->IsDestroyed()) {
            return nullptr;
        }
        return p.get();
    }

    std::shared_ptr<T> Lock() const { return ptr.lock(); }

    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Weak& o) const { return Get() == o.Get(); }
    bool Is(const T* other) const { return Get() == other; }

private:
    std::weak_ptr<T> ptr;
};

}  // namespace platform
