/*
 * Converts the choice to and from its stored word; Value reads the store on each call, so no
 * instance holds a stale copy.
 */
#include "ui/ViewTypeProperty.h"

#include "platform/store/PreferenceStore.h"

// The match is exact: "grid" gives nullopt, not Grid.
std::optional<ViewType> ViewTypeProperty::GetInString(const std::string& text) {
    if (text == "Grid") {
        return ViewType::Grid;
    }
    if (text == "List") {
        return ViewType::List;
    }
    return std::nullopt;
}

std::string ViewTypeProperty::ToString(std::optional<ViewType> value) {
    // Whatever isn't Grid, nullopt included, becomes "List".
    return value == ViewType::Grid ? "Grid" : "List";
}

std::optional<ViewType> ViewTypeProperty::Value() const {
    return GetInString(platform::PreferenceStore::Instance().GetString(kPrefix + key, ""));
}

void ViewTypeProperty::SetValue(std::optional<ViewType> value) {
    platform::PreferenceStore::Instance().SetString(kPrefix + key, ToString(value));
    OnPropertyChange.Invoke(value);
}
