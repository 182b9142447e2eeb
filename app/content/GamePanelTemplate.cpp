/*
 * Builds the detached object that serves as the template of game entries, and wires its parts into
 * the GamePanel that fills them later. The card is laid from back to front: background, picture,
 * texts, bar with play button, completion mark, lock. The type, title, description and picture set
 * here are more than filler, since the panel saves them at its first Init and shows them for games
 * of an unknown kind.
 */
#include "content/GamePanelTemplate.h"

#include "content/CatalogueLook.h"
#include "content/GamePanel.h"
#include "content/MyProgressBar.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "ui/Parts.h"
#include "ui/PoolObject.h"

using platform::Object;

namespace {

constexpr float kPadding = 16;
constexpr float kPictureSize = 88;
constexpr platform::Vec2 kPlaySize{132, 40};

void Texts(Object& card, GamePanel& panel) {
    Object& texts = Parts::Node(card, "texts");
    // The texts start at 16 * 2 + 88 = 120, one padding to the right of the picture. The 40 on the
    // right keeps them clear of the completion mark, which reaches 12 + 24 = 36 in from that edge.
    Parts::Rect(texts).SetTopStretch({.left = kPadding * 2 + kPictureSize, .right = 40, .top = 14},
                                     kPictureSize + 4);
    Parts::Column(texts, 2);
    platform::Text& type = CatalogueLook::EntryNote(texts, "typeText", 13, Theme::kPrimary);
    type.SetFontStyle(platform::FontStyle::Bold);
    Parts::FixHeight(type, 18);
    panel.typeText = &type;
    platform::Text& title = CatalogueLook::EntryTitle(texts, 17);
    title.SetWrap(false);
    Parts::FixHeight(title, 24);
    panel.titleText = &title;
    platform::Text& desc = CatalogueLook::EntryNote(texts, "descText", 13, Theme::kMuted);
    // EntryNote turned wrapping off; the description needs several lines within its fixed height.
    desc.SetWrap(true);
    Parts::FixHeight(desc, 50);
    panel.descText = &desc;
}

// The bar and its caption along the bottom, the play button beside them.
void Footer(Object& card, GamePanel& panel) {
    MyProgressBar& bar = CatalogueLook::ProgressBar(card);
    auto& trackRect = Parts::Rect(bar.GetObject());
    trackRect.SetAnchorMin({0, 1});
    trackRect.SetAnchorMax({1, 1});
    trackRect.SetPivot({0, 1});
    // y runs downwards, with anchor 1 at the card's bottom, so -38 puts the track's top 38 above
    // that edge. The caption starts 12 lower and is 16 high, which leaves 10 beneath it.
    trackRect.SetAnchoredPosition({kPadding, -38});
    // The anchors span the card, so the width is given as what to take off: three paddings and the
    // button, 48 + 132 = 180. A card 358 wide leaves a bar of 178.
    trackRect.SetSizeDelta({-(kPadding * 3 + kPlaySize.x), CatalogueLook::kProgressBarHeight});
    Parts::Rect(*bar.progressText)
        .SetTopStretch({.top = CatalogueLook::kProgressBarHeight + 4}, 16);
    panel.progressBar = &bar;

    // Decoration: the whole card is the entry's tap area, its play button included.
    Object& play = Parts::Panel(card, "startButton", Theme::kPrimary, kPlaySize.y / 2);
    Parts::Rect(play).SetFixed({1, 1}, {-kPadding, -kPadding}, kPlaySize);
    platform::Text& label = Parts::Label(
        play, "startButtonText", GamePanel::kPlay,
        {15, Theme::kWhite, platform::TextAlignment::MiddleCenter, platform::FontStyle::Bold});
    label.SetWrap(false);
    panel.startButtonText = &label;
}

}  // namespace

std::shared_ptr<Object> BuildGamePanelTemplate() {
    std::shared_ptr<Object> root = Object::CreateDetached(kGamePanelTemplateName);
    Parts::Rect(*root).SetTopStretch({}, kGamePanelHeight);
    platform::Image& background =
        platform::UiFactory::AddImage(*root, Theme::kCard, Theme::kCardRadius);
    auto& button = root->AddComponent<platform::Button>();
    button.targetGraphic = &background;
    root->AddComponent<PoolObject>();
    auto& panel = root->AddComponent<GamePanel>();

    // Until a kind is shown: what an entry of a game the application does not know keeps.
    platform::Image& logo = Parts::Icon(*root, "logo", "placeholder", Theme::kWhite);
    Parts::Rect(logo).SetFixed({0, 0}, {kPadding, kPadding}, {kPictureSize, kPictureSize});
    panel.logo = &logo;
    Texts(*root, panel);
    // These setters write to the labels that Texts has just given to the panel, so they must come
    // after it.
    panel.SetType("Игра");
    panel.SetTitle("Мини-игра");
    panel.SetDescription("Эта игра откроется в новой версии приложения.");
    Footer(*root, panel);

    platform::Image& mark = Parts::Icon(*root, "completeObject", "check", Theme::kWhite);
    Parts::Rect(mark).SetFixed({1, 0}, {-12, 12}, {24, 24});
    // Hidden in the template, like the lock; Init decides about both for each game.
    mark.GetObject().SetActive(false);
    panel.completeObject = &mark.GetObject();

    // Laid last, over the whole card, taking its taps; the badge sits on the picture.
    Object& lock =
        CatalogueLook::LockShade(*root, "lockPanel", Theme::kCardRadius, {0, 0},
                                 {kPadding + kPictureSize / 2, kPadding + kPictureSize / 2});
    // The badge's centre is 16 + 88 / 2 = 60 from the left and from the top, the middle of the
    // picture.
    lock.SetActive(false);
    panel.lockPanel = &lock;
    // The panel's references to its parts are weak, so it is the returned root that the caller
    // must hold on to.
    return root;
}
