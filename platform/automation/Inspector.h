#pragma once

#include <functional>
#include <string>
#include <typeindex>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

// Summaries of components for the automation protocol: {"type": TypeName(), …fields a test
// needs}. The UI widgets have theirs built in; application components register their own,
// e.g. Inspector::RegisterSummary<ImageUrl>([](const ImageUrl& c, nlohmann::json& out) {
//     out["url"] = c.url; out["loaded"] = c.IsLoaded(); });
class Inspector {
public:
    using Writer = std::function<void(const Component&, nlohmann::json&)>;

    // A summary for T and the types derived from it; the most recently registered one that
    // fits wins, and a summary for exactly the component's type wins over one for a base.
    template <class T, class F>
    static void RegisterSummary(F write) {
        Register(
            std::type_index(typeid(T)),
            [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
            [write = std::move(write)](const Component& c, nlohmann::json& out) {
                write(dynamic_cast<const T&>(c), out);
            });
    }

    static nlohmann::json Summarise(const Component& component);
    // "#RRGGBB", or "#RRGGBBAA" when not opaque.
    static std::string ColorText(Color color);

private:
    static void Register(std::type_index type, std::function<bool(const Component&)> fits,
                         Writer write);
};

}  // namespace platform
