// The application as a desktop user drives it, through the real binary against
// medlearn-server: Enter, Tab and Escape on the sign-in screens, the profile and the
// catalogue, the field each screen focuses, the window's title, a 360 × 560 window, and the
// faults a user met (the organization search typed quickly, the price on a lock, a lesson
// bought in one look). Pictures of the window go to screenshots/desktop-*.png.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AppServerFixture.h"

namespace {

using nlohmann::json;

constexpr const char* kSection = "MainCanvas/SafeArea/Tabs/HomeTab/Screens/SectionUI";

class DesktopE2eTest : public AppServerFixture {
protected:
    static json Key(AppProcess& app, const std::string& key, std::vector<std::string> mods = {}) {
        json command = {{"cmd", "key"}, {"key", key}};
        if (!mods.empty()) {
            command["mods"] = mods;
        }
        json answer = app.Send(command);
        ExpectOk(answer);
        return answer;
    }
    // The path of the control with the keyboard focus; empty when none has it.
    static std::string Focused(AppProcess& app) {
        json answer = app.Send({{"cmd", "focused"}});
        return answer.value("path", json()).is_string() ? answer["path"].get<std::string>() : "";
    }
    static bool FocusedEndsWith(AppProcess& app, const std::string& tail) {
        const std::string path = Focused(app);
        return path.size() >= tail.size() &&
               path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
    }
    static std::string Title(AppProcess& app) {
        return app.Send({{"cmd", "screen"}}).value("title", "");
    }
    static bool IsActive(AppProcess& app, const json& target) {
        json answer = app.Get(target);
        return answer.value("ok", false) && answer["node"].value("active", false);
    }
    static int DropdownValue(AppProcess& app, const json& target) {
        for (const json& component : app.Get(target)["node"].value("components", json::array())) {
            if (component.value("type", "") == "Dropdown") {
                return component.value("value", -1);
            }
        }
        return -1;
    }
    static bool ToggleOn(AppProcess& app, const json& target) {
        for (const json& component : app.Get(target)["node"].value("components", json::array())) {
            if (component.value("type", "") == "Toggle") {
                return component.value("isOn", false);
            }
        }
        return false;
    }
    static bool Exists(AppProcess& app, const json& target) {
        return app.Get(target).value("ok", false);
    }
    void Shot(AppProcess& app, const std::string& name) {
        const std::filesystem::path dir = std::filesystem::current_path() / "screenshots";
        std::filesystem::create_directories(dir);
        app.Frames(2);
        ExpectOk(app.Screenshot(dir / ("desktop-" + name + ".png")));
    }
    // The requests whose path starts with `path`, as the server logged them.
    std::vector<json> RequestsTo(const std::string& path) {
        std::vector<json> found;
        auto requests = server->AdminGet("/requests?since=0");
        if (requests) {
            for (const json& r : requests->value("requests", json::array())) {
                if (r.value("path", "").rfind(path, 0) == 0) {
                    found.push_back(r);
                }
            }
        }
        return found;
    }
    // Closes the dialogs the main scene opens on arrival as a keyboard user would: the
    // reminder (one button) with Enter, the guide's invitation with Escape.
    static void CloseArrivalDialogs(AppProcess& app) {
        for (int i = 0; i < 4; ++i) {
            app.Frames(10);
            if (!IsActive(app, Named("ModalUI"))) {
                return;
            }
            Key(app, IsActive(app, Named("gidModal")) ? "escape" : "enter");
        }
    }
    std::unique_ptr<AppProcess> SignedIn(const std::string& nationalNumber,
                                         const std::string& status = "") {
        auto app = Launch();
        SignInBySms(*app, nationalNumber);
        ExpectMainScene(*app);
        if (!status.empty()) {
            auto profile = server->AdminGet("/profiles?phone=+7" + nationalNumber);
            EXPECT_TRUE(profile.has_value());
            const auto id = profile ? profile->value("id", std::int64_t{0}) : 0;
            EXPECT_TRUE(
                server->AdminPatch("/profiles/" + std::to_string(id), {{"status", status}}));
        }
        ExpectOk(app->WaitFor({{"active", Named("ProfileUI")}}, 20));
        CloseArrivalDialogs(*app);
        return app;
    }
};

TEST_F(DesktopE2eTest, SignInByKeyboardAlone) {
    auto app = Launch();
    ExpectOk(app->WaitFor({{"active", Named("LoginUI")}}, 20));
    EXPECT_EQ(Title(*app), "Вход \u2014 medlearn");
    EXPECT_TRUE(FocusedEndsWith(*app, "LoginUI/scroll/Viewport/Content/form/inputField"))
        << "the phone number takes the keys at once: " << Focused(*app);
    Shot(*app, "390x844");

    // Escape closes an open list first; the screen stays.
    Key(*app, "tab", {"shift"});
    EXPECT_TRUE(FocusedEndsWith(*app, "countryDropdown")) << Focused(*app);
    Key(*app, "space");
    ASSERT_TRUE(Exists(*app, Named("countryDropdownList")));
    Key(*app, "down");
    Key(*app, "escape");
    app->Frames(2);
    EXPECT_FALSE(Exists(*app, Named("countryDropdownList")));
    EXPECT_TRUE(IsActive(*app, Named("LoginUI")));
    EXPECT_EQ(DropdownValue(*app, Named("countryDropdown")), 0) << "closed without a change";

    // Tab goes on in reading order; Space ticks the policy; Enter in the field asks for the code.
    Key(*app, "tab");
    ExpectOk(app->Type(In("inputField", "LoginUI"), "9160000501"));
    Key(*app, "tab");
    EXPECT_TRUE(FocusedEndsWith(*app, "policyToggle")) << Focused(*app);
    Key(*app, "space");
    Key(*app, "tab");
    EXPECT_TRUE(FocusedEndsWith(*app, "policyLink")) << Focused(*app);
    Key(*app, "tab");
    EXPECT_TRUE(FocusedEndsWith(*app, "getSmsButton")) << "reached once it can be pressed";
    Key(*app, "tab");
    EXPECT_TRUE(FocusedEndsWith(*app, "loginUsingEmailButton")) << Focused(*app);
    Key(*app, "tab", {"shift"});
    Key(*app, "tab", {"shift"});
    Key(*app, "tab", {"shift"});
    Key(*app, "tab", {"shift"});
    EXPECT_TRUE(FocusedEndsWith(*app, "inputField")) << Focused(*app);
    Key(*app, "enter");
    ExpectOk(app->WaitFor({{"active", Named("SendCodeUI")}}, 20));
    EXPECT_EQ(Title(*app), "Код из SMS \u2014 medlearn");
    EXPECT_TRUE(FocusedEndsWith(*app, "SendCodeUI/scroll/Viewport/Content/form/inputField"))
        << Focused(*app);

    // A wrong code: its dialog has one button, which Enter presses.
    ExpectOk(app->Type(In("inputField", "SendCodeUI"), "0000"));
    Key(*app, "enter");
    ExpectOk(app->WaitFor({{"text", "Неверный код!"}}, 20));
    Key(*app, "enter");
    ExpectOk(app->WaitFor({{"inactive", Named("ModalUI")}}, 5));
    EXPECT_TRUE(IsActive(*app, Named("SendCodeUI")));
    EXPECT_TRUE(FocusedEndsWith(*app, "SendCodeUI/scroll/Viewport/Content/form/inputField"))
        << "the code field has the keys again: " << Focused(*app);

    const auto code = server->LastSmsCode("+79160000501");
    ASSERT_TRUE(code.has_value());
    ExpectOk(app->Type(In("inputField", "SendCodeUI"), *code));
    Key(*app, "enter");
    ExpectOk(app->WaitFor({{"active", Named("SendPromoUI")}}, 20));
    EXPECT_TRUE(FocusedEndsWith(*app, "SendPromoUI/scroll/Viewport/Content/form/inputField"))
        << Focused(*app);
    // An empty promo code continues into the main scene.
    Key(*app, "enter");
    ExpectOk(app->WaitFor({{"active", Named("TapBarMenu")}}, 20));
}

TEST_F(DesktopE2eTest, TheEmailScreensSubmitWithEnterAndTheCodeScreenGoesBackOnEscape) {
    auto app = Launch();
    ExpectOk(app->WaitFor({{"active", Named("LoginUI")}}, 20));
    RequestCode(*app, "9160000502");
    Key(*app, "escape");
    ExpectOk(app->WaitFor({{"active", Named("LoginUI")}}, 5));

    ExpectOk(app->Tap(Named("registerUsingEmailButton")));
    EXPECT_EQ(Title(*app), "Регистрация \u2014 medlearn");
    ExpectOk(app->Type(Named("emailField"), "desk@example.ru"));
    Key(*app, "tab");
    Key(*app, "tab");
    EXPECT_TRUE(FocusedEndsWith(*app, "phoneField")) << Focused(*app);
    ExpectOk(app->Type(Named("phoneField"), "9160000503"));
    Key(*app, "tab");
    ExpectOk(app->Type(Named("passwordField"), "secret1"));
    Key(*app, "enter");
    ExpectOk(app->WaitFor({{"text", "Вы успешно зарегистрированы!"}}, 20));
    for (int i = 0; i < 3; ++i) {
        Key(*app, "tab");
        EXPECT_NE(Focused(*app).find("errorModal"), std::string::npos)
            << "the focus stays in the dialog: " << Focused(*app);
    }
    Key(*app, "enter");
    ExpectOk(app->WaitFor({{"inactive", Named("ModalUI")}}, 5));

    ExpectOk(app->WaitFor({{"active", Named("LoginUsingEmailUI")}}, 5));
    EXPECT_EQ(Title(*app), "Вход по Email \u2014 medlearn");
    ExpectOk(app->Type(In("emailField", "LoginUsingEmailUI"), "desk@example.ru"));
    ExpectOk(app->Type(In("passwordField", "LoginUsingEmailUI"), "secret1"));
    Key(*app, "enter");
    ExpectOk(app->WaitFor({{"active", Named("SendPromoUI")}}, 20));
}

TEST_F(DesktopE2eTest, TheProfileByKeyboardAndTheOrganizationSearchTypedQuickly) {
    auto app = SignedIn("9160000504");
    EXPECT_EQ(Title(*app), "Профиль \u2014 medlearn");

    // Editing the name: the field takes the keys, Escape closes an open list only, Enter saves.
    ExpectOk(app->Tap(In("editButton", "infoSection")));
    EXPECT_TRUE(FocusedEndsWith(*app, "editName")) << Focused(*app);
    ExpectOk(app->Type(Named("editName"), "Анна Смирнова"));
    Key(*app, "a", {"ctrl"});
    json field = app->Get(Named("editName"))["node"];
    EXPECT_NE(field.dump().find("\"selection\":[0,13]"), std::string::npos) << field.dump();
    Shot(*app, "focused-field-with-selection");
    Key(*app, "end");
    Key(*app, "tab");
    EXPECT_TRUE(FocusedEndsWith(*app, "editSpecialization")) << Focused(*app);
    Key(*app, "enter");
    ASSERT_TRUE(Exists(*app, Named("editSpecializationList")));
    Key(*app, "escape");
    app->Frames(2);
    EXPECT_FALSE(Exists(*app, Named("editSpecializationList")));
    EXPECT_TRUE(IsActive(*app, Named("editView"))) << "still editing, still on the profile";
    Key(*app, "tab", {"shift"});
    Key(*app, "enter");
    ExpectOk(app->WaitFor({{"text", "Анна Смирнова"}}, 20));
    ExpectOk(app->WaitFor({{"inactive", Named("editView")}}, 20));
    EXPECT_FALSE(RequestsTo("/api/v1/profiles").empty());

    // The promo dialog: the code field has the keys, Enter sends, Enter closes the outcome.
    ExpectOk(app->Send({{"cmd", "scroll"}, {"target", In("scroll", "ProfileUI")}, {"to", 0}}));
    ExpectOk(app->Tap(Named("promoButton")));
    EXPECT_TRUE(FocusedEndsWith(*app, "promoInput")) << Focused(*app);
    ExpectOk(app->Type(Named("promoInput"), "WELCOME100"));
    Key(*app, "enter");
    ExpectOk(app->WaitFor({{"active", In("submitButton", "promoResultModal")}}, 20));
    Key(*app, "enter");
    ExpectOk(app->WaitFor({{"inactive", Named("ModalUI")}}, 5));

    // Typed faster than the first search answers (held back, so the whole word is in before
    // it): the list shows matches of the whole text, and one more search goes for it.
    ASSERT_TRUE(server
                    ->AdminPost("/faults", {{"method", "GET"},
                                            {"path", "/api/v1/organizations"},
                                            {"times", 1},
                                            {"delayMs", 1500}})
                    .has_value());
    ExpectOk(app->Send({{"cmd", "scroll"}, {"target", In("scroll", "ProfileUI")}, {"to", 1}}));
    ExpectOk(app->Tap(Named("searchButton")));
    ExpectOk(app->WaitFor({{"active", Named("OrganizationUI")}}, 10));
    EXPECT_EQ(Title(*app), "Организация \u2014 medlearn");
    EXPECT_TRUE(FocusedEndsWith(*app, "AutoCompleteInputField/field")) << Focused(*app);
    ExpectOk(app->Type(In("field", "AutoCompleteInputField"), "апт"));
    ExpectOk(app->WaitFor({{"idle", true}}, 20));
    ExpectOk(app->WaitFor({{"active", In("OrganizationPanel", "resultsParent")}}, 20));
    const std::vector<json> searches = RequestsTo("/api/v1/organizations");
    ASSERT_EQ(searches.size(), 2u);
    const std::string first = searches[0].value("path", "");
    const std::string second = searches[1].value("path", "");
    EXPECT_EQ(first.substr(first.rfind('=') + 1), "%D0%B0") << first;
    EXPECT_EQ(second.substr(second.rfind('=') + 1), "%D0%B0%D0%BF%D1%82") << second;
    json results = app->Get(Named("resultsParent"))["node"];
    int shown = 0;
    for (const json& entry : results.value("children", json::array())) {
        if (entry.value("active", false)) {
            ++shown;
            EXPECT_NE(entry.dump().find("\"text\":\"Апт"), std::string::npos) << entry.dump();
        }
    }
    EXPECT_GE(shown, 1);
    Key(*app, "escape");
    ExpectOk(app->WaitFor({{"active", Named("ProfileUI")}}, 5));
}

TEST_F(DesktopE2eTest, TheCatalogueInAShortWindowWithPricedLocks) {
    auto app = SignedIn("9160000505", "ACTIVE");
    ExpectOk(app->Tap(Named("HomeTabButton")));
    ExpectOk(app->WaitFor({{"text", "Фармакология"}}, 20));
    EXPECT_EQ(Title(*app), "Разделы \u2014 medlearn");
    json size = app->Send({{"cmd", "resize"}, {"width", 1280}, {"height", 900}});
    EXPECT_EQ(size.value("width", 0.0), 480.0) << "the column stops at its widest";
    app->Advance(1);
    Shot(*app, "1280x900");
    // A card under the pointer shows that it can be clicked.
    json hover = app->Send({{"cmd", "hover"}, {"target", In("button", "SectionPanel(Pool)")}});
    EXPECT_EQ(hover.value("cursor", ""), "hand");
    Shot(*app, "hovered-button");

    size = app->Send({{"cmd", "resize"}, {"width", 360}, {"height", 560}});
    EXPECT_EQ(size.value("width", 0.0), 360.0);
    EXPECT_EQ(size.value("height", 0.0), 560.0) << "the layout gets the window's height";

    // Tab reaches the entries; Enter on one opens its section, whose title names the window;
    // the first visit's dialog has one button, which Enter presses.
    for (int i = 0; i < 12 && !FocusedEndsWith(*app, "SectionPanel(Pool)/listView/button"); ++i) {
        Key(*app, "tab");
    }
    ASSERT_TRUE(FocusedEndsWith(*app, "SectionPanel(Pool)/listView/button")) << Focused(*app);
    Key(*app, "enter");
    ExpectOk(app->WaitFor({{"active", AppProcess::Path(kSection)}}, 20));
    EXPECT_EQ(Title(*app), "Фармакология \u2014 medlearn");
    ExpectOk(app->WaitFor({{"active", Named("videoModal")}}, 10));
    Key(*app, "enter");
    ExpectOk(app->WaitFor({{"inactive", Named("ModalUI")}}, 5));

    // The fourth lesson costs 50 coins, and its lock says so; bought in the list, it is open
    // in the grid too.
    app->Send({{"cmd", "resize"}, {"width", 390}, {"height", 844}});
    const std::string list = std::string(kSection) + "/scrollRect/Viewport/scrolledObj/listLayout";
    const std::string entry = list + "/LessonPanel(Pool)[3]";
    ExpectOk(app->WaitFor({{"active", AppProcess::Path(entry + "/listView/lockPanel")}}, 20));
    // The coin after the number is a picture in the text, not a letter.
    EXPECT_EQ(TextOf(*app, InPath("priceText", entry + "/listView")), "50 ");
    ExpectOk(app->Tap(AppProcess::Path(entry + "/listView/lockPanel/lockPanelButton")));
    ExpectOk(app->WaitFor({{"inactive", AppProcess::Path(entry + "/listView/lockPanel")}}, 20));
    ExpectOk(app->Tap(InPath("viewButton", kSection)));
    app->Frames(3);
    const std::string grid = std::string(kSection) + "/scrollRect/Viewport/scrolledObj/gridLayout";
    EXPECT_FALSE(
        IsActive(*app, AppProcess::Path(grid + "/LessonPanel(Pool)[3]/gridView/lockPanel")))
        << "the grid look of the bought lesson is open as well";
    EXPECT_TRUE(
        IsActive(*app, AppProcess::Path(grid + "/LessonPanel(Pool)[4]/gridView/lockPanel")));

    // A lesson names the window after itself; Escape closes its first-visit dialog, then
    // goes back to the section.
    ExpectOk(app->Tap(AppProcess::Path(grid + "/LessonPanel(Pool)[0]/gridView")));
    ExpectOk(app->WaitFor({{"active", Named("LessonUI")}}, 10));
    EXPECT_EQ(Title(*app), "Что изучает фармакология \u2014 medlearn");
    ExpectOk(app->WaitFor({{"active", Named("videoModal")}}, 5));
    Key(*app, "escape");
    ExpectOk(app->WaitFor({{"inactive", Named("ModalUI")}}, 5));
    EXPECT_TRUE(IsActive(*app, Named("LessonUI")));
    Key(*app, "escape");
    ExpectOk(app->WaitFor({{"active", AppProcess::Path(kSection)}}, 5));
    EXPECT_EQ(Title(*app), "Фармакология \u2014 medlearn");

    app->Send({{"cmd", "resize"}, {"width", 360}, {"height", 560}});
    ExpectOk(
        app->Send({{"cmd", "wheel"}, {"target", InPath("scrollRect", kSection)}, {"notches", 5}}));
    app->Advance(1);
    Shot(*app, "360x560");

    // Escape goes back one screen.
    Key(*app, "escape");
    ExpectOk(app->WaitFor({{"active", Named("HomeUI")}}, 5));
    EXPECT_EQ(Title(*app), "Разделы \u2014 medlearn");

    // The other tabs name the window too; the sound switch is reached by Tab, Space flips it.
    ExpectOk(app->Tap(Named("GidTabButton")));
    ExpectOk(app->WaitFor({{"active", Named("GidUI")}}, 5));
    EXPECT_EQ(Title(*app), "Гид \u2014 medlearn");
    ExpectOk(app->Tap(Named("SettingsTabButton")));
    ExpectOk(app->WaitFor({{"active", Named("SettingsUI")}}, 5));
    EXPECT_EQ(Title(*app), "Настройки \u2014 medlearn");
    const bool soundWasOn = ToggleOn(*app, Named("muteToggle"));
    for (int i = 0; i < 8 && !FocusedEndsWith(*app, "muteToggle"); ++i) {
        Key(*app, "tab");
    }
    ASSERT_TRUE(FocusedEndsWith(*app, "muteToggle")) << Focused(*app);
    Key(*app, "space");
    EXPECT_NE(ToggleOn(*app, Named("muteToggle")), soundWasOn);
    Key(*app, "tab");
    EXPECT_TRUE(FocusedEndsWith(*app, "exitBtn")) << Focused(*app);
}

}  // namespace
