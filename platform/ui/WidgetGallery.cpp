/*
 * Builds a scrolling column of titled cards, one per family of widgets, with fixed sample content
 * in states such as disabled, checked or marked wrong. BuildWidgetGallery creates the canvas and
 * the scroll view, then hands the scroll content to the card builders, whose call order is the
 * order in the column. Each builder gets its panel from Card, adds widgets through UiFactory and
 * fixes heights with Height where a widget needs one. Labels placed directly in a card are left to
 * size themselves.
 */
#include "platform/ui/WidgetGallery.h"

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiTheme.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace platform {

namespace {

using T = UiTheme;

// Adds a new LayoutElement on each call, so call it once per object. An object that also needs a
// width sets both on one element, as `square` in PictureCard does.
void Height(Object& o, float height) {
    o.AddComponent<LayoutElement>().SetPreferredHeight(height);
}

// A white card whose height follows what is put into it.
Object& Card(Object& parent, const std::string& name, const std::string& title) {
    Object& card = UiFactory::Panel(parent, name, T::card, T::cardRadius);
    auto& group = card.AddComponent<VerticalLayoutGroup>();
    group.SetPadding({16, 16, 16, 16});
    group.SetSpacing(12);
    UiFactory::Label(card, "Title", title, 18, T::ink, TextAlignment::UpperLeft, FontStyle::Bold);
    return card;
}

// A horizontal strip of fixed height whose children are stretched to fill it both ways. A caller
// that wants them at their preferred width turns the width expansion off again, as PictureCard
// does.
Object& Row(Object& parent, const std::string& name, float height) {
    Object& row = UiFactory::Node(parent, name);
    auto& group = row.AddComponent<HorizontalLayoutGroup>();
    group.SetSpacing(12);
    group.SetChildForceExpandWidth(true);
    group.SetChildForceExpandHeight(true);
    Height(row, height);
    return row;
}

// A picture made here, so the gallery needs no asset: a teal-to-blue diagonal gradient.
std::shared_ptr<Texture> Gradient() {
    auto texture = Texture::Blank(96, 96);
    SDL_Surface* s = texture ? texture->Surface() : nullptr;
    // A null texture is passed on to the caller, and one whose surface is missing or cannot be
    // locked is returned unpainted.
    if (s == nullptr || SDL_LockSurface(s) != 0) {
        return texture;
    }
    for (int y = 0; y < s->h; ++y) {
        // The pitch is in bytes and may exceed the width times the pixel size, so the row offset
        // is added to a byte pointer before the cast. Writing Uint32 values requires a four-byte
        // pixel format.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            // Runs from 0 at the top left to 1 at the bottom right; the largest x + y is (w - 1) +
            // (h - 1), hence the -2. For 96 by 96 that is 190 / 190. Halfway, red is 2 + (69 - 2)
            // * 0.5 = 35.5, cut to 35.
            float t = static_cast<float>(x + y) / static_cast<float>(s->w + s->h - 2);
            auto mix = [t](int a, int b) { return static_cast<Uint8>(a + (b - a) * t); };
            row[x] =
                SDL_MapRGBA(s->format, mix(T::accent.r, T::primary.r),
                            mix(T::accent.g, T::primary.g), mix(T::accent.b, T::primary.b), 255);
        }
    }
    SDL_UnlockSurface(s);
    texture->MarkChanged();
    return texture;
}

// None of these labels gets a fixed height: the card has to grow with its wrapped text, which is
// what the last label shows.
void TextCard(Object& content) {
    Object& card = Card(content, "TextCard", "Текст");
    UiFactory::Label(card, "Rich", "«Привет, <b>мир</b>»", 20, T::ink);
    UiFactory::Label(card, "Colored",
                     "<color=#02617D>Бирюзовый</color>, <color=#45B7FA>голубой</color> и "
                     "<color=#FF4949>красный</color>; <i>курсив</i>, <size=22>крупно</size>",
                     16, T::body);
    UiFactory::Label(card, "References",
                     "&laquo;Фармакология&raquo; &mdash; 12&nbsp;уроков, 5&times;2 &plusmn; 1&deg;",
                     16, T::body);
    UiFactory::Label(card, "Muted",
                     "Длинный текст переносится по словам и растягивает карточку по высоте: "
                     "карточка всегда такой высоты, какой требует её содержимое.",
                     14, T::muted);
}

void InputCard(Object& content) {
    Object& card = Card(content, "InputCard", "Поля ввода");
    InputField& name = UiFactory::Input(card, "editName", "Имя и фамилия");
    name.SetTextWithoutNotify("Иван Петров");
    Height(name.GetObject(), 48);
    Height(UiFactory::Input(card, "emailField", "Электронная почта", InputContentType::Email)
               .GetObject(),
           48);
    InputField& password =
        UiFactory::Input(card, "passwordField", "Пароль", InputContentType::Password);
    password.SetTextWithoutNotify("secret12");
    Height(password.GetObject(), 48);
    InputField& phone =
        UiFactory::Input(card, "inputField", "+7 (000) 000-00-00", InputContentType::Phone);
    phone.SetTextWithoutNotify("+7 (900) 123-45-67");
    // Relies on UiFactory::Input having put an Outline on the field: the result of GetComponent is
    // used unchecked, and only its colour changes.
    phone.GetObject().GetComponent<Outline>()->effectColor = T::error;  // a field marked wrong
    Height(phone.GetObject(), 48);
    UiFactory::Label(card, "phoneAlert", "* Введите корректный номер", 13, T::error);
    InputField& disabled = UiFactory::Input(card, "Disabled", "Недоступно");
    disabled.interactable = false;
    Height(disabled.GetObject(), 48);
}

void ChoiceCard(Object& content) {
    Object& card = Card(content, "ChoiceCard", "Выбор");
    Dropdown& country = UiFactory::Choice(
        card, "countryDropdown",
        {"Россия", "Казахстан", "Молдова", "Армения", "Беларусь", "Украина", "Таджикистан",
         "Туркменистан", "Азербайджан", "Грузия", "Киргизия", "Узбекистан"});
    Height(country.GetObject(), 48);
    Dropdown& off = UiFactory::Choice(card, "Disabled", {"Фармацевт"});
    off.interactable = false;
    Height(off.GetObject(), 48);

    Toggle& on =
        UiFactory::Checkbox(card, "policyToggle", "Я принимаю политику конфиденциальности");
    on.SetIsOnWithoutNotify(true);
    Height(on.GetObject(), 32);
    Height(UiFactory::Checkbox(card, "soundToggle", "Звук выключен").GetObject(), 32);
    Toggle& locked = UiFactory::Checkbox(card, "Disabled", "Недоступный переключатель");
    locked.SetIsOnWithoutNotify(true);
    locked.interactable = false;
    Height(locked.GetObject(), 32);

    Slider& slider = UiFactory::ProgressSlider(card, "Slider");
    slider.SetValueWithoutNotify(0.4f);
    Height(slider.GetObject(), 32);
}

void ButtonCard(Object& content) {
    Object& card = Card(content, "ButtonCard", "Кнопки");
    Height(UiFactory::TextButton(card, "getSmsButton", "Получить код", T::primary, T::white)
               .GetObject(),
           48);
    Button& disabled = UiFactory::TextButton(card, "Disabled", "Недоступно", T::primary, T::white);
    disabled.interactable = false;
    Height(disabled.GetObject(), 48);
    Object& row = Row(card, "Row", 44);
    // Filled with the card's own colour, so it needs the outline added below to stand out.
    Button& secondary = UiFactory::TextButton(row, "Secondary", "Назад", T::card, T::accent);
    Outline& border = secondary.GetObject().AddComponent<Outline>();
    border.effectColor = T::fieldBorder;
    border.cornerRadius = 12;
    UiFactory::TextButton(row, "Accent", "Профиль", T::accent, T::white);
    UiFactory::TextButton(card, "Link", "Политика конфиденциальности", T::transparent, T::primary,
                          0, 14);
    // The link is reached as the card's last child, so this must directly follow its creation; a
    // widget added in between would get the height instead.
    Height(*card.Children().back(), 24);
}

void ListCard(Object& content) {
    Object& card = Card(content, "ListCard", "Список");
    Object* entries = nullptr;
    ScrollRect& scroll = UiFactory::ScrollView(card, "scrollRect", entries);
    Height(scroll.GetObject(), 240);
    entries->GetComponent<VerticalLayoutGroup>()->SetSpacing(8);
    // Thirty entries of 44 with 29 gaps of 8 come to 1552, well beyond the view's 240, so the list
    // has to scroll. Thirty is also above the 16 children below which VisibleChildren does not
    // search by position.
    for (int i = 1; i <= 30; ++i) {
        Object& entry = UiFactory::Panel(*entries, "Entry", T::background, 10);
        Height(entry, 44);
        UiFactory::TapArea(entry, "button");
        UiFactory::Label(entry, "titleText", "Урок " + std::to_string(i), 15, T::ink)
            .GetObject()
            .GetComponent<RectTransform>()
            ->SetStretch(Insets::Symmetric(12));
        // Both labels stretch over the whole entry and are kept apart only by alignment. The
        // number cycles through the tens: entry 3 shows 30%, entries 10, 20 and 30 show 0%.
        UiFactory::Label(entry, "countText", std::to_string(i * 10 % 100) + "% Пройдено", 13,
                         T::muted, TextAlignment::MiddleRight)
            .GetObject()
            .GetComponent<RectTransform>()
            ->SetStretch(Insets::Symmetric(12));
    }
}

void GridCard(Object& content) {
    Object& card = Card(content, "GridCard", "Сетка");
    Object& grid = UiFactory::Node(card, "gridLayout");
    auto& cells = grid.AddComponent<GridLayoutGroup>();
    // Two columns of 155 with a gap of 12 take 322 across; the six titles make three rows, 3 * 96
    // + 2 * 12 = 312 high before any padding.
    cells.SetCellSize({155, 96});
    cells.SetSpacing({12, 12});
    cells.SetColumns(2);
    const char* titles[] = {"Первая помощь", "Фармакология", "Сестринское дело",
                            "Анатомия",      "Гигиена",      "Противовоспалительные средства"};
    int index = 0;
    for (const char* title : titles) {
        Object& cell = UiFactory::Panel(grid, "SectionPanel(Pool)", T::background, T::cardRadius);
        Text& name = UiFactory::Label(cell, "titleText", title, 14, T::ink,
                                      TextAlignment::UpperLeft, FontStyle::Bold);
        name.SetWordOverflow(WordOverflow::Shrink);  // a word wider than the tile is not cut
        // The bottom inset of 32 keeps the title clear of the count label, which sits at the lower
        // left.
        name.GetObject().GetComponent<RectTransform>()->SetStretch(
            {.left = 12, .right = 12, .top = 12, .bottom = 32});
        // `index` is raised here, before the lock test below reads it, so it counts from 1: the
        // first tile shows 3, the fourth 12.
        UiFactory::Label(cell, "countText", std::to_string(++index * 3) + " уроков", 13, T::muted,
                         TextAlignment::LowerLeft)
            .GetObject()
            .GetComponent<RectTransform>()
            ->SetStretch(Insets::All(12));
        // Added last so that it is drawn over both labels; an alpha of 170 out of 255 lets them
        // show through.
        Object& lock = UiFactory::Panel(cell, "lockPanel", {255, 255, 255, 170}, T::cardRadius);
        lock.SetActive(index == 4);  // one locked entry
    }
}

void PictureCard(Object& content) {
    Object& card = Card(content, "PictureCard", "Изображения");
    Object& row = Row(card, "Row", 96);
    // Turned off so that the squares keep their preferred width of 96 instead of being stretched
    // across the row.
    row.GetComponent<HorizontalLayoutGroup>()->SetChildForceExpandWidth(false);
    auto square = [&](const std::string& name) -> Object& {
        Object& holder = UiFactory::Node(row, name);
        auto& size = holder.AddComponent<LayoutElement>();
        size.SetPreferredWidth(96);
        size.SetPreferredHeight(96);
        return holder;
    };
    RawImage& rounded = UiFactory::Picture(square("Rounded"), "imagePhoto", 24);
    rounded.texture = Gradient();

    // A ring built from layers: a 96 square with radius 48 is a circle, the partial fill lies over
    // it, and a card-coloured hole covers the middle. Inset by 12 on each side, the hole is 96 -
    // 24 = 72 wide, so radius 36 makes it a circle too and leaves a band 12 wide.
    Object& ring = square("Radial");
    UiFactory::AddImage(ring, T::track, 48);
    Object& fill = UiFactory::Node(ring, "Fill");
    Image& progress = UiFactory::AddImage(fill, T::primary, 48);
    progress.radialFill = true;
    progress.fillAmount = 0.7f;
    Object& hole = UiFactory::Panel(ring, "Hole", T::card, 36);
    hole.GetComponent<RectTransform>()->SetStretch(Insets::All(12));
    UiFactory::Label(hole, "Percent", "70%", 16, T::accent, TextAlignment::MiddleCenter,
                     FontStyle::Bold);

    Object& plain = square("Plain");
    UiFactory::AddImage(plain, T::accent, 16);
    UiFactory::Label(plain, "Caption", "Без картинки", 12, T::white, TextAlignment::MiddleCenter);
}

}  // namespace

void BuildWidgetGallery() {
    Object& canvas = UiFactory::Canvas("WidgetGallery", 0);
    UiFactory::AddImage(canvas, T::background);
    Object* content = nullptr;
    UiFactory::ScrollView(canvas, "Gallery", content);
    // ScrollView must have set `content` and given it a VerticalLayoutGroup, as both are used
    // unchecked.
    auto* column = content->GetComponent<VerticalLayoutGroup>();
    column->SetPadding({16, 16, 24, 32});
    column->SetSpacing(16);
    UiFactory::Label(*content, "Heading", "Виджеты", 24, T::ink, TextAlignment::UpperLeft,
                     FontStyle::Bold);
    TextCard(*content);
    InputCard(*content);
    ChoiceCard(*content);
    ButtonCard(*content);
    ListCard(*content);
    GridCard(*content);
    PictureCard(*content);
}

}  // namespace platform
