#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Weak.h"
#include "ui/ViewType.h"

namespace platform {
class Object;
class RectTransform;
}  // namespace platform

// On the root of a pooled entry: switches the entry between its list look and its grid look.
class ViewChangable : public platform::Component {
public:
    std::string TypeName() const override { return "ViewChangable"; }

    std::optional<ViewType> View() const { return view; }
    // Grid shows the grid look (the grid layout sizes the entry); List or none shows the list
    // look and gives the entry the list height, keeping its width.
    void SetView(std::optional<ViewType> value);

    platform::Weak<platform::Object> listViewObject;
    platform::Weak<platform::Object> gridViewObject;
    int listObjectHeight = 0;
    platform::Weak<platform::RectTransform> rect;

protected:
    void OnCreated() override;

private:
    std::optional<ViewType> view;
};
