#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/core/Event.h"
#include "ui/StoreKeys.h"
#include "ui/ViewType.h"

// The list-or-grid choice, kept under "ViewType_HASHED_viewType" as "Grid" or "List",
// shared by every instance; each instance fires only its own callbacks.
class ViewTypeProperty {
public:
    static constexpr const char* kPrefix = "ViewType_HASHED_";

    ViewTypeProperty() : key(StoreKeys::kViewType) {}

    std::optional<ViewType> Value() const;
    void SetValue(std::optional<ViewType> value);

    platform::ListenerId AddOnPropertyChange(std::function<void(std::optional<ViewType>)> cb) {
        return OnPropertyChange.AddListener(std::move(cb));
    }
    void RemoveOnPropertyChange(platform::ListenerId id) { OnPropertyChange.RemoveListener(id); }

private:
    static std::optional<ViewType> GetInString(const std::string& text);
    static std::string ToString(std::optional<ViewType> value);

    std::string key;
    platform::Event<std::optional<ViewType>> OnPropertyChange;
};
