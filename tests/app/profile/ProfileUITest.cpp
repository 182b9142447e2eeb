/*
 * Checks the profile screen as a whole: the guide offered on opening, what each section shows for
 * the held profile on different devices, and that hiding the screen ends a running upload. The
 * device platform is global state, so the test that changes it sets it before building the screen
 * and puts it back after each case.
 */
#include <gtest/gtest.h>

#include "ProfileScreenFixture.h"
#include "platform/core/Application.h"
#include "platform/ui/Button.h"

namespace {

TEST(ProfileUITest, TheGuideIsOfferedOnFirstOpeningUntilTheUserHasSeenIt) {
    for (const bool viewed : {false, true}) {
        SCOPED_TRACE(viewed ? "viewed" : "not viewed");
        ProfileScreen screen(ProfileScreen::SampleProfile(), viewed);
        EXPECT_EQ(screen.app.ShownDialog(), viewed ? "" : "gidModal");
    }
}

TEST(ProfileUITest, TheSectionsShowTheHeldProfile) {
    struct Case {
        platform::DevicePlatform device;
        std::string organization;
    };
    // Each row varies two independent things at once: the device decides whether the coins are
    // shown, the organization title decides which organization block is.
    const Case cases[] = {
        {platform::DevicePlatform::Android, ""},
        {platform::DevicePlatform::IOS, "Городская больница №1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::Application::PlatformName(c.device));
        platform::Application::SetPlatform(c.device);
        ProfileModel profile = ProfileScreen::SampleProfile();
        profile.organizationTitle = c.organization;
        profile.balance = 1250.5f;
        ProfileScreen screen(profile);
        ProfileUI& view = *screen.view;
        // The balance is followed by rich text markup that draws the coin sprite at its own size.
        EXPECT_EQ(view.balanceSection.balance->GetText(), "1250.5<size=25><sprite index=0></size>");
        EXPECT_EQ(view.balanceSection.sectionObject->ActiveSelf(),
                  c.device != platform::DevicePlatform::IOS)
            << "coins are not offered on the iOS player";
        const bool member = !c.organization.empty();
        // Exactly one of the two blocks is visible: the search for a user without an organization,
        // the title for a member.
        EXPECT_EQ(view.organizationSection.organizationSearch->ActiveSelf(), !member);
        EXPECT_EQ(view.organizationSection.viewTitleOrganization->ActiveSelf(), member);
        if (member) {
            EXPECT_EQ(view.organizationSection.organizationName->GetText(), c.organization);
        }
        EXPECT_EQ(view.infoSection.fullName->GetText(), "Иван Петров");
        EXPECT_EQ(view.attachmentsSection.alertAttachmentText->GetText(),
                  "Загрузите корректные фото");
        platform::Application::SetPlatform(platform::DevicePlatform::Other);
    }
}

TEST(ProfileUITest, HidingTheScreenStopsItsUploads) {
    ProfileScreen screen;
    ScriptedHttpServer::Reply slow{200, ProfileScreen::Json(ProfileScreen::SampleUpload(90))};
    // The delay leaves a gap between the arrival of the request and its reply, and the screen is
    // hidden in that gap.
    slow.delaySeconds = 0.2;
    screen.server.Script("/api/v1/uploads", slow);
    ProfileAttachmentSection& section = screen.view->attachmentsSection;
    section.TakePictureCallback(ProfileScreen::Picked(screen.FileOfSize("a.png", 10)));
    // Waiting for the request proves that the upload had really started before it is stopped.
    ASSERT_TRUE(screen.app.StepUntil([&] { return screen.server.Count() == 1; }));
    screen.view->HideUI();
    // 0.4 seconds outlast the 0.2 second delay, so a task still alive would have received its
    // reply and added the upload.
    screen.app.StepFor(0.4);
    EXPECT_TRUE(section.addedUploads.empty()) << "a stopped task never completes";
}

}  // namespace
