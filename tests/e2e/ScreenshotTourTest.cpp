// Walks the screens a user sees and writes each as a picture into screenshots/ beside
// the test program, so the looks can be reviewed; each step also checks that the screen
// it pictures is the one on display.

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <thread>

#include "AppServerFixture.h"
#include "platform/store/PreferenceStore.h"

namespace {

using nlohmann::json;

// Drives the application through sign-in, the profile, the catalogue, videos, a lesson and its
// games, and saves numbered pictures on the way. Each step brings up a state by waiting for an
// active object, a text or idle, or by advancing the application's clock, and then calls Shot.
// Faults posted to the test server delay, drop or replace answers, which holds short-lived states
// such as the loader on screen or produces ones that are hard to reach. Within a test the steps
// build on each other: a picture starts from the screen that the previous step left.
class ScreenshotTourTest : public AppServerFixture {
protected:
    void Shot(AppProcess& app, const std::string& name) {
        // The folder hangs off the working directory at run time, so starting the program from
        // elsewhere moves the pictures. Two frames run before the capture so that the last
        // command's effect is drawn.
        std::filesystem::path dir = std::filesystem::current_path() / "screenshots";
        std::filesystem::create_directories(dir);
        app.Frames(2);
        json answer = app.Screenshot(dir / (name + ".png"));
        ExpectOk(answer);
        EXPECT_TRUE(std::filesystem::exists(dir / (name + ".png")));
    }

    // A video plays in wall time: frames run while real time passes, until `name`'s player
    // shows a picture and has played a second.
    static void PlayASecond(AppProcess& app, const std::string& name) {
        // Each of the 200 rounds sleeps 50 ms, so a video gets at least ten seconds of real time.
        // When they run out, ADD_FAILURE marks the test as failed but does not stop it, and the
        // caller still takes its picture.
        for (int i = 0; i < 200; ++i) {
            json node = app.Get(Named(name))["node"];
            // Starts from zero in each round, so a node without a VideoPlayer component counts as
            // not yet playing.
            double time = 0;
            for (const json& component : node.value("components", json::array())) {
                if (component.value("type", "") == "VideoPlayer") {
                    time = component.value("time", 0.0);
                }
            }
            // Both conditions are needed: the player's time may move on while its picture is still
            // hidden.
            if (time >= 1 && app.Get(In("video", name))["node"].value("active", false)) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            app.Frames(3);
        }
        ADD_FAILURE() << name << " did not play";
    }

    // Draws a coloured picture with a white band over rows 90 to 149, the middle of its 240 rows.
    // Only the red channel comes from shade, so 60 and 180 give two different images. The data is
    // PNG whatever the name says.
    std::filesystem::path Photo(const std::string& name, Uint8 shade) {
        std::filesystem::path file = workDir / name;
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, shade, 150, 210, 255));
        SDL_Rect band{0, 90, 320, 60};
        SDL_FillRect(surface, &band, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
        IMG_SavePNG(surface, file.c_str());
        SDL_FreeSurface(surface);
        return file;
    }
};

TEST_F(ScreenshotTourTest, SignInScreens) {
    auto app = Launch();
    ExpectOk(app->WaitFor({{"active", Named("LoginUI")}}, 20));
    ExpectOk(app->Type(In("inputField", "LoginUI"), "9161234567"));
    ExpectOk(app->Send({{"cmd", "toggle"}, {"target", Named("policyToggle")}, {"on", true}}));
    Shot(*app, "01-phone-sign-in");

    // The loader stays on screen while the answer is held back.
    ASSERT_TRUE(server
                    ->AdminPost("/faults", {{"method", "POST"},
                                            {"path", "/api/v1/authenticate/sms/request"},
                                            {"times", 1},
                                            {"delayMs", 1500}})
                    .has_value());
    // The fault has to be in place before this tap. It holds one answer for 1500 ms, which leaves
    // time to see and picture LoaderUI before SendCodeUI replaces it.
    ExpectOk(app->Tap(Named("getSmsButton")));
    ExpectOk(app->WaitFor({{"active", Named("LoaderUI")}}, 5));
    app->Advance(0.3);
    Shot(*app, "02-loader");
    ExpectOk(app->WaitFor({{"active", Named("SendCodeUI")}}, 20));
    Shot(*app, "03-sms-code");
    EnterCode(*app, "0000");
    ExpectOk(app->WaitFor({{"text", "Неверный код!"}}, 20));
    Shot(*app, "04-wrong-code-dialog");
    // The first press closes the dialog and the second leaves the code screen, which is why
    // LoginUI is expected next.
    app->Send({{"cmd", "key"}, {"key", "back"}});
    app->Send({{"cmd", "key"}, {"key", "back"}});

    ExpectOk(app->WaitFor({{"active", Named("LoginUI")}}, 5));
    ExpectOk(app->Tap(Named("loginUsingEmailButton")));
    ExpectOk(app->SetText(Named("emailField"), "demo@medlearn.local"));
    ExpectOk(app->SetText(Named("passwordField"), "password"));
    Shot(*app, "05-email-sign-in");

    // Registration is reached from the phone form, so the email sign-in form is left first.
    ExpectOk(app->Tap(Named("loginUsingPhoneButton")));
    ExpectOk(app->Tap(Named("registerUsingEmailButton")));
    // An address with a display name around it and a three-character password are the input for
    // the alerts in this picture. Each field gets an end_edit after its text, because SetText is a
    // separate command from finishing the edit.
    ExpectOk(app->SetText(Named("emailField"), "Анна <anna@example.ru>"));
    ExpectOk(app->Send({{"cmd", "end_edit"}, {"target", Named("emailField")}}));
    ExpectOk(app->SetText(Named("passwordField"), "123"));
    ExpectOk(app->Send({{"cmd", "end_edit"}, {"target", Named("passwordField")}}));
    app->Advance(0.2);
    Shot(*app, "06-registration-with-alerts");

    // The promo step is pictured with a new number in a second application; the first one stays
    // alive until the test ends.
    auto fresh = Launch();
    std::string phone = RequestCode(*fresh, "9160000401");
    // The code is read back from the server. If none was recorded, an empty one is entered and the
    // wait for SendPromoUI below reports the failure.
    EnterCode(*fresh, server->LastSmsCode(phone).value_or(""));
    ExpectOk(fresh->WaitFor({{"active", Named("SendPromoUI")}}, 20));
    ExpectOk(fresh->Type(In("inputField", "SendPromoUI"), "WELCOME100"));
    Shot(*fresh, "07-promo-step");
    ExpectOk(fresh->Tap(Named("sendPromoButton")));
    ExpectOk(fresh->WaitFor({{"text", "100"}}, 20));
    Shot(*fresh, "08-promo-result-dialog");
}

TEST_F(ScreenshotTourTest, ProfileAndCatalogue) {
    auto app = Launch();
    SignInBySms(*app, "9160000402");
    ExpectMainScene(*app);
    ExpectOk(app->WaitFor({{"active", Named("ProfileUI")}}, 20));
    app->Frames(30);
    Shot(*app, "10-upload-reminder-or-guide-dialog");
    DismissDialogs(*app);
    Shot(*app, "11-profile-view");

    ExpectOk(app->Tap(In("editButton", "infoSection")));
    // The empty name is pictured first and then replaced, so the edit that is finished below holds
    // a valid name.
    ExpectOk(app->SetText(Named("editName"), ""));
    Shot(*app, "12-profile-edit-empty-name");
    ExpectOk(app->SetText(Named("editName"), "Мария Иванова"));
    Shot(*app, "13-profile-edit");
    // The same button that opened the edit also ends it; the new name then has to appear as a
    // text.
    ExpectOk(app->Tap(In("editButton", "infoSection")));
    ExpectOk(app->WaitFor({{"text", "Мария Иванова"}}, 20));

    // In scroll commands 0 is the end of the content and 1 its top. The attachment buttons lie
    // near the end, so the test scrolls there again whenever the section may have changed height.
    ExpectOk(app->Send({{"cmd", "scroll"}, {"target", In("scroll", "ProfileUI")}, {"to", 0}}));
    ExpectOk(app->Tap(In("editButton", "attachmentsSection")));
    ExpectOk(app->Send({{"cmd", "pick"}, {"file", Photo("diploma.png", 60).string()}}));
    ExpectOk(app->Send({{"cmd", "scroll"}, {"target", In("scroll", "ProfileUI")}, {"to", 0}}));
    ExpectOk(app->Tap(Named("addAttachment")));
    // Time passes before the idle wait, so that the application is not found idle before the
    // upload has begun.
    app->Advance(1);
    ExpectOk(app->WaitFor({{"idle", true}}, 20));
    // The upload is done; the photo joins the grid a frame later, moving the buttons below.
    app->Advance(1);
    ExpectOk(app->Send({{"cmd", "pick"}, {"file", Photo("badge.png", 180).string()}}));
    ExpectOk(app->Send({{"cmd", "scroll"}, {"target", In("scroll", "ProfileUI")}, {"to", 0}}));
    ExpectOk(app->Tap(Named("addAttachment")));
    app->Advance(1);
    ExpectOk(app->WaitFor({{"idle", true}}, 20));
    app->Advance(1);
    Shot(*app, "14-profile-attachments-edit");
    ExpectOk(app->Send({{"cmd", "scroll"}, {"target", In("scroll", "ProfileUI")}, {"to", 0}}));
    ExpectOk(app->Tap(Named("applyChangesButton")));
    ExpectOk(app->WaitFor({{"text", "На проверке"}}, 20));
    // Back to the top, since the test had scrolled to the end to reach applyChangesButton.
    ExpectOk(app->Send({{"cmd", "scroll"}, {"target", In("scroll", "ProfileUI")}, {"to", 1}}));
    app->Advance(1);
    Shot(*app, "15-profile-sent-to-moderation");

    ExpectOk(app->Tap(Named("searchButton")));
    ExpectOk(app->WaitFor({{"active", Named("OrganizationUI")}}, 10));
    // A single letter is a broad query, which suits a picture of a result list. The screen is then
    // left with Back, without choosing an organization.
    ExpectOk(app->Type(Named("field"), "а"));
    app->Advance(1);
    ExpectOk(app->WaitFor({{"idle", true}}, 20));
    app->Advance(1);
    Shot(*app, "16-organization-search");
    app->Send({{"cmd", "key"}, {"key", "back"}});

    ExpectOk(app->WaitFor({{"active", Named("ProfileUI")}}, 10));
    ExpectOk(app->Send({{"cmd", "scroll"}, {"target", In("scroll", "ProfileUI")}, {"to", 1}}));
    ExpectOk(app->Tap(Named("balanceButton")));
    ExpectOk(app->WaitFor({{"active", Named("BundlePanel(Pool)")}}, 20));
    ExpectOk(app->WaitFor({{"idle", true}}, 20));
    Shot(*app, "17-balance");
    app->Send({{"cmd", "key"}, {"key", "back"}});

    ExpectOk(app->Tap(Named("HomeTabButton")));
    ExpectOk(app->WaitFor({{"active", Named("SectionPanel(Pool)")}}, 20));
    app->Advance(2);
    ExpectOk(app->WaitFor({{"idle", true}}, 20));
    // A picture asked for while the loader's queue lay empty waits for its next look, a
    // second later.
    app->Advance(61);
    ExpectOk(app->WaitFor({{"idle", true}}, 20));
    app->Advance(1);
    Shot(*app, "20-catalogue-list");
    ExpectOk(app->Tap(Named("viewButton")));
    app->Advance(1.5);
    ExpectOk(app->WaitFor({{"idle", true}}, 20));
    app->Advance(0.5);
    Shot(*app, "21-catalogue-grid");
    // The second tap turns the grid back into the list before the section is opened.
    ExpectOk(app->Tap(Named("viewButton")));
    ExpectOk(app->Tap(AppProcess::Text("Фармакология")));
    ExpectOk(app->WaitFor({{"active", Named("LessonPanel(Pool)")}}, 20));
    Shot(*app, "22-section-first-visit-dialog");
    DismissDialogs(*app);
    app->Advance(2);
    ExpectOk(app->WaitFor({{"idle", true}}, 20));
    Shot(*app, "23-section-lessons");

    ExpectOk(app->Tap(Named("videoButton")));
    ExpectOk(app->WaitFor({{"active", Named("videoModal")}}, 10));
    ExpectOk(app->Tap(In("button", "videoModal")));
    ExpectOk(app->WaitFor({{"active", In("controls", "MainVideoPlayer")}}, 10));
    PlayASecond(*app, "MainVideoPlayer");
    Shot(*app, "40-section-video-full-screen");
    // The same button leaves full screen again, so that the lesson list below can be tapped.
    ExpectOk(app->Tap(In("screenButton", "MainVideoPlayer")));

    ExpectOk(app->Tap(Named("LessonPanel(Pool)")));
    ExpectOk(app->WaitFor({{"active", Named("videoModal")}}, 20));
    // The dialog's button is enough to start the lesson's video: playButton is not tapped before
    // PlayASecond looks for a moving player.
    ExpectOk(app->Tap(In("button", "videoModal")));
    PlayASecond(*app, "videoPlayerController");
    Shot(*app, "41-lesson-video-in-place");
    ExpectOk(app->Tap(In("screenButton", "videoPlayerController")));
    app->Advance(0.5);
    Shot(*app, "42-lesson-video-landscape");
    // A second tap undoes the landscape view before the lesson is left.
    ExpectOk(app->Tap(In("screenButton", "videoPlayerController")));

    // The ring while the video is slow to come.
    ASSERT_TRUE(server
                    ->AdminPost("/faults", {{"method", "GET"},
                                            {"path", "/media/video/demo.mp4"},
                                            {"times", 3},
                                            {"delayMs", 3000}})
                    .has_value());
    // Leaves the lesson so that opening it again asks for the video anew, now under the delay. The
    // first-visit dialog was answered with its button earlier and is not expected again, so the
    // video is started with playButton.
    app->Send({{"cmd", "key"}, {"key", "back"}});
    ExpectOk(app->Tap(Named("LessonPanel(Pool)")));
    ExpectOk(app->Tap(In("playButton", "videoPlayerController")));
    ExpectOk(app->WaitFor({{"active", In("loadingRing", "videoPlayerController")}}, 5));
    app->Advance(0.3);
    Shot(*app, "43-lesson-video-loading");
    // Leaving the lesson while it loads stops its player.
    ExpectOk(app->Send({{"cmd", "key"}, {"key", "back"}}));
    ExpectOk(app->WaitFor({{"active", Named("SectionUI")}}, 10));

    ExpectOk(app->Tap(Named("GidTabButton")));
    ExpectOk(app->WaitFor({{"active", Named("GidUI")}}, 10));
    // Picture numbers group the screens and do not follow the run: 30 to 32 are taken after 40 to
    // 43.
    Shot(*app, "30-guide");
    ExpectOk(app->Send({{"cmd", "scroll"}, {"target", In("scroll", "GidUI")}, {"to", 0}}));
    app->Advance(0.5);
    Shot(*app, "31-guide-end");
    ExpectOk(app->Tap(Named("SettingsTabButton")));
    ExpectOk(app->WaitFor({{"active", Named("SettingsUI")}}, 10));
    Shot(*app, "32-settings");
}

// Two launches share one data directory. The first signs in, pictures the lesson and collects the
// ids of its two games. The test then edits the stored levels and scripts the progress answer, and
// the second launch shows the games list in that state.
TEST_F(ScreenshotTourTest, LessonAndItsGames) {
    UseProductionBuild();  // the game taps' analytics events name the games
    const std::filesystem::path dataDir = workDir / "data";
    const std::string section = "MainCanvas/SafeArea/Tabs/HomeTab/Screens/SectionUI";
    const std::string gameEntry =
        "MainCanvas/SafeArea/Tabs/HomeTab/Screens/GamesUI/scrollRect/Viewport/scrolledObj/"
        "listLayout/GamePanel(Pool)";
    const std::string lessonEntry =
        section + "/scrollRect/Viewport/scrolledObj/listLayout/LessonPanel(Pool)[0]/listView";
    // Opens the first lesson from whichever tab is showing. The section's dialogs are dismissed
    // before the lesson is tapped, but one that the lesson itself opens is left alone, because the
    // first run pictures it.
    auto toLesson = [&](AppProcess& app) {
        ExpectOk(app.Tap(Named("HomeTabButton")));
        ExpectOk(app.WaitFor({{"text", "Фармакология"}}, 20));
        ExpectOk(app.Tap(AppProcess::Text("Фармакология")));
        ExpectOk(app.WaitFor({{"active", AppProcess::Path(lessonEntry)}}, 20));
        DismissDialogs(app);
        ExpectOk(app.Tap(AppProcess::Path(lessonEntry)));
        ExpectOk(app.WaitFor({{"active", Named("LessonUI")}}, 10));
        app.Advance(1);
        ExpectOk(app.WaitFor({{"idle", true}}, 20));
    };
    // Needs the lesson on screen with no dialog over it; gamesButton is at the end of the lesson,
    // hence the scroll. The lambda captures nothing, so the fixture helpers it calls have to be
    // static.
    auto toGames = [](AppProcess& app) {
        ExpectOk(
            app.Send({{"cmd", "scroll"}, {"target", In("scrollRect", "LessonUI")}, {"to", 0}}));
        ExpectOk(app.Tap(Named("gamesButton")));
        ExpectOk(app.WaitFor({{"active", Named("GamesUI")}}, 10));
    };

    std::int64_t profileId = 0;
    std::vector<std::string> uuids;
    {
        auto app = Launch({}, dataDir);
        SignInBySms(*app, "9160000403");
        ExpectMainScene(*app);
        DismissDialogs(*app);
        auto profile = server->AdminGet("/profiles?phone=%2B79160000403");
        ASSERT_TRUE(profile.has_value());
        profileId = profile->value("id", std::int64_t{0});
        ASSERT_TRUE(
            server->AdminPatch("/profiles/" + std::to_string(profileId), {{"status", "ACTIVE"}})
                .has_value());
        // Leaving the profile tab and returning makes the application read the profile again and
        // learn of the ACTIVE status; otherwise the lesson could still be barred by the moderation
        // notice.
        ExpectOk(app->Tap(Named("HomeTabButton")));
        ExpectOk(app->Tap(Named("ProfileTabButton")));
        ExpectOk(app->WaitFor({{"idle", true}}, 20));

        toLesson(*app);
        Shot(*app, "24-lesson-first-visit-dialog");
        ExpectOk(app->Tap(In("button", "videoModal")));
        app->Frames(10);
        Shot(*app, "25-lesson");
        ExpectOk(
            app->Send({{"cmd", "scroll"}, {"target", In("scrollRect", "LessonUI")}, {"to", 0.45}}));
        Shot(*app, "26-lesson-scrolled");
        ExpectOk(
            app->Send({{"cmd", "scroll"}, {"target", In("scrollRect", "LessonUI")}, {"to", 0}}));
        Shot(*app, "27-lesson-end");

        // Each game once, for its id in the tap's analytics event.
        toGames(*app);
        // The games are opened in list order, so uuids[0] belongs to entry [0] and uuids[1] to
        // entry [1]. The stored levels and the checks at the end rely on that pairing.
        for (int i = 0; i < 2; ++i) {
            ExpectOk(app->Tap(AppProcess::Path(gameEntry + "[" + std::to_string(i) + "]")));
            app->Frames(2);
            app->Send({{"cmd", "key"}, {"key", "back"}});
            ExpectOk(app->WaitFor({{"active", Named("GamesUI")}}, 10));
        }
        const json events = app->Send({{"cmd", "events"}})["events"];
        for (const json& event : events) {
            if (event.value("name", "").starts_with("Clicking on game #")) {
                // The key "Game Id " ends with a space. Without it the lookup would give an empty
                // string, and the size check below would still pass.
                uuids.push_back(event["params"].value("Game Id ", ""));
            }
        }
        // The application has to be gone before the test opens prefs.db itself, so it quits here
        // and its object is destroyed at the end of this block.
        app->Quit();
    }
    ASSERT_EQ(uuids.size(), 2u);

    // The word grid won (its levels stored, finished on the server), the quiz locked midway.
    auto& prefs = platform::PreferenceStore::Instance();
    ASSERT_TRUE(prefs.Open(dataDir / "prefs.db"));
    const std::string prefix = "FLOAT_HASHED_Profile_" + std::to_string(profileId) + "_Game_";
    // The stored 5 becomes the "5 из 5 Пройдено" awaited below, while 2 leaves the second game
    // partly played. For a profile with id 7 the key would read FLOAT_HASHED_Profile_7_Game_, then
    // the game's id, then _LevelId.
    prefs.SetString(prefix + uuids[0] + "_LevelId", "5");
    prefs.SetString(prefix + uuids[1] + "_LevelId", "2");
    // Closed before the second launch, which opens the same file.
    prefs.Close();
    // The second game is missing from availableGames, which is what gives its entry the lock
    // panel. A single id in braces becomes an array of one element, not a plain string.
    const json progress = {{"profileId", profileId},
                           {"availableLessons", {301, 302, 303}},
                           {"finishedLessons", json::array()},
                           {"availableGames", {uuids[0]}},
                           {"finishedGames", {uuids[0]}}};
    // Replaces up to five progress answers, which leaves room for the application to ask more than
    // once before the list is pictured.
    ASSERT_TRUE(server
                    ->AdminPost("/faults", {{"method", "GET"},
                                            {"path", "/api/v1/profiles/" +
                                                         std::to_string(profileId) + "/progress"},
                                            {"times", 5},
                                            {"status", 200},
                                            {"body", progress.dump()},
                                            {"contentType", "application/json"}})
                    .has_value());
    // There is no sign-in this time: the session kept in dataDir has to lead straight to the main
    // screen.
    auto app = Launch({}, dataDir);
    ExpectOk(app->WaitFor({{"active", Named("TapBarMenu")}}, 30));
    DismissDialogs(*app);
    toLesson(*app);
    toGames(*app);
    ExpectOk(app->WaitFor({{"text", "5 из 5 Пройдено"}}, 5));
    EXPECT_TRUE(
        app->Get(InPath("completeObject", gameEntry + "[0]"))["node"].value("active", false));
    EXPECT_TRUE(app->Get(InPath("lockPanel", gameEntry + "[1]"))["node"].value("active", false));
    Shot(*app, "28-games-list");
}

// The server drops the one request for an SMS code instead of answering it, and the application
// has to respond with noConnectionModal. The fault is posted before the tap because it applies to
// the next matching request only.
TEST_F(ScreenshotTourTest, NoConnectionDialog) {
    auto app = Launch();
    ExpectOk(app->WaitFor({{"active", Named("LoginUI")}}, 20));
    ASSERT_TRUE(server
                    ->AdminPost("/faults", {{"method", "POST"},
                                            {"path", "/api/v1/authenticate/sms/request"},
                                            {"times", 1},
                                            {"drop", true}})
                    .has_value());
    ExpectOk(app->Type(In("inputField", "LoginUI"), "9161234567"));
    ExpectOk(app->Send({{"cmd", "toggle"}, {"target", Named("policyToggle")}, {"on", true}}));
    ExpectOk(app->Tap(Named("getSmsButton")));
    ExpectOk(app->WaitFor({{"active", Named("noConnectionModal")}}, 20));
    Shot(*app, "09-no-connection-dialog");
}

}  // namespace
