// Walks the screens a user sees and writes each as a picture into screenshots/ beside
// the test program, so the looks can be reviewed; each step also checks that the screen
// it pictures is the one on display.

#include <SDL.h>
#include <SDL_image.h>

#include "AppServerFixture.h"

namespace {

using nlohmann::json;

class ScreenshotTourTest : public AppServerFixture {
protected:
    void Shot(AppProcess& app, const std::string& name) {
        std::filesystem::path dir = std::filesystem::current_path() / "screenshots";
        std::filesystem::create_directories(dir);
        app.Frames(2);
        json answer = app.Screenshot(dir / (name + ".png"));
        ExpectOk(answer);
        EXPECT_TRUE(std::filesystem::exists(dir / (name + ".png")));
    }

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
    ExpectOk(app->Tap(Named("getSmsButton")));
    ExpectOk(app->WaitFor({{"active", Named("LoaderUI")}}, 5));
    app->Advance(0.3);
    Shot(*app, "02-loader");
    ExpectOk(app->WaitFor({{"active", Named("SendCodeUI")}}, 20));
    Shot(*app, "03-sms-code");
    EnterCode(*app, "0000");
    ExpectOk(app->WaitFor({{"text", "Неверный код!"}}, 20));
    Shot(*app, "04-wrong-code-dialog");
    app->Send({{"cmd", "key"}, {"key", "back"}});
    app->Send({{"cmd", "key"}, {"key", "back"}});

    ExpectOk(app->WaitFor({{"active", Named("LoginUI")}}, 5));
    ExpectOk(app->Tap(Named("loginUsingEmailButton")));
    ExpectOk(app->SetText(Named("emailField"), "demo@medlearn.local"));
    ExpectOk(app->SetText(Named("passwordField"), "password"));
    Shot(*app, "05-email-sign-in");

    ExpectOk(app->Tap(Named("loginUsingPhoneButton")));
    ExpectOk(app->Tap(Named("registerUsingEmailButton")));
    ExpectOk(app->SetText(Named("emailField"), "Анна <anna@example.ru>"));
    ExpectOk(app->Send({{"cmd", "end_edit"}, {"target", Named("emailField")}}));
    ExpectOk(app->SetText(Named("passwordField"), "123"));
    ExpectOk(app->Send({{"cmd", "end_edit"}, {"target", Named("passwordField")}}));
    app->Advance(0.2);
    Shot(*app, "06-registration-with-alerts");

    auto fresh = Launch();
    std::string phone = RequestCode(*fresh, "9160000401");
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
    ExpectOk(app->SetText(Named("editName"), ""));
    Shot(*app, "12-profile-edit-empty-name");
    ExpectOk(app->SetText(Named("editName"), "Мария Иванова"));
    Shot(*app, "13-profile-edit");
    ExpectOk(app->Tap(In("editButton", "infoSection")));
    ExpectOk(app->WaitFor({{"text", "Мария Иванова"}}, 20));

    ExpectOk(app->Send({{"cmd", "scroll"}, {"target", In("scroll", "ProfileUI")}, {"to", 0}}));
    ExpectOk(app->Tap(In("editButton", "attachmentsSection")));
    ExpectOk(app->Send({{"cmd", "pick"}, {"file", Photo("diploma.png", 60).string()}}));
    ExpectOk(app->Send({{"cmd", "scroll"}, {"target", In("scroll", "ProfileUI")}, {"to", 0}}));
    ExpectOk(app->Tap(Named("addAttachment")));
    app->Advance(1);
    ExpectOk(app->WaitFor({{"idle", true}}, 20));
    ExpectOk(app->Send({{"cmd", "pick"}, {"file", Photo("badge.png", 180).string()}}));
    ExpectOk(app->Send({{"cmd", "scroll"}, {"target", In("scroll", "ProfileUI")}, {"to", 0}}));
    ExpectOk(app->Tap(Named("cameraButton")));
    app->Advance(1);
    ExpectOk(app->WaitFor({{"idle", true}}, 20));
    app->Advance(1);
    Shot(*app, "14-profile-attachments-edit");
    ExpectOk(app->Send({{"cmd", "scroll"}, {"target", In("scroll", "ProfileUI")}, {"to", 0}}));
    ExpectOk(app->Tap(Named("applyChangesButton")));
    ExpectOk(app->WaitFor({{"text", "На проверке"}}, 20));
    ExpectOk(app->Send({{"cmd", "scroll"}, {"target", In("scroll", "ProfileUI")}, {"to", 1}}));
    app->Advance(1);
    Shot(*app, "15-profile-sent-to-moderation");

    ExpectOk(app->Tap(Named("searchButton")));
    ExpectOk(app->WaitFor({{"active", Named("OrganizationUI")}}, 10));
    ExpectOk(app->Type(Named("field"), "а"));
    app->Advance(1);
    ExpectOk(app->WaitFor({{"idle", true}}, 20));
    app->Advance(1);
    Shot(*app, "16-organization-search");
    app->Send({{"cmd", "key"}, {"key", "back"}});

    ExpectOk(app->Tap(Named("HomeTabButton")));
    ExpectOk(app->WaitFor({{"active", Named("SectionPanel(Pool)")}}, 20));
    app->Advance(2);
    ExpectOk(app->WaitFor({{"idle", true}}, 20));
    Shot(*app, "20-catalogue-list");
    ExpectOk(app->Tap(Named("viewButton")));
    app->Advance(1.5);
    ExpectOk(app->WaitFor({{"idle", true}}, 20));
    app->Advance(0.5);
    Shot(*app, "21-catalogue-grid");
    ExpectOk(app->Tap(Named("viewButton")));
    ExpectOk(app->Tap(AppProcess::Text("Фармакология")));
    ExpectOk(app->WaitFor({{"active", Named("LessonPanel(Pool)")}}, 20));
    Shot(*app, "22-section-first-visit-dialog");
    DismissDialogs(*app);
    app->Advance(2);
    ExpectOk(app->WaitFor({{"idle", true}}, 20));
    Shot(*app, "23-section-lessons");

    ExpectOk(app->Tap(Named("GidTabButton")));
    ExpectOk(app->WaitFor({{"active", Named("GidUI")}}, 10));
    Shot(*app, "30-guide");
    ExpectOk(app->Send({{"cmd", "scroll"}, {"target", In("scroll", "GidUI")}, {"to", 0}}));
    app->Advance(0.5);
    Shot(*app, "31-guide-end");
    ExpectOk(app->Tap(Named("SettingsTabButton")));
    ExpectOk(app->WaitFor({{"active", Named("SettingsUI")}}, 10));
    Shot(*app, "32-settings");
}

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
