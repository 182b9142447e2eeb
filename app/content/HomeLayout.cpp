/*
 * Builds the catalogue screen: a header with the title and the view button, over a paged list. The
 * HomeUI component is added early because the later steps store their parts in it.
 */
#include "content/CatalogueLook.h"
#include "content/HomeUI.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "ui/Bind.h"
#include "ui/Parts.h"

using platform::Object;

HomeUI& HomeUI::Build(Object& parent) {
    Object& screen = Parts::Screen(parent, "HomeUI");
    auto& view = screen.AddComponent<HomeUI>();
    Parts::Title(screen, kTitle);

    Object& header = Parts::Node(screen, "header");
    Parts::Rect(header).SetTopStretch({}, CatalogueLook::kHeaderHeight);
    platform::Text& title = Parts::Label(header, "titleText", kTitle, Parts::kScreenTitle);
    // The right inset keeps the title clear of the view button.
    Parts::Rect(title).SetStretch({.left = CatalogueLook::kScreenPadding, .right = 64});
    view.viewContainer.viewButton = &CatalogueLook::ViewButton(header);

    Object& list =
        Parts::PagedList(screen, CatalogueLook::kHeaderHeight, view.scrollRect, view.scrolledObj);
    CatalogueLook::EntryLayouts(list, view.viewContainer);
    // Bound after PagedList, which is what sets view.scrollRect; scrolling then leads to HomeUI's
    // request for more sections.
    Bind(view.scrollRect, &platform::ScrollRect::onValueChanged, view, &HomeUI::HANDLER_OnScroll);
    return view;
}
