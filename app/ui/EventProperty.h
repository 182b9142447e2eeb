#pragma once

#include <functional>

#include "platform/core/Event.h"

// An in-memory value whose change event fires on every set, also when the value is the
// same. A callback added while the callbacks run is not called for that set.
template <class T>
class EventProperty {
public:
    using Callback = std::function<void(const T&)>;

    const T& Value() const { return property; }
    void SetValue(T value) {
        property = value;
        // Callbacks get this set's value even if one of them sets the property again.
        OnPropertyChange.Invoke(value);
    }

    // Returns the id that removes this one addition again.
    platform::ListenerId AddOnPropertyChange(Callback callback) {
        return OnPropertyChange.AddListener(std::move(callback));
    }
    void RemoveOnPropertyChange(platform::ListenerId id) { OnPropertyChange.RemoveListener(id); }
    std::size_t ListenerCount() const { return OnPropertyChange.ListenerCount(); }

private:
    T property{};
    platform::Event<const T&> OnPropertyChange;
};
