/*
 * Places pooled entries in a list or a grid layout and keeps a registry of them, so that a view
 * switch can move them and a new start can return them to their pools. The interactive start
 * subscribes to the view property, and a tap on the view button only changes that property; its
 * listeners then move the entries and swap the icon. Rendering reads the same property to choose
 * the layout, so a start should come first.
 */
#include "content/ViewContainer.h"

#include <unordered_set>

#include "content/ViewChangable.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/Bind.h"
#include "ui/Loader.h"
#include "ui/PoolObject.h"

namespace {

// No stored type counts as the list. The result is null when the layout is not wired.
platform::Object* LayoutFor(std::optional<ViewType> view, const ViewContainer& container) {
    return view == ViewType::Grid ? container.gridLayout.Get() : container.listLayout.Get();
}

// Appended after the entries already there, also when it is in that layout already.
void AppendTo(platform::Object& entry, platform::Object* layout) {
    if (layout == nullptr) {
        return;
    }
    if (entry.Parent() == layout) {
        // The index is one past the last: with five children it passes 5, while the last stands at
        // 4, so the entry goes behind them all.
        entry.SetSiblingIndex(static_cast<int>(layout->Children().size()));
    } else {
        entry.SetParent(layout);
    }
}

}  // namespace

platform::Object* ViewContainer::CurrentLayout() const {
    return LayoutFor(View ? View->Value() : std::nullopt, *this);
}

void ViewContainer::Start() {
    if (childrens) {
        // Must run before the registry is replaced below, since the registry is what tells which
        // entries to return.
        ClearContainer();
    }
    childrens.emplace();
    // A new property starts with no listeners, so the ones added below do not pile up on those of
    // an earlier start.
    View = std::make_shared<ViewTypeProperty>();
    if (Loader* spinner = loader.Get()) {
        spinner->ShowUI();
    }
    if (platform::Image* image = viewButton.Get()) {
        if (auto* button = image->GetObject().GetComponent<platform::Button>()) {
            Bind(button->onClick, [this] { HANDLER_ChangeViewTipe(); });
        }
    }
    View->AddOnPropertyChange([this](std::optional<ViewType> v) { ChangeView(v); });
    View->AddOnPropertyChange([this](std::optional<ViewType> v) { ChangeViewIco(v); });
    // With a stored type only the icon needs setting, as the registry is still empty. With none,
    // storing List reaches the icon through the listeners.
    if (std::optional<ViewType> stored = View->Value()) {
        ChangeViewIco(stored);
    } else {
        View->SetValue(ViewType::List);
    }
}

void ViewContainer::Start(ViewType view) {
    if (childrens) {
        ClearContainer();
    }
    childrens.emplace();
    View = std::make_shared<ViewTypeProperty>();
    // No listeners are added here, so storing the type neither moves entries nor changes the icon.
    View->SetValue(view);
    if (Loader* spinner = loader.Get()) {
        spinner->ShowUI();
    }
}

void ViewContainer::ShowLoader(bool shown) {
    if (Loader* spinner = loader.Get()) {
        if (shown) {
            spinner->ShowUI();
        } else {
            spinner->HideUI();
        }
    }
}

void ViewContainer::Render(const std::vector<platform::Weak<PoolObject>>& collection) {
    if (Loader* spinner = loader.Get()) {
        spinner->HideUI();
    }
    // Lets a render work before any start; without a property the entries then go to the list
    // layout.
    if (!childrens) {
        childrens.emplace();
    }
    // One store read for the whole list: nothing can change the stored type meanwhile.
    const std::optional<ViewType> view = View ? View->Value() : std::nullopt;
    platform::Object* layout = LayoutFor(view, *this);

    // An entry placed again moves to the end of the registry instead of standing in it
    // twice: view changes then move the entries in the order they were last placed, as a
    // registry with repeats would, and the registry stays as long as the list.
    std::unordered_set<const ViewChangable*> placed;
    std::vector<ViewChangable*> entries;
    entries.reserve(collection.size());
    for (const auto& weak : collection) {
        PoolObject* pooled = weak.Get();
        if (pooled == nullptr) {
            continue;
        }
        auto* changable = pooled->GetObject().GetComponent<ViewChangable>();
        if (changable != nullptr) {
            placed.insert(changable);
        }
        // May be null: an entry without this component is still placed, but it is not registered
        // and a view change leaves it where it is.
        entries.push_back(changable);
        AppendTo(pooled->GetObject(), layout);
        if (auto* rect = pooled->GetObject().GetComponent<platform::RectTransform>()) {
            rect->SetLocalScale({1, 1});
        }
        if (changable != nullptr) {
            changable->SetView(view);
        }
    }
    // Drops entries that are gone and those just placed, which are added again at the end. With A,
    // B, C registered, rendering B and D leaves A, C, B, D.
    std::erase_if(*childrens, [&placed](const platform::Weak<ViewChangable>& registered) {
        const ViewChangable* c = registered.Get();
        return c == nullptr || placed.count(c) > 0;
    });
    for (ViewChangable* changable : entries) {
        if (changable != nullptr && placed.erase(changable) > 0) {
            childrens->emplace_back(changable);
        }
    }
}

// Since these entries stay out of the registry, neither a view switch nor the clearing at a new
// start touches them.
void ViewContainer::RenderPermanent(const std::vector<platform::Weak<PoolObject>>& collection) {
    if (Loader* spinner = loader.Get()) {
        spinner->HideUI();
    }
    platform::Object* layout = CurrentLayout();
    for (const auto& weak : collection) {
        PoolObject* pooled = weak.Get();
        if (pooled == nullptr) {
            continue;
        }
        AppendTo(pooled->GetObject(), layout);
        if (auto* rect = pooled->GetObject().GetComponent<platform::RectTransform>()) {
            rect->SetLocalScale({1, 1});
        }
    }
}

void ViewContainer::ClearContainer() {
    if (!childrens) {
        return;
    }
    for (const auto& registered : *childrens) {
        if (ViewChangable* changable = registered.Get()) {
            if (auto* pooled = changable->GetObject().GetComponent<PoolObject>()) {
                pooled->Return();
            }
        }
    }
    // The registry is emptied but still exists, so later renders and view changes go on working.
    childrens->clear();
}

void ViewContainer::HANDLER_ChangeViewTipe() {
    if (!View) {
        return;
    }
    // Anything but Grid, an unset type included, turns into Grid.
    View->SetValue(View->Value() == ViewType::Grid ? ViewType::List : ViewType::Grid);
}

void ViewContainer::ChangeView(std::optional<ViewType> viewType) {
    if (!viewType || !childrens) {
        return;
    }
    // The argument serves only as a check. Layout and look both come from this one read, so they
    // cannot disagree.
    const std::optional<ViewType> view = View ? View->Value() : std::nullopt;
    platform::Object* layout = LayoutFor(view, *this);
    for (const auto& registered : *childrens) {
        ViewChangable* changable = registered.Get();
        if (changable == nullptr) {
            continue;
        }
        // Appending in registry order rebuilds the same order in the other layout.
        AppendTo(changable->GetObject(), layout);
        changable->SetView(view);
    }
}

void ViewContainer::ChangeViewIco(std::optional<ViewType> viewType) {
    if (!viewType) {
        return;
    }
    if (platform::Image* image = viewButton.Get()) {
        image->sprite = *viewType == ViewType::Grid ? listViewSprite : gridViewSprite;
    }
}
