#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Weak.h"
#include "ui/ViewType.h"
#include "ui/ViewTypeProperty.h"

namespace platform {
class Image;
class Object;
class Sprite;
}  // namespace platform
class Loader;
class PoolObject;
class ViewChangable;

// Places a screen's pooled entries in its list layout or its grid layout by the stored view
// type, remembers them, and moves them when the user switches the view. A plain object held
// by a screen view and wired by the screen layout; inert until Start.
class ViewContainer {
public:
    ViewContainer() = default;
    ViewContainer(const ViewContainer&) = delete;
    ViewContainer& operator=(const ViewContainer&) = delete;

    // Interactive set-up with the stored view type: returns the entries of an earlier start
    // to their pools, shows the loader and wires the view button.
    void Start();
    // Fixed set-up: stores `view` under the shared key; the view button is left alone.
    void Start(ViewType view);
    // Hides the loader, moves the entries into the current layout in order and registers
    // them with the current view type.
    void Render(const std::vector<platform::Weak<PoolObject>>& collection);
    // The same without registering: the entries keep their template's look.
    void RenderPermanent(const std::vector<platform::Weak<PoolObject>>& collection);
    // Shows the loader while a first page is asked for again, or hides it when the page
    // could not be had.
    void ShowLoader(bool shown);

    platform::Weak<platform::Object> listLayout;
    platform::Weak<platform::Object> gridLayout;
    platform::Weak<Loader> loader;
    // New at every Start.
    std::shared_ptr<ViewTypeProperty> View;
    // The view switch; its image shows the icon of the other view type.
    platform::Weak<platform::Image> viewButton;
    // Shown while the list is active (a tap switches to the grid), and the other way round.
    std::shared_ptr<platform::Sprite> gridViewSprite;
    std::shared_ptr<platform::Sprite> listViewSprite;
    // The entries placed since the last Start, in placing order; none before the first Start.
    std::optional<std::vector<platform::Weak<ViewChangable>>> childrens;

private:
    platform::Object* CurrentLayout() const;
    void ClearContainer();
    void ChangeView(std::optional<ViewType> viewType);
    void ChangeViewIco(std::optional<ViewType> viewType);
    void HANDLER_ChangeViewTipe();
};
