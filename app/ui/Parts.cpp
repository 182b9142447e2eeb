/*
 * Assembles screens, controls and list rows by calling UiFactory for the raw objects and then
 * adjusting layout, tap handling and click sound. Small helpers carry the shared rules: Rect, Keys
 * and FixHeight reuse a component that is already there, Panel and Icon switch taps off, and
 * Clicks adds the sound trigger. Larger parts such as Card, Switch and ListRowOn are composed from
 * these. Nothing is kept between calls; results are references to parts living in the object tree,
 * or weak references filled in for the caller.
 */
#include "ui/Parts.h"

#include "platform/core/Object.h"
#include "platform/core/Weak.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "ui/ButtonSoundTrigger.h"
#include "ui/Loader.h"
#include "ui/ScreenTitle.h"
#include "ui/TextClamp.h"

using platform::Object;
using platform::UiFactory;

namespace Parts {

Object& Screen(Object& parent, const std::string& name) {
    return UiFactory::Panel(parent, name, Theme::kBackground);
}

Object& Node(Object& parent, const std::string& name) {
    return UiFactory::Node(parent, name);
}

ScreenTitle& Title(Object& screen, const std::string& title) {
    // Reusing the existing component means a second call changes the title instead of adding a
    // rival one.
    auto* named = screen.GetComponent<ScreenTitle>();
    ScreenTitle& part = named != nullptr ? *named : screen.AddComponent<ScreenTitle>();
    part.SetTitle(title);
    return part;
}

// PrimaryAction, FirstField and KeepFocusInside all come through here, so they configure one
// shared FocusScope and may be called in any order.
platform::FocusScope& Keys(Object& scope) {
    auto* keys = scope.GetComponent<platform::FocusScope>();
    return keys != nullptr ? *keys : scope.AddComponent<platform::FocusScope>();
}

void PrimaryAction(Object& scope, platform::Button& button) {
    Keys(scope).primaryButton = platform::Weak<platform::Button>(&button);
}

void FirstField(Object& scope, platform::Selectable& field) {
    Keys(scope).focusOnShow = platform::Weak<platform::Selectable>(&field);
}

void KeepFocusInside(Object& scope) {
    Keys(scope).keepsFocusInside = true;
}

Object& ScrollBody(Object& screen, float top, platform::Insets padding) {
    Object* content = nullptr;
    platform::ScrollRect& scroll = UiFactory::ScrollView(screen, "scroll", content);
    Rect(scroll).SetStretch({.top = top});
    // Relies on the factory having put a VerticalLayoutGroup on the content; the result is used
    // without a null check.
    content->GetComponent<platform::VerticalLayoutGroup>()->SetPadding(padding);
    return *content;
}

platform::VerticalLayoutGroup& Column(Object& object, float spacing, platform::Insets padding) {
    auto& group = object.AddComponent<platform::VerticalLayoutGroup>();
    group.SetSpacing(spacing);
    group.SetPadding(padding);
    group.SetChildControlWidth(true);
    group.SetChildControlHeight(true);
    group.SetChildForceExpandWidth(true);
    // Spare height is not handed out to the children, so each keeps the height it asks for; Row
    // does the opposite and stretches its children both ways.
    group.SetChildForceExpandHeight(false);
    return group;
}

platform::HorizontalLayoutGroup& Row(Object& object, float spacing, platform::Insets padding) {
    auto& group = object.AddComponent<platform::HorizontalLayoutGroup>();
    group.SetSpacing(spacing);
    group.SetPadding(padding);
    group.SetChildControlWidth(true);
    group.SetChildControlHeight(true);
    group.SetChildForceExpandWidth(true);
    group.SetChildForceExpandHeight(true);
    return group;
}

platform::ContentSizeFitter& FitHeight(Object& object) {
    auto& fitter = object.AddComponent<platform::ContentSizeFitter>();
    fitter.SetVerticalFit(platform::FitMode::PreferredSize);
    return fitter;
}

platform::RectTransform& Rect(Object& object) {
    auto* rect = object.GetComponent<platform::RectTransform>();
    return rect != nullptr ? *rect : object.AddComponent<platform::RectTransform>();
}

platform::RectTransform& Rect(platform::Component& component) {
    return Rect(component.GetObject());
}

// Sets the height twice over: the LayoutElement's minimum and preferred values speak to a parent
// layout group, and the rectangle's own height covers a parent that has none. An existing element
// is reused, so a later call replaces the earlier height.
void FixHeight(Object& object, float height) {
    auto* element = object.GetComponent<platform::LayoutElement>();
    if (element == nullptr) {
        element = &object.AddComponent<platform::LayoutElement>();
    }
    element->SetPreferredHeight(height);
    element->SetMinHeight(height);
    Rect(object).SetHeight(height);
}

void FixHeight(platform::Component& component, float height) {
    FixHeight(component.GetObject(), height);
}

void Grow(Object& object) {
    auto& element = object.AddComponent<platform::LayoutElement>();
    // With no preferred width and equal flexible weight, growing siblings split the row evenly:
    // two of them in a 300 wide row with spacing 12 get (300 - 12) / 2 = 144 each. This always
    // adds an element, so call Grow once per object and before FixHeight, which reuses it.
    element.SetPreferredWidth(0);
    element.SetFlexibleWidth(1);
}

Object& Gap(Object& column, float height) {
    Object& gap = Node(column, "gap");
    FixHeight(gap, height);
    return gap;
}

Object& Panel(Object& parent, const std::string& name, platform::Color color, float radius) {
    Object& panel = UiFactory::Panel(parent, name, color, radius);
    // This is the only difference from Shade, whose panel keeps the factory's setting and so
    // receives taps.
    panel.GetComponent<platform::Image>()->raycastTarget = false;
    return panel;
}

Object& Shade(Object& parent, const std::string& name, platform::Color color, float radius) {
    return UiFactory::Panel(parent, name, color, radius);
}

Object& Card(Object& parent, const std::string& name, float spacing, platform::Insets padding,
             float radius) {
    Object& card = Panel(parent, name, Theme::kCard, radius);
    Column(card, spacing, padding);
    return card;
}

platform::Text& Label(Object& parent, const std::string& name, const std::string& text,
                      const TextLook& look) {
    return UiFactory::Label(parent, name, text, look.size, look.color, look.alignment, look.style);
}

platform::Text& KeepInBox(platform::Text& label) {
    label.SetWrap(true);
    label.SetWordOverflow(platform::WordOverflow::Shrink);
    // The check lets a label pass through here repeatedly without collecting several clamps.
    if (label.GetObject().GetComponent<TextClamp>() == nullptr) {
        label.GetObject().AddComponent<TextClamp>();
    }
    return label;
}

platform::Text& Caption(Object& column, const std::string& text) {
    platform::Text& caption = Label(column, "caption", text, kCaption);
    FixHeight(caption, 20);
    return caption;
}

platform::InputField& Field(Object& column, const std::string& name, const std::string& placeholder,
                            platform::InputContentType type) {
    platform::InputField& field = UiFactory::Input(column, name, placeholder, type);
    FixHeight(field, 48);
    return field;
}

platform::Image& Icon(Object& parent, const std::string& name, const std::string& sprite,
                      platform::Color tint) {
    platform::Image& icon = UiFactory::Icon(parent, name, sprite, tint);
    icon.raycastTarget = false;
    return icon;
}

platform::RawImage& Picture(Object& parent, const std::string& name, float radius) {
    platform::RawImage& picture = UiFactory::Picture(parent, name, radius);
    picture.raycastTarget = false;
    return picture;
}

void Clicks(platform::Component& control) {
    Object& object = control.GetObject();
    // One trigger per object, so calling this on a control that Parts already wired does not
    // double the sound.
    if (object.GetComponent<ButtonSoundTrigger>() == nullptr) {
        object.AddComponent<ButtonSoundTrigger>();
    }
}

platform::Button& ButtonOn(Object& object, platform::Graphic& target) {
    auto& button = object.AddComponent<platform::Button>();
    button.targetGraphic = platform::Weak<platform::Graphic>(&target);
    // Must follow the assignment above, because it acts on the graphic that has just been set.
    button.ClaimTargetGraphic();
    Clicks(button);
    return button;
}

platform::Button& Button(Object& parent, const std::string& name, const std::string& label,
                         const ButtonLook& look, const std::string& labelName) {
    platform::Button& button = UiFactory::TextButton(parent, name, label, look.background,
                                                     look.text, look.radius, look.fontSize);
    Clicks(button);
    // The factory names the label object "Text", so it is looked up under that name and renamed
    // only when the caller wants another.
    if (labelName != "Text") {
        if (Object* text = button.GetObject().FindChild("Text")) {
            text->SetName(labelName);
        }
    }
    if (look.height > 0) {
        FixHeight(button.GetObject(), look.height);
    }
    return button;
}

platform::Button& IconButton(Object& parent, const std::string& name, const std::string& iconName,
                             const std::string& sprite, const DiscLook& look) {
    // Uses the factory's panel directly, since Parts::Panel would switch off taps on the very
    // image that serves as the button's target.
    Object& disc = UiFactory::Panel(parent, name, look.disc, look.radius);
    platform::Button& button = ButtonOn(disc, *disc.GetComponent<platform::Image>());
    platform::Image& icon = Icon(disc, iconName, sprite, look.tint);
    // The inset applies on all four sides: a disc 40 wide with an inset of 10 leaves the picture
    // 20.
    Rect(icon).SetStretch(platform::Insets::All(look.inset));
    return button;
}

platform::Button& IconButton(Object& parent, const std::string& name, const std::string& sprite,
                             platform::Color tint) {
    platform::Button& button = UiFactory::IconButton(parent, name, sprite, tint);
    Clicks(button);
    return button;
}

platform::Button& TapArea(Object& parent, const std::string& name) {
    platform::Button& button = UiFactory::TapArea(parent, name);
    Clicks(button);
    return button;
}

platform::Toggle& Checkbox(Object& parent, const std::string& name, const std::string& label) {
    platform::Toggle& toggle = UiFactory::Checkbox(parent, name, label);
    Clicks(toggle);
    return toggle;
}

platform::Toggle& Switch(Object& parent, const std::string& name) {
    // Half the track's height gives fully round ends: 32 / 2 = 16. The knob is 32 - 8 = 24 across,
    // which leaves a margin of 4 above and below it.
    const float radius = kSwitchSize.y / 2;
    const float knob = kSwitchSize.y - 8;
    Object& track = UiFactory::Panel(parent, name, Theme::kFieldBorder, radius);
    Rect(track).SetFixed({0, 0.5f}, {0, 0}, kSwitchSize);
    auto& toggle = track.AddComponent<platform::Toggle>();
    toggle.targetGraphic = platform::Weak<platform::Graphic>(track.GetComponent<platform::Image>());
    toggle.ClaimTargetGraphic();
    Rect(Panel(track, "knob", Theme::kWhite, knob / 2)).SetFixed({0, 0.5f}, {4, 0}, {knob, knob});

    // This layer covers the whole track, including the left knob, and carries its own knob on the
    // right. Showing or hiding it is therefore enough to change the switch's look, with nothing to
    // move. It has to be created after the left knob to be drawn over it.
    Object& on = Panel(track, "on", Theme::kPrimary, radius);
    Rect(Panel(on, "knob", Theme::kWhite, knob / 2)).SetFixed({1, 0.5f}, {-4, 0}, {knob, knob});
    toggle.graphic = platform::Weak<Object>(&on);
    // Starts in the off state without informing listeners, as building the control is not a user's
    // choice.
    toggle.SetIsOnWithoutNotify(false);
    Clicks(toggle);
    return toggle;
}

Loader& Spinner(Object& parent, const std::string& name, float size, platform::Color tint) {
    Object& spinner = Node(parent, name);
    Loader& loader = spinner.AddComponent<Loader>();
    platform::Image& image = Icon(spinner, "loaderImage", "spinner", tint);
    Rect(image).SetFixed({0.5f, 0.5f}, {0, 0}, {size, size});
    // Loader::OnFrame rotates this rectangle rather than the part itself, so the part's own
    // placement in a layout is unaffected.
    loader.loaderImage = &Rect(image);
    return loader;
}

ListRow ListRowOn(Object& entry, float height) {
    // The background comes first because the button needs a graphic to show its hover and press
    // on.
    platform::Image& background = UiFactory::AddImage(entry, Theme::kCard);
    platform::Button& button = ButtonOn(entry, background);
    FixHeight(entry, height);
    // The text starts empty; the caller fills it through the returned ListRow, whose references
    // are valid only as long as the entry's components exist.
    platform::Text& text = Label(entry, "text", "", {Theme::kBodySize, Theme::kTitle});
    text.SetWrap(false);
    Rect(text).SetStretch(platform::Insets::Symmetric(16));
    Object& divider = Panel(entry, "divider", Theme::kFieldBorder);
    // The line takes the last unit of the row: at height 56 it starts 55 down and is 1 thick. Its
    // side margins match the text's 16.
    Rect(divider).SetTopStretch({.left = 16, .right = 16, .top = height - 1}, 1);
    return {button, text};
}

Object& PagedList(Object& screen, float top, platform::Weak<platform::ScrollRect>& scrollRect,
                  platform::Weak<platform::RectTransform>& scrolledObj) {
    Object* content = nullptr;
    platform::ScrollRect& scroll = UiFactory::ScrollView(screen, "scrollRect", content);
    Rect(scroll).SetStretch({.top = top});
    content->SetName("scrolledObj");
    // Room under the last entry, so it does not end flush with the screen's edge.
    auto* group = content->GetComponent<platform::VerticalLayoutGroup>();
    // Reads the padding back and changes the bottom alone, so the other three sides keep the
    // factory's values.
    platform::Insets padding = group->Padding();
    padding.bottom = 24;
    group->SetPadding(padding);
    // Fills the caller's weak references, the pair that PagedScroll::AtEnd and PagedScroll::Rewind
    // work with.
    scrollRect = &scroll;
    scrolledObj = content->GetComponent<platform::RectTransform>();
    return *content;
}

Loader& LoaderRow(Object& column) {
    Loader& loader = Spinner(column, "loader", 40);
    // A fixed height gives the row its place in the column; the 40 unit spinner sits centred in
    // 80, with 20 free above and below.
    FixHeight(loader.GetObject(), 80);
    return loader;
}

}  // namespace Parts
