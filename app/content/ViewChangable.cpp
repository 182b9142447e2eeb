/*
 * Switches an entry between two looks by showing one child object and hiding the other, and
 * remembers the choice.
 */
#include "content/ViewChangable.h"

#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

void ViewChangable::OnCreated() {
    rect = GetObject().GetComponent<platform::RectTransform>();
}

void ViewChangable::SetView(std::optional<ViewType> value) {
    view = value;
    platform::Object* list = listViewObject.Get();
    platform::Object* grid = gridViewObject.Get();
    // An empty optional does not equal Grid, so it takes the list path below.
    if (value == ViewType::Grid) {
        if (list != nullptr) {
            list->SetActive(false);
        }
        if (grid != nullptr) {
            grid->SetActive(true);
        }
        return;
    }
    if (list != nullptr) {
        list->SetActive(true);
    }
    if (grid != nullptr) {
        grid->SetActive(false);
    }
    // The entry may be switched before it was ever shown (its creation hook not run yet).
    if (!rect) {
        rect = GetObject().GetComponent<platform::RectTransform>();
    }
    if (platform::RectTransform* r = rect.Get()) {
        // Axis 1 is the vertical one, so only the height changes.
        r->SetSizeWithCurrentAnchors(1, static_cast<float>(listObjectHeight));
    }
}
