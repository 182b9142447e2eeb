/*
 * Assembles ready-made controls out of child objects and components. Node creates a child with a
 * stretched RectTransform, and builders such as Panel and Label add their component to one. The
 * composite builders add the control first, then its parts, and link the two through Weak
 * references. Where the parts must reflect a starting state, a call such as SetOptions or
 * SetValueWithoutNotify comes after the linking.
 */
#include "platform/ui/UiFactory.h"

#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiTheme.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace platform {

namespace {
// The object must already have a RectTransform, as those from Node do.
RectTransform& RectOf(Object& o) {
    return *o.GetComponent<RectTransform>();
}

Outline& AddBorder(Object& o, Color color, float radius) {
    Outline& outline = o.AddComponent<Outline>();
    outline.effectColor = color;
    outline.cornerRadius = radius;
    return outline;
}

// A bar turned about its centre: the strokes of the check mark and the dropdown arrow,
// drawn as shapes because the UI font has no glyphs for them.
void AddStroke(Object& parent, const std::string& name, Vec2 centre, float length, float thickness,
               float degrees, Color color) {
    Object& bar = UiFactory::Node(parent, name);
    RectTransform& r = RectOf(bar);
    // With both anchors on one corner, the centre is a plain offset in the parent and the size
    // delta is the bar's real size.
    r.SetAnchors({0, 0}, {0, 0});
    r.SetPivot({0.5f, 0.5f});
    r.SetAnchoredPosition(centre);
    r.SetSizeDelta({length, thickness});
    r.SetRotation(degrees);
    Image& image = UiFactory::AddImage(bar, color, thickness / 2);
    image.raycastTarget = false;
}
}  // namespace

Object& UiFactory::Canvas(const std::string& name, int sortOrder) {
    Object& root = Object::Create(name);
    root.AddComponent<RectTransform>();
    // The namespace is needed because Canvas alone means this method. The RectTransform added
    // above matters too: UiSystem::Draw passes over a canvas without one.
    root.AddComponent<platform::Canvas>().sortOrder = sortOrder;
    return root;
}

Object& UiFactory::Node(Object& parent, const std::string& name) {
    Object& o = Object::Create(name, &parent);
    o.AddComponent<RectTransform>().SetStretch();
    return o;
}

Object& UiFactory::Panel(Object& parent, const std::string& name, Color color, float radius) {
    Object& o = Node(parent, name);
    AddImage(o, color, radius);
    return o;
}

Image& UiFactory::AddImage(Object& object, Color color, float radius) {
    Image& image = object.AddComponent<Image>();
    image.color = color;
    image.cornerRadius = radius;
    return image;
}

Image& UiFactory::Icon(Object& parent, const std::string& name, const std::string& spriteName,
                       Color tint) {
    Object& o = Node(parent, name);
    Image& image = AddImage(o, tint);
    image.sprite = Sprite::Load("Images/" + spriteName);
    image.preserveAspect = true;
    return image;
}

RawImage& UiFactory::Picture(Object& parent, const std::string& name, float radius) {
    Object& o = Node(parent, name);
    RawImage& picture = o.AddComponent<RawImage>();
    picture.cornerRadius = radius;
    return picture;
}

Text& UiFactory::Label(Object& parent, const std::string& name, const std::string& text,
                       float fontSize, Color color, TextAlignment alignment, FontStyle style) {
    Object& o = Node(parent, name);
    Text& label = o.AddComponent<Text>();
    // Wrapping and rich text keep the defaults of Text, both on; a builder that wants a plain
    // single line turns them off afterwards, as Input does.
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.color = color;
    label.alignment = alignment;
    label.SetFontStyle(style);
    // Labels let taps through to the control or entry they belong to.
    label.raycastTarget = false;
    return label;
}

Button& UiFactory::TextButton(Object& parent, const std::string& name, const std::string& label,
                              Color background, Color textColor, float radius, float fontSize) {
    Object& o = Node(parent, name);
    Image& image = AddImage(o, background, radius);
    Button& button = o.AddComponent<Button>();
    button.targetGraphic = Weak<Graphic>(&image);
    button.ClaimTargetGraphic();
    Label(o, "Text", label, fontSize, textColor, TextAlignment::MiddleCenter, FontStyle::Bold);
    return button;
}

Button& UiFactory::IconButton(Object& parent, const std::string& name,
                              const std::string& spriteName, Color tint) {
    // The picture's own object becomes the button, so the icon is at once the tap area and the
    // target graphic.
    Image& image = Icon(parent, name, spriteName, tint);
    Button& button = image.GetObject().AddComponent<Button>();
    button.targetGraphic = Weak<Graphic>(&image);
    button.ClaimTargetGraphic();
    return button;
}

Button& UiFactory::TapArea(Object& parent, const std::string& name) {
    Object& o = Node(parent, name);
    // The card's corners, so the veil it shows under the pointer fits the card.
    const Image* card = parent.GetComponent<Image>();
    Image& image = AddImage(o, UiTheme::transparent, card != nullptr ? card->cornerRadius : 0);
    Button& button = o.AddComponent<Button>();
    button.targetGraphic = Weak<Graphic>(&image);
    button.ClaimTargetGraphic();
    return button;
}

InputField& UiFactory::Input(Object& parent, const std::string& name,
                             const std::string& placeholder, InputContentType type) {
    Object& o = Node(parent, name);
    Image& image = AddImage(o, UiTheme::card, UiTheme::fieldRadius);
    AddBorder(o, UiTheme::fieldBorder, UiTheme::fieldRadius);
    InputField& field = o.AddComponent<InputField>();
    field.targetGraphic = Weak<Graphic>(&image);
    field.ClaimTargetGraphic();
    field.contentType = type;
    Text& hint = Label(o, "Placeholder", placeholder, UiTheme::bodySize, UiTheme::muted);
    hint.SetWrap(false);
    // The same inset of 16 as the typed text below, so the hint and the text start at the same
    // place.
    RectOf(hint.GetObject()).SetStretch(Insets::Symmetric(16));
    Text& text = Label(o, "Text", "", UiTheme::bodySize, UiTheme::ink);
    text.SetWrap(false);
    // What the user types is shown literally; with rich text on, a typed tag would disappear and
    // style what follows it.
    text.SetRichText(false);
    RectOf(text.GetObject()).SetStretch(Insets::Symmetric(16));
    field.textComponent = Weak<Text>(&text);
    field.placeholder = Weak<Text>(&hint);
    // Comes after both labels are linked, so the field has its parts when it gets its starting
    // text.
    field.SetTextWithoutNotify("");
    return field;
}

Toggle& UiFactory::Checkbox(Object& parent, const std::string& name, const std::string& label) {
    Object& o = Node(parent, name);
    AddImage(o, UiTheme::transparent);  // the whole row takes the tap
    Toggle& toggle = o.AddComponent<Toggle>();

    Object& box = Node(o, "Background");
    RectOf(box).SetFixed({0, 0.5f}, {0, 0}, {24, 24});
    Image& boxImage = AddImage(box, UiTheme::card, 6);
    AddBorder(box, UiTheme::fieldBorder, 6);
    // The small box is the target graphic, while the row's transparent image only widens the area
    // that takes taps.
    toggle.targetGraphic = Weak<Graphic>(&boxImage);
    toggle.ClaimTargetGraphic();

    // The mark covers the box and holds both strokes, so a single SetActive on it shows or hides
    // the whole check.
    Object& mark = Panel(box, "Checkmark", UiTheme::primary, 6);
    mark.GetComponent<Image>()->raycastTarget = false;
    // The strokes meet near (10.5, 15.9). Half of 6.5 at 45 degrees adds 2.3 to both coordinates
    // of the first centre, giving (10.8, 15.8); half of 11 at -50 degrees puts the second stroke's
    // near end at (10.3, 15.9). These are fixed offsets for a 24 unit box, so a new box size needs
    // new numbers.
    AddStroke(mark, "Short", {8.5f, 13.5f}, 6.5f, 2.5f, 45, UiTheme::white);
    AddStroke(mark, "Long", {13.8f, 11.7f}, 11, 2.5f, -50, UiTheme::white);
    toggle.graphic = Weak<Object>(&mark);
    // Hides the mark at once instead of leaving that to the toggle's next OnFrame.
    toggle.SetIsOnWithoutNotify(false);

    Text& text = Label(o, "Label", label, 15, UiTheme::body);
    RectOf(text.GetObject()).SetStretch({.left = 34});
    return toggle;
}

Dropdown& UiFactory::Choice(Object& parent, const std::string& name,
                            const std::vector<std::string>& options) {
    Object& o = Node(parent, name);
    Image& image = AddImage(o, UiTheme::card, UiTheme::fieldRadius);
    AddBorder(o, UiTheme::fieldBorder, UiTheme::fieldRadius);
    Dropdown& dropdown = o.AddComponent<Dropdown>();
    dropdown.targetGraphic = Weak<Graphic>(&image);
    dropdown.ClaimTargetGraphic();

    Text& caption = Label(o, "Label", "", UiTheme::bodySize, UiTheme::ink);
    caption.SetWrap(false);
    // The arrow, 14 wide and set 18 in from the right, fits in the 44 kept free here.
    RectOf(caption.GetObject()).SetStretch({.left = 16, .right = 44});
    dropdown.captionText = Weak<Text>(&caption);

    Object& arrow = Node(o, "Arrow");
    RectOf(arrow).SetFixed({1, 0.5f}, {-18, 0}, {14, 8});
    // The strokes mirror each other about x = 7, the middle of the 14 wide node (3.6 + 10.4 = 14),
    // and their inner ends meet near (7, 6.7).
    AddStroke(arrow, "Left", {3.6f, 4}, 8.5f, 2, 40, UiTheme::accent);
    AddStroke(arrow, "Right", {10.4f, 4}, 8.5f, 2, -40, UiTheme::accent);

    dropdown.SetOptions(options);
    return dropdown;
}

ScrollRect& UiFactory::ScrollView(Object& parent, const std::string& name, Object*& content) {
    Object& o = Node(parent, name);
    AddImage(o, UiTheme::transparent);  // drags on empty space scroll too
    ScrollRect& scroll = o.AddComponent<ScrollRect>();

    Object& viewport = Node(o, "Viewport");
    // Drawing below this object is clipped to its rectangle, which hides the entries scrolled out
    // of view.
    viewport.AddComponent<Mask>();

    // Not made with Node, because the list hangs from the top with a height of its own instead of
    // stretching over the viewport.
    Object& list = Object::Create("Content", &viewport);
    RectTransform& rect = list.AddComponent<RectTransform>();
    rect.SetTopStretch({}, 0);
    VerticalLayoutGroup& group = list.AddComponent<VerticalLayoutGroup>();
    // Entries fill the width but are not stretched in height; the fitter below then gives the list
    // the height the group prefers.
    group.SetChildControlWidth(true);
    group.SetChildControlHeight(true);
    group.SetChildForceExpandWidth(true);
    group.SetChildForceExpandHeight(false);
    list.AddComponent<ContentSizeFitter>().SetVerticalFit(FitMode::PreferredSize);

    scroll.content = Weak<RectTransform>(&rect);
    scroll.viewport = Weak<RectTransform>(viewport.GetComponent<RectTransform>());
    content = &list;
    return scroll;
}

Slider& UiFactory::ProgressSlider(Object& parent, const std::string& name) {
    Object& o = Node(parent, name);
    AddImage(o, UiTheme::transparent);  // the whole height takes presses
    Slider& slider = o.AddComponent<Slider>();

    // Track and fill share this shape: a strip 8 high across the middle, as wide as its anchors
    // span. On a slider 200 wide, a normalized value of 0.25 moves the fill's right anchor to 0.25
    // and makes it 50 wide.
    auto band = [&](const std::string& part, Color color) -> Object& {
        Object& b = Panel(o, part, color, 4);
        RectTransform& r = RectOf(b);
        r.SetAnchorMin({0, 0.5f});
        r.SetAnchorMax({1, 0.5f});
        r.SetPivot({0, 0.5f});
        r.SetAnchoredPosition({0, 0});
        r.SetSizeDelta({0, 8});
        b.GetComponent<Image>()->raycastTarget = false;
        return b;
    };
    band("Background", UiTheme::track);
    Object& fill = band("Fill", UiTheme::primary);
    slider.fillRect = Weak<RectTransform>(fill.GetComponent<RectTransform>());
    slider.targetGraphic = Weak<Graphic>(fill.GetComponent<Image>());
    slider.ClaimTargetGraphic();

    Object& handle = Panel(o, "Handle", UiTheme::card, 12);
    RectOf(handle).SetFixed({0, 0.5f}, {0, 0}, {24, 24});
    // A central pivot puts the middle of the handle on the value, so at either end half of its 24
    // units reaches past the track.
    RectOf(handle).SetPivot({0.5f, 0.5f});
    handle.GetComponent<Image>()->raycastTarget = false;
    AddBorder(handle, UiTheme::fieldBorder, 12);
    slider.handleRect = Weak<RectTransform>(handle.GetComponent<RectTransform>());
    // Setting the value to itself runs UpdateVisuals now that both rects are linked; without it
    // the fill would span the whole track until the next OnFrame.
    slider.SetValueWithoutNotify(slider.Value());
    return slider;
}

}  // namespace platform
