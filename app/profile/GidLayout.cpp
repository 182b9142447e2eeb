// The guide's objects: a header, then a scrolling column of cards, one per topic, each with
// its picture, and the button that leads to the profile at the end.

#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "profile/GidUI.h"
#include "ui/Parts.h"

using Parts::FixHeight;
using Parts::Rect;
using platform::Object;

namespace {

// Used twice: as the header's own height and as the scroll view's top inset, so the two always
// meet without overlapping.
constexpr float kHeaderHeight = 64;
constexpr float kScreenPadding = 16;
constexpr float kPictureHeight = 96;
// With the column's spacing on either side, cards stand 16 units apart.
constexpr float kCardGap = 16 - 2 * GidUI::kSpacing;

// One card's content. The name becomes the card object's name and the picture is the icon name
// handed to Parts::Icon; all four point at string literals, so nothing has to own them.
struct Topic {
    const char* name;
    const char* picture;
    const char* title;
    const char* text;
};

// Array order is the order of the cards on screen, and a new entry needs no other change to get
// its card. Figures in the texts, such as the 5 × 5 field and the 10 coins, are plain wording: a
// change to those rules has to be repeated here by hand.
constexpr Topic kTopics[] = {
    {"sectionsTopic", "guide_sections", "Разделы",
     "Во вкладке «Обучение» собраны разделы по темам: фармакология, первая помощь и другие. "
     "Откройте раздел, чтобы увидеть его уроки и вводное видео. Кнопка в углу показывает "
     "каталог списком или плиткой."},
    {"lessonsTopic", "guide_lessons", "Уроки",
     "В уроке есть план, термины с пояснениями и видео. Полоска под уроком показывает, сколько "
     "его игр уже пройдено, а галочка — что урок завершён. Урок с замком открывается за "
     "монеты: нажмите на замок, чтобы купить его."},
    {"gamesTopic", "guide_games", "Игры",
     "После урока закрепите знания в играх. В «Поиске слов» проведите пальцем по буквам поля "
     "5 × 5 и соберите спрятанные слова, в «Викторине» отметьте верные ответы. Время на игру "
     "ограничено: успейте, чтобы победить."},
    {"hintsTopic", "guide_hints", "Подсказки",
     "Если задание не даётся, возьмите подсказку: в «Поиске слов» она откроет первые буквы "
     "слова, в «Викторине» уберёт один неверный ответ. Подсказка стоит монет и доступна, "
     "когда на балансе не меньше 10 монет."},
    {"coinsTopic", "guide_coins", "Монеты",
     "Монеты нужны, чтобы открывать уроки и брать подсказки. Баланс виден в профиле; кнопка "
     "«Пополнить» ведёт к покупке монет, а промокод приносит бонусные баллы."},
    {"moderationTopic", "guide_moderation", "Проверка документов",
     "Уроки открываются после проверки документов. В профиле прикрепите фото диплома, бейджа "
     "или селфи в белом халате и отправьте их на проверку. Пока документы проверяют, в профиле "
     "горит «На проверке»; если фото не подошли, прикрепите новые."},
};

// A topic's card: its picture across the top, the title, and the text wrapped under it.
void TopicCard(Object& column, const Topic& topic) {
    Object& card = Parts::Card(column, topic.name, 8, platform::Insets::All(16));
    // The picture and the title get fixed heights, while the text below gets none, so the card's
    // height varies with the wrapped text.
    FixHeight(Parts::Icon(card, "picture", topic.picture), kPictureHeight);
    FixHeight(Parts::Label(card, "title", topic.title,
                           {18, Theme::kTitle, platform::TextAlignment::MiddleLeft,
                            platform::FontStyle::Bold}),
              26);
    Parts::Label(card, "text", topic.text, {15, Theme::kBody, platform::TextAlignment::UpperLeft});
}

}  // namespace

// Builds the fixed header first, then the scrolling column, and stores in the view the two
// references its methods need later: layoutGroup for ShowUI and goToProfileButton for
// OnFirstFrame.
GidUI& GidUI::Build(Object& parent) {
    Object& root = Parts::Screen(parent, "GidUI");
    Parts::Title(root, "Гид");
    GidUI& view = root.AddComponent<GidUI>();

    Object& header = Parts::Node(root, "header");
    Rect(header).SetTopStretch({}, kHeaderHeight);
    Rect(Parts::Label(header, "titleText", "Гид", Parts::kScreenTitle))
        .SetStretch({.left = kScreenPadding, .right = kScreenPadding});

    // Filled in by ScrollView as an out parameter; it is dereferenced below without a check, so
    // that call has to come first.
    Object* content = nullptr;
    platform::ScrollRect& scroll = platform::UiFactory::ScrollView(root, "scroll", content);
    Rect(scroll).SetStretch({.top = kHeaderHeight});
    content->SetName("layoutGroup");
    auto* group = content->GetComponent<platform::VerticalLayoutGroup>();
    // ShowUI sets this same constant again on each showing, and kCardGap is derived from it, so
    // change the spacing at kSpacing and not here.
    group->SetSpacing(kSpacing);
    // The side padding equals the title's insets in the header, which lines the column up with the
    // title.
    group->SetPadding({.left = kScreenPadding, .right = kScreenPadding, .top = 4, .bottom = 24});
    view.layoutGroup = group;

    Parts::Label(*content, "introText",
                 "Коротко о том, как устроено обучение: что где искать, как проходить уроки и "
                 "игры и зачем нужны монеты.",
                 {15, Theme::kBody, platform::TextAlignment::UpperLeft});
    for (const Topic& topic : kTopics) {
        // The gap is a child of the column, so the spacing applies on both sides of it: 5 + (16 -
        // 2 * 5) + 5 = 16 units between neighbours.
        Parts::Gap(*content, kCardGap);
        TopicCard(*content, topic);
    }
    Parts::Gap(*content, kCardGap);
    // Added to the column and not to the root, so the button scrolls with the cards and comes
    // after the last one.
    view.goToProfileButton =
        &Parts::Button(*content, "goToProfileButton", "Перейти в профиль", Parts::kPrimaryButton);
    return view;
}
