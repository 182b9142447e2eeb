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
#include "ui/LayoutTools.h"
#include "ui/Loader.h"
#include "ui/Theme.h"

using platform::Button;
using platform::ContentSizeFitter;
using platform::Object;
using platform::Text;
using platform::TextAlignment;
using platform::UiFactory;

namespace {

// Above every screen canvas of both scenes.
constexpr int kSortOrder = 1000;
constexpr float kCardWidth = 342;
constexpr float kCardPadding = 24;
constexpr float kButtonHeight = 48;
constexpr platform::Color kBackdrop{12, 24, 44, 150};
constexpr platform::Color kSecondaryButton{234, 244, 252, 255};

// A column that stacks its active children and takes the height they need.
ContentSizeFitter& Column(Object& object, float spacing, platform::Insets padding) {
    auto& group = object.AddComponent<platform::VerticalLayoutGroup>();
    group.spacing = spacing;
    group.padding = padding;
    group.childAlignment = TextAlignment::UpperCenter;
    group.childControlWidth = true;
    group.childControlHeight = true;
    group.childForceExpandWidth = true;
    group.childForceExpandHeight = false;
    auto& fitter = object.AddComponent<ContentSizeFitter>();
    fitter.verticalFit = platform::FitMode::PreferredSize;
    return fitter;
}

// A white rounded card in the middle of the screen; its height follows its content.
Object& Card(Object& host, const std::string& name, ContentSizeFitter*& fitter) {
    Object& card = UiFactory::Panel(host, name, Theme::kCard, 16);
    LayoutTools::Rect(card).SetFixed({0.5f, 0.5f}, {0, 0}, {kCardWidth, 240});
    fitter = &Column(card, 14, {kCardPadding, kCardPadding, 28, kCardPadding});
    return card;
}

Object& Card(Object& host, const std::string& name) {
    ContentSizeFitter* fitter = nullptr;
    return Card(host, name, fitter);
}

Text& Title(Object& card, const std::string& name, const std::string& text) {
    Text& title = UiFactory::Label(card, name, text, 22, Theme::kTitle, TextAlignment::MiddleCenter,
                                   platform::FontStyle::Bold);
    return title;
}

Text& Body(Object& card, const std::string& name, const std::string& text,
           float size = Theme::kBodySize, platform::Color color = Theme::kBody) {
    return UiFactory::Label(card, name, text, size, color, TextAlignment::MiddleCenter);
}

Button& PrimaryButton(Object& card, const std::string& name, const std::string& label) {
    Button& button =
        UiFactory::TextButton(card, name, label, Theme::kPrimary, Theme::kWhite, 12, 16);
    LayoutTools::PreferHeight(button, kButtonHeight);
    return button;
}

Button& SecondaryButton(Object& card, const std::string& name, const std::string& label) {
    Button& button =
        UiFactory::TextButton(card, name, label, kSecondaryButton, Theme::kAccent, 12, 16);
    LayoutTools::PreferHeight(button, kButtonHeight);
    return button;
}

// The button's label, renamed after the field that holds it when it has one of its own.
Text* LabelOf(Button& button, const std::string& newName = {}) {
    Object* label = button.GetObject().FindChild("Text");
    if (label == nullptr) {
        return nullptr;
    }
    if (!newName.empty()) {
        label->SetName(newName);
    }
    return label->GetComponent<Text>();
}

// A picture centred in a column row, at its own proportions.
void IconRow(Object& parent, const std::string& sprite, platform::Color tint, float height) {
    platform::Image& icon = UiFactory::Icon(parent, "icon", sprite, tint);
    icon.preserveAspect = true;
    LayoutTools::PreferHeight(icon, height);
}

Text& TimeLine(Object& card, const std::string& name) {
    return Body(card, name, "", 18, Theme::kAccent);
}

void BuildError(ModalUI& modal, Object& host) {
    ContentSizeFitter* fitter = nullptr;
    Object& card = Card(host, "errorModal", fitter);
    ErrorModal& dialog = modal.errorModal;
    IconRow(card, "info", Theme::kError, 40);
    // Messages run to several lines: regular weight reads better than a bold title.
    dialog.descText = &Body(card, "descText", "", 17, Theme::kTitle);
    Button& detail = UiFactory::TextButton(card, "detailButton", "Подробнее", Theme::kCard,
                                           Theme::kPrimary, 12, Theme::kSmallSize);
    LayoutTools::PreferHeight(detail, 32);
    dialog.detailButton = &detail;
    Text& detailText = Body(card, "detailText", "", 12, Theme::kMuted);
    detailText.alignment = TextAlignment::UpperLeft;
    detailText.richText = false;  // the response text is shown as received
    detailText.GetObject().SetActive(false);
    dialog.detailText = &detailText;
    Button& action = PrimaryButton(card, "button", "Продолжить");
    dialog.button = &action;
    dialog.buttonText = LabelOf(action, "buttonText");
    dialog.closeButton = &SecondaryButton(card, "closeButton", "Закрыть");
    dialog.contentSizeFitter = fitter;
    modal.errorModalObject = &card;
}

void BuildNoConnection(ModalUI& modal, Object& host) {
    Object& card = Card(host, "noConnectionModal");
    IconRow(card, "info", Theme::kAccent, 40);
    Title(card, "titleText", "Нет соединения");
    Body(card, "descText", "Проверьте подключение к интернету и попробуйте ещё раз");
    modal.noConnectionModal.checkButtoon =
        &PrimaryButton(card, "checkButtoon", "Проверить соединение");
    modal.noConnectionModalObject = &card;
}

void BuildWin(ModalUI& modal, Object& host) {
    Object& card = Card(host, "winModal");
    Title(card, "titleText", "Победа!");
    WinModal& dialog = modal.winModal;
    dialog.timeText = &TimeLine(card, "timeText");
    dialog.percentText = &Body(card, "percentText", "");
    dialog.backButton = &PrimaryButton(card, "backButton", "Назад");
    dialog.retryButton = &SecondaryButton(card, "retryButton", "Повторить");
    modal.winModalObject = &card;
}

void BuildLose(ModalUI& modal, Object& host) {
    ContentSizeFitter* cardFitter = nullptr;
    Object& card = Card(host, "loseModal", cardFitter);
    Title(card, "titleText", "Не получилось");
    LoseModal& dialog = modal.loseModal;
    dialog.timeText = &TimeLine(card, "timeText");
    dialog.percentText = &Body(card, "percentText", "");

    // The right answer on a tinted plate; it wraps over as many lines as it needs.
    Object& block = UiFactory::Panel(card, "containerCorrectAnswer", Theme::kBackground, 12);
    ContentSizeFitter& blockFitter = Column(block, 6, {14, 14, 12, 12});
    blockFitter.verticalFit = platform::FitMode::MinSize;
    Body(block, "correctAnswerCaption", "Правильный ответ:", Theme::kSmallSize, Theme::kMuted);
    Text& answer = Body(block, "correctAnswerText", "", Theme::kBodySize, Theme::kTitle);
    auto& answerFitter = answer.GetObject().AddComponent<ContentSizeFitter>();
    answerFitter.verticalFit = platform::FitMode::PreferredSize;
    dialog.correctAnswerText = &answer;
    dialog.correctAnswerTextFitter = &answerFitter;
    dialog.containerCorrectAnswer = &blockFitter;
    dialog.containerFitter = cardFitter;

    dialog.retryButton = &PrimaryButton(card, "retryButton", "Повторить");
    dialog.backButton = &SecondaryButton(card, "backButton", "Назад");
    modal.loseModalObject = &card;
}

void BuildVideo(ModalUI& modal, Object& host) {
    Object& card = Card(host, "videoModal");
    IconRow(card, "play", Theme::kPrimary, 44);
    VideoModal& dialog = modal.videoModal;
    dialog.titleText = &Title(card, "titleText", "");
    dialog.descText = &Body(card, "descText", "");
    dialog.button = &PrimaryButton(card, "button", "Смотреть");
    modal.videoModalObject = &card;
}

void BuildGid(ModalUI& modal, Object& host) {
    Object& card = Card(host, "gidModal");
    IconRow(card, "tab_guide", Theme::kAccent, 44);
    Title(card, "titleText", "Добро пожаловать!");
    Body(card, "descText",
         "В гиде коротко рассказано, как устроены разделы, уроки и игры. Загляните туда, "
         "чтобы быстрее освоиться");
    modal.gidModal.checkButton = &PrimaryButton(card, "checkButton", "Перейти к гиду");
    modal.gidModalObject = &card;
}

void BuildPromo(ModalUI& modal, Object& host) {
    Object& card = Card(host, "promoModal");
    Title(card, "titleText", "Промокод");
    Body(card, "descText", "Введите промокод, чтобы получить бонусные баллы", Theme::kSmallSize);
    PromoModal& dialog = modal.promoModal;
    platform::InputField& input = UiFactory::Input(card, "promoInput", "Введите промокод");
    LayoutTools::PreferHeight(input, kButtonHeight);
    dialog.promoInput = &input;
    dialog.submitButton = &PrimaryButton(card, "submitButton", "Отправить");
    dialog.closeButton = &SecondaryButton(card, "closeButton", "Закрыть");
    modal.promoModalObject = &card;
}

void BuildPromoResult(ModalUI& modal, Object& host) {
    Object& card = Card(host, "promoResultModal");
    PromoResultModal& dialog = modal.promoResultModal;

    Object& loaderObject = UiFactory::Node(card, "loader");
    LayoutTools::PreferHeight(loaderObject, 96);
    Loader& loader = loaderObject.AddComponent<Loader>();
    platform::Image& spinner =
        UiFactory::Icon(loaderObject, "loaderImage", "spinner", Theme::kPrimary);
    LayoutTools::Rect(spinner).SetFixed({0.5f, 0.5f}, {0, 0}, {56, 56});
    loader.loaderImage = &LayoutTools::Rect(spinner);
    dialog.loader = &loader;

    Object& container = UiFactory::Node(card, "container");
    Column(container, 12, {});
    IconRow(container, "coin", {255, 255, 255, 255}, 48);
    Text& coins = UiFactory::Label(container, "coins", "", 32, Theme::kAccent,
                                   TextAlignment::MiddleCenter, platform::FontStyle::Bold);
    dialog.coins = &coins;
    dialog.description = &Body(container, "description", "");
    dialog.submitButton = &PrimaryButton(container, "submitButton", "Понятно");
    dialog.container = &container;
    modal.promoResultModalObject = &card;
}

}  // namespace

ModalUI& BuildModalUI() {
    Object& canvas = UiFactory::Canvas("ModalCanvas", kSortOrder);
    Object& hostObject = UiFactory::Node(canvas, "ModalUI");
    ModalUI& modal = hostObject.AddComponent<ModalUI>();
    modal.rectTransform = &LayoutTools::Rect(hostObject);

    // Dims the screens and takes every tap meant for them while a dialog is open.
    Object& backdrop = UiFactory::Panel(hostObject, "backdrop", kBackdrop);
    if (auto* image = backdrop.GetComponent<platform::Image>()) {
        image->raycastTarget = true;
    }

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
