/*
 * Follows a profile's photos from the picker to the backend. A picked file is uploaded at once,
 * but linking it to the profile or removing a photo waits in addedUploads and deletedUploads until
 * the user applies the edit. The tests build a ProfileScreen around a sample profile, script the
 * replies, then call the section's handlers or click its buttons. They compare the entries on
 * display, the edit mode and the log of requests the server received.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ProfileScreenFixture.h"
#include "data/ImageUrl.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "profile/AttachmentImage.h"

namespace {

using platform::Color;

// The upload paths of the entries on display, in order.
std::vector<std::string> ShownPaths(ProfileAttachmentSection& section) {
    std::vector<std::string> paths;
    for (const auto& child : section.contentAttachment->Children()) {
        // A destroyed entry can still be among the children, so it is skipped to match what the
        // user sees.
        if (child->IsDestroyed()) {
            continue;
        }
        // Children without an AttachmentImage are not photos and are passed over.
        if (auto* entry = child->GetComponent<AttachmentImage>()) {
            paths.push_back(entry->imageUrl->url.Value());
        }
    }
    return paths;
}

// Uploads get the ids 1 to count in rising order, and the display test takes the highest id as the
// newest.
ProfileModel WithUploads(int count, const std::string& status = "PENDING_USER_CORRECTIONS") {
    ProfileModel profile = ProfileScreen::SampleProfile();
    profile.status = status;
    for (int i = 1; i <= count; ++i) {
        profile.uploads.push_back(ProfileScreen::SampleUpload(i));
    }
    return profile;
}

TEST(ProfileAttachmentSectionTest, EntriesShowTheNewestUploadsFirstUpToTheLimit) {
    // The harness's settings allow five photos.
    ProfileModel profile = WithUploads(7);
    ProfileScreen screen(profile);
    ProfileAttachmentSection& section = screen.view->attachmentsSection;
    std::vector<std::string> expected;
    // With seven uploads and a limit of five, ids 7, 6, 5, 4 and 3 are shown, and the two oldest,
    // 2 and 1, drop out.
    for (int id = 7; id >= 3; --id) {
        expected.push_back(ProfileScreen::SampleUpload(id).path);
    }
    EXPECT_EQ(ShownPaths(section), expected);
    EXPECT_EQ(section.uploads.size(), 5u);
    EXPECT_FALSE(section.loader->ActiveSelf());

    // A rebuild adds its entries one a frame, never two in the same frame.
    section.CancelChanges();
    std::size_t last = ShownPaths(section).size();
    // CancelChanges takes the old entries away at once; the new ones come in the frames that
    // follow.
    EXPECT_EQ(last, 0u);
    for (int frame = 0; frame < 10; ++frame) {
        screen.app.StepFrames(1);
        const std::size_t now = ShownPaths(section).size();
        // A frame may add nothing, but never more than one entry. Ten frames leave room for all
        // five.
        EXPECT_LE(now, last + 1);
        last = now;
    }
    // The limit per frame would also hold if nothing were ever added, so the finished list is
    // compared too.
    EXPECT_EQ(ShownPaths(section), expected);
}

TEST(ProfileAttachmentSectionTest, TheBadgeFollowsTheModerationStatus) {
    struct Case {
        const char* status;
        bool shown;
        Color color;
        const char* text;
        bool editModeAfter;
    };
    // The moderation and confirmed statuses end an edit in progress, while the other three leave
    // it open. An unlisted status such as BLOCKED hides the badge, just as an empty one does.
    const Case cases[] = {
        {"PENDING_USER_CORRECTIONS", true, {255, 73, 73, 255}, "Загрузите корректные фото", true},
        {"PENDING_MODERATION", true, {69, 183, 250, 255}, "На проверке", false},
        {"ACTIVE", true, {2, 97, 125, 255}, "Подтверждено", false},
        {"BLOCKED", false, {}, "", true},
        {"", false, {}, "", true},
    };
    ProfileScreen screen;
    ProfileAttachmentSection& section = screen.view->attachmentsSection;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Each case starts in edit mode, so the test can tell a status that ends it from one that
        // leaves it alone.
        screen.app.Click(section.editButton);
        ASSERT_TRUE(section.EditMod.Value());
        // The held profile is changed in place, and the section takes it up when Refresh runs.
        screen.Held().status = c.status;
        screen.view->Refresh();
        EXPECT_EQ(section.alertAttachmentBackground->GetObject().ActiveSelf(), c.shown);
        if (c.shown) {
            EXPECT_EQ(section.alertAttachmentBackground->color, c.color);
            EXPECT_EQ(section.alertAttachmentText->GetText(), c.text);
        }
        EXPECT_EQ(section.EditMod.Value(), c.editModeAfter);
        // The edit button and the add button take turns: the first is there outside edit mode, the
        // second within it.
        EXPECT_EQ(section.editButton->GetObject().ActiveSelf(), !c.editModeAfter);
        EXPECT_EQ(section.addAttachment->GetObject().ActiveInHierarchy(), c.editModeAfter);
        // All cases share one screen, so edit mode is switched off to let the next click on the
        // edit button enter it again.
        section.EditMod.SetValue(false);
    }
}

TEST(ProfileAttachmentSectionTest, ApplyingWithNothingPendingSendsNothing) {
    ProfileScreen screen(WithUploads(2));
    ProfileAttachmentSection& section = screen.view->attachmentsSection;
    screen.app.Click(section.editButton);
    EXPECT_TRUE(section.applyChangesButton->GetObject().ActiveInHierarchy());
    screen.app.Click(section.applyChangesButton);
    EXPECT_FALSE(section.EditMod.Value());
    EXPECT_FALSE(section.applyChangesButton->GetObject().ActiveInHierarchy());
    // Time has to pass before counting, since a request sent by mistake would need a moment to
    // reach the server.
    screen.app.StepFor(0.15);
    EXPECT_EQ(screen.server.Count(), 0u);
    // Without changes the profile must not go back to moderation, so its status stays too.
    EXPECT_EQ(screen.Held().status, "PENDING_USER_CORRECTIONS");
}

TEST(ProfileAttachmentSectionTest, ThePhotoSizeLimitIsTwentyMebibytes) {
    // 20 × 1024 × 1024 is 20971520, and that size is already refused; one byte less, 20971519, is
    // the largest file accepted.
    for (const std::uintmax_t bytes : {std::uintmax_t{20971520}, std::uintmax_t{20971519}}) {
        SCOPED_TRACE(bytes);
        ProfileScreen screen;
        screen.server.Script("/api/v1/uploads",
                             {200, ProfileScreen::Json(ProfileScreen::SampleUpload(90))});
        ProfileAttachmentSection& section = screen.view->attachmentsSection;
        section.TakePictureCallback(ProfileScreen::Picked(screen.FileOfSize("doc.PNG", bytes)));
        EXPECT_TRUE(section.EditMod.Value()) << "a pick enters edit mode, even a refused one";
        if (bytes >= 20971520) {
            EXPECT_EQ(screen.ErrorText(), "Размер файла не должен превышать 20МБ");
            // The refusal has to come before the upload, so the server is given time and must
            // still have seen nothing.
            screen.app.StepFor(0.1);
            EXPECT_EQ(screen.server.Count(), 0u);
            continue;
        }
        // The photo joins addedUploads when the upload's answer has been handled, not when the
        // file is picked.
        ASSERT_TRUE(screen.app.StepUntil([&] { return section.addedUploads.size() == 1; }));
        screen.app.StepFrames(2);
        EXPECT_EQ(ShownPaths(section).back(), ProfileScreen::SampleUpload(90).path);
        const auto file = screen.UploadedFile();
        // The type comes from the file's extension whatever its case: "doc.PNG" is sent as
        // image/png.
        EXPECT_EQ(file.contentType, "image/png");
        EXPECT_FALSE(section.loader->ActiveSelf());
    }
}

TEST(ProfileAttachmentSectionTest, TheCameraButtonIsOfferedOnlyWhileACameraIsThere) {
    ProfileScreen screen;
    screen.cameras->present = false;
    ProfileAttachmentSection& section = screen.view->attachmentsSection;
    screen.app.Click(section.editButton);
    EXPECT_TRUE(section.addAttachment->GetObject().ActiveInHierarchy());
    // The add button stays available without a camera; just the camera button is hidden.
    EXPECT_FALSE(section.cameraButton->GetObject().ActiveInHierarchy());

    // A camera plugged in meanwhile is offered at the next edit.
    screen.cameras->present = true;
    // Camera presence is looked up when an edit begins, so the running edit is cancelled and a new
    // one started.
    screen.app.Click(section.cancelChangesButton);
    screen.app.Click(section.editButton);
    EXPECT_TRUE(section.cameraButton->GetObject().ActiveInHierarchy());
}

TEST(ProfileAttachmentSectionTest, ACameraPictureWithoutAFileIsSentAsJpeg) {
    ProfileScreen screen;
    screen.server.Script("/api/v1/uploads",
                         {200, ProfileScreen::Json(ProfileScreen::SampleUpload(90))});
    ProfileAttachmentSection& section = screen.view->attachmentsSection;
    // An empty path stands for a picture that exists in memory but has no file, so its type cannot
    // come from an extension.
    section.TakePictureCallback(ProfileScreen::Picked(""));
    ASSERT_TRUE(screen.app.StepUntil([&] { return section.addedUploads.size() == 1; }));
    const auto file = screen.UploadedFile();
    EXPECT_EQ(file.contentType, "image/jpg");
    // FF D8 is the marker that opens a JPEG stream, so the picture was really encoded and not just
    // labelled.
    EXPECT_EQ(file.content.substr(0, 2), std::string("\xFF\xD8")) << "JPEG bytes";
}

TEST(ProfileAttachmentSectionTest, RemovingAPhotoAddedInTheSameEditSendsADeleteAndNoLink) {
    ProfileScreen screen;
    const Upload added = ProfileScreen::SampleUpload(90);
    // Picking uploads the file straight away, so this reply is needed before the edit is applied.
    screen.server.Script("/api/v1/uploads", {200, ProfileScreen::Json(added)});
    // The profile the backend answers the removal with: no photos left.
    screen.server.Script("/api/v1/profiles/15/uploads",
                         {200, ProfileScreen::Json(ProfileScreen::SampleProfile())});
    ProfileAttachmentSection& section = screen.view->attachmentsSection;
    section.TakePictureCallback(ProfileScreen::Picked(screen.FileOfSize("a.jpg", 100)));
    ASSERT_TRUE(screen.app.StepUntil([&] { return ShownPaths(section).size() == 1; }));

    AttachmentImage* entry =
        section.contentAttachment->Children().back()->GetComponent<AttachmentImage>();
    ASSERT_TRUE(entry->deleteButton->ActiveSelf()) << "the remove cross shows in edit mode";
    entry->DeleteImage();
    entry->DeleteImage();  // a double tap removes once
    EXPECT_TRUE(section.addedUploads.empty());
    // The file is already on the server, so taking the photo out of addedUploads is not enough: it
    // also goes into deletedUploads, once despite the two calls.
    ASSERT_EQ(section.deletedUploads.size(), 1u);
    EXPECT_TRUE(ShownPaths(section).empty());

    screen.app.Click(section.applyChangesButton);
    ASSERT_TRUE(screen.app.StepUntil([&] { return section.deletedUploads.empty(); }));
    // The extra wait gives a stray link or status request time to show up in the log compared
    // next.
    screen.app.StepFor(0.1);
    EXPECT_EQ(screen.Log(), (std::vector<std::string>{"POST /api/v1/uploads",
                                                      "DELETE /api/v1/profiles/15/uploads"}));
    // The removal sends a list of uploads in the body, so one request can carry several photos.
    const auto body =
        nlohmann::json::parse(screen.RequestsTo("DELETE", "/api/v1/profiles/15/uploads")[0].body);
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0]["id"], 90);
    EXPECT_EQ(body[0]["path"], added.path);
    EXPECT_EQ(screen.Held().status, "PENDING_USER_CORRECTIONS")
        << "a profile left without photos keeps its status";
}

// Apply walks the pending lists one request at a time: removals, then links, then the
// profile goes back to moderation.
TEST(ProfileAttachmentSectionTest, ApplySendsRemovalsThenLinksThenTheStatusOneAtATime) {
    // The profile starts as ACTIVE with one photo, so both the removal and the later change to
    // PENDING_MODERATION have something to act on.
    ProfileScreen screen(WithUploads(1, "ACTIVE"));
    const Upload added = ProfileScreen::SampleUpload(90);
    ProfileModel answered = ProfileScreen::SampleProfile();
    answered.status = "ACTIVE";
    answered.uploads = {added};
    screen.server.Script("/api/v1/uploads", {200, ProfileScreen::Json(added)});
    ScriptedHttpServer::Reply slow{200, ProfileScreen::Json(answered)};
    slow.delaySeconds = 0.2;
    // The removal and the link go to the same path with different methods, so this delayed reply
    // serves both.
    screen.server.Script("/api/v1/profiles/15/uploads", slow);
    ProfileModel moderated = answered;
    moderated.status = "PENDING_MODERATION";
    screen.server.Script("/api/v1/profiles", {200, ProfileScreen::Json(moderated)});

    ProfileAttachmentSection& section = screen.view->attachmentsSection;
    ASSERT_EQ(ShownPaths(section).size(), 1u);
    screen.app.Click(section.editButton);
    section.contentAttachment->Children().front()->GetComponent<AttachmentImage>()->DeleteImage();
    section.TakePictureCallback(ProfileScreen::Picked(screen.FileOfSize("b.jpeg", 100)));
    // One entry is expected because the old photo has gone and the picked one has taken its place;
    // addedUploads then confirms that it is the new one.
    ASSERT_TRUE(screen.app.StepUntil([&] { return ShownPaths(section).size() == 1; }));
    ASSERT_EQ(section.addedUploads.size(), 1u);

    screen.app.Click(section.applyChangesButton);
    ASSERT_TRUE(screen.app.StepUntil(
        [&] { return screen.RequestsTo("PUT", "/api/v1/profiles").size() == 1; }));
    // The upload comes first because it was sent at the pick. The other three follow from Apply,
    // and the PUT awaited above closes the list.
    EXPECT_EQ(screen.Log(), (std::vector<std::string>{
                                "POST /api/v1/uploads", "DELETE /api/v1/profiles/15/uploads",
                                "POST /api/v1/profiles/15/uploads", "PUT /api/v1/profiles"}));
    // The link names the upload by the id the upload reply gave, 90, and does not send the file
    // again.
    EXPECT_EQ(
        nlohmann::json::parse(screen.RequestsTo("POST", "/api/v1/profiles/15/uploads")[0].body),
        nlohmann::json::parse(R"([{"uploadId":90,"fileType":"ATTACHMENT"}])"));
    EXPECT_EQ(nlohmann::json::parse(screen.RequestsTo("PUT", "/api/v1/profiles")[0].body)["status"],
              "PENDING_MODERATION");
    EXPECT_EQ(section.alertAttachmentText->GetText(), "На проверке")
        << "shown before the backend has answered the status change";
    // Entries are rebuilt over several frames, so the new status alone does not mean that the
    // photo is back on display.
    ASSERT_TRUE(screen.app.StepUntil([&] {
        return screen.Held().status == "PENDING_MODERATION" && ShownPaths(section).size() == 1;
    }));
    EXPECT_EQ(ShownPaths(section), std::vector<std::string>{added.path});
    EXPECT_FALSE(section.EditMod.Value());
}

}  // namespace
