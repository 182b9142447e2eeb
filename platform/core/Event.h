#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

using ListenerId = std::uint64_t;

// An ordered listener list. Listeners are removed by the id that adding them returned,
// since std::function has no identity; invoking works on a copy, so a listener added
// while the list runs is not called for this invocation.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    ListenerId AddListener(Listener listener) {
        ListenerId id = ++lastId;
        listeners.push_back({id, std::move(listener)});
        return id;
    }

    void RemoveListener(ListenerId id) {
        auto it = std::find_if(listeners.begin(), listeners.end(),
                               [id](const Entry& e) { return e.id == id; });
        if (it != listeners.end()) {
            listeners.erase(it);
        }
    }

    // A listener that RemoveAllListeners keeps: behaviour that a control carries whatever its
    // screen binds to it (a click sound). Only RemoveListener takes it out.
    ListenerId AddPersistentListener(Listener listener) {
        ListenerId id = ++lastId;
        listeners.push_back({id, std::move(listener), true});
        return id;
    }

    // Every listener but the persistent ones.
    void RemoveAllListeners() {
        std::erase_if(listeners, [](const Entry& e) { return !e.persistent; });
    }

    std::size_t ListenerCount() const { return listeners.size(); }

    void Invoke(Args... args) const {
        auto snapshot = listeners;
        for (const Entry& e : snapshot) {
            e.listener(args...);
        }
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
        bool persistent = false;
    };
    std::vector<Entry> listeners;
    ListenerId lastId = 0;
};

}  // namespace platform
