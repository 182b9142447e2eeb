/*
 * Drives the lesson screen through the app's test harness, from lesson JSON to the texts, layout,
 * dialogs, stored flags and analytics events a user's visit leaves behind. Most tests build a
 * lesson body as HTML, open it through the fixture and read the result from the live screen
 * objects. The first-visit flag is stored per profile and lesson and decides whether a video
 * dialog covers the screen, so tests that aren't about the dialog set it before opening. Several
 * tests open more than one lesson on the same screen, which checks that pooled entries, scroll
 * position and timers carry nothing over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/content/CatalogueFixture.h"
#include "content/LessonOpening.h"
#include "content/MyProgressBar.h"
#include "content/Termin.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "ui/FloatHashed.h"
#include "ui/StoreKeys.h"

namespace {

using nlohmann::json;

// The expected texts and game ids below spell this number out, as in "Урок 301" and "q-301", so
// they have to change along with it.
constexpr std::uint32_t kLessonId = 301;

// A plan of six items, two of them emphasised, and `terms` terms whose explanations wrap.
std::string LongBody(int terms) {
    std::string body = "<p>План урока:</p><ol>";
    // Items 3 and 6 are the emphasised ones and are short; the others carry a longer sentence.
    for (int i = 1; i <= 6; ++i) {
        body += i % 3 == 0 ? "<li><strong>Пункт " + std::to_string(i) + "</strong> плана</li>"
                           : "<li>Пункт " + std::to_string(i) +
                                 ": что изучает раздел и почему это важно для практики</li>";
    }
    body += "</ol>";
    for (int i = 1; i <= terms; ++i) {
        body += "<p><strong>Термин " + std::to_string(i) + "</strong> — объяснение";
        // The explanation repeats one to three times by i % 3: term 3 gets one phrase, term 1 two
        // and term 2 three, so neighbouring entries need different heights.
        for (int line = 0; line <= i % 3; ++line) {
            body += " в несколько строк: вещество, его действие, показания";
        }
        body += "</p>";
    }
    return body;
}

// Adds lesson bodies, simulated time and access to pooled terms to the catalogue fixture.
class LessonUITest : public CatalogueFixture {
protected:
    static json LessonJson(std::uint32_t id, const std::string& body) {
        // The single game gets five empty levels, so one level won is a fifth of the lesson. Its
        // uuid follows the lesson id, which lets a test name the game without reading it back.
        json lesson = Lesson(id, json::array({{{"gameType", "QUIZ"},
                                               {"uuid", "q-" + std::to_string(id)},
                                               {"levels", json::array({{}, {}, {}, {}, {}})}}}));
        lesson["title"] = "Урок " + std::to_string(id);
        lesson["body"] = body;
        return lesson;
    }
    // Opens the lesson as a tap on its open entry does.
    void Open(const json& lesson) {
        // The lesson opens on top of the shown tab, so GoToPreviousScreen has a screen to return
        // to.
        ShowTab();
        OpenLesson(LessonModel::FromJson(lesson));
        harness.StepFrames(1);
    }
    // Has to run before Open, since the flag decides at opening whether the dialog comes.
    void SkipFirstVisit(std::uint32_t id) {
        BoolHashed(LessonUI::FirstVisitKey(kProfileId, id)).SetValue(true);
    }
    // Simulated time in frames of a quarter second.
    void Advance(double seconds) {
        // Four seconds take 16 frames, and a length that is no multiple of 0.25 is rounded up to
        // the next frame. The small margin keeps a rounding error in the sum from adding a frame.
        for (double t = 0; t < seconds - 1e-9; t += 0.25) {
            harness.Engine().StepSimulated(0.25);
        }
    }
    static platform::Rect RectOf(platform::Object& object) {
        return object.GetComponent<platform::RectTransform>()->WorldRect();
    }
    // Entries stand in the order of the body's paragraphs, so index 9 is the tenth term.
    Termin& TermAt(std::size_t index) {
        return *lessonScreen->lessonContent.poolObjects.at(index)
                    ->GetObject()
                    .GetComponent<Termin>();
    }
};

TEST_F(LessonUITest, OpeningShowsTheTitlePlanAndEveryTermWhole) {
    SkipFirstVisit(kLessonId);
    Open(LessonJson(kLessonId, LongBody(10)));
    ASSERT_TRUE(HomeManagerUI::menuManager->IsCurrent<LessonState>());
    EXPECT_EQ(container->CurrentLessonId, kLessonId);
    EXPECT_EQ(lessonScreen->Model().id, kLessonId);
    // A reference, so the checks after the second lesson opens read that lesson's content through
    // it.
    const LessonContent& content = lessonScreen->lessonContent;
    EXPECT_EQ(content.header->GetText(), "Урок 301");
    const std::string plan = content.description->GetText();
    EXPECT_TRUE(plan.starts_with("1. Пункт 1: что")) << plan;
    // The list becomes plain numbered lines: the third item's strong tag turns into b, and a line
    // break separates it from its neighbours.
    EXPECT_NE(plan.find("\n3. <b>Пункт 3</b> плана\n4. "), std::string::npos) << plan;
    EXPECT_TRUE(plan.ends_with("6. <b>Пункт 6</b> плана")) << plan;
    // Stops the test here when the count is wrong, before the indexing below relies on it.
    ASSERT_EQ(content.poolObjects.size(), 10u);
    EXPECT_EQ(content.poolObjects[0]->GetObject().Name(), "Termin(Pool)");
    EXPECT_EQ(TermAt(9).termin->GetText(), "Термин 10");
    EXPECT_TRUE(TermAt(9).description->GetText().starts_with("Термин 10 — объяснение"));

    // One layout pass settles the nested content: every text is as high as it needs at its
    // width, every block lies below the one before it, the games button comes last.
    harness.StepFrames(1);
    platform::Object& column = lessonScreen->scrolledObj->GetObject();
    for (platform::Text* text : column.GetComponentsInChildren<platform::Text>(false)) {
        const platform::Rect rect = RectOf(text->GetObject());
        // The height is compared with what the text needs at the width it actually got, so a
        // wrapped line that is cut off fails. Half a unit is left for rounding.
        EXPECT_GE(rect.height + 0.5f, text->PreferredHeightAt(rect.width))
            << text->GetObject().Name();
    }
    // Starts at the column's own top edge, so the first block may not stick out above it. World y
    // grows downwards here: a block's lower edge is y + height.
    float bottom = RectOf(column).y;
    for (const auto& child : column.Children()) {
        // Hidden blocks are passed over, as they take no part in the order.
        if (child->ActiveSelf()) {
            const platform::Rect rect = RectOf(*child);
            EXPECT_GE(rect.y + 0.5f, bottom) << child->Name();
            bottom = rect.y + rect.height;
        }
    }
    for (const auto& entry : content.poolObjects) {
        const platform::Rect card = RectOf(entry->GetObject());
        for (platform::Text* text :
             entry->GetObject().GetComponentsInChildren<platform::Text>(false)) {
            const platform::Rect rect = RectOf(text->GetObject());
            // A text can be high enough and still run out of its card, which the height check
            // above would not notice.
            EXPECT_LE(rect.y + rect.height, card.y + card.height + 0.5f);
        }
    }
    // Scrolled to the end, the games button is in view.
    lessonScreen->scrollRect->SetVerticalNormalizedPosition(0);
    harness.StepFrames(1);
    const platform::Rect viewport = lessonScreen->scrollRect->viewport->WorldRect();
    const platform::Rect button = RectOf(lessonScreen->gamesButton->GetObject());
    EXPECT_GE(button.y, viewport.y);
    EXPECT_LE(button.y + button.height, viewport.y + viewport.height + 0.5f);

    // Another lesson gives the entries back it does not need; without a plan, none is shown.
    HomeManagerUI::menuManager->GoToPreviousScreen();
    SkipFirstVisit(302);
    Open(LessonJson(302, "<p><strong>Доза</strong> — количество вещества</p><p>Без термина</p>"));
    // The pool held ten entries for the first lesson; a count of two shows the other eight went
    // back.
    ASSERT_EQ(content.poolObjects.size(), 2u);
    EXPECT_FALSE(content.planBlock->ActiveSelf());
    EXPECT_EQ(TermAt(0).termin->GetText(), "Доза");
    // A paragraph without an emphasised start has no term, so its heading is hidden and the whole
    // text goes to the description.
    EXPECT_FALSE(TermAt(1).termin->GetObject().ActiveSelf());
    EXPECT_EQ(TermAt(1).description->GetText(), "Без термина");
    // Left scrolled to its end, the screen shows the next lesson from the top.
    EXPECT_FLOAT_EQ(lessonScreen->scrolledObj->AnchoredPosition().y, 0);
}

TEST_F(LessonUITest, TheFirstVisitDialogComesUntilItsButtonIsPressed) {
    struct Step {
        std::int64_t profile;
        bool dialog;
        bool watch;  // the dialog's button; otherwise the Back key
    };
    // The rows share the stored flags, so their order matters. Back leaves the flag unset and the
    // dialog returns in row two; its button sets the flag, so row three shows none. Profile 43 has
    // its own flag and sees the dialog again.
    const Step steps[] = {{kProfileId, true, false},
                          {kProfileId, true, true},
                          {kProfileId, false, false},
                          {43, true, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE("profile " + std::to_string(s.profile) + (s.watch ? ", watch" : ", back"));
        // The profile is switched before opening because the flag's key is built from its id.
        harness.ProfileHolder().profile->id = s.profile;
        Open(LessonJson(kLessonId, ""));
        ASSERT_EQ(harness.ShownDialog(), s.dialog ? "videoModal" : "");
        if (s.dialog) {
            EXPECT_EQ(harness.Modal().videoModal.titleText->GetText(), "Урок 301");
            EXPECT_EQ(harness.Modal().videoModal.descText->GetText(), "Видео-урок");
            if (s.watch) {
                AppTestHarness::Click(harness.Modal().videoModal.button);
                harness.StepFrames(1);
            } else {
                harness.PressBack();
            }
            EXPECT_EQ(harness.ShownDialog(), "");
            // The Back key closed only the dialog.
            EXPECT_TRUE(HomeManagerUI::menuManager->IsCurrent<LessonState>());
        }
        // Expected by row: false, true, true, false. The third is true because the button was
        // pressed in the second.
        EXPECT_EQ(BoolHashed(LessonUI::FirstVisitKey(s.profile, kLessonId)).Value(),
                  s.watch || !s.dialog);
        HomeManagerUI::menuManager->GoToPreviousScreen();
    }
}

TEST_F(LessonUITest, TheGamesListAndBackLeaveAndViewOnceWithoutReloading) {
    AnalyticsComponent::Instance->GameStart();
    const json lesson = LessonJson(kLessonId, LongBody(3));
    // The section's request is answered with this same lesson, so the list entry tapped below
    // opens it. The answer has to be scripted before the section opens.
    server.Script("/api/v1/lessons", {200, json::array({lesson}).dump()});
    SetProgress({kLessonId});
    harness.ProfileHolder().progress->availableGames = {"q-301"};
    // Both first-visit dialogs, the section's and the lesson's, are switched off, as either would
    // cover the buttons this test taps.
    BoolHashed(SectionUI::FirstVisitKey(kProfileId, 5)).SetValue(true);
    SkipFirstVisit(kLessonId);
    OpenSection(SectionOf(5));
    ASSERT_TRUE(SectionShows(1));
    harness.Tap(ShownLook<LessonPanel>(section->poolObjects[0])
                    ->GetObject()
                    .GetComponent<platform::Button>());
    ASSERT_TRUE(HomeManagerUI::menuManager->IsCurrent<LessonState>());
    // Taken once the lesson is open. An equal count after the games list shows that coming back
    // sent no new request.
    const std::size_t lessonRequests = RequestsTo("/api/v1/lessons");
    // Kept to compare identity later: the same pool entry after the return means the content was
    // not rebuilt.
    const platform::Weak<PoolObject> firstTerm = lessonScreen->lessonContent.poolObjects.at(0);

    // These four seconds are the first visit's whole duration, reported when the games list opens.
    Advance(4);
    lessonScreen->scrollRect->SetVerticalNormalizedPosition(0);
    harness.Tap(lessonScreen->gamesButton);
    ASSERT_TRUE(HomeManagerUI::menuManager->IsCurrent<GamesState>());
    ASSERT_EQ(games->poolObjects.size(), 1u);
    ASSERT_EQ(EventsNamed("Duration of the lesson").size(), 1u);
    EXPECT_EQ(EventsNamed("Duration of the lesson")[0].params.back(),
              (platform::AnalyticsParam{"Duration", std::int64_t{4}}));

    // Time in the games list must not count. The second event reports 6; had the clock run on, it
    // would be 11 or more.
    Advance(5);
    harness.Tap(games->videoPanel);
    ASSERT_TRUE(HomeManagerUI::menuManager->IsCurrent<LessonState>());
    EXPECT_EQ(lessonScreen->lessonContent.poolObjects.at(0), firstTerm);
    EXPECT_EQ(RequestsTo("/api/v1/lessons"), lessonRequests);
    EXPECT_EQ(harness.ShownDialog(), "");

    // The time counts from the return; the section shows the level won meanwhile.
    Advance(6);
    // One of the game's five levels is won, which gives the 20% expected on the section's card.
    FloatHashed(StoreKeys::GameLevel(kProfileId, "q-301")).SetValue(1);
    harness.Tap(lessonScreen->lessonHead.prevStateButton);
    ASSERT_TRUE(HomeManagerUI::menuManager->IsCurrent<SectionState>());
    const auto durations = EventsNamed("Duration of the lesson");
    ASSERT_EQ(durations.size(), 2u);
    EXPECT_EQ(durations[1].params.back(), (platform::AnalyticsParam{"Duration", std::int64_t{6}}));
    EXPECT_EQ(ShownLook<LessonPanel>(section->poolObjects[0])->progressBar->Text(), "20% Пройдено");
}

TEST_F(LessonUITest, BodiesPastTheParsersBoundsOpenWithWhatFits) {
    std::string paragraphs;
    // Stops at the first paragraph that reaches 1 MiB, so the body exceeds it by less than one
    // paragraph.
    while (paragraphs.size() < 1024 * 1024) {
        paragraphs += "<p><strong>Термин</strong> — объяснение</p>";
    }
    std::string nested;
    // None of these elements is closed, so the paragraph added after them sits 10,000 levels deep.
    for (int i = 0; i < 10000; ++i) {
        nested += "<div>";
    }
    nested += "<p>глубоко</p>";
    struct Case {
        const char* name;
        std::string body;
        std::size_t terms;
    };
    // The cases run on one screen, so the pool also has to shrink from its maximum to none. With
    // the closing tags missing, the one paragraph after the list still counts as a term.
    const Case cases[] = {
        // Thousands of terms within the parser's size bound: the first ones are shown.
        {"1 MB of paragraphs", paragraphs, LessonContent::kMaxTermins},
        {"10 000 nested elements", nested, 0},
        {"unclosed tags", "<ol><li>Один<li><strong>Два</ol><p><strong>Доза — это", 1},
        {"empty", "", 0},
    };
    // Raised before each use, giving lessons 401 to 404, so each case has its own first-visit
    // flag.
    std::uint32_t id = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkipFirstVisit(++id);
        Open(LessonJson(id, c.body));
        ASSERT_TRUE(HomeManagerUI::menuManager->IsCurrent<LessonState>());
        EXPECT_EQ(lessonScreen->lessonContent.poolObjects.size(), c.terms);
        // Whatever the parser drops, the way on to the games has to stay visible.
        EXPECT_TRUE(lessonScreen->gamesButton->GetObject().ActiveInHierarchy());
        HomeManagerUI::menuManager->GoToPreviousScreen();
    }
}

}  // namespace
