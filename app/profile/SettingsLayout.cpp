// The settings' objects: a header, the card with the sound switch, and the sign-out button.

#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "profile/SettingsUI.h"
#include "ui/Parts.h"

using Parts::FixHeight;
using Parts::Rect;
using platform::Object;

namespace {

constexpr float kHeaderHeight = 64;
constexpr float kScreenPadding = 16;
constexpr float kRowHeight = 72;
constexpr float kBadgeSize = 40;

// A card row: the topic's picture on a soft disc, its name and a note beside it.
Object& SettingRow(Object& column, const std::string& name, const std::string& sprite,
                   const std::string& title, const std::string& note) {
    // The children are placed by fixed offsets within this height, so the row height and the
    // offsets below have to change together.
    Object& row = Parts::Node(column, name);
    FixHeight(row, kRowHeight);
    // A corner radius of half the size, 20 of 40, turns the square panel into a disc.
    Object& badge = Parts::Panel(row, "badge", Theme::kSoft, kBadgeSize / 2);
    Rect(badge).SetFixed({0, 0.5f}, {0, 0}, {kBadgeSize, kBadgeSize});
    // An inset of 9 on each side leaves the icon 40 - 18 = 22 across.
    Rect(Parts::Icon(badge, "icon", sprite, Theme::kAccent)).SetStretch(platform::Insets::All(9));
    // The left inset, 40 + 14 = 54, clears the badge; the right one keeps the switch's width plus
    // 8 free for the control that Build adds to the row. The title spans 14 to 36 from the top and
    // the note 38 to 58, which leaves 14 below in a row of 72.
    Rect(Parts::Label(row, "title", title, Parts::kCardTitle))
        .SetTopStretch({.left = kBadgeSize + 14, .right = Parts::kSwitchSize.x + 8, .top = 14}, 22);
    Rect(Parts::Label(row, "note", note, Parts::kMutedCaption))
        .SetTopStretch({.left = kBadgeSize + 14, .right = Parts::kSwitchSize.x + 8, .top = 38}, 20);
    return row;
}

}  // namespace

SettingsUI& SettingsUI::Build(Object& parent) {
    Object& root = Parts::Screen(parent, "SettingsUI");
    Parts::Title(root, "Настройки");
    SettingsUI& view = root.AddComponent<SettingsUI>();

    Object& header = Parts::Node(root, "header");
    Rect(header).SetTopStretch({}, kHeaderHeight);
    Rect(Parts::Label(header, "titleText", "Настройки", Parts::kScreenTitle))
        .SetStretch({.left = kScreenPadding, .right = kScreenPadding});

    Object& column = Parts::Node(root, "content");
    // The column starts at 64 + 4 = 68, just under the header.
    Rect(column).SetStretch(
        {.left = kScreenPadding, .right = kScreenPadding, .top = kHeaderHeight + 4});
    Parts::Column(column, 16);

    Object& soundCard = Parts::Card(column, "soundCard", 0, platform::Insets::Symmetric(16));
    Object& sound = SettingRow(soundCard, "soundRow", "sound", "Звук", "Музыка и звуки нажатий");
    platform::Toggle& toggle = Parts::Switch(sound, "muteToggle");
    // Anchored at the edge opposite the badge, in the space that SettingRow's right inset keeps
    // clear of text.
    Rect(toggle).SetFixed({1, 0.5f}, {0, 0}, Parts::kSwitchSize);
    // The view only receives the controls here; SettingsUI::OnFirstFrame binds their handlers, so
    // both this field and exitBtn have to be set before that runs.
    view.muteToggle = &toggle;
    // The card is held to the height of its single row, so a second row would need this raised as
    // well.
    FixHeight(soundCard, kRowHeight);

    view.exitBtn = &Parts::Button(column, "exitBtn", "Выйти из аккаунта",
                                  {Theme::kCard, Theme::kError, 12, Theme::kBodySize, 48});
    return view;
}
