// The balance screen's objects: a header with the back button, a card with the balance, and
// the bundles on sale, one card each, in a scrolling column with a note on how paying goes.

#include "balance/BundlePanel.h"
#include "balance/MoneyUI.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "ui/Parts.h"
#include "ui/PoolObject.h"

using Parts::FixHeight;
using Parts::Rect;
using platform::Object;
using platform::UiFactory;
using platform::Weak;

namespace {

// Used both as the header's height and as the scroll area's top inset; the two must match or the
// list would overlap the header or leave a gap.
constexpr float kHeadHeight = 56;
constexpr float kEntryHeight = 72;
// Sets the width of the price pill and, through it, the right inset of the coin count.
constexpr float kPriceWidth = 132;

}  // namespace

// Makes one empty card: the widgets are created without values, and the panel gets weak references
// to them that Init later writes through. A widget whose reference is not set here would stay
// empty without an error.
std::shared_ptr<Object> BundlePanel::Build() {
    std::shared_ptr<Object> entry = Object::CreateDetached(kTemplateName);
    entry->AddComponent<platform::RectTransform>().SetTopStretch({}, kEntryHeight);
    // The same height goes to the rect and to the layout, since the card ends up in the column
    // that MoneyUI::Build makes for the bundles.
    FixHeight(*entry, kEntryHeight);
    // BundlesSection holds its cards as weak references to this component, so it has to sit on the
    // root.
    entry->AddComponent<PoolObject>();
    BundlePanel& panel = entry->AddComponent<BundlePanel>();

    Object& card = Parts::Panel(*entry, "card", Theme::kCard, Theme::kCardRadius);
    // The icon spans 16 to 52 from the left edge; the coin count starts at 64, which leaves a gap
    // of 12.
    Rect(Parts::Icon(card, "coinIcon", "coin")).SetFixed({0, 0.5f}, {16, 0}, {36, 36});
    platform::Text& coins = Parts::Label(
        card, "coinCount", "",
        {22, Theme::kTitle, platform::TextAlignment::MiddleLeft, platform::FontStyle::Bold});
    coins.SetWrap(false);
    // The right inset is 132 + 24 = 156, while the pill reaches 16 + 132 = 148 in from the edge,
    // so a long count ends 8 short of it.
    Rect(coins).SetStretch({.left = 64, .right = kPriceWidth + 24});
    panel.coinCount = Weak<platform::Text>(&coins);

    // The price and the rouble sign, centred together on a blue pill.
    Object& pill = Parts::Panel(card, "pricePill", Theme::kPrimary, 20);
    Rect(pill).SetFixed({1, 0.5f}, {-16, 0}, {kPriceWidth, 40});
    platform::HorizontalLayoutGroup& row = Parts::Row(pill, 4, platform::Insets::Symmetric(12));
    row.SetChildAlignment(platform::TextAlignment::MiddleCenter);
    // Without forced expansion the price and the sign are not spread over the pill's width, so
    // they can sit together in its centre.
    row.SetChildForceExpandWidth(false);
    const Parts::TextLook priceLook{18, Theme::kWhite, platform::TextAlignment::MiddleCenter,
                                    platform::FontStyle::Bold};
    platform::Text& sum = Parts::Label(pill, "price", "", priceLook);
    sum.SetWrap(false);
    sum.GetObject().AddComponent<platform::LayoutElement>();
    panel.price = Weak<platform::Text>(&sum);
    platform::Text& rouble = Parts::Label(pill, "currency", "₽", priceLook);
    rouble.SetWrap(false);
    rouble.GetObject().AddComponent<platform::LayoutElement>();

    // The whole card is the tap that buys the bundle.
    panel.button = Weak<platform::Button>(&Parts::TapArea(*entry, "button"));
    return entry;
}

// Builds the screen's tree and connects it to the view. The sections are plain members that know
// their widgets only through the weak references set here, so these must be in place before
// OnFirstFrame starts the sections.
MoneyUI& MoneyUI::Build(Object& parent) {
    Object& root = Parts::Screen(parent, "MoneyUI");
    Parts::Title(root, "Баланс");
    MoneyUI& view = root.AddComponent<MoneyUI>();

    Object& head = Parts::Node(root, "BalanceHead");
    Rect(head).SetTopStretch({}, kHeadHeight);
    platform::Button& back = Parts::IconButton(head, "prevStateButton", "back", Theme::kAccent);
    Rect(back).SetFixed({0, 0.5f}, {12, 0}, {36, 36});
    view.balanceHead.prevStateButton = Weak<platform::Button>(&back);
    platform::Text& title = Parts::Label(
        head, "title", "Баланс",
        {20, Theme::kTitle, platform::TextAlignment::MiddleCenter, platform::FontStyle::Bold});
    // The back button ends at 12 + 36 = 48, so an inset of 56 keeps the title clear of it; the
    // same inset on both sides keeps the title centred.
    Rect(title).SetStretch(platform::Insets::Symmetric(56));

    // ScrollView sets this pointer through its reference parameter, so the call must come before
    // anything is added to the column.
    Object* column = nullptr;
    platform::ScrollRect& scroll = UiFactory::ScrollView(root, "scroll", column);
    Rect(scroll).SetStretch({.top = kHeadHeight});
    // Relies on the column that ScrollView returns having a VerticalLayoutGroup, which sets the
    // padding and spacing of the cards below.
    auto* group = column->GetComponent<platform::VerticalLayoutGroup>();
    group->SetPadding({.left = 16, .right = 16, .top = 4, .bottom = 24});
    group->SetSpacing(12);

    Object& balanceCard = Parts::Card(*column, "BalanceSection", 4, platform::Insets::All(16));
    FixHeight(Parts::Label(balanceCard, "balanceTitle", "Ваш баланс", Parts::kMutedCaption), 20);
    platform::Text& balance = Parts::Label(
        balanceCard, "balance", "",
        {30, Theme::kTitle, platform::TextAlignment::MiddleLeft, platform::FontStyle::Bold});
    balance.SetWrap(false);
    FixHeight(balance, 48);
    // BalanceSection::Start writes through this reference and does nothing when it is not set.
    view.balanceSections.balance = Weak<platform::Text>(&balance);

    Object& bundles = Parts::Node(*column, "BundlesSection");
    Parts::Column(bundles, 10);
    FixHeight(Parts::Label(bundles, "bundlesTitle", "Пополнить баланс", Parts::kCardTitle), 28);
    // A node of its own for the pooled cards: the title stands before it and the note after it, so
    // cards added later stay between the two.
    Object& content = Parts::Node(bundles, "content");
    Parts::Column(content, 10);
    // Render puts the entries under this node; without it they would be filled but not placed.
    view.bundlesSection.content = Weak<Object>(&content);
    Parts::Label(bundles, "paymentNote",
                 "Оплата откроется в браузере. После оплаты вернитесь в приложение: монеты "
                 "появятся на балансе.",
                 Parts::kMutedCaption);
    return view;
}
