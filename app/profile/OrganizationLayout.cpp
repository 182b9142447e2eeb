// The organization search's objects: a header with the back button, the search field with
// its clear cross and spinner, and the result list under it.

#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "profile/AutoCompleteInputField.h"
#include "profile/OrganizationPanel.h"
#include "profile/OrganizationUI.h"
#include "ui/Loader.h"
#include "ui/Parts.h"

using Parts::Rect;
using platform::Object;
using platform::UiFactory;
using platform::Weak;

namespace {

// Given both to the entry's rect and to its row parts, which have to agree.
constexpr float kEntryHeight = 52;
// The field's height, and also the base of the result list's top offset.
constexpr float kFieldHeight = 52;

}  // namespace

// Makes one empty entry and keeps weak references to its label and button, which Init fills and
// binds later. The shared pointer returned is what keeps the detached entry alive.
std::shared_ptr<Object> OrganizationPanel::Build() {
    std::shared_ptr<Object> entry = Object::CreateDetached("OrganizationPanel");
    entry->AddComponent<platform::RectTransform>().SetTopStretch({}, kEntryHeight);
    OrganizationPanel& panel = entry->AddComponent<OrganizationPanel>();
    Parts::ListRow row = Parts::ListRowOn(*entry, kEntryHeight);
    panel.text = Weak<platform::Text>(&row.text);
    panel.button = Weak<platform::Button>(&row.button);
    return entry;
}

// Creates the header, the field and the result list, then hands the search component references to
// the parts it works with. Those assignments come last because they need all the parts to exist.
OrganizationUI& OrganizationUI::Build(Object& parent) {
    Object& root = Parts::Screen(parent, "OrganizationUI");
    OrganizationUI& view = root.AddComponent<OrganizationUI>();
    Parts::Title(root, "Организация");

    Object& head = Parts::Node(root, "OrganizationHead");
    Rect(head).SetTopStretch({}, 56);
    platform::Button& back = Parts::IconButton(head, "prevStateButton", "back", Theme::kAccent);
    Rect(back).SetFixed({0, 0.5f}, {12, 0}, {36, 36});
    view.organizationHead.prevStateButton = Weak<platform::Button>(&back);
    platform::Text& title = Parts::Label(
        head, "title", "Организация",
        {20, Theme::kTitle, platform::TextAlignment::MiddleCenter, platform::FontStyle::Bold});
    // The back button takes 12 + 36 = 48 units on the left, so an inset of 56 clears it; the same
    // inset on the right keeps the title centred.
    Rect(title).SetStretch(platform::Insets::Symmetric(56));

    Object& searchObject = Parts::Node(root, "AutoCompleteInputField");
    // The top inset of 64 leaves 8 units under the 56-unit header.
    Rect(searchObject).SetStretch({.left = 16, .right = 16, .top = 64, .bottom = 16});
    AutoCompleteInputField& search = searchObject.AddComponent<AutoCompleteInputField>();
    view.autoCompleteInputField = Weak<AutoCompleteInputField>(&search);

    platform::InputField& field = UiFactory::Input(searchObject, "field", "Название организации");
    Rect(field).SetTopStretch({}, kFieldHeight);
    // Room for the magnifier on the left and the spinner and cross on the right.
    for (platform::Text* part : {field.placeholder.Get(), field.textComponent.Get()}) {
        if (part != nullptr) {
            // On the left the magnifier ends at 14 + 20 = 34, leaving 10 units before the text at
            // 44. On the right the spinner reaches 44 + 24 = 68, inside the 76 kept free. Resizing
            // an icon means checking these insets again.
            Rect(*part).SetStretch({.left = 44, .right = 76});
        }
    }
    platform::Image& magnifier =
        Parts::Icon(field.GetObject(), "searchIcon", "search", Theme::kMuted);
    Rect(magnifier).SetFixed({0, 0.5f}, {14, 0}, {20, 20});

    Object& spinner = Parts::Spinner(field.GetObject(), "loader", 24).GetObject();
    Rect(spinner).SetFixed({1, 0.5f}, {-44, 0}, {24, 24});
    // The spinner, the cross and the list all start inactive: a new screen has nothing to load,
    // clear or show.
    spinner.SetActive(false);

    platform::Button& clear = Parts::IconButton(field.GetObject(), "clear", "cross", "close",
                                                {Theme::kFieldBorder, Theme::kBody, 13, 7});
    Rect(clear).SetFixed({1, 0.5f}, {-12, 0}, {26, 26});
    clear.GetObject().SetActive(false);

    Object* results = nullptr;
    platform::ScrollRect& list = UiFactory::ScrollView(searchObject, "viewport", results);
    // The list begins at 52 + 8 = 60 units from the top of the search object, just under the
    // field.
    Rect(list).SetStretch({.top = kFieldHeight + 8});
    if (auto* card = list.GetObject().GetComponent<platform::Image>()) {
        card->color = Theme::kCard;
        card->cornerRadius = Theme::kCardRadius;
    }
    if (platform::RectTransform* mask = list.viewport.Get()) {
        mask->GetObject().SetName("mask");
        mask->SetStretch(platform::Insets::Symmetric(0, 6));
    }
    results->SetName("resultsParent");
    // No spacing, so entries touch and follow each other every kEntryHeight units.
    results->GetComponent<platform::VerticalLayoutGroup>()->SetSpacing(0);
    list.GetObject().SetActive(false);

    search.loader = Weak<Object>(&spinner);
    // This is the whole scroll view object, the one deactivated above, and not list.viewport,
    // which is the mask inside it.
    search.viewport = Weak<Object>(&list.GetObject());
    search.resultsParent = Weak<Object>(results);
    // The function itself is stored, not an entry, so each call yields a new entry.
    search.resultTemplate = OrganizationPanel::Build;
    search.field = Weak<platform::InputField>(&field);
    search.clear = Weak<platform::Button>(&clear);
    Parts::FirstField(root, field);
    return view;
}
