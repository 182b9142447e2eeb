// The fault matrix through the real binary: for every backend endpoint the application calls,
// every fault class (FaultMatrix.h) in turn, each asserting the dialog, that nothing stored
// was lost or changed, and that the next normal answer brings the screen back. A group of
// rows shares one application process and one sign-in; the faults are reset between cells.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FaultMatrix.h"
#include "support/AppFlows.h"
#include "support/AppProcess.h"
#include "support/ServerProcess.h"
#include "support/Targets.h"
#include "support/TempDir.h"

namespace {

using FaultMatrix::Answer;
using FaultMatrix::Endpoint;
using FaultMatrix::FaultClass;
using FaultMatrix::Outcome;
using FaultMatrix::Standard;
using FaultMatrix::Walk;
using FaultMatrix::With;
using nlohmann::json;

// A test's stall time-out, so a slow answer costs seconds, not the default's half minute.
const std::vector<std::string> kAppFlags = {"--stall-timeout", "2", "--connect-timeout", "2"};

// The refresh period of the matrix's application, in simulated seconds.
constexpr double kRefreshSeconds = 60;

// Sign-in limits out of the way: the matrix asks for many codes from one address.
const std::vector<std::string> kServerFlags = {
    "--sms-interval",      "1",    "--sms-per-phone",     "1000", "--sms-per-address",      "1000",
    "--guesses-per-phone", "1000", "--password-attempts", "1000", "--attempts-per-address", "1000",
};

std::function<std::string(Walk&)> Fixed(std::string text) {
    // Wraps a constant as a row hook. The text is moved into the closure, so the hook owns it for
    // as long as the row lives.
    return [text = std::move(text)](Walk&) { return text; };
}

Outcome ErrorDialog(std::string text) {
    return {Outcome::Kind::ErrorDialog, std::move(text)};
}

// Every 4xx a server gives for a request it read and refused, where a screen shows its own
// word for a refusal.
std::array<Outcome, FaultMatrix::kFaultClassCount> RefusedAs(
    std::array<Outcome, FaultMatrix::kFaultClassCount> outcomes, const std::string& text) {
    // 429 and 500 are left as Standard set them: being told to wait or a broken server says
    // nothing about what the user typed.
    for (FaultClass fault : {FaultClass::Status400, FaultClass::Status401, FaultClass::Status403,
                             FaultClass::Status404, FaultClass::Status413}) {
        outcomes = With(outcomes, fault, ErrorDialog(text));
    }
    return outcomes;
}

void Tap(Walk& walk, const json& target) {
    // The target is put into the message, so a failed tap names the object it was meant for. The
    // failure is non-fatal and the walk goes on.
    walk.Ok(walk.app.Tap(target), "tap " + target.dump());
}

void WaitActive(Walk& walk, const json& target, double seconds = 20) {
    walk.Ok(walk.app.WaitFor({{"active", target}}, seconds), "wait for " + target.dump());
}

void ExpectNoDialog(Walk& walk) {
    // Needed before the check: a dialog opens only when its answer arrives, so looking at once
    // could miss it.
    walk.Settle();
    EXPECT_FALSE(walk.DialogShown()) << "a dialog is open after a normal answer";
}

// The refresh: sections, the current section's lessons and the progress asked again.
void HourlyRefresh(Walk& walk) {
    // Advances 61 simulated seconds in steps of 0.25, that is 244 steps. Being longer than the
    // period of 60, it makes a refresh fall due wherever the timer stood.
    walk.Ok(walk.app.Send({{"cmd", "advance"}, {"seconds", kRefreshSeconds + 1}, {"step", 0.25}}),
            "the refresh period");
}

// How many active objects of that name the tree holds.
std::size_t ActiveNamed(Walk& walk, const std::string& name) {
    std::size_t count = 0;
    // A std::function because the lambda has to call itself. An inactive node ends its branch, so
    // an active child under a hidden parent is not counted: the result is what is really shown.
    std::function<void(const json&)> visit = [&](const json& node) {
        if (!node.value("active", false)) {
            return;
        }
        count += node.value("name", "") == name ? 1 : 0;
        for (const json& child : node.value("children", json::array())) {
            visit(child);
        }
    };
    json tree = walk.app.Tree();
    if (tree.contains("tree")) {
        const json& root = tree["tree"];
        // The tree may come as a list of roots or as a single one; both are walked the same way.
        if (root.is_array()) {
            for (const json& node : root) {
                visit(node);
            }
        } else {
            visit(root);
        }
    }
    return count;
}

// The profile scrolled to its end, where the photos' controls are.
void ToBottom(Walk& walk) {
    walk.Ok(walk.app.Send({{"cmd", "scroll"}, {"target", In("scroll", "ProfileUI")}, {"to", 0}}),
            "scroll the profile");
    // Gives the scroll two frames to take effect before the caller taps something near the end.
    walk.app.Frames(2);
}

std::string ProfileBody(Walk& walk) {
    // The id has to be that of the signed-in user, so the body is made when a cell asks for it and
    // not when the row is written.
    return json{{"id", walk.ProfileId()}, {"fullName", "Анна"}, {"uploads", json::array()}}.dump();
}

// A profile of the signed-in user whose other fields have the wrong types.
std::string ProfileOfWrongTypes(Walk& walk) {
    // The id alone keeps its right type and value, so the answer still belongs to the signed-in
    // user. Each other field has a type a reader would not expect, such as a number for the name.
    return json{{"id", walk.ProfileId()}, {"fullName", 5},           {"balance", "много"},
                {"uploads", "нет"},       {"status", json::array()}, {"phoneNumber", 7}}
        .dump();
}

// The stored profile with its document photos as they are, its other fields of the wrong
// types: the photos shown stay what the server holds.
std::string ProfileOfWrongTypesWithItsPhotos(Walk& walk) {
    json uploads = json::array();
    // The plus sign is percent-encoded because it would mean a space in a query: for "9167710001"
    // the request ends in "phone=%2B79167710001". If nothing comes back, the uploads stay an empty
    // list.
    if (auto stored = walk.server.AdminGet("/profiles?phone=%2B7" + walk.PhoneOfSignIn())) {
        uploads = stored->value("uploads", json::array());
    }
    return json{{"id", walk.ProfileId()}, {"fullName", 5},           {"balance", "много"},
                {"uploads", uploads},     {"status", json::array()}, {"phoneNumber", 7}}
        .dump();
}

std::string ProfilePath(Walk& walk, const std::string& rest) {
    // The rest must begin with a slash: id 12 and "/progress" give "/api/v1/profiles/12/progress".
    // The id comes from the request log, so the user must be signed in before a row uses this.
    return "/api/v1/profiles/" + std::to_string(walk.ProfileId()) + rest;
}

// What every group's application is started with.
class FaultMatrixE2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<ServerProcess>(kServerFlags);
        // Fatal, so the test body does not run without a server. GoogleTest still calls TearDown,
        // which therefore finds no work directory yet.
        ASSERT_TRUE(server->Running()) << "medlearn-server did not start";
        // Named after the running test, so a directory kept after a failure can be matched to its
        // group.
        work = std::make_unique<TempDir>(
            std::string("medlearn-matrix-") +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        configFile = work->Path() / "Config.json";
        server->WriteAppConfig(configFile, true);
        // The hourly refresh every minute of the simulated clock, so a cell can wait for it.
        nlohmann::json config = nlohmann::json::parse(std::ifstream(configFile));
        config["refreshSeconds"] = kRefreshSeconds;
        // This temporary stream is flushed and closed at the end of the statement, so the file is
        // whole before Launch starts the application.
        std::ofstream(configFile) << config.dump(2);
    }

    void TearDown() override {
        // On a failure the directory is kept for a look at its files. The null check covers a
        // SetUp that stopped before creating it.
        if (work && HasFailure()) {
            work->Keep();
        }
    }

    std::unique_ptr<AppProcess> Launch(const std::filesystem::path& dataDir = {}) {
        AppProcess::Options options;
        options.configFile = configFile.string();
        options.args = kAppFlags;
        // Without a directory the flag is left out altogether, and the application chooses its own
        // place.
        if (!dataDir.empty()) {
            options.args.push_back("--data-dir");
            options.args.push_back(dataDir.string());
        }
        auto app = std::make_unique<AppProcess>(options);
        // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
        // The caller owns the process, and it must outlive the Walk that holds a reference to it.
        EXPECT_TRUE(app->Started()) << app->StartError();
        return app;
    }

    // A small picture as the user's gallery would hold it.
    std::filesystem::path Photo() {
        const std::filesystem::path file = work->Path() / "document.png";
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 40, 120, 200, 255));
        IMG_SavePNG(surface, file.c_str());
        SDL_FreeSurface(surface);
        return file;
    }

    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<TempDir> work;
    std::filesystem::path configFile;
};

// The phone sign-in: the code request and the code check.
TEST_F(FaultMatrixE2eTest, SignInBySms) {
    auto app = Launch();
    Walk walk(*app, *server);
    WaitActive(walk, Named("LoginUI"));
    // Starts on the phone screen and is used by both rows, for each code request of the first and
    // for getting a real code in the second. The toggle names the state it wants, so a policy
    // accepted earlier stays accepted.
    const auto requestCode = [](Walk& w, const std::string& phone) {
        w.Ok(w.app.Type(In("inputField", "LoginUI"), phone), "type the number");
        w.Ok(w.app.Send({{"cmd", "toggle"}, {"target", Named("policyToggle")}, {"on", true}}),
             "accept the policy");
        Tap(w, Named("getSmsButton"));
    };

    Endpoint sendPhone{
        .name = "SendPhone",
        .method = "POST",
        .path = Fixed("/api/v1/authenticate/sms/request"),
        .answer = Answer::Nothing,
        .sample = Fixed("{}"),
        .wrongTypes = Fixed(R"({"phoneNumber":5,"sent":"yes"})"),
        .outcomes = Standard(Answer::Nothing),
        .act = [requestCode](Walk& w) { requestCode(w, w.NextPhone()); },
        .succeeded =
            [](Walk& w) {
                // Broken JSON and wrong types are successes here, since the call reads nothing
                // from its answer; those two cells also arrive at the code screen and need the
                // reset.
                WaitActive(w, Named("SendCodeUI"));
                ExpectNoDialog(w);
            },
        .reset =
            [](Walk& w) {
                Tap(w, In("prevStateButton", "SendCodeUI"));
                WaitActive(w, Named("LoginUI"));
            },
        .failedScreen = Named("LoginUI"),
    };
    walk.Cells(sendPhone);

    // The first row ends on the code screen for a number of its own. This request is a normal one
    // for a known phone, so the second row has a code the server really issued.
    const std::string phone = walk.NextPhone();
    requestCode(walk, phone);
    WaitActive(walk, Named("SendCodeUI"));
    // Shared by the hooks below, so that backAfterFailure can replace the code and prepare types
    // the new one. An empty value stands for no code found, which the next line refuses.
    auto code = std::make_shared<std::string>(server->LastSmsCode("+7" + phone).value_or(""));
    ASSERT_FALSE(code->empty());
    Endpoint verifyCode{
        .name = "VerifyCode",
        .method = "POST",
        .path = Fixed("/api/v1/authenticate/sms/validate"),
        .answer = Answer::Token,
        .sample = Fixed(R"({"id_token":"scripted-token"})"),
        .wrongTypes = Fixed(R"({"id_token":{"value":"scripted-token"}})"),
        // The server's own no to the code is a wrong code; 429 asks to wait.
        .outcomes = RefusedAs(Standard(Answer::Token), "Неверный код!"),
        .prepare =
            [code](Walk& w) {
                // Typed again for each cell, because a refused code is cleared from the field and
                // the next cell would otherwise send nothing.
                w.Ok(w.app.SetText(In("inputField", "SendCodeUI"), *code), "type the code");
            },
        .act = [](Walk& w) { Tap(w, Named("sendCodeButton")); },
        .succeeded = [](Walk& w) { WaitActive(w, Named("SendPromoUI")); },
        .failedScreen = Named("SendCodeUI"),
        .afterFailure =
            [code](Walk& w, const Outcome& outcome) {
                // Distinguishes the outcomes by their text: the five statuses given to RefusedAs
                // must leave the field empty, while a lost connection, 429, 500 or an unreadable
                // answer must leave the code there.
                EXPECT_EQ(w.TextOf(In("inputField", "SendCodeUI")),
                          outcome.text == "Неверный код!" ? "" : *code)
                    << "only a refused code is cleared";
            },
        // The stopped server forgot the code it sent: a new one for the same phone.
        .backAfterFailure =
            [requestCode, phone, code](Walk& w) {
                // Runs once, after the last cell, as this row does not recover each cell. The
                // cells before it can keep the old code because the fault decides their answers
                // and not a check of the code.
                Tap(w, In("prevStateButton", "SendCodeUI"));
                WaitActive(w, Named("LoginUI"));
                requestCode(w, phone);
                WaitActive(w, Named("SendCodeUI"));
                *code = w.server.LastSmsCode("+7" + phone).value_or("");
            },
        .recoverEachCell = false,
    };
    // With Answer::Token all fourteen outcomes are failures, so the walk stays on the code screen
    // until the single normal answer at the end signs the user in.
    walk.Cells(verifyCode);
}

// The e-mail registration and sign-in.
TEST_F(FaultMatrixE2eTest, SignInByEmail) {
    auto app = Launch();
    Walk walk(*app, *server);
    WaitActive(walk, Named("LoginUI"));
    Tap(walk, Named("registerUsingEmailButton"));
    WaitActive(walk, Named("RegisterUsingEmailUI"));
    const std::string email = "matrix.nurse@example.ru";
    const std::string password = "secret-pass";
    // One number and one address serve the whole group, so the account made by the first row is
    // the one the second row signs in with.
    const std::string phone = walk.NextPhone();

    Endpoint registration{
        .name = "SendRegisterModel",
        .method = "POST",
        .path = Fixed("/api/v1/register"),
        .answer = Answer::Nothing,
        .sample = Fixed("{}"),
        .wrongTypes = Fixed(R"({"id":"x","activated":"yes"})"),
        .outcomes = Standard(Answer::Nothing),
        .act =
            [=](Walk& w) {
                // Both e-mail screens have an emailField and a passwordField, so each is looked up
                // under its own screen. All the fields are filled in again for each cell, whatever
                // the last one left.
                const json field = In("emailField", "RegisterUsingEmailUI");
                w.Ok(w.app.SetText(field, email), "e-mail");
                w.Ok(w.app.Send({{"cmd", "end_edit"}, {"target", field}}), "e-mail done");
                // Emptied first, because the number is typed in and not set; what an earlier cell
                // typed must not remain in front of it.
                w.Ok(w.app.SetText(Named("phoneField"), ""), "clear the phone");
                w.Ok(w.app.Type(Named("phoneField"), phone), "phone");
                const json secret = In("passwordField", "RegisterUsingEmailUI");
                w.Ok(w.app.SetText(secret, password), "password");
                w.Ok(w.app.Send({{"cmd", "end_edit"}, {"target", secret}}), "password done");
                Tap(w, Named("registerButton"));
            },
        .succeeded =
            [](Walk& w) {
                w.Ok(w.app.WaitFor({{"text", "Вы успешно зарегистрированы!"}}, 20), "registered");
                WaitActive(w, Named("LoginUsingEmailUI"));
                // A success has a dialog of its own here, which must be closed before the next
                // step. ExpectOutcome lets it pass because its text does not begin with "Ошибка".
                w.CloseDialog();
            },
        .reset =
            [](Walk& w) {
                // Goes round by the phone screen: from the e-mail sign-in to the phone sign-in and
                // from there to the registration again, where act starts.
                Tap(w, Named("loginUsingPhoneButton"));
                WaitActive(w, Named("LoginUI"));
                Tap(w, Named("registerUsingEmailButton"));
                WaitActive(w, Named("RegisterUsingEmailUI"));
            },
        .failedScreen = Named("RegisterUsingEmailUI"),
        .recoverEachCell = false,
    };
    // The normal answer after the last cell creates the account and leaves the application on the
    // e-mail sign-in screen. The next row starts from exactly that, so the two cannot change
    // places.
    walk.Cells(registration);

    Endpoint signIn{
        .name = "SendEmailAndPassword",
        .method = "POST",
        .path = Fixed("/api/v1/authenticate"),
        .answer = Answer::Token,
        .sample = Fixed(R"({"id_token":"scripted-token"})"),
        .wrongTypes = Fixed(R"({"id_token":["scripted-token"]})"),
        .outcomes = RefusedAs(Standard(Answer::Token), "Неверный логин или пароль!"),
        .act =
            [=](Walk& w) {
                // Both fields are set for each attempt, so the row needs neither prepare nor a way
                // back: a failure stays on this screen.
                w.Ok(w.app.SetText(In("emailField", "LoginUsingEmailUI"), email), "e-mail");
                w.Ok(w.app.SetText(In("passwordField", "LoginUsingEmailUI"), password), "password");
                Tap(w, In("loginButton", "LoginUsingEmailUI"));
            },
        .succeeded = [](Walk& w) { WaitActive(w, Named("SendPromoUI")); },
        .failedScreen = Named("LoginUsingEmailUI"),
        .afterFailure =
            [email](Walk& w, const Outcome&) {
                // Holds for every failure, a refusal included: unlike the SMS code, the address is
                // not cleared.
                EXPECT_EQ(w.TextOf(In("emailField", "LoginUsingEmailUI")), email);
            },
        .recoverEachCell = false,
    };
    walk.Cells(signIn);
}

// The catalogue's first page and the progress, both asked again by the hourly refresh.
TEST_F(FaultMatrixE2eTest, SectionsAndProgress) {
    auto app = Launch();
    Walk walk(*app, *server);
    walk.SignInToMain(walk.NextPhone());
    Tap(walk, Named("HomeTabButton"));
    WaitActive(walk, Named("SectionPanel(Pool)"));
    // The requests made on entering must be over, or one of them could meet the first fault in
    // place of the refresh.
    walk.Settle();

    Endpoint sections{
        .name = "GetAllSections",
        .method = "GET",
        .path = Fixed("/api/v1/sections"),
        .answer = Answer::Array,
        .sample = Fixed(R"([{"id":1,"title":"Раздел","lessonCount":3}])"),
        .wrongTypes = Fixed(R"([{"id":"x","title":5,"lessonCount":"много","logo":7}])"),
        .outcomes = Standard(Answer::Array),
        .act = HourlyRefresh,
        .succeeded =
            [](Walk& w) {
                ExpectNoDialog(w);
                // Also holds in the wrong-types cell: the entry with a text for its id and a
                // number for its title must still be shown as a section.
                EXPECT_TRUE(w.Active(Named("SectionPanel(Pool)")));
            },
        // Back to the real catalogue after a page of wrong types was taken.
        .reset =
            [](Walk& w) {
                // A failed cell thus has three refreshes: the faulty one, the recovering one and
                // this one, which also leaves no request open for the next cell.
                HourlyRefresh(w);
                w.Settle();
            },
        .failedScreen = Named("HomeUI"),
        .afterFailure =
            [](Walk& w, const Outcome&) {
                EXPECT_TRUE(w.Active(Named("SectionPanel(Pool)"))) << "the sections shown stay";
            },
        // The sections shown stay; the next refresh asks again.
        .retryRecovers = false,
    };
    walk.Cells(sections);

    Endpoint progress{
        .name = "GetProgress",
        .method = "GET",
        .path = [](Walk& w) { return ProfilePath(w, "/progress"); },
        .answer = Answer::Record,
        .sample = Fixed(R"({"profileId":1,"availableLessons":[],"finishedLessons":[]})"),
        .wrongTypes = Fixed(R"({"profileId":"me","availableLessons":"all","finishedGames":7})"),
        .outcomes = Standard(Answer::Record),
        .act = HourlyRefresh,
        .succeeded = ExpectNoDialog,
        .reset =
            [](Walk& w) {
                // Fetches the stored progress again, so that one of wrong types does not stay in
                // force for the next cell.
                HourlyRefresh(w);
                w.Settle();
            },
        .failedScreen = Named("HomeUI"),
        .retryRecovers = false,
    };
    walk.Cells(progress);
}

// A section's first lessons page, and the purchase of a locked lesson.
TEST_F(FaultMatrixE2eTest, LessonsAndPurchase) {
    auto app = Launch();
    Walk walk(*app, *server);
    walk.SignInToMain(walk.NextPhone());
    // A moderated user, to whom locked lessons are offered for purchase; the profile tab
    // fetches the profile that says so when it is shown again.
    ASSERT_TRUE(server->AdminPatch("/profiles/" + std::to_string(walk.ProfileId()),
                                   {{"status", "ACTIVE"}}));
    Tap(walk, Named("HomeTabButton"));
    WaitActive(walk, Named("HomeUI"));
    Tap(walk, Named("ProfileTabButton"));
    WaitActive(walk, Named("ProfileUI"));
    walk.Settle();
    Tap(walk, Named("HomeTabButton"));
    WaitActive(walk, Named("SectionPanel(Pool)"));
    // The first visit's introduction, out of the way.
    Tap(walk, Named("SectionPanel(Pool)"));
    WaitActive(walk, Named("LessonPanel(Pool)"));
    walk.Settle();
    // Comes after Settle on purpose: CloseDialog presses nothing when no dialog is open, so the
    // introduction has to be on screen by then.
    walk.CloseDialog();
    const auto backHome = [](Walk& w) {
        // Serves both as reset and as backAfterFailure: a success and a failure alike leave the
        // user in the section, while act taps a section on the home screen.
        Tap(w, In("prevStateButton", "SectionUI"));
        WaitActive(w, Named("HomeUI"));
    };
    backHome(walk);

    Endpoint lessons{
        .name = "GetLessonsBySectionId",
        .method = "GET",
        .path = Fixed("/api/v1/lessons"),
        .answer = Answer::Array,
        .sample = Fixed(R"([{"id":1,"title":"Урок"}])"),
        .wrongTypes = Fixed(R"([{"id":"x","title":5,"games":"нет","logo":[]}])"),
        .outcomes = Standard(Answer::Array),
        .act = [](Walk& w) { Tap(w, Named("SectionPanel(Pool)")); },
        .succeeded =
            [](Walk& w) {
                WaitActive(w, Named("LessonPanel(Pool)"));
                ExpectNoDialog(w);
            },
        .reset = backHome,
        .failedScreen = Named("SectionUI"),
        .afterFailure =
            [](Walk& w, const Outcome&) {
                // The section was left before this attempt, so an entry shown now would come from
                // an answer that failed. The loader check makes sure that the screen does not wait
                // forever.
                EXPECT_FALSE(w.Active(Named("LessonPanel(Pool)")));
                EXPECT_FALSE(w.Active(In("loader", "SectionUI"))) << "the loader stopped";
            },
        .backAfterFailure = backHome,
    };
    walk.Cells(lessons);

    // The lessons row ends with its normal answer and no reset comes only for rows without a
    // recovery per cell; this row does reset, so the section has to be opened again.
    Tap(walk, Named("SectionPanel(Pool)"));
    WaitActive(walk, Named("LessonPanel(Pool)"));
    walk.Settle();
    // Counted before the first attempt to buy, as the measure for the strict check at the end.
    // When it is 0, the message adds part of the tree to show what was there instead.
    const std::size_t locked = ActiveNamed(walk, "lockPanel");
    ASSERT_GT(locked, 0u) << "the first section has lessons to buy; entries "
                          << ActiveNamed(walk, "LessonPanel(Pool)") << ", unknown "
                          << ActiveNamed(walk, "unknownPanel") << ", tree "
                          << walk.app.Tree().dump().substr(0, 3000);
    // The first section is 3; its fourth lesson is the first with a price.
    const std::string fourth =
        "MainCanvas/SafeArea/Tabs/HomeTab/Screens/SectionUI/scrollRect/Viewport/scrolledObj/"
        "listLayout/LessonPanel(Pool)[3]";
    Endpoint purchase{
        .name = "BuyLesson",
        .method = "POST",
        .path = [](Walk& w) { return ProfilePath(w, "/available-lessons/304"); },
        .answer = Answer::Record,
        .sample = Fixed(R"({"profileId":1,"availableLessons":[304]})"),
        .wrongTypes = Fixed(R"({"profileId":"me","availableLessons":"all"})"),
        .outcomes = Standard(Answer::Record),
        .act = [fourth](Walk& w) { Tap(w, InPath("lockPanelButton", fourth)); },
        .succeeded = ExpectNoDialog,
        .failedScreen = Named("SectionUI"),
        .afterFailure =
            [fourth](Walk& w, const Outcome&) {
                // A progress of wrong types, once taken, may lock more; never this one less.
                EXPECT_TRUE(w.Active(InPath("lockPanel", fourth))) << "the lesson stays locked";
            },
        .recovered =
            [locked, fourth](Walk& w) {
                ExpectNoDialog(w);
                EXPECT_FALSE(w.Active(InPath("lockPanel", fourth))) << "the lesson opened";
                // With 5 locked lessons before, exactly 4 may remain. It runs once, after the last
                // cell, because a bought lesson cannot be locked again for another.
                EXPECT_EQ(ActiveNamed(w, "lockPanel"), locked - 1) << "only that one";
            },
        .recoverEachCell = false,
    };
    walk.Cells(purchase);
}

// The profile's refresh when the profile tab is shown, and its update.
TEST_F(FaultMatrixE2eTest, ProfileRefreshAndUpdate) {
    auto app = Launch();
    Walk walk(*app, *server);
    walk.SignInToMain(walk.NextPhone());
    const auto toHome = [](Walk& w) {
        // The profile is fetched when its tab is shown, so every attempt has to begin on another
        // tab. Settling ends the home screen's own requests before the next fault is set.
        Tap(w, Named("HomeTabButton"));
        WaitActive(w, Named("HomeUI"));
        w.Settle();
    };
    toHome(walk);

    Endpoint refresh{
        .name = "GetProfile",
        .method = "GET",
        .path = Fixed("/api/v1/profiles/current"),
        .answer = Answer::Record,
        .sample = ProfileBody,
        .wrongTypes = ProfileOfWrongTypes,
        // A refused token cannot be served any longer: back to the sign-in.
        .outcomes = With(Standard(Answer::Record), FaultClass::Status401,
                         {Outcome::Kind::SignInScreen, "Ошибка 401\n Пожалуйста, авторизуйтесь"}),
        .act = [](Walk& w) { Tap(w, Named("ProfileTabButton")); },
        .succeeded =
            [](Walk& w) {
                WaitActive(w, Named("ProfileUI"));
                ExpectNoDialog(w);
            },
        .reset = toHome,
        .failedScreen = Named("ProfileUI"),
        .backAfterFailure = toHome,
    };
    // In the 401 cell Cell signs in again and then calls reset, which is toHome, so the following
    // cell starts on the home tab like the others.
    walk.Cells(refresh);

    Tap(walk, Named("ProfileTabButton"));
    WaitActive(walk, Named("ProfileUI"));
    walk.Settle();
    // Shared, because prepare chooses the name while act, the checks and the wrong-types body read
    // it later.
    auto typed = std::make_shared<std::string>();
    auto edits = std::make_shared<int>(0);
    Endpoint update{
        .name = "UpdateProfile",
        .method = "PUT",
        .path = Fixed("/api/v1/profiles"),
        .answer = Answer::Record,
        .sample = ProfileBody,
        // The name as sent, the other fields of the wrong types.
        .wrongTypes =
            [typed](Walk& w) {
                return json{{"id", w.ProfileId()},     {"fullName", *typed}, {"balance", "много"},
                            {"status", json::array()}, {"phoneNumber", 7},   {"specialization", 3}}
                    .dump();
            },
        .outcomes = Standard(Answer::Record),
        // A new name for every attempt, so the screen shows which answer it took.
        .prepare = [typed, edits](Walk&) { *typed = "Мария " + std::to_string(++*edits); },
        .act =
            [typed](Walk& w) {
                // The same button opens the editing fields and, pressed again, sends the change.
                Tap(w, In("editButton", "infoSection"));
                w.Ok(w.app.SetText(Named("editName"), *typed), "the name");
                Tap(w, In("editButton", "infoSection"));
            },
        .succeeded =
            [typed](Walk& w) {
                // Once the name sent is shown, the answer (or its retry's) has been taken.
                w.Ok(w.app.WaitFor({{"text", *typed}}, 20), "the new name");
                WaitActive(w, Named("infoView"));
                ExpectNoDialog(w);
            },
        .failedScreen = Named("infoView"),
        .afterFailure =
            [typed](Walk& w, const Outcome&) {
                // The name typed must not stay on screen as if it had been saved.
                EXPECT_NE(w.TextOf(In("fullName", "infoView")), *typed)
                    << "the stored name is shown again";
            },
        .recovered =
            [typed](Walk& w) {
                ExpectNoDialog(w);
                EXPECT_EQ(w.TextOf(In("fullName", "infoView")), *typed);
            },
    };
    walk.Cells(update);
}

// Document photos: the upload, linking it to the profile, and removing it.
TEST_F(FaultMatrixE2eTest, DocumentPhotos) {
    auto app = Launch();
    Walk walk(*app, *server);
    walk.SignInToMain(walk.NextPhone());
    WaitActive(walk, Named("ProfileUI"));
    const std::string photo = Photo().string();
    const json shown = Named("contentAttachment");
    const auto edit = [](Walk& w) {
        // The button is tapped only while it is shown, so a section already being edited is left
        // as it is.
        if (w.Active(In("editButton", "attachmentsSection"))) {
            Tap(w, In("editButton", "attachmentsSection"));
        }
    };
    const auto pickAndAdd = [edit, photo](Walk& w) {
        edit(w);
        // The file is handed over before the tap, so the choice is ready when the button asks for
        // a picture.
        w.Ok(w.app.Send({{"cmd", "pick"}, {"file", photo}}), "pick");
        Tap(w, Named("addAttachment"));
    };
    const auto cancel = [](Walk& w) {
        ToBottom(w);
        // Cancels only when there is something to cancel, so it can follow a success as well as a
        // failure that left no changes open.
        if (w.Active(Named("cancelChangesButton"))) {
            Tap(w, Named("cancelChangesButton"));
        }
        w.Settle();
    };
    // The profile from the server again, after one of wrong types was taken.
    const auto refetch = [](Walk& w) {
        Tap(w, Named("HomeTabButton"));
        WaitActive(w, Named("HomeUI"));
        Tap(w, Named("ProfileTabButton"));
        WaitActive(w, Named("ProfileUI"));
        w.Settle();
    };
    const auto photos = [shown](std::size_t count) {
        // Makes a check for a given number of photos, usable directly as a hook: 1 after an upload
        // or a link, 0 after a removal.
        return [shown, count](Walk& w) {
            ExpectNoDialog(w);
            EXPECT_EQ(w.ActiveChildren(shown), count);
        };
    };

    Endpoint upload{
        .name = "UploadTexture",
        .method = "POST",
        .path = Fixed("/api/v1/uploads"),
        .answer = Answer::Record,
        .sample = Fixed(R"({"id":1,"path":"/media/uploads/x.png"})"),
        .wrongTypes = Fixed(R"({"id":"x","path":5,"metaSize":[]})"),
        .outcomes = Standard(Answer::Record),
        .act = pickAndAdd,
        .succeeded = photos(1),
        .reset = cancel,
        .failedScreen = Named("ProfileUI"),
        .afterFailure =
            [shown, cancel](Walk& w, const Outcome&) {
                // Nothing may be added by a failed upload. Cancelling then leaves the editing
                // mode, so that the recovery starts from 0 photos and its check for 1 holds.
                EXPECT_EQ(w.ActiveChildren(shown), 0u);
                cancel(w);
            },
    };
    walk.Cells(upload);

    Endpoint attach{
        .name = "AttachTexture",
        .method = "POST",
        .path = [](Walk& w) { return ProfilePath(w, "/uploads"); },
        .answer = Answer::Record,
        .sample = ProfileBody,
        .wrongTypes = ProfileOfWrongTypesWithItsPhotos,
        .outcomes = Standard(Answer::Record),
        .prepare =
            [pickAndAdd, shown](Walk& w) {
                pickAndAdd(w);
                // Waits up to 600 frames for the picture to show up in the list. The Settle that
                // follows lets the upload finish before Cell sets the fault or stops the server.
                for (int i = 0; i < 100 && w.ActiveChildren(shown) == 0; ++i) {
                    w.app.Frames(6);
                }
                w.Settle();
            },
        .act =
            [](Walk& w) {
                ToBottom(w);
                // Sends the pending change. Up to this tap the photo is only uploaded and not yet
                // part of the profile.
                Tap(w, Named("applyChangesButton"));
            },
        .succeeded = ExpectNoDialog,
        .reset = refetch,
        .failedScreen = Named("ProfileUI"),
        .afterFailure =
            [shown](Walk& w, const Outcome&) {
                w.Settle();
                EXPECT_EQ(w.ActiveChildren(shown), 0u) << "nothing was linked";
            },
        .recovered = photos(1),
        .recoverEachCell = false,
    };
    // Ends with one photo really linked, which the removal below needs: its failures expect 1 and
    // its final check 0.
    walk.Cells(attach);

    Endpoint remove{
        .name = "DeleteAttachment",
        .method = "DELETE",
        .path = [](Walk& w) { return ProfilePath(w, "/uploads"); },
        .answer = Answer::Record,
        .sample = ProfileBody,
        .wrongTypes = ProfileOfWrongTypesWithItsPhotos,
        .outcomes = Standard(Answer::Record),
        .prepare =
            [edit](Walk& w) {
                edit(w);
                ToBottom(w);
                // Only marks the photo; the request goes out with the apply button in act. The
                // mark is set anew for each cell.
                Tap(w, Named("deleteButton"));
            },
        .act =
            [](Walk& w) {
                ToBottom(w);
                Tap(w, Named("applyChangesButton"));
            },
        .succeeded = ExpectNoDialog,
        .reset = refetch,
        .failedScreen = Named("ProfileUI"),
        .afterFailure =
            [shown](Walk& w, const Outcome&) {
                w.Settle();
                // In the wrong-types cell the photo stays too, because that body carries the
                // uploads the server really holds. The next cell therefore still has one to
                // delete.
                EXPECT_EQ(w.ActiveChildren(shown), 1u) << "the photo stays";
            },
        .recovered = photos(0),
        .recoverEachCell = false,
    };
    walk.Cells(remove);
}

// The organization search and joining one.
TEST_F(FaultMatrixE2eTest, Organizations) {
    auto app = Launch();
    Walk walk(*app, *server);
    walk.SignInToMain(walk.NextPhone());
    WaitActive(walk, Named("ProfileUI"));
    Tap(walk, Named("searchButton"));
    WaitActive(walk, Named("OrganizationUI"));
    const json field = In("field", "AutoCompleteInputField");
    // Any result entry under the results' parent; its being active stands for a list that has been
    // filled.
    const json result = In("OrganizationPanel", "resultsParent");
    const auto search = [field](Walk& w) {
        w.Ok(w.app.SetText(field, "аптека здоровье"), "search");
    };
    const auto listed = [result](Walk& w) {
        WaitActive(w, result);
        ExpectNoDialog(w);
    };
    const auto clear = [field](Walk& w) {
        // Leaves an empty field, so that each attempt enters the words afresh and old results are
        // not taken for new ones.
        w.Ok(w.app.SetText(field, ""), "clear");
        w.app.Frames(2);
    };

    Endpoint organizations{
        .name = "GetOrganizations",
        .method = "GET",
        .path = Fixed("/api/v1/organizations"),
        .answer = Answer::Array,
        .sample = Fixed(R"([{"title":"Аптека Здоровье","inviteCode":"ZDOROVIE"}])"),
        .wrongTypes = Fixed(R"([{"title":"Аптека Здоровье","inviteCode":7,"id":"x","logo":5}])"),
        .outcomes = Standard(Answer::Array),
        .act = search,
        .succeeded = listed,
        .reset = clear,
        .failedScreen = Named("OrganizationUI"),
        .afterFailure =
            [result, clear](Walk& w, const Outcome&) {
                // The field was empty before the attempt, so a result shown now would be a
                // leftover. Clearing again prepares the recovery's own search.
                EXPECT_FALSE(w.Active(result));
                clear(w);
            },
    };
    walk.Cells(organizations);

    // A real search, needed because the join uses the code of the entry tapped: the path below
    // contains ZDOROVIE, which must come from the server's own answer.
    search(walk);
    listed(walk);
    Endpoint join{
        .name = "SendInviteCode",
        .method = "POST",
        .path = [](Walk& w) { return ProfilePath(w, "/organizations/ZDOROVIE"); },
        .answer = Answer::Record,
        .sample = ProfileBody,
        .wrongTypes = ProfileOfWrongTypes,
        .outcomes = Standard(Answer::Record),
        .act = [result](Walk& w) { Tap(w, result); },
        .succeeded =
            [](Walk& w) {
                WaitActive(w, Named("ProfileUI"));
                ExpectNoDialog(w);
            },
        // Back to the search, its results listed again.
        .reset =
            [search, listed](Walk& w) {
                // Which button the profile offers depends on whether it shows an organization: the
                // search button without one, otherwise the edit button of that section.
                Tap(w, w.Active(Named("searchButton")) ? Named("searchButton")
                                                       : In("editButton", "organizationSection"));
                WaitActive(w, Named("OrganizationUI"));
                search(w);
                listed(w);
            },
        .failedScreen = Named("OrganizationUI"),
        .afterFailure = [result](Walk& w, const Outcome&) { EXPECT_TRUE(w.Active(result)); },
        .recovered =
            [](Walk& w) {
                WaitActive(w, Named("viewTitleOrganization"));
                // The strict check waits for the server's real answer: the scripted bodies carry
                // no organization, so this name can only come from a join that went through.
                EXPECT_EQ(w.TextOf(Named("organizationName")), "Аптека Здоровье");
            },
        .recoverEachCell = false,
    };
    walk.Cells(join);
}

}  // namespace
