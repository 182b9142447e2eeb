/*
 * Drives the personal data card of the profile screen through its edit button, name field,
 * specialization dropdown and photo callback, then checks both the widgets and the requests that
 * reached the scripted server. Tests build their own ProfileScreen, so the held profile, the
 * request log and the dialogs start fresh. One button both opens editing and saves, which is why
 * the save tests click it before and after typing. Replies are scripted before the action that
 * needs them, and the app is stepped until the result has arrived.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ProfileScreenFixture.h"
#include "data/ImageUrl.h"
#include "platform/core/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "support/engine/LoggedErrors.h"

namespace {

using platform::Color;

TEST(ProfileInfoSectionTest, TheNameCheckColoursTheFieldAndGatesTheSaveButton) {
    ProfileScreen screen;
    ProfileInfoSection& info = screen.view->infoSection;
    screen.app.Click(info.editButton);
    ASSERT_TRUE(info.EditMode());
    EXPECT_TRUE(info.editView->ActiveSelf());
    EXPECT_FALSE(info.infoView->ActiveSelf());
    // The same button opens editing and later saves, so its second sprite is the visible sign of
    // which of the two a click will do.
    EXPECT_EQ(info.editButtonImage->sprite, info.buttonSprite[1]);

    struct Case {
        // Text put into the field; the remaining members are the look expected right after it. The
        // frame colour is checked on both the border and the label.
        const char* name;
        Color frame;
        Color placeholder;
        Color save;
        bool interactable;
    };
    // The rows run in order on one screen. The empty name comes back after a valid one, so the
    // last row checks that red and the blocked button return, not just that they are set on
    // opening.
    const Case cases[] = {
        {"", {255, 0, 0, 255}, {255, 0, 0, 255}, {200, 200, 200, 128}, false},
        {"Анна", {159, 165, 178, 255}, {50, 50, 50, 128}, {255, 255, 255, 255}, true},
        {"", {255, 0, 0, 255}, {255, 0, 0, 255}, {200, 200, 200, 128}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("name '") + c.name + "'");
        // No frame is stepped between setting the text and the checks, so the colours and the
        // button have to follow the text at once.
        info.editName->SetText(c.name);
        EXPECT_EQ(info.editNameBorder->color, c.frame);
        EXPECT_EQ(info.editNameLabel->color, c.frame);
        EXPECT_EQ(info.editNamePlaceholder->color, c.placeholder);
        EXPECT_EQ(info.editButtonImage->color, c.save);
        EXPECT_EQ(info.editButton->interactable, c.interactable);
    }
    // A click with an empty name does nothing: still editing, nothing sent.
    info.EditClick();
    // The handler was called directly, past the button's interactable flag that the last row left
    // false. What is tested is therefore the handler's own refusal of an empty name.
    EXPECT_TRUE(info.EditMode());
    // Gives a wrongly sent request time to arrive; counting at once could miss it.
    screen.app.StepFor(0.1);
    EXPECT_EQ(screen.server.Count(), 0u);
}

TEST(ProfileInfoSectionTest, AnEmptyProfileShowsNotSetAndAnUnknownSpecializationSelectsTheFirst) {
    ProfileModel profile = ProfileScreen::SampleProfile();
    profile.fullName = "";
    // A value outside the dropdown's options: the read-only label still shows it as stored, while
    // the dropdown falls back to index 0.
    profile.specialization = "Ветеринар";
    ProfileScreen screen(profile);
    ProfileInfoSection& info = screen.view->infoSection;
    EXPECT_EQ(info.fullName->GetText(), "Не указано");
    EXPECT_EQ(info.specialization->GetText(), "Ветеринар");
    EXPECT_EQ(info.phone->GetText(), "+7 (900) 111-22-33");
    EXPECT_EQ(info.editSpecialization->Value(), 0);
    EXPECT_EQ(info.editSpecialization->options.size(), 7u);
    EXPECT_EQ(info.editSpecialization->options[5], "Медсестра");

    // Held() gives a reference to the profile in the app's holder, so this edits it in place, and
    // Refresh then makes the view read it again.
    screen.Held().specialization = "";
    screen.view->Refresh();
    EXPECT_EQ(info.specialization->GetText(), "Не указано");

    // Opening the editor has to run the same name check as typing does: with an empty stored name
    // the field is red and saving is blocked before anything is entered.
    screen.app.Click(info.editButton);
    EXPECT_EQ(info.editName->GetText(), "");
    EXPECT_EQ(info.editNameBorder->color, (Color{255, 0, 0, 255}));
    EXPECT_FALSE(info.editButton->interactable);
}

// Saving sends a profile only when the name or the specialization really changed, and sends
// the organization ids only for a user who joined with an invite code.
TEST(ProfileInfoSectionTest, SavingSendsOnlyARealChange) {
    struct Case {
        const char* label;
        // 0 means that the user did not join with an invite code.
        std::int64_t entryOrganizationId;
        std::string typedName;
        int specialization;  // option index
        bool sends;
    };
    // Option 2 is the sample profile's own specialization, so the first row saves exactly what is
    // stored. Each of the other rows changes one of the two fields, to show that either is enough
    // to send.
    const Case cases[] = {
        {"unchanged", 0, "Иван Петров", 2, false},
        {"new name, no entry organization", 0, "Иван Сидоров", 2, true},
        {"new specialization, entry organization", 5, "Иван Петров", 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ProfileModel profile = ProfileScreen::SampleProfile();
        // Both ids get the same value, so the body is expected to hold both keys (5) or neither
        // (0).
        profile.entryOrganizationId = c.entryOrganizationId;
        profile.organizationId = c.entryOrganizationId;
        ProfileScreen screen(profile);
        // The reply carries the typed name and the chosen option, as a server that accepted the
        // change would return them.
        ProfileModel stored = profile;
        stored.fullName = c.typedName;
        stored.specialization = ProfileInfoSection::Specializations()[c.specialization];
        screen.server.Script("/api/v1/profiles", {200, ProfileScreen::Json(stored)});

        ProfileInfoSection& info = screen.view->infoSection;
        screen.app.Click(info.editButton);
        info.editName->SetText(c.typedName);
        info.editSpecialization->SetValue(c.specialization);
        screen.app.Click(info.editButton);
        // With nothing to send there is no reply to wait for, so edit mode must be over as soon as
        // the second click returns.
        if (!c.sends) {
            EXPECT_FALSE(info.EditMode()) << "leaving edit mode without a change";
            screen.app.StepFor(0.1);
            EXPECT_EQ(screen.server.Count(), 0u);
            continue;
        }
        // A real change ends edit mode only after the exchange with the server, so the test steps
        // the app until then; by that time exactly one PUT must be in the log.
        ASSERT_TRUE(screen.app.StepUntil([&] { return !info.EditMode(); }));
        const auto puts = screen.RequestsTo("PUT", "/api/v1/profiles");
        ASSERT_EQ(puts.size(), 1u);
        const auto body = nlohmann::json::parse(puts[0].body);
        EXPECT_EQ(body["fullName"], c.typedName);
        EXPECT_EQ(body["specialization"], stored.specialization);
        // An id of 0 has to leave the key out of the body altogether; sending it as 0 or null
        // would fail here.
        EXPECT_EQ(body.contains("entryOrganizationId"), c.entryOrganizationId != 0);
        EXPECT_EQ(body.contains("organizationId"), c.entryOrganizationId != 0);
        EXPECT_EQ(screen.Held().fullName, c.typedName);
        EXPECT_EQ(info.fullName->GetText(), c.typedName);
    }
}

TEST(ProfileInfoSectionTest, AFailedSaveShowsTheStoredProfileAgain) {
    // Registered before the 500 reply triggers the log entry, since that error is part of the
    // expected course.
    LoggedErrors::Expect("error request: {}");
    ProfileScreen screen;
    screen.server.Script("/api/v1/profiles", {500, "{}"});
    ProfileInfoSection& info = screen.view->infoSection;
    screen.app.Click(info.editButton);
    info.editName->SetText("Другое Имя");
    screen.app.Click(info.editButton);
    ASSERT_TRUE(screen.app.StepUntil([&] { return !info.EditMode(); }));
    // A failed save also leaves edit mode, and the typed name is dropped everywhere: the input
    // field, the label and the held profile all show the stored name.
    EXPECT_EQ(info.editName->GetText(), "Иван Петров");
    EXPECT_EQ(info.fullName->GetText(), "Иван Петров");
    EXPECT_EQ(screen.Held().fullName, "Иван Петров");
}

// Photos of 20 MiB and more are refused before anything is uploaded.
TEST(ProfileInfoSectionTest, ThePhotoSizeLimitIsTwentyMebibytes) {
    struct Case {
        std::uintmax_t bytes;
        bool uploads;
    };
    // 20 * 1024 * 1024 = 20971520 is the first refused size, so one byte less, 20971519, must
    // still upload. The third value is far above the limit.
    for (const Case c : {Case{20971520, false}, Case{20971519, true}, Case{30000000, false}}) {
        SCOPED_TRACE(c.bytes);
        ProfileScreen screen;
        // A photo takes two requests: the file upload answers with id 44, then that id is linked
        // to profile 15, whose reply brings the new logoUrl.
        Upload stored = ProfileScreen::SampleUpload(44);
        ProfileModel linked = ProfileScreen::SampleProfile();
        linked.logoUrl = "http://127.0.0.1:9/logo44.png";
        screen.server.Script("/api/v1/uploads", {200, ProfileScreen::Json(stored)});
        screen.server.Script("/api/v1/profiles/15/uploads", {200, ProfileScreen::Json(linked)});

        screen.view->infoSection.TakePictureCallback(
            ProfileScreen::Picked(screen.FileOfSize("photo.JPG", c.bytes)));
        if (!c.uploads) {
            // The refusal is shown within the callback itself, so the text is read before any
            // frame is stepped.
            EXPECT_EQ(screen.ErrorText(), "Размер файла не должен превышать 20МБ");
            screen.app.StepFor(0.1);
            EXPECT_EQ(screen.server.Count(), 0u);
            continue;
        }
        EXPECT_EQ(screen.ErrorText(), "");
        // The logoUrl comes with the second reply, so waiting for it covers both requests and the
        // log below is complete.
        ASSERT_TRUE(screen.app.StepUntil([&] { return screen.Held().logoUrl == linked.logoUrl; }));
        EXPECT_EQ(screen.Log(), (std::vector<std::string>{"POST /api/v1/uploads",
                                                          "POST /api/v1/profiles/15/uploads"}));
        EXPECT_EQ(
            nlohmann::json::parse(screen.RequestsTo("POST", "/api/v1/profiles/15/uploads")[0].body),
            nlohmann::json::parse(R"([{"uploadId":44,"fileType":"LOGO"}])"));
        const auto file = screen.UploadedFile();
        EXPECT_EQ(file.contentType, "image/jpg") << "the lower-cased extension picks JPEG";
        EXPECT_EQ(screen.view->infoSection.imagePhoto->url.Value(), linked.logoUrl);
        EXPECT_TRUE(screen.view->infoSection.loader->ActiveSelf())
            << "the spinner stays until the new photo has loaded";
        // Setting the texture by hand takes the place of a finished download, and that is what
        // hides the spinner.
        screen.view->infoSection.imagePhoto->SetImage(platform::Texture::Blank(4, 4));
        EXPECT_FALSE(screen.view->infoSection.loader->ActiveSelf());
    }
}

TEST(ProfileInfoSectionTest, PickerFailuresAreReportedWithTheirReason) {
    {
        // Each block has its own screen, so the error dialog opened here is gone before the second
        // block expects an empty error text.
        ProfileScreen screen;
        screen.view->infoSection.TakePictureCallback(
            platform::MediaPickResult::Failure("cancelled"));
        EXPECT_EQ(screen.ErrorText(), "Madia picker failed with reason: cancelled");
    }
    {
        // A picture without a file is dropped silently.
        ProfileScreen screen;
        // The pick itself still counts as a success and has a thumbnail; just its path is empty.
        screen.view->infoSection.TakePictureCallback(ProfileScreen::Picked(""));
        screen.app.StepFor(0.1);
        EXPECT_EQ(screen.ErrorText(), "");
        EXPECT_EQ(screen.server.Count(), 0u);
    }
}

TEST(ProfileInfoSectionTest, TheHintButtonTogglesItsPanel) {
    ProfileScreen screen;
    ProfileInfoSection& info = screen.view->infoSection;
    EXPECT_FALSE(info.imageInfoButtonPanel->ActiveSelf());
    // Two taps check both directions, starting from the hidden panel.
    screen.app.Tap(info.imageInfoButton);
    EXPECT_TRUE(info.imageInfoButtonPanel->ActiveSelf());
    screen.app.Tap(info.imageInfoButton);
    EXPECT_FALSE(info.imageInfoButtonPanel->ActiveSelf());
}

}  // namespace
