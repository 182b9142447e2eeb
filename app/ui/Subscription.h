#pragma once

#include <functional>
#include <utility>

#include "platform/core/Weak.h"
#include "ui/EventProperty.h"

// One callback added to a property of a component (the data container's catalogue, say),
// taken off again when the subscription is cancelled or goes with its holder, as long as
// that component still exists then. A screen keeps one per property it follows.
class Subscription {
public:
    Subscription() = default;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept : cancel(std::exchange(other.cancel, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Cancel();
            cancel = std::exchange(other.cancel, nullptr);
        }
        return *this;
    }
    ~Subscription() { Cancel(); }

    template <class Owner, class T, class Callback>
    static Subscription To(Owner& owner, EventProperty<T> Owner::*property, Callback callback) {
        const platform::ListenerId id = (owner.*property).AddOnPropertyChange(std::move(callback));
        Subscription subscription;
        subscription.cancel = [weak = platform::Weak<Owner>(owner), property, id] {
            if (Owner* target = weak.Get()) {
                (target->*property).RemoveOnPropertyChange(id);
            }
        };
        return subscription;
    }

    bool Active() const { return static_cast<bool>(cancel); }
    void Cancel() {
        if (auto done = std::exchange(cancel, nullptr)) {
            done();
        }
    }

private:
    std::function<void()> cancel;
};
