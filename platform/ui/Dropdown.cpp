/*
 * Shows the chosen option in a caption and opens a popup list to pick another. A click or key
 * leads to Show, which builds the blocker, the list and its rows under a new root; a clicked row
 * or Enter goes through SetValue, which stores the index, refreshes the caption and notifies. The
 * weak popup reference alone decides whether the list counts as open, and Hide drops it together
 * with the row references. A static weak reference remembers the dropdown opened last, so opening
 * another closes it.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiTheme.h"

namespace platform {

namespace {
// A longer list keeps this height and scrolls.
constexpr int kVisibleRows = 6;
constexpr float kListPadding = 4;
constexpr float kGap = 4;

Weak<Dropdown>& OpenOne() {
    static Weak<Dropdown> open;
    return open;
}
}  // namespace

// Hide leaves OpenOne set, so the remembered dropdown may have closed since; IsExpanded settles
// it.
Dropdown* Dropdown::Expanded() {
    Dropdown* d = OpenOne().Get();
    return d != nullptr && d->IsExpanded() ? d : nullptr;
}

void Dropdown::OnCreated() {
    Selectable::OnCreated();
    RefreshCaption();
}

// The list is built under a root of its own, not under this object, so it is closed explicitly
// here.
void Dropdown::OnHidden() {
    Hide();
    Selectable::OnHidden();
}

void Dropdown::OnFocusLost() {
    Hide();
}

bool Dropdown::OnKey(const KeyPress& press) {
    if (press.ctrl || press.alt) {
        return false;
    }
    if (!IsExpanded()) {
        if (press.key == Key::Space || press.key == Key::Enter) {
            Show();
            return true;
        }
        return false;
    }
    switch (press.key) {
        case Key::Up:
            Highlight(highlighted - 1);
            return true;
        case Key::Down:
            Highlight(highlighted + 1);
            return true;
        case Key::Home:
            Highlight(0);
            return true;
        case Key::End:
            Highlight(static_cast<int>(options.size()) - 1);
            return true;
        case Key::Enter: {
            // The list closes before SetValue, so listeners of onValueChanged already find it
            // gone.
            int pick = highlighted;
            Hide();
            SetValue(pick);
            return true;
        }
        case Key::Tab:
            Hide();
            return false;  // the focus moves on as well
        default:
            return true;  // an open list takes the keys meant for it
    }
}

// Repaints every row, so the previous highlight needs no separate reset. The index is clamped, so
// Up on the first row and Down on the last stay put. The value itself does not change until Enter.
void Dropdown::Highlight(int index) {
    if (popup.Get() == nullptr || options.empty()) {
        return;
    }
    highlighted = Clamped(index);
    ScrollRect* scroll = popupScroll.Get();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Image* back = rows[i].Get();
        if (back == nullptr) {
            continue;
        }
        bool lit = static_cast<int>(i) == highlighted;
        back->color = lit ? UiTheme::selection : UiTheme::transparent;
        if (lit && scroll != nullptr) {
            if (auto* rect = back->GetObject().GetComponent<RectTransform>()) {
                scroll->ScrollIntoView(rect->WorldRect());
            }
        }
    }
}

// Rewriting the caption each frame also picks up a change that did not come through the setters.
void Dropdown::OnFrame() {
    Selectable::OnFrame();
    RefreshCaption();
}

void Dropdown::OnPointerClick(const PointerEvent&) {
    if (!IsInteractable()) {
        return;
    }
    if (IsExpanded()) {
        Hide();
    } else {
        Show();
    }
}

int Dropdown::Clamped(int index) const {
    // The empty case is split off because std::clamp requires its lower bound not to exceed the
    // upper, and here the upper would be -1.
    return options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int index) {
    int next = Clamped(index);
    if (next == value) {
        RefreshCaption();
        return;
    }
    // Stored before the event fires, so a listener that reads the dropdown sees the new value.
    value = next;
    RefreshCaption();
    onValueChanged.Invoke(value);
}

void Dropdown::SetValueWithoutNotify(int index) {
    value = Clamped(index);
    RefreshCaption();
}

void Dropdown::SetOptions(std::vector<std::string> newOptions) {
    options = std::move(newOptions);
    // The choice is kept by index, not by text: value 5 with three new options becomes 2.
    // onValueChanged does not fire.
    value = Clamped(value);
    RefreshCaption();
}

void Dropdown::RefreshCaption() {
    Text* caption = captionText.Get();
    if (caption == nullptr) {
        return;
    }
    // With no options value is 0, which is still out of range, so the caption goes blank.
    bool valid = value >= 0 && value < static_cast<int>(options.size());
    caption->SetText(valid ? options[static_cast<std::size_t>(value)] : std::string());
}

bool Dropdown::IsExpanded() const {
    return popup.Get() != nullptr;
}

// Harmless when already closed. Clearing popup here makes IsExpanded false on return, whenever the
// destroyed object actually goes away.
void Dropdown::Hide() {
    if (Object* p = popup.Get()) {
        Destroy(*p);
    }
    popup = nullptr;
    popupScroll = nullptr;
    rows.clear();
}

void Dropdown::Show() {
    if (IsExpanded() || !IsInteractable() || options.empty()) {
        return;
    }
    RectTransform* own = GetObject().GetComponent<RectTransform>();
    Rect anchor = own != nullptr ? own->WorldRect() : Rect{};
    Vec2 canvas = Canvas::CanvasSize();
    // The listeners belong to the popup's tree, so they hold the dropdown weakly and do nothing
    // once it is gone.
    Weak<Dropdown> self(this);

    Object& root = UiFactory::Canvas(GetObject().Name() + "List", UiTheme::popupSortOrder);
    Button& blocker = UiFactory::TapArea(root, "Blocker");
    blocker.focusable = false;
    blocker.clickCursor = false;
    blocker.targetGraphic = nullptr;  // no hover veil over the whole screen
    blocker.onClick.AddListener([self] {
        if (Dropdown* d = self.Get()) {
            d->Hide();
        }
    });

    int count = static_cast<int>(options.size());
    int visibleRows = std::min(count, kVisibleRows);
    float height = static_cast<float>(visibleRows) * UiTheme::rowHeight + 2 * kListPadding;
    float below = canvas.y - (anchor.y + anchor.height) - kGap;
    float above = anchor.y - kGap;
    // Opens below if the list fits there or there is at least as much room as above, otherwise
    // above. On a canvas 844 high, with a field at y 700 of height 48 and a list of 200, below is
    // 92 and above 696, so top is 700 - 4 - 200 = 496.
    float top = height <= below || below >= above ? anchor.y + anchor.height + kGap
                                                  : anchor.y - kGap - height;
    Object& list = UiFactory::Panel(root, "List", UiTheme::card, UiTheme::fieldRadius);
    // A list taller than the room above would start at a negative y; it is moved to 0 and keeps
    // its height.
    list.GetComponent<RectTransform>()->SetFixed({0, 0}, {anchor.x, std::max(0.0f, top)},
                                                 {anchor.width, height});
    Outline& border = list.AddComponent<Outline>();
    border.effectColor = UiTheme::fieldBorder;
    border.cornerRadius = UiTheme::fieldRadius;

    Object* content = nullptr;
    ScrollRect& scroll = UiFactory::ScrollView(list, "Scroll", content);
    scroll.GetObject().GetComponent<RectTransform>()->SetStretch(
        Insets::Symmetric(0, kListPadding));
    rows.clear();
    for (int i = 0; i < count; ++i) {
        bool chosen = i == value;
        Object& item = UiFactory::Node(*content, "Item " + std::to_string(i));
        item.AddComponent<LayoutElement>().SetPreferredHeight(UiTheme::rowHeight);
        Image& back = UiFactory::AddImage(item, chosen ? UiTheme::selection : UiTheme::transparent);
        // Added in option order, because Highlight takes a row's position as its option index.
        rows.emplace_back(&back);
        Button& button = item.AddComponent<Button>();
        button.focusable = false;  // the dropdown keeps the focus while its list is open
        button.targetGraphic = Weak<Graphic>(&back);
        button.ClaimTargetGraphic();
        Text& label = UiFactory::Label(item, "Text", options[static_cast<std::size_t>(i)],
                                       UiTheme::bodySize, chosen ? UiTheme::accent : UiTheme::ink);
        label.GetObject().GetComponent<RectTransform>()->SetStretch(Insets::Symmetric(16));
        button.onClick.AddListener([self, i] {
            if (Dropdown* d = self.Get()) {
                d->SetValue(i);
                d->Hide();
            }
        });
    }
    popup = Weak<Object>(&root);
    popupScroll = Weak<ScrollRect>(&scroll);
    highlighted = value;
    // Must come before OpenOne is overwritten, since Expanded reads it. This dropdown may itself
    // be the remembered one, and popup is already set, so without the second test it would close
    // its own new list.
    if (Dropdown* other = Expanded(); other != nullptr && other != this) {
        other->Hide();
    }
    OpenOne() = Weak<Dropdown>(this);

    // Open with the chosen option in view.
    LayoutRebuilder::ForceRebuildLayoutImmediate(root);
    // Without this test overflow could be 0 and the division below would fail.
    if (count > visibleRows) {
        float viewHeight = static_cast<float>(visibleRows) * UiTheme::rowHeight;
        float overflow = static_cast<float>(count) * UiTheme::rowHeight - viewHeight;
        float wanted = static_cast<float>(value) * UiTheme::rowHeight - viewHeight / 2 +
                       UiTheme::rowHeight / 2;
        // Centres the chosen row as far as the ends allow; 1 is the top. With 10 options and value
        // 5, in row heights: the view is 6, overflow 4 and wanted 5 - 3 + 0.5 = 2.5, giving 1 -
        // 2.5 / 4 = 0.375.
        scroll.SetVerticalNormalizedPosition(1 - std::clamp(wanted, 0.0f, overflow) / overflow);
    }
}

}  // namespace platform
