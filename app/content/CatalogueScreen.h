#pragma once

#include <vector>

#include "content/ViewContainer.h"
#include "platform/core/Weak.h"
#include "ui/EntryLooks.h"
#include "ui/PagedScroll.h"
#include "ui/PooledEntries.h"
#include "ui/ScreenView.h"
#include "ui/Subscription.h"

namespace platform {
class RectTransform;
class ScrollRect;
}  // namespace platform

// What the catalogue's list screens share (the home tab's sections, a section's lessons):
// entries of one pool in display order, placed by the view container as a list or a grid
// in a paged scroll view that is back at the top each time the screen is shown again, and
// the screen's subscription to the data container's set it shows.
template <class Self, class Panel>
class CatalogueScreen : public ScreenView<Self> {
public:
    ViewContainer viewContainer;
    platform::Weak<platform::RectTransform> scrolledObj;
    platform::Weak<platform::ScrollRect> scrollRect;
    // The entries taken from the pool, in display order.
    std::vector<platform::Weak<PoolObject>> poolObjects;

protected:
    void OnHidden() override { PagedScroll::Rewind(scrollRect, scrolledObj); }

    // Gives the entries back, takes one per element of `records` (each look filled by
    // `fill`, as PooledEntries::Refill does) and places them.
    template <class Records, class Fill>
    void RenderEntries(int poolId, const Records& records, Fill fill) {
        PooledEntries::Refill(poolObjects, poolId, records, looks, fill);
        viewContainer.Render(poolObjects);
    }

    // The data container's set the screen follows, for the screen's life, and whether its
    // first page could be had.
    Subscription containerSet;
    Subscription containerUnavailable;

    // Stops the loader when the first page failed: the request frame has told the user, and
    // the screen asks again the next time it is shown.
    template <class Owner>
    void FollowUnavailable(Owner& container, EventProperty<bool> Owner::*unavailable) {
        containerUnavailable =
            Subscription::To(container, unavailable,
                             [weak = platform::Weak<Self>(static_cast<Self*>(this))](bool none) {
                                 if (Self* screen = weak.Get(); screen != nullptr && none) {
                                     screen->viewContainer.ShowLoader(false);
                                 }
                             });
    }

private:
    EntryLooks<Panel> looks;
};
