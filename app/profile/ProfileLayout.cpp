// The profile screen's objects: a scrolling column of white cards (who the user is, the
// balance, the organization, the document photos) and the promo-code button.

#include "data/ImageUrl.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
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
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "profile/AttachmentImage.h"
#include "profile/ProfileUI.h"
#include "ui/LayoutTools.h"
#include "ui/Loader.h"
#include "ui/Theme.h"

using LayoutTools::PreferHeight;
using LayoutTools::Rect;
using platform::Object;
using platform::UiFactory;
using platform::Weak;

namespace {

constexpr float kPhotoSize = 96;
constexpr float kButtonHeight = 44;
constexpr platform::Color kSoft{234, 246, 254, 255};
constexpr platform::Color kPlaceholder{226, 236, 248, 255};
constexpr platform::Color kTransparent{0, 0, 0, 0};

platform::VerticalLayoutGroup& Column(Object& object, float spacing, platform::Insets padding) {
    auto& group = object.AddComponent<platform::VerticalLayoutGroup>();
    group.spacing = spacing;
    group.padding = padding;
    group.childControlWidth = true;
    group.childControlHeight = true;
    group.childForceExpandWidth = true;
    group.childForceExpandHeight = false;
    return group;
}

// A white rounded card in the screen's column; its height follows its content.
Object& Card(Object& parent, const std::string& name, float spacing = 8) {
    Object& card = UiFactory::Panel(parent, name, Theme::kCard, Theme::kCardRadius);
    card.GetComponent<platform::Image>()->raycastTarget = false;
    Column(card, spacing, {16, 16, 16, 16});
    return card;
}

platform::Text& Title(Object& parent, const std::string& name, const std::string& text) {
    platform::Text& label =
        UiFactory::Label(parent, name, text, Theme::kBodySize, Theme::kTitle,
                         platform::TextAlignment::MiddleLeft, platform::FontStyle::Bold);
    PreferHeight(label, 22);
    return label;
}

// Splits a row's width evenly between its children.
void Grow(Object& object) {
    auto& element = object.AddComponent<platform::LayoutElement>();
    element.preferredWidth = 0;
    element.flexibleWidth = 1;
}

Object& Row(Object& parent, const std::string& name, float height) {
    Object& row = UiFactory::Node(parent, name);
    auto& group = row.AddComponent<platform::HorizontalLayoutGroup>();
    group.spacing = 8;
    group.childControlWidth = true;
    group.childControlHeight = true;
    group.childForceExpandWidth = true;
    group.childForceExpandHeight = true;
    PreferHeight(row, height);
    return row;
}

platform::Button& RowButton(Object& row, const std::string& name, const std::string& label,
                            platform::Color background, platform::Color text) {
    platform::Button& button = UiFactory::TextButton(row, name, label, background, text, 12, 15);
    Grow(button.GetObject());
    return button;
}

// A raw image stays see-through until its picture has arrived, so the placeholder under it
// shows instead of a blank box.
void ShowWhenLoaded(platform::RawImage& picture, ImageUrl& url) {
    picture.color = kTransparent;
    Weak<platform::RawImage> target(&picture);
    url.Loaded.AddOnPropertyChange([target](const bool& loaded) {
        if (platform::RawImage* p = target.Get()) {
            p->color = loaded ? Theme::kWhite : kTransparent;
        }
    });
}

// A turning spinner, hidden until something waits.
Object& Spinner(Object& parent, const std::string& name, float size, platform::Color tint) {
    Object& spinner = UiFactory::Node(parent, name);
    platform::Image& image = UiFactory::Icon(spinner, "spinnerImage", "spinner", tint);
    image.raycastTarget = false;
    Rect(image).SetFixed({0.5f, 0.5f}, {0, 0}, {size, size});
    Loader& loader = spinner.AddComponent<Loader>();
    loader.loaderImage = Weak<platform::RectTransform>(&Rect(image));
    spinner.SetActive(false);
    return spinner;
}

void BuildInfo(Object& column, ProfileUI& view) {
    ProfileInfoSection& info = view.infoSection;
    Object& card = Card(column, "infoSection");

    // The photo row: the round photo in the middle, the hint button on the left and the
    // edit/save button on the right.
    Object& photoRow = UiFactory::Node(card, "photoRow");
    PreferHeight(photoRow, kPhotoSize + 8);

    Object& frame = UiFactory::Panel(photoRow, "photoFrame", kPlaceholder, kPhotoSize / 2);
    Rect(frame).SetFixed({0.5f, 0}, {0, 4}, {kPhotoSize, kPhotoSize});
    frame.GetComponent<platform::Image>()->raycastTarget = false;
    platform::Image& avatar = UiFactory::Icon(frame, "avatar", "avatar", Theme::kWhite);
    avatar.raycastTarget = false;
    avatar.cornerRadius = kPhotoSize / 2;

    platform::RawImage& photo = UiFactory::Picture(frame, "imagePhoto", kPhotoSize / 2);
    photo.cover = true;
    ImageUrl& photoUrl = photo.GetObject().AddComponent<ImageUrl>();
    ShowWhenLoaded(photo, photoUrl);
    photo.GetObject().AddComponent<platform::Button>().targetGraphic =
        Weak<platform::Graphic>(&photo);
    info.imagePhoto = Weak<ImageUrl>(&photoUrl);

    Object& cameraBadge = UiFactory::Panel(frame, "cameraBadge", Theme::kPrimary, 15);
    Rect(cameraBadge).SetFixed({1, 1}, {2, 2}, {30, 30});
    cameraBadge.GetComponent<platform::Image>()->raycastTarget = false;
    platform::Image& cameraIcon = UiFactory::Icon(cameraBadge, "cameraIcon", "camera");
    cameraIcon.raycastTarget = false;
    Rect(cameraIcon).SetStretch(platform::Insets::All(7));

    info.loader = Weak<Object>(&Spinner(frame, "loader", 40, Theme::kPrimary));

    platform::Button& hint =
        UiFactory::IconButton(photoRow, "imageInfoButton", "info", Theme::kAccent);
    Rect(hint).SetFixed({0, 0}, {0, 0}, {28, 28});
    info.imageInfoButton = Weak<platform::Button>(&hint);

    Object& editButton = UiFactory::Panel(photoRow, "editButton", Theme::kPrimary, 20);
    Rect(editButton).SetFixed({1, 0}, {0, 0}, {40, 40});
    auto& edit = editButton.AddComponent<platform::Button>();
    edit.targetGraphic = Weak<platform::Graphic>(editButton.GetComponent<platform::Image>());
    info.editButton = Weak<platform::Button>(&edit);
    platform::Image& editImage = UiFactory::Icon(editButton, "editButtonImage", "edit");
    editImage.raycastTarget = false;
    Rect(editImage).SetStretch(platform::Insets::All(10));
    info.editButtonImage = Weak<platform::Image>(&editImage);
    info.buttonSprite = {platform::Sprite::Load("Images/edit"),
                         platform::Sprite::Load("Images/save")};

    Object& hintPanel = UiFactory::Panel(card, "imageInfoButtonPanel", kSoft, 10);
    hintPanel.GetComponent<platform::Image>()->raycastTarget = false;
    PreferHeight(hintPanel, 60);
    platform::Text& hintText = UiFactory::Label(
        hintPanel, "hintText",
        "Нажмите на фото, чтобы выбрать новое из галереи. Размер файла — не больше 20МБ.",
        Theme::kSmallSize, Theme::kAccent);
    Rect(hintText).SetStretch(platform::Insets::Symmetric(12, 8));
    hintPanel.SetActive(false);
    info.imageInfoButtonPanel = Weak<Object>(&hintPanel);

    // The read-only block.
    Object& infoView = UiFactory::Node(card, "infoView");
    Column(infoView, 2, {});
    platform::Text& name =
        UiFactory::Label(infoView, "fullName", "", 20, Theme::kTitle,
                         platform::TextAlignment::MiddleCenter, platform::FontStyle::Bold);
    PreferHeight(name, 30);
    platform::Text& phone = UiFactory::Label(infoView, "phone", "", Theme::kBodySize, Theme::kBody,
                                             platform::TextAlignment::MiddleCenter);
    PreferHeight(phone, 22);
    platform::Text& specialization =
        UiFactory::Label(infoView, "specialization", "", Theme::kBodySize, Theme::kAccent,
                         platform::TextAlignment::MiddleCenter);
    PreferHeight(specialization, 22);
    info.infoView = Weak<Object>(&infoView);
    info.fullName = Weak<platform::Text>(&name);
    info.phone = Weak<platform::Text>(&phone);
    info.specialization = Weak<platform::Text>(&specialization);

    // The edit block: the name in a frame coloured by the name check, and the
    // specialization.
    Object& editView = UiFactory::Node(card, "editView");
    Column(editView, 6, {});
    platform::Text& nameLabel =
        UiFactory::Label(editView, "editNameLabel", "ФИО", Theme::kSmallSize, Theme::kMuted);
    PreferHeight(nameLabel, 20);
    Object& border =
        UiFactory::Panel(editView, "editNameBorder", Theme::kMuted, Theme::kCardRadius - 2);
    border.GetComponent<platform::Image>()->raycastTarget = false;
    PreferHeight(border, 48);
    platform::InputField& nameField = UiFactory::Input(border, "editName", "Введите ФИО");
    Rect(nameField).SetStretch(platform::Insets::All(1.5f));
    // The frame behind the field shows the name check; the field's own border would hide it.
    if (auto* outline = nameField.GetObject().GetComponent<platform::Outline>()) {
        outline->effectColor = kTransparent;
    }
    if (auto* image = nameField.GetObject().GetComponent<platform::Image>()) {
        image->cornerRadius = Theme::kCardRadius - 3.5f;
    }
    platform::Text* placeholder = nameField.placeholder.Get();
    if (placeholder != nullptr) {
        placeholder->GetObject().SetName("editNamePlaceholder");
    }
    platform::Text& specializationLabel = UiFactory::Label(
        editView, "editSpecializationLabel", "Специализация", Theme::kSmallSize, Theme::kMuted);
    PreferHeight(specializationLabel, 20);
    const auto& list = ProfileInfoSection::Specializations();
    platform::Dropdown& dropdown = UiFactory::Choice(
        editView, "editSpecialization", std::vector<std::string>(list.begin(), list.end()));
    PreferHeight(dropdown, 48);
    editView.SetActive(false);
    info.editView = Weak<Object>(&editView);
    info.editName = Weak<platform::InputField>(&nameField);
    info.editSpecialization = Weak<platform::Dropdown>(&dropdown);
    info.editNameLabel = Weak<platform::Text>(&nameLabel);
    info.editNameBorder = Weak<platform::Image>(border.GetComponent<platform::Image>());
    info.editNamePlaceholder = Weak<platform::Text>(placeholder);
}

void BuildBalance(Object& column, ProfileUI& view) {
    ProfileBalanceSection& section = view.balanceSection;
    Object& card = Card(column, "sectionObject", 4);
    platform::Text& title =
        UiFactory::Label(card, "balanceTitle", "Баланс", Theme::kSmallSize, Theme::kMuted);
    PreferHeight(title, 20);
    Object& row = UiFactory::Node(card, "balanceRow");
    PreferHeight(row, 44);
    platform::Text& balance =
        UiFactory::Label(row, "balance", "", 24, Theme::kTitle, platform::TextAlignment::MiddleLeft,
                         platform::FontStyle::Bold);
    balance.wrap = false;
    Rect(balance).SetStretch({.right = 140});
    platform::Button& button = UiFactory::TextButton(row, "balanceButton", "Пополнить",
                                                     Theme::kPrimary, Theme::kWhite, 12, 15);
    Rect(button).SetFixed({1, 0.5f}, {0, 0}, {130, 40});
    section.balance = Weak<platform::Text>(&balance);
    section.balanceButton = Weak<platform::Button>(&button);
    section.sectionObject = Weak<Object>(&card);
}

void BuildOrganization(Object& column, ProfileUI& view) {
    ProfileOrganizationSection& section = view.organizationSection;
    Object& card = Card(column, "organizationSection", 6);
    platform::Text& title = UiFactory::Label(card, "organizationTitle", "Организация",
                                             Theme::kSmallSize, Theme::kMuted);
    PreferHeight(title, 20);

    Object& search = UiFactory::Node(card, "organizationSearch");
    Column(search, 8, {});
    platform::Text& none =
        UiFactory::Label(search, "noOrganization", "Вы пока не состоите в организации",
                         Theme::kBodySize, Theme::kBody);
    PreferHeight(none, 22);
    platform::Button& searchButton = UiFactory::TextButton(
        search, "searchButton", "Найти организацию", kSoft, Theme::kAccent, 12, 15);
    PreferHeight(searchButton, kButtonHeight);
    section.organizationSearch = Weak<Object>(&search);
    section.searchButton = Weak<platform::Button>(&searchButton);

    Object& shown = UiFactory::Node(card, "viewTitleOrganization");
    PreferHeight(shown, 40);
    platform::Text& name =
        UiFactory::Label(shown, "organizationName", "", 18, Theme::kTitle,
                         platform::TextAlignment::MiddleLeft, platform::FontStyle::Bold);
    Rect(name).SetStretch({.right = 48});
    Object& edit = UiFactory::Panel(shown, "editButton", kSoft, 18);
    Rect(edit).SetFixed({1, 0.5f}, {0, 0}, {36, 36});
    auto& editButton = edit.AddComponent<platform::Button>();
    editButton.targetGraphic = Weak<platform::Graphic>(edit.GetComponent<platform::Image>());
    platform::Image& editIcon = UiFactory::Icon(edit, "editIcon", "edit", Theme::kAccent);
    editIcon.raycastTarget = false;
    Rect(editIcon).SetStretch(platform::Insets::All(9));
    shown.SetActive(false);
    section.viewTitleOrganization = Weak<Object>(&shown);
    section.organizationName = Weak<platform::Text>(&name);
    section.editButton = Weak<platform::Button>(&editButton);
}

void BuildAttachments(Object& column, ProfileUI& view) {
    ProfileAttachmentSection& section = view.attachmentsSection;
    Object& card = UiFactory::Panel(column, "attachmentsSection", Theme::kCard, Theme::kCardRadius);
    card.GetComponent<platform::Image>()->raycastTarget = false;
    auto& group = Column(card, ProfileAttachmentSection::kSpacing, {16, 16, 16, 16});
    section.verticalLayoutGroup = Weak<platform::VerticalLayoutGroup>(&group);

    Title(card, "attachmentsTitle", "Документы");
    platform::Text& about = UiFactory::Label(
        card, "attachmentsHint",
        "Прикрепите фото документа, бейджа или селфи в халате: после проверки откроются уроки.",
        Theme::kSmallSize, Theme::kBody);
    about.wrap = true;

    // The status badge: a coloured pill whose width follows its text.
    Object& badgeRow = UiFactory::Node(card, "alertRow");
    auto& rowGroup = badgeRow.AddComponent<platform::HorizontalLayoutGroup>();
    rowGroup.childControlWidth = false;
    rowGroup.childControlHeight = true;
    rowGroup.childForceExpandWidth = false;
    rowGroup.childForceExpandHeight = true;
    rowGroup.padding = {0, 0, 4, 4};
    PreferHeight(badgeRow, 38);
    Object& badge = UiFactory::Panel(badgeRow, "alertAttachmentBackground", Theme::kError, 15);
    badge.GetComponent<platform::Image>()->raycastTarget = false;
    Rect(badge).SetFixed({0, 0}, {0, 0}, {120, 30});
    auto& badgeGroup = badge.AddComponent<platform::HorizontalLayoutGroup>();
    badgeGroup.padding = {14, 14, 0, 0};
    badgeGroup.childControlWidth = true;
    badgeGroup.childControlHeight = true;
    badgeGroup.childForceExpandHeight = true;
    auto& fitter = badge.AddComponent<platform::ContentSizeFitter>();
    fitter.horizontalFit = platform::FitMode::PreferredSize;
    platform::Text& badgeText =
        UiFactory::Label(badge, "alertAttachmentText", "", Theme::kSmallSize, Theme::kWhite,
                         platform::TextAlignment::MiddleCenter, platform::FontStyle::Bold);
    badgeText.wrap = false;
    badgeText.GetObject().AddComponent<platform::LayoutElement>();
    badge.SetActive(false);
    section.alertAttachmentBackground =
        Weak<platform::Image>(badge.GetComponent<platform::Image>());
    section.alertAttachmentText = Weak<platform::Text>(&badgeText);
    section.alertAttachmentFitter = Weak<platform::ContentSizeFitter>(&fitter);

    // The photos, three to a row.
    Object& content = UiFactory::Node(card, "contentAttachment");
    auto& grid = content.AddComponent<platform::GridLayoutGroup>();
    grid.cellSize = {100, 100};
    grid.spacing = {8, 8};
    grid.columns = 3;
    section.contentAttachment = Weak<Object>(&content);
    section.attachmentTemplate = AttachmentImage::Build;

    Object& spinner = Spinner(card, "loader", 32, Theme::kPrimary);
    PreferHeight(spinner, 40);
    section.loader = Weak<Object>(&spinner);

    Object& addRow = Row(card, "addControls", kButtonHeight);
    section.addAttachment = Weak<platform::Button>(
        &RowButton(addRow, "addAttachment", "Добавить фото", Theme::kPrimary, Theme::kWhite));
    section.cameraButton =
        Weak<platform::Button>(&RowButton(addRow, "cameraButton", "Камера", kSoft, Theme::kAccent));

    Object& applyRow = Row(card, "applyControls", kButtonHeight);
    section.applyChangesButton = Weak<platform::Button>(
        &RowButton(applyRow, "applyChangesButton", "Применить", Theme::kAccent, Theme::kWhite));
    section.cancelChangesButton = Weak<platform::Button>(
        &RowButton(applyRow, "cancelChangesButton", "Отменить", Theme::kBackground, Theme::kBody));

    // Edit mode shows the add and apply rows instead of the edit button.
    addRow.SetActive(false);
    applyRow.SetActive(false);
    section.turnOffObjects = {Weak<Object>(&addRow), Weak<Object>(&applyRow)};

    platform::Button& edit =
        UiFactory::TextButton(card, "editButton", "Редактировать", kSoft, Theme::kAccent, 12, 15);
    PreferHeight(edit, kButtonHeight);
    section.editButton = Weak<platform::Button>(&edit);
}

}  // namespace

std::shared_ptr<Object> AttachmentImage::Build() {
    std::shared_ptr<Object> entry = Object::CreateDetached("AttachmentImage");
    auto& rect = entry->AddComponent<platform::RectTransform>();
    rect.sizeDelta = {100, 100};
    platform::Image& placeholder = UiFactory::AddImage(*entry, kPlaceholder, 12);
    placeholder.raycastTarget = false;
    AttachmentImage& attachment = entry->AddComponent<AttachmentImage>();

    platform::Image& icon = UiFactory::Icon(*entry, "documentIcon", "document", Theme::kWhite);
    icon.raycastTarget = false;
    Rect(icon).SetStretch(platform::Insets::All(30));
    platform::RawImage& picture = UiFactory::Picture(*entry, "image", 12);
    picture.cover = true;
    picture.raycastTarget = false;
    ImageUrl& url = picture.GetObject().AddComponent<ImageUrl>();
    ShowWhenLoaded(picture, url);
    attachment.imageUrl = Weak<ImageUrl>(&url);

    attachment.loader = Weak<Object>(&Spinner(*entry, "loader", 28, Theme::kPrimary));

    Object& remove = UiFactory::Panel(*entry, "deleteButton", Theme::kError, 14);
    Rect(remove).SetFixed({1, 0}, {-4, 4}, {28, 28});
    auto& button = remove.AddComponent<platform::Button>();
    button.targetGraphic = Weak<platform::Graphic>(remove.GetComponent<platform::Image>());
    platform::Image& cross = UiFactory::Icon(remove, "cross", "close");
    cross.raycastTarget = false;
    Rect(cross).SetStretch(platform::Insets::All(8));
    Weak<AttachmentImage> self(&attachment);
    button.onClick.AddListener([self] {
        if (AttachmentImage* a = self.Get()) {
            a->DeleteImage();
        }
    });
    remove.SetActive(false);
    attachment.deleteButton = Weak<Object>(&remove);
    return entry;
}

ProfileUI& ProfileUI::Build(Object& parent) {
    Object& root = UiFactory::Panel(parent, "ProfileUI", Theme::kBackground);
    ProfileUI& view = root.AddComponent<ProfileUI>();

    platform::Text& heading =
        UiFactory::Label(root, "heading", "Профиль", Theme::kTitleSize, Theme::kTitle,
                         platform::TextAlignment::MiddleLeft, platform::FontStyle::Bold);
    Rect(heading).SetTopStretch(platform::Insets::Symmetric(20), 56);

    Object* column = nullptr;
    platform::ScrollRect& scroll = UiFactory::ScrollView(root, "scroll", column);
    Rect(scroll).SetStretch({.top = 56});
    auto* group = column->GetComponent<platform::VerticalLayoutGroup>();
    group->padding = {16, 16, 4, 24};
    group->spacing = 12;

    BuildInfo(*column, view);
    BuildBalance(*column, view);
    BuildOrganization(*column, view);
    BuildAttachments(*column, view);

    platform::Button& promo = UiFactory::TextButton(*column, "promoButton", "Ввести промокод",
                                                    Theme::kAccent, Theme::kWhite, 12, 16);
    PreferHeight(promo, 48);
    view.promoButton = Weak<platform::Button>(&promo);
    return view;
}
