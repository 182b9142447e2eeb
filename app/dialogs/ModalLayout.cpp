/*
 * Builds the application's dialogs in code, on a canvas of their own, and gives ModalUI pointers
 * to the controls it works with. BuildModalUI makes the canvas, the host with its ModalUI
 * component and the backdrop, then calls one builder per dialog. A builder makes a Card, adds its
 * rows from top to bottom and stores the controls and the card object in the matching members of
 * ModalUI. The order of the calls inside a builder is therefore the order of the rows on the card.
 * Texts created empty here are to be filled in later.
 */
#include "dialogs/ModalLayout.h"

#include "dialogs/ModalUI.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "ui/Loader.h"
#include "ui/Parts.h"

using platform::Button;
using platform::ContentSizeFitter;
using platform::Object;
using platform::Text;
using platform::TextAlignment;

namespace {

// Above every screen canvas of both scenes.
constexpr int kSortOrder = 1000;
// The width is fixed and only the height adapts. With the card's padding of 24 on either side, 342
// leaves 294 for the content.
constexpr float kCardWidth = 342;

// A column whose height follows its content, its children centred.
ContentSizeFitter& FittedColumn(Object& object, float spacing, platform::Insets padding) {
    // Lays out the children first, then returns the fitter that sizes the object to them, so a
    // caller can keep it or change its mode.
    Parts::Column(object, spacing, padding).SetChildAlignment(TextAlignment::UpperCenter);
    return Parts::FitHeight(object);
}

// A white rounded card in the middle of the screen; its height follows its content.
Object& Card(Object& host, const std::string& name, ContentSizeFitter*& fitter) {
    Object& card = Parts::Shade(host, name, Theme::kCard, 16);
    // Anchored at the middle of the host. The height of 240 is only a starting value, since the
    // fitter added below sets the real one.
    Parts::Rect(card).SetFixed({0.5f, 0.5f}, {0, 0}, {kCardWidth, 240});
    // The screens behind an open dialog take no keys; Tab goes round the dialog's controls.
    Parts::KeepFocusInside(card);
    // Handed out through the reference for dialogs that keep their card's fitter among their
    // controls.
    fitter = &FittedColumn(card, 14, {.left = 24, .right = 24, .top = 28, .bottom = 24});
    return card;
}

// For dialogs that do not keep the fitter; the card still has one and follows its content.
Object& Card(Object& host, const std::string& name) {
    ContentSizeFitter* fitter = nullptr;
    return Card(host, name, fitter);
}

Text& Body(Object& card, const std::string& name, const std::string& text,
           Parts::TextLook look = Parts::kCentred) {
    return Parts::Label(card, name, text, look);
}

// A picture centred in a column row, at its own proportions.
void IconRow(Object& parent, const std::string& sprite, platform::Color tint, float height) {
    Parts::FixHeight(Parts::Icon(parent, "icon", sprite, tint), height);
}

// A game's time: the seconds as the game passes them, under a caption that says what they are.
Text& TimeLine(Object& card, const std::string& name) {
    // Added before the value so that it stands above it. Only the value's text is returned, as the
    // caption stays the same.
    Body(card, "timeCaption", "Время в секундах",
         {Theme::kSmallSize, Theme::kMuted, TextAlignment::MiddleCenter});
    return Body(card, name, "", {18, Theme::kAccent, TextAlignment::MiddleCenter});
}

// Builds the one dialog with both an optional action and technical detail. The message and the
// detail are empty here, and their controls are kept so that they can be set for each error.
void BuildError(ModalUI& modal, Object& host) {
    ContentSizeFitter* fitter = nullptr;
    Object& card = Card(host, "errorModal", fitter);
    ErrorModal& dialog = modal.errorModal;
    IconRow(card, "info", Theme::kError, 40);
    // Messages run to several lines: regular weight reads better than a bold title.
    dialog.descText = &Body(card, "descText", "", {17, Theme::kTitle, TextAlignment::MiddleCenter});
    dialog.detailButton =
        &Parts::Button(card, "detailButton", "Подробнее",
                       {Theme::kCard, Theme::kPrimary, 12, Theme::kSmallSize, 32});
    Text& detailText = Body(card, "detailText", "", {12, Theme::kMuted, TextAlignment::UpperLeft});
    detailText.SetRichText(false);  // the response text is shown as received
    // Starts inactive, so the detail takes no part in the card until it is switched on through the
    // pointer kept below.
    detailText.GetObject().SetActive(false);
    dialog.detailText = &detailText;
    Button& action =
        Parts::Button(card, "button", "Продолжить", Parts::kPrimaryButton, "buttonText");
    dialog.button = &action;
    // The label is found by name among the button's children, so this name must match the last
    // argument given to Parts::Button above; the result is used without a null test.
    dialog.buttonText = action.GetObject().FindChild("buttonText")->GetComponent<Text>();
    dialog.closeButton = &Parts::Button(card, "closeButton", "Закрыть", Parts::kSecondaryButton);
    // Mostly the dialog's one button; beside an action button it is the one that changes
    // nothing.
    Parts::PrimaryAction(card, *dialog.closeButton.Get());
    // The message and the detail change the card's height once they are set, so the fitter is
    // handed over along with them.
    dialog.contentSizeFitter = fitter;
    modal.errorModalObject = &card;
}

void BuildNoConnection(ModalUI& modal, Object& host) {
    Object& card = Card(host, "noConnectionModal");
    IconRow(card, "info", Theme::kAccent, 40);
    Parts::Label(card, "titleText", "Нет соединения", Parts::kDialogTitle);
    Body(card, "descText", "Проверьте подключение к интернету и попробуйте ещё раз");
    // The texts of this dialog are fixed, so the button is the one control that has to be kept.
    modal.noConnectionModal.checkButtoon =
        &Parts::Button(card, "checkButtoon", "Проверить соединение", Parts::kPrimaryButton);
    Parts::PrimaryAction(card, *modal.noConnectionModal.checkButtoon.Get());
    modal.noConnectionModalObject = &card;
}

void BuildWin(ModalUI& modal, Object& host) {
    Object& card = Card(host, "winModal");
    Parts::Label(card, "titleText", "Победа!", Parts::kDialogTitle);
    WinModal& dialog = modal.winModal;
    dialog.timeText = &TimeLine(card, "timeText");
    dialog.percentText = &Body(card, "percentText", "");
    // After a win, going back is the primary action and playing again the secondary one; BuildLose
    // turns both the order and the looks round.
    dialog.backButton = &Parts::Button(card, "backButton", "Назад", Parts::kPrimaryButton);
    dialog.retryButton = &Parts::Button(card, "retryButton", "Повторить", Parts::kSecondaryButton);
    Parts::PrimaryAction(card, *dialog.backButton.Get());
    modal.winModalObject = &card;
}

void BuildLose(ModalUI& modal, Object& host) {
    ContentSizeFitter* cardFitter = nullptr;
    // The card's fitter is kept here because the answer's length, and whether its block is shown,
    // change the height of the whole card.
    Object& card = Card(host, "loseModal", cardFitter);
    Parts::Label(card, "titleText", "Не получилось", Parts::kDialogTitle);
    LoseModal& dialog = modal.loseModal;
    dialog.timeText = &TimeLine(card, "timeText");
    dialog.percentText = &Body(card, "percentText", "");

    // The right answer on a tinted plate; it wraps over as many lines as it needs.
    Object& block = Parts::Shade(card, "containerCorrectAnswer", Theme::kBackground, 12);
    // A column inside the card's column, with its own padding so that the text keeps clear of the
    // edge of the plate.
    ContentSizeFitter& blockFitter =
        FittedColumn(block, 6, {.left = 14, .right = 14, .top = 12, .bottom = 12});
    // Only this block is switched to MinSize; the card and the answer text keep the mode that
    // FitHeight gave them.
    blockFitter.SetVerticalFit(platform::FitMode::MinSize);
    Body(block, "correctAnswerCaption",
         "Правильный ответ:", {Theme::kSmallSize, Theme::kMuted, TextAlignment::MiddleCenter});
    Text& answer = Body(block, "correctAnswerText", "",
                        {Theme::kBodySize, Theme::kTitle, TextAlignment::MiddleCenter});
    // The innermost of three nested fitters: the text sizes itself, the block follows the text and
    // the card follows the block. The dialog keeps all three, so that the sizes can be brought up
    // to date from the inside outwards after the answer changes.
    auto& answerFitter = Parts::FitHeight(answer.GetObject());
    dialog.correctAnswerText = &answer;
    dialog.correctAnswerTextFitter = &answerFitter;
    dialog.containerCorrectAnswer = &blockFitter;
    dialog.containerFitter = cardFitter;

    // Retry comes first and is the primary action here, the reverse of the dialog for a won game.
    dialog.retryButton = &Parts::Button(card, "retryButton", "Повторить", Parts::kPrimaryButton);
    dialog.backButton = &Parts::Button(card, "backButton", "Назад", Parts::kSecondaryButton);
    Parts::PrimaryAction(card, *dialog.retryButton.Get());
    modal.loseModalObject = &card;
}

void BuildVideo(ModalUI& modal, Object& host) {
    Object& card = Card(host, "videoModal");
    IconRow(card, "play", Theme::kPrimary, 44);
    VideoModal& dialog = modal.videoModal;
    // The title and the description are empty because they depend on the video offered; the
    // button's caption is fixed.
    dialog.titleText = &Parts::Label(card, "titleText", "", Parts::kDialogTitle);
    dialog.descText = &Body(card, "descText", "");
    dialog.button = &Parts::Button(card, "button", "Смотреть", Parts::kPrimaryButton);
    Parts::PrimaryAction(card, *dialog.button.Get());
    modal.videoModalObject = &card;
}

void BuildGid(ModalUI& modal, Object& host) {
    Object& card = Card(host, "gidModal");
    IconRow(card, "tab_guide", Theme::kAccent, 44);
    Parts::Label(card, "titleText", "Добро пожаловать!", Parts::kDialogTitle);
    Body(card, "descText",
         "В гиде коротко рассказано, как устроены разделы, уроки и игры. Загляните туда, "
         "чтобы быстрее освоиться");
    // The invitation's wording is fixed, so ModalUI needs nothing but this button and the card
    // object.
    modal.gidModal.checkButton =
        &Parts::Button(card, "checkButton", "Перейти к гиду", Parts::kPrimaryButton);
    Parts::PrimaryAction(card, *modal.gidModal.checkButton.Get());
    modal.gidModalObject = &card;
}

void BuildPromo(ModalUI& modal, Object& host) {
    Object& card = Card(host, "promoModal");
    Parts::Label(card, "titleText", "Промокод", Parts::kDialogTitle);
    Body(card, "descText", "Введите промокод, чтобы получить бонусные баллы",
         {Theme::kSmallSize, Theme::kBody, TextAlignment::MiddleCenter});
    PromoModal& dialog = modal.promoModal;
    platform::InputField& input =
        platform::UiFactory::Input(card, "promoInput", "Введите промокод");
    // The field comes from UiFactory and not from Parts, so it is given the primary button's
    // height explicitly to line up with the buttons below it.
    Parts::FixHeight(input, Parts::kPrimaryButton.height);
    dialog.promoInput = &input;
    dialog.submitButton = &Parts::Button(card, "submitButton", "Отправить", Parts::kPrimaryButton);
    dialog.closeButton = &Parts::Button(card, "closeButton", "Закрыть", Parts::kSecondaryButton);
    // The card is told of its first field and its primary action separately: typing belongs to the
    // input, confirming to the submit button.
    Parts::FirstField(card, input);
    Parts::PrimaryAction(card, *dialog.submitButton.Get());
    modal.promoModalObject = &card;
}

void BuildPromoResult(ModalUI& modal, Object& host) {
    // One card serves two stages, waiting and outcome. The loader and the container are separate
    // children of it, so either can be shown without the other.
    Object& card = Card(host, "promoResultModal");
    PromoResultModal& dialog = modal.promoResultModal;

    Loader& loader = Parts::Spinner(card, "loader", 56);
    Parts::FixHeight(loader.GetObject(), 96);
    dialog.loader = &loader;

    Object& container = Parts::Node(card, "container");
    // A nested column that groups the coin, the amount, the description and the button, so that
    // one switch on the container shows or hides them together. It has no padding because the card
    // already provides it.
    FittedColumn(container, 12, {});
    IconRow(container, "coin", Theme::kWhite, 48);
    // The amount is empty until a result is known. It is larger and bolder than the description
    // because it is the main news of the card.
    dialog.coins =
        &Parts::Label(container, "coins", "",
                      {32, Theme::kAccent, TextAlignment::MiddleCenter, platform::FontStyle::Bold});
    dialog.description = &Body(container, "description", "");
    dialog.submitButton =
        &Parts::Button(container, "submitButton", "Понятно", Parts::kPrimaryButton);
    // Pressed only once the outcome is shown: the button is hidden while the code is sent.
    Parts::PrimaryAction(card, *dialog.submitButton.Get());
    // Kept as an object, not as a component, because it is the whole group that gets switched.
    dialog.container = &container;
    modal.promoResultModalObject = &card;
}

}  // namespace

// Returns a reference to the component, which belongs to its host object on the canvas; the caller
// does not delete it.
ModalUI& BuildModalUI() {
    Object& canvas = platform::UiFactory::Canvas("ModalCanvas", kSortOrder);
    Object& hostObject = Parts::Node(canvas, "ModalUI");
    // Added before the builders run, because they write their pointers into its members.
    ModalUI& modal = hostObject.AddComponent<ModalUI>();
    modal.rectTransform = &Parts::Rect(hostObject);

    // Dims the screens and takes every tap meant for them while a dialog is open.
    Parts::Shade(hostObject, "backdrop", Theme::kBackdrop);

    // The cards are added after the backdrop so that they lie above it and can be tapped. No card
    // is switched off here; ModalUI controls them through the object pointers that the builders
    // stored.
    BuildVideo(modal, hostObject);
    BuildNoConnection(modal, hostObject);
    BuildWin(modal, hostObject);
    BuildLose(modal, hostObject);
    BuildError(modal, hostObject);
    BuildPromo(modal, hostObject);
    BuildPromoResult(modal, hostObject);
    BuildGid(modal, hostObject);
    return modal;
}
