/*
 * Checks the section screen against scripted server answers: its first-visit dialog, header, video
 * block and a lesson list that grows by pages. Each test scripts the lesson pages before the step
 * that requests them, then opens a section and reads the shown objects. The first-visit flag is
 * kept per profile and section, and a test that taps the screen sets it beforehand so that no
 * dialog is in the way.
 */
#include <gtest/gtest.h>

#include "app/content/CatalogueFixture.h"
#include "dialogs/ModalUI.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace {

class SectionUITest : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        // A default page of two lessons, with ids from 100, for tests that don't look at the list.
        // The base SetUp runs first, and a test can script another answer over this one.
        server.Script("/api/v1/lessons", {200, LessonPage(100, 2)});
    }
    void CloseDialog() {
        harness.Modal().HideUI();
        harness.StepFrames(1);
    }
};

TEST_F(SectionUITest, FirstVisitDialogOncePerProfileAndSection) {
    struct Step {
        std::int64_t profile;
        std::uint32_t section;
        bool dialog;
    };
    // Order matters, as the flags persist between steps: section 5 stays quiet on its second
    // opening, while section 6 and then profile 43 each get a dialog of their own.
    for (const Step& s : {Step{kProfileId, 5, true}, Step{kProfileId, 5, false},
                          Step{kProfileId, 6, true}, Step{43, 5, true}, Step{43, 5, false}}) {
        SCOPED_TRACE("profile " + std::to_string(s.profile) + ", section " +
                     std::to_string(s.section));
        harness.ProfileHolder().profile->id = s.profile;
        OpenSection(SectionOf(s.section));
        ASSERT_EQ(harness.ShownDialog(), s.dialog ? "videoModal" : "");
        if (s.dialog) {
            EXPECT_EQ(harness.Modal().videoModal.titleText->GetText(),
                      "Раздел " + std::to_string(s.section));
            EXPECT_EQ(harness.Modal().videoModal.descText->GetText(), "Вводный урок");
            CloseDialog();
        }
        // Here the flag is set even though the dialog was closed without its button, unlike the
        // lesson's, which waits for the press.
        EXPECT_TRUE(BoolHashed(SectionUI::FirstVisitKey(s.profile, s.section)).Value());
        HomeManagerUI::menuManager->GoToPreviousScreen();
    }
    // Spells the key out instead of building it, so a change of the stored format, which would
    // bring back dialogs already seen, fails here.
    EXPECT_TRUE(platform::PreferenceStore::Instance().HasKey(
        "BOOL_HASHED_Profile_43_Section_5_FirstVisit"));
}

TEST_F(SectionUITest, HeaderVideoBlockAndOrdinalsThatContinueAcrossPages) {
    BoolHashed(SectionUI::FirstVisitKey(kProfileId, 5)).SetValue(true);
    server.Script("/api/v1/lessons", {200, LessonPage(100, 20)});
    // Puts the catalogue under the section, which is where the back button has to lead at the end.
    ShowHome();
    OpenSection(SectionOf(5, 21));
    EXPECT_EQ(section->sectionHead.backButtonText->GetText(), "Раздел 5");
    EXPECT_EQ(section->sectionVideo.videoTitle->GetText(), "Раздел 5");
    EXPECT_EQ(section->sectionVideo.countText->GetText(), "21 уроков");
    ASSERT_TRUE(SectionShows(20));

    // The second page has to be scripted before the scroll to the end asks for it.
    server.Script("/api/v1/lessons", {200, LessonPage(200, 1)});
    harness.StepFrames(2);
    section->scrollRect->SetVerticalNormalizedPosition(0);
    ASSERT_TRUE(SectionShows(21));
    for (std::size_t i = 0; i < 21; ++i) {
        // Goes through every look of an entry, so a number left stale in one that isn't shown is
        // found too.
        for (LessonPanel* look : Looks<LessonPanel>(section->poolObjects[i])) {
            EXPECT_EQ(look->numberText->GetText(), "Урок " + std::to_string(i + 1));
            EXPECT_EQ(look->OrdinalNumber(), static_cast<int>(i + 1));
        }
    }
    // Entry 20 has id 200 but reads "Урок 21": the number comes from the place in the whole list,
    // not from the id or the place in its page.
    EXPECT_EQ(ShownLook<LessonPanel>(section->poolObjects[20])->Id, 200u);
    EXPECT_EQ(section->poolObjects[20]->GetObject().Name(), "LessonPanel(Pool)");

    // The video button shows the video dialog; its button closes it.
    section->scrollRect->SetVerticalNormalizedPosition(1);
    // The list was left at its end, so it is scrolled back to the top before the video button is
    // tapped.
    harness.Tap(section->sectionVideo.videoButton);
    ASSERT_EQ(harness.ShownDialog(), "videoModal");
    EXPECT_EQ(harness.Modal().videoModal.descText->GetText(), "Вводный урок");
    AppTestHarness::Click(harness.Modal().videoModal.button);
    harness.StepFrames(1);
    EXPECT_EQ(harness.ShownDialog(), "");

    // The back button goes back to the catalogue.
    harness.Tap(section->sectionHead.prevStateButton);
    EXPECT_TRUE(HomeManagerUI::menuManager->IsCurrent<HomeState>());
}

}  // namespace
