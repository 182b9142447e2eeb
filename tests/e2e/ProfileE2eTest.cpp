// The profile tab through the real binary against medlearn-server: documents attached with
// the scripted picker and sent to moderation, and an organization joined by its title.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>

#include "AppServerFixture.h"
#include "platform/media/CameraDevices.h"

namespace {

using nlohmann::json;

// Drives the application from a fresh sign-in to the profile tab and compares what the screen
// shows with what the test server recorded. Both tests start with SignedInOnProfile, which waits
// for ProfileUI and closes the dialogs, then work through commands and queries on that AppProcess.
// The helpers read the node tree that Get answers with and look at active nodes; WaitForChildren
// runs frames between its looks so the screen can catch up. The moderation notice is checked
// before the photos are sent and again afterwards, with opposite expectations, so those steps
// depend on their order.
constexpr const char* kModerationNotice =
    "Вы не прошли модерацию\nВам необходимо прикрепить новые фото…";

// Whether the target exists and is active in the hierarchy.
bool IsActive(AppProcess& app, const json& target) {
    json answer = app.Get(target);
    // The ok check comes first, so node is not read from a failed answer: a missing object and a
    // hidden one both give false.
    return answer.value("ok", false) && answer["node"].value("active", false);
}

// A small opaque picture as the user's gallery would hold it.
std::filesystem::path WritePhoto(const std::filesystem::path& file, Uint8 shade) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, shade, 120, 200, 255));
    // The extension picks the encoder: diploma.png is written as PNG, badge.jpg as JPEG with
    // quality 90. An extension other than .png also gets JPEG data.
    if (file.extension() == ".png") {
        IMG_SavePNG(surface, file.c_str());
    } else {
        IMG_SaveJPG(surface, file.c_str(), 90);
    }
    SDL_FreeSurface(surface);
    return file;
}

// Counts direct children that are active, so hidden ones left in a container do not add to the
// number. A target that cannot be read gives 0, the same as an empty container.
std::size_t ChildCount(AppProcess& app, const json& target) {
    json answer = app.Get(target);
    if (!answer.value("ok", false)) {
        return 0;
    }
    std::size_t count = 0;
    for (const json& child : answer["node"].value("children", json::array())) {
        count += child.value("active", false) ? 1 : 0;
    }
    return count;
}

// Looks up to 200 times with 6 frames after each miss, at most 1200 frames in all. The count must
// match exactly, so 3 children do not satisfy a wait for 2. The result is returned, not asserted,
// so that a caller can stop its test with ASSERT_TRUE.
bool WaitForChildren(AppProcess& app, const json& target, std::size_t count) {
    for (int i = 0; i < 200; ++i) {
        if (ChildCount(app, target) == count) {
            return true;
        }
        app.Frames(6);
    }
    return false;
}

class ProfileE2eTest : public AppServerFixture {
protected:
    // Signed in as a new user, on the profile screen with every dialog closed.
    std::unique_ptr<AppProcess> SignedInOnProfile(const std::string& nationalNumber) {
        auto app = Launch();
        SignInBySms(*app, nationalNumber);
        ExpectMainScene(*app);
        ExpectOk(app->WaitFor({{"active", Named("ProfileUI")}}, 20));
        CloseDialogs(*app);
        return app;
    }

    // Sends Back while ModalUI is active, four times at most, with ten frames before each look so
    // that a following dialog can appear. The look has to come before the key: with no dialog
    // open, Back would leave the screen instead.
    static void CloseDialogs(AppProcess& app) {
        for (int i = 0; i < 4; ++i) {
            app.Frames(10);
            if (!IsActive(app, Named("ModalUI"))) {
                return;
            }
            app.Send({{"cmd", "key"}, {"key", "back"}});
        }
    }

    // Opens the first lesson of the first section; true when the moderation notice came.
    static bool FirstLessonShowsTheNotice(AppProcess& app) {
        ExpectOk(app.Tap(Named("HomeTabButton")));
        ExpectOk(app.WaitFor({{"active", Named("SectionPanel(Pool)")}}, 20));
        ExpectOk(app.Tap(Named("SectionPanel(Pool)")));
        ExpectOk(app.WaitFor({{"active", Named("LessonPanel(Pool)")}}, 20));
        CloseDialogs(app);  // the section's introduction on a first visit
        ExpectOk(app.Tap(Named("LessonPanel(Pool)")));
        // A wait that runs out is a valid result here, so it is read as a bool and not passed to
        // ExpectOk. It has to come before CloseDialogs, which would take the notice away.
        const bool notice = app.WaitFor({{"text", kModerationNotice}}, 3).value("ok", false);
        CloseDialogs(app);
        return notice;
    }
};

TEST_F(ProfileE2eTest, ANewUserAttachesTwoPhotosAndIsSentToModeration) {
    auto app = SignedInOnProfile("9160000301");
    EXPECT_EQ(TextOf(*app, Named("alertAttachmentText")), "Загрузите корректные фото");
    EXPECT_TRUE(FirstLessonShowsTheNotice(*app)) << "lessons are barred before moderation";

    // The lesson check above left the application on the home tab.
    ExpectOk(app->Tap(Named("ProfileTabButton")));
    ExpectOk(app->WaitFor({{"active", Named("ProfileUI")}}, 10));
    ExpectOk(app->Tap(In("editButton", "attachmentsSection")));
    ExpectOk(app->WaitFor({{"active", Named("addAttachment")}}, 5));
    // The camera is offered exactly where this machine has one.
    EXPECT_EQ(IsActive(*app, Named("cameraButton")), platform::V4l2CameraDevices().AnyPresent());

    const auto first = WritePhoto(workDir / "diploma.png", 40);
    const auto second = WritePhoto(workDir / "badge.jpg", 200);
    ExpectOk(app->Send({{"cmd", "pick"}, {"file", first.string()}}));
    ExpectOk(app->Tap(Named("addAttachment")));
    ASSERT_TRUE(WaitForChildren(*app, Named("contentAttachment"), 1));
    ExpectOk(app->Send({{"cmd", "pick"}, {"file", second.string()}}));
    // The section grew with the first photo: its buttons are further down the screen now.
    ExpectOk(app->Send({{"cmd", "scroll"}, {"target", In("scroll", "ProfileUI")}, {"to", 0}}));
    ExpectOk(app->Tap(Named("addAttachment")));
    ASSERT_TRUE(WaitForChildren(*app, Named("contentAttachment"), 2));
    ExpectOk(app->Screenshot(workDir / "profile-attachments.png"));

    ExpectOk(app->Send({{"cmd", "scroll"}, {"target", In("scroll", "ProfileUI")}, {"to", 0}}));
    ExpectOk(app->Tap(Named("applyChangesButton")));
    ExpectOk(app->WaitFor({{"text", "На проверке"}}, 20));
    ExpectOk(app->WaitFor({{"idle", true}}, 20));
    EXPECT_FALSE(IsActive(*app, Named("applyChangesButton")));
    ASSERT_TRUE(WaitForChildren(*app, Named("contentAttachment"), 2))
        << "both photos are linked and listed again";

    // What the backend received: two uploads linked as documents, then the status.
    auto requests = server->AdminGet("/requests?since=0");
    ASSERT_TRUE(requests.has_value());
    int links = 0;
    bool moderated = false;
    for (const json& r : requests->value("requests", json::array())) {
        const std::string path = r.value("path", "");
        const std::string body = r.value("body", "");
        // Only requests that tie an upload to a profile are counted, by path and by the ATTACHMENT
        // in their body; two photos should give two.
        if (r.value("method", "") == "POST" && path.find("/uploads") != std::string::npos &&
            path.find("/profiles/") != std::string::npos) {
            links += body.find("ATTACHMENT") != std::string::npos ? 1 : 0;
        }
        // rfind with position 0 is a prefix test. Each matching PUT overwrites the flag, so the
        // last one decides.
        if (r.value("method", "") == "PUT" && path.rfind("/api/v1/profiles", 0) == 0) {
            moderated = body.find("PENDING_MODERATION") != std::string::npos;
        }
    }
    EXPECT_EQ(links, 2);
    EXPECT_TRUE(moderated);

    EXPECT_FALSE(FirstLessonShowsTheNotice(*app)) << "lessons open once photos are in moderation";
}

// The query is lower case and matches only the second word of "Аптека Здоровье", so the search has
// to ignore case and look inside the title.
TEST_F(ProfileE2eTest, AUserJoinsAnOrganizationFoundByItsTitle) {
    auto app = SignedInOnProfile("9160000302");
    ExpectOk(app->Tap(Named("searchButton")));
    ExpectOk(app->WaitFor({{"active", Named("OrganizationUI")}}, 10));
    ExpectOk(app->Type(In("field", "AutoCompleteInputField"), "здоровье"));
    ExpectOk(app->WaitFor({{"active", In("OrganizationPanel", "resultsParent")}}, 20));
    ExpectOk(app->WaitFor({{"idle", true}}, 20));
    app->Frames(40);
    EXPECT_EQ(TextOf(*app, In("text", "OrganizationPanel")), "Аптека Здоровье");
    ExpectOk(app->Screenshot(workDir / "organization-search.png"));

    ExpectOk(app->Tap(In("OrganizationPanel", "resultsParent")));
    ExpectOk(app->WaitFor({{"active", Named("ProfileUI")}}, 20));
    ExpectOk(app->WaitFor({{"active", Named("viewTitleOrganization")}}, 10));
    EXPECT_EQ(TextOf(*app, Named("organizationName")), "Аптека Здоровье");
    EXPECT_FALSE(IsActive(*app, Named("searchButton")));
}

}  // namespace
