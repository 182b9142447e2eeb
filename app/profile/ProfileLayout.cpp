// The profile screen's objects: a scrolling column of white cards (who the user is, the
// balance, the organization, the document photos) and the promo-code button.

#include "data/ImageUrl.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Dropdown.h"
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
#include "ui/Bind.h"
#include "ui/ColumnGrid.h"
#include "ui/Loader.h"
#include "ui/Parts.h"

using Parts::FixHeight;
using Parts::Rect;
using platform::Object;
using platform::UiFactory;
using platform::Weak;

namespace {

// Half of this, 48, is used as the corner radius, which turns the square frame, avatar and photo
// into circles.
constexpr float kPhotoSize = 96;
constexpr platform::Insets kCardPadding = platform::Insets::All(16);

// A white rounded card in the screen's column; its height follows its content.
Object& Card(Object& parent, const std::string& name, float spacing = 8) {
    return Parts::Card(parent, name, spacing, kCardPadding);
}

// A row of buttons that share its width.
Object& ButtonRow(Object& parent, const std::string& name) {
    Object& row = Parts::Node(parent, name);
    Parts::Row(row, 8);
    // The height comes from the style of the card's single buttons, so rows and single buttons
    // line up.
    FixHeight(row, Parts::kCardButton.height);
    return row;
}

platform::Button& RowButton(Object& row, const std::string& name, const std::string& label,
                            platform::Color background, platform::Color text) {
    platform::Button& button = Parts::Button(row, name, label, {background, text, 12, 15});
    Parts::Grow(button.GetObject());
    return button;
}

// A raw image stays see-through until its picture has arrived, so the placeholder under it
// shows instead of a blank box.
void ShowWhenLoaded(platform::RawImage& picture, ImageUrl& url) {
    // This covers the time before Loaded first reports; the listener below takes over from there.
    picture.color = Theme::kTransparent;
    Weak<platform::RawImage> target(&picture);
    url.Loaded.AddOnPropertyChange([target](const bool& loaded) {
        // The handle is weak because the listener may outlive the picture. If Loaded turns false
        // again, the picture hides again and the placeholder shows.
        if (platform::RawImage* p = target.Get()) {
            p->color = loaded ? Theme::kWhite : Theme::kTransparent;
        }
    });
}

// A turning spinner, hidden until something waits.
Object& Spinner(Object& parent, float size) {
    Object& spinner = Parts::Spinner(parent, "loader", size).GetObject();
    spinner.SetActive(false);
    return spinner;
}

// Builds the card from top to bottom, since the order of creation is the order in the column, and
// gives infoSection weak handles to the parts it fills or toggles. Of infoView and editView, one
// is active at a time.
void BuildInfo(Object& column, ProfileUI& view) {
    ProfileInfoSection& info = view.infoSection;
    Object& card = Card(column, "infoSection");

    // The photo row: the round photo in the middle, the hint button on the left and the
    // edit/save button on the right.
    Object& photoRow = Parts::Node(card, "photoRow");
    // The extra 8 leaves 4 above and 4 below the photo: 4 + 96 + 4 = 104.
    FixHeight(photoRow, kPhotoSize + 8);

    Object& frame = Parts::Panel(photoRow, "photoFrame", Theme::kPhotoPlaceholder, kPhotoSize / 2);
    Rect(frame).SetFixed({0.5f, 0}, {0, 4}, {kPhotoSize, kPhotoSize});
    // Later children are drawn over earlier ones, so the order here matters: the avatar lies under
    // the photo and shows through until the picture loads, and the camera badge and the spinner
    // lie on top.
    platform::Image& avatar = Parts::Icon(frame, "avatar", "avatar");
    avatar.cornerRadius = kPhotoSize / 2;

    // The photo is the button that picks a new one.
    platform::RawImage& photo = UiFactory::Picture(frame, "imagePhoto", kPhotoSize / 2);
    photo.cover = true;
    ImageUrl& photoUrl = photo.GetObject().AddComponent<ImageUrl>();
    ShowWhenLoaded(photo, photoUrl);
    // ProfileInfoSection::Start looks this button up on the object of imagePhoto, so it must sit
    // on the same object as the ImageUrl.
    Parts::ButtonOn(photo.GetObject(), photo);
    info.imagePhoto = Weak<ImageUrl>(&photoUrl);

    Object& cameraBadge = Parts::Panel(frame, "cameraBadge", Theme::kPrimary, 15);
    // The radius of 15 is half of the side of 30, which makes the badge a circle. The inset of 7
    // on each side leaves 30 - 14 = 16 for the icon.
    Rect(cameraBadge).SetFixed({1, 1}, {2, 2}, {30, 30});
    Rect(Parts::Icon(cameraBadge, "cameraIcon", "camera")).SetStretch(platform::Insets::All(7));

    info.loader = Weak<Object>(&Spinner(frame, 40));

    platform::Button& hint = Parts::IconButton(photoRow, "imageInfoButton", "info", Theme::kAccent);
    Rect(hint).SetFixed({0, 0}, {0, 0}, {28, 28});
    info.imageInfoButton = Weak<platform::Button>(&hint);

    platform::Button& edit = Parts::IconButton(photoRow, "editButton", "editButtonImage", "edit",
                                               {Theme::kPrimary, Theme::kWhite, 20, 10});
    Rect(edit).SetFixed({1, 0}, {0, 0}, {40, 40});
    info.editButton = Weak<platform::Button>(&edit);
    // The name must match the icon name passed to IconButton above, or there is no child to take
    // the Image from.
    info.editButtonImage =
        edit.GetObject().FindChild("editButtonImage")->GetComponent<platform::Image>();
    // ChangeEdit picks from this pair by mode. The button is built with the "edit" icon, which
    // fits the view mode it starts in.
    info.buttonSprite = {platform::Sprite::Load("Images/edit"),
                         platform::Sprite::Load("Images/save")};

    Object& hintPanel = Parts::Panel(card, "imageInfoButtonPanel", Theme::kSoft, 10);
    // The panel belongs to the card's column, not to the photo row, so it needs a height of its
    // own there.
    FixHeight(hintPanel, 60);
    platform::Text& hintText = Parts::Label(
        hintPanel, "hintText",
        "Нажмите на фото, чтобы выбрать новое из галереи. Размер файла — не больше 20МБ.",
        {Theme::kSmallSize, Theme::kAccent});
    Rect(hintText).SetStretch(platform::Insets::Symmetric(12, 8));
    // The handler bound to imageInfoButton flips this state, so the first click opens the hint.
    hintPanel.SetActive(false);
    info.imageInfoButtonPanel = Weak<Object>(&hintPanel);

    // The read-only block.
    Object& infoView = Parts::Node(card, "infoView");
    // The labels are empty until SetInfo runs. Their fixed heights keep the block at 30 + 22 + 22
    // plus two gaps of 2, 78 in total, whatever the text.
    Parts::Column(infoView, 2);
    platform::Text& name = Parts::Label(
        infoView, "fullName", "",
        {20, Theme::kTitle, platform::TextAlignment::MiddleCenter, platform::FontStyle::Bold});
    FixHeight(name, 30);
    platform::Text& phone = Parts::Label(infoView, "phone", "", Parts::kCentred);
    FixHeight(phone, 22);
    platform::Text& specialization =
        Parts::Label(infoView, "specialization", "",
                     {Theme::kBodySize, Theme::kAccent, platform::TextAlignment::MiddleCenter});
    FixHeight(specialization, 22);
    info.infoView = Weak<Object>(&infoView);
    info.fullName = Weak<platform::Text>(&name);
    info.phone = Weak<platform::Text>(&phone);
    info.specialization = Weak<platform::Text>(&specialization);

    // The edit block: the name in a frame coloured by the name check, and the
    // specialization.
    Object& editView = Parts::Node(card, "editView");
    Parts::Column(editView, 6);
    platform::Text& nameLabel =
        Parts::Label(editView, "editNameLabel", "ФИО", Parts::kMutedCaption);
    FixHeight(nameLabel, 20);
    // CheckFields recolours this panel. What the user sees as a border is the strip of it that the
    // field on top leaves uncovered.
    Object& border =
        Parts::Panel(editView, "editNameBorder", Theme::kMuted, Theme::kCardRadius - 2);
    FixHeight(border, 48);
    platform::InputField& nameField = UiFactory::Input(border, "editName", "Введите ФИО");
    // The inset leaves a strip 1.5 wide on every side. The field's radius below is smaller by the
    // same 1.5 (2 + 1.5 = 3.5), so the inner and outer curves stay parallel.
    Rect(nameField).SetStretch(platform::Insets::All(1.5f));
    // The frame behind the field shows the name check; the field's own border would hide it.
    if (auto* outline = nameField.GetObject().GetComponent<platform::Outline>()) {
        outline->effectColor = Theme::kTransparent;
    }
    if (auto* image = nameField.GetObject().GetComponent<platform::Image>()) {
        image->cornerRadius = Theme::kCardRadius - 3.5f;
    }
    // The placeholder may be missing, so it is checked before renaming; CheckFields checks its
    // handle again before colouring it.
    platform::Text* placeholder = nameField.placeholder.Get();
    if (placeholder != nullptr) {
        placeholder->GetObject().SetName("editNamePlaceholder");
    }
    platform::Text& specializationLabel =
        Parts::Label(editView, "editSpecializationLabel", "Специализация", Parts::kMutedCaption);
    FixHeight(specializationLabel, 20);
    const auto& list = ProfileInfoSection::Specializations();
    // The options keep the order of the list, because SetInfo selects by position in it and
    // EditClick reads the position back.
    platform::Dropdown& dropdown = UiFactory::Choice(
        editView, "editSpecialization", std::vector<std::string>(list.begin(), list.end()));
    FixHeight(dropdown, 48);
    // Edit mode is about the name: it takes the keys, and Enter saves.
    Parts::FirstField(editView, nameField);
    Parts::PrimaryAction(editView, edit);
    // Hidden to match the section's initial editMode of false. ChangeEdit flips the flag and sets
    // both blocks from it, so the two have to agree at the start.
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
    FixHeight(Parts::Label(card, "balanceTitle", "Баланс", Parts::kMutedCaption), 20);
    Object& row = Parts::Node(card, "balanceRow");
    FixHeight(row, 44);
    platform::Text& balance = Parts::Label(
        row, "balance", "",
        {24, Theme::kTitle, platform::TextAlignment::MiddleLeft, platform::FontStyle::Bold});
    // The amount stays on one line, as the row has a fixed height of 44.
    balance.SetWrap(false);
    // Keeps the text clear of the button: 130 for its width and 10 for the gap.
    Rect(balance).SetStretch({.right = 140});
    platform::Button& button =
        Parts::Button(row, "balanceButton", "Пополнить", {Theme::kPrimary, Theme::kWhite, 12, 15});
    Rect(button).SetFixed({1, 0.5f}, {0, 0}, {130, 40});
    section.balance = Weak<platform::Text>(&balance);
    section.balanceButton = Weak<platform::Button>(&button);
    // The handle points to the whole card, so hiding it in ProfileBalanceSection::Start on iOS
    // takes the title and the button away too.
    section.sectionObject = Weak<Object>(&card);
}

// The card holds two alternative blocks: the search prompt, and the organization's name with its
// edit button. The second starts hidden, so the card opens with the prompt until the section
// switches them.
void BuildOrganization(Object& column, ProfileUI& view) {
    ProfileOrganizationSection& section = view.organizationSection;
    Object& card = Card(column, "organizationSection", 6);
    FixHeight(Parts::Label(card, "organizationTitle", "Организация", Parts::kMutedCaption), 20);

    Object& search = Parts::Node(card, "organizationSearch");
    Parts::Column(search, 8);
    FixHeight(
        Parts::Label(search, "noOrganization", "Вы пока не состоите в организации", Parts::kBody),
        22);
    platform::Button& searchButton =
        Parts::Button(search, "searchButton", "Найти организацию", Parts::kCardButton);
    section.organizationSearch = Weak<Object>(&search);
    section.searchButton = Weak<platform::Button>(&searchButton);

    Object& shown = Parts::Node(card, "viewTitleOrganization");
    FixHeight(shown, 40);
    platform::Text& name = Parts::Label(
        shown, "organizationName", "",
        {18, Theme::kTitle, platform::TextAlignment::MiddleLeft, platform::FontStyle::Bold});
    // Reserves 48 on the right: 36 for the edit button and 12 between it and the name.
    Rect(name).SetStretch({.right = 48});
    platform::Button& editButton = Parts::IconButton(shown, "editButton", "editIcon", "edit",
                                                     {Theme::kSoft, Theme::kAccent, 18, 9});
    Rect(editButton).SetFixed({1, 0.5f}, {0, 0}, {36, 36});
    shown.SetActive(false);
    section.viewTitleOrganization = Weak<Object>(&shown);
    section.organizationName = Weak<platform::Text>(&name);
    section.editButton = Weak<platform::Button>(&editButton);
}

void BuildAttachments(Object& column, ProfileUI& view) {
    ProfileAttachmentSection& section = view.attachmentsSection;
    Object& card = Parts::Panel(column, "attachmentsSection", Theme::kCard, Theme::kCardRadius);
    // Panel and Column are called directly because Card returns just the object, while the section
    // also needs the layout group.
    auto& group = Parts::Column(card, ProfileAttachmentSection::kSpacing, kCardPadding);
    section.verticalLayoutGroup = Weak<platform::VerticalLayoutGroup>(&group);

    FixHeight(Parts::Label(card, "attachmentsTitle", "Документы", Parts::kCardTitle), 22);
    Parts::Label(
        card, "attachmentsHint",
        "Прикрепите фото документа, бейджа или селфи в халате: после проверки откроются уроки.",
        Parts::kCaption);

    // The status badge: a coloured pill whose width follows its text.
    Object& badgeRow = Parts::Node(card, "alertRow");
    auto& rowGroup = Parts::Row(badgeRow, 0, {.top = 4, .bottom = 4});
    // The row must leave the badge's width alone, neither setting nor stretching it, because the
    // badge's own ContentSizeFitter sets it; otherwise two layouts would compete for one width.
    rowGroup.SetChildControlWidth(false);
    rowGroup.SetChildForceExpandWidth(false);
    // The badge's 30 plus the row's padding of 4 above and 4 below.
    FixHeight(badgeRow, 38);
    Object& badge = Parts::Panel(badgeRow, "alertAttachmentBackground", Theme::kError, 15);
    Rect(badge).SetFixed({0, 0}, {0, 0}, {120, 30});
    // This group gives the fitter a width to follow: the text plus 14 on each side, so a text 100
    // wide makes a pill of 128. The 120 set above is just a starting size.
    Parts::Row(badge, 0, platform::Insets::Symmetric(14));
    auto& fitter = badge.AddComponent<platform::ContentSizeFitter>();
    fitter.SetHorizontalFit(platform::FitMode::PreferredSize);
    platform::Text& badgeText =
        Parts::Label(badge, "alertAttachmentText", "",
                     {Theme::kSmallSize, Theme::kWhite, platform::TextAlignment::MiddleCenter,
                      platform::FontStyle::Bold});
    // With wrapping off, the preferred width is that of the full line, which the fitter needs to
    // fit the pill to the text.
    badgeText.SetWrap(false);
    badgeText.GetObject().AddComponent<platform::LayoutElement>();
    // Starts hidden, since a status may have no badge.
    badge.SetActive(false);
    section.alertAttachmentBackground =
        Weak<platform::Image>(badge.GetComponent<platform::Image>());
    section.alertAttachmentText = Weak<platform::Text>(&badgeText);
    section.alertAttachmentFitter = Weak<platform::ContentSizeFitter>(&fitter);

    // The photos, three to a row.
    Object& content = Parts::Node(card, "contentAttachment");
    auto& grid = content.AddComponent<ColumnGrid>();
    grid.SetCellSize({100, 100});
    // Three columns at this minimum, with two gaps of 8, take 3 * 72 + 2 * 8 = 232 across.
    grid.SetMinCellWidth(72);
    grid.SetSquareCells(true);
    grid.SetSpacing({8, 8});
    grid.SetColumns(3);
    section.contentAttachment = Weak<Object>(&content);
    // The function is stored, not called: the photos are not known yet, and each call builds a new
    // entry.
    section.attachmentTemplate = AttachmentImage::Build;

    Object& spinner = Spinner(card, 32);
    // The spinner is a child of the card's column, so while shown it takes a line of 40 between
    // the photos and the buttons.
    FixHeight(spinner, 40);
    section.loader = Weak<Object>(&spinner);

    Object& addRow = ButtonRow(card, "addControls");
    section.addAttachment = Weak<platform::Button>(
        &RowButton(addRow, "addAttachment", "Добавить фото", Theme::kPrimary, Theme::kWhite));
    section.cameraButton = Weak<platform::Button>(
        &RowButton(addRow, "cameraButton", "Камера", Theme::kSoft, Theme::kAccent));

    Object& applyRow = ButtonRow(card, "applyControls");
    section.applyChangesButton = Weak<platform::Button>(
        &RowButton(applyRow, "applyChangesButton", "Применить", Theme::kAccent, Theme::kWhite));
    section.cancelChangesButton = Weak<platform::Button>(
        &RowButton(applyRow, "cancelChangesButton", "Отменить", Theme::kBackground, Theme::kBody));

    // Edit mode shows the add and apply rows instead of the edit button.
    addRow.SetActive(false);
    applyRow.SetActive(false);
    // The rows are listed rather than their four buttons, so the camera button can be hidden on a
    // device without a camera and edit mode does not bring it back.
    section.turnOffObjects = {Weak<Object>(&addRow), Weak<Object>(&applyRow)};

    section.editButton = Weak<platform::Button>(
        &Parts::Button(card, "editButton", "Редактировать", Parts::kCardButton));
}

}  // namespace

// Builds one photo tile with no parent; the returned pointer keeps it alive until the caller
// places it. The layers go from bottom to top: background, document icon, picture, spinner, delete
// button.
std::shared_ptr<Object> AttachmentImage::Build() {
    std::shared_ptr<Object> entry = Object::CreateDetached("AttachmentImage");
    auto& rect = entry->AddComponent<platform::RectTransform>();
    rect.SetSizeDelta({100, 100});
    // The background takes no pointer input, so it does not catch touches meant for what lies
    // behind it.
    UiFactory::AddImage(*entry, Theme::kPhotoPlaceholder, 12).raycastTarget = false;
    AttachmentImage& attachment = entry->AddComponent<AttachmentImage>();

    // An inset of 30 on each side of a tile of 100 leaves 40 for the icon, which shows until the
    // picture loads over it.
    Rect(Parts::Icon(*entry, "documentIcon", "document")).SetStretch(platform::Insets::All(30));
    platform::RawImage& picture = Parts::Picture(*entry, "image", 12);
    picture.cover = true;
    ImageUrl& url = picture.GetObject().AddComponent<ImageUrl>();
    ShowWhenLoaded(picture, url);
    attachment.imageUrl = Weak<ImageUrl>(&url);

    attachment.loader = Weak<Object>(&Spinner(*entry, 28));

    platform::Button& remove = Parts::IconButton(*entry, "deleteButton", "cross", "close",
                                                 {Theme::kError, Theme::kWhite, 14, 8});
    Rect(remove).SetFixed({1, 0}, {-4, 4}, {28, 28});
    Bind(remove.onClick, attachment, &AttachmentImage::DeleteImage);
    // Tiles start without the delete button. The handle below refers to the button's object, so
    // the whole button can be switched on and off.
    remove.GetObject().SetActive(false);
    attachment.deleteButton = Weak<Object>(&remove.GetObject());
    return entry;
}

// Creates the view component before the cards, because the builders write their handles into its
// sections. Those handles have to be in place before the sections' Start methods bind the
// controls.
ProfileUI& ProfileUI::Build(Object& parent) {
    Object& root = Parts::Screen(parent, "ProfileUI");
    ProfileUI& view = root.AddComponent<ProfileUI>();
    Parts::Title(root, "Профиль");

    platform::Text& heading = Parts::Label(root, "heading", "Профиль", Parts::kScreenTitle);
    Rect(heading).SetTopStretch(platform::Insets::Symmetric(20), 56);

    Object* column = nullptr;
    // ScrollView sets `column` through its reference parameter; the cards go into that object, not
    // into the scroll view itself.
    platform::ScrollRect& scroll = UiFactory::ScrollView(root, "scroll", column);
    // The scroll area starts where the heading, 56 high, ends, so the heading stays in place while
    // the cards move.
    Rect(scroll).SetStretch({.top = 56});
    // Adjusts the layout group that the column already has instead of adding a second one.
    auto* group = column->GetComponent<platform::VerticalLayoutGroup>();
    group->SetPadding({.left = 16, .right = 16, .top = 4, .bottom = 24});
    group->SetSpacing(12);

    // The order of these calls is the order of the cards on the screen. The promo button is added
    // after them, so it scrolls with the column as its last item.
    BuildInfo(*column, view);
    BuildBalance(*column, view);
    BuildOrganization(*column, view);
    BuildAttachments(*column, view);

    view.promoButton = Weak<platform::Button>(&Parts::Button(
        *column, "promoButton", "Ввести промокод", {Theme::kAccent, Theme::kWhite, 12, 16, 48}));
    return view;
}
