/*
 * Walks one endpoint at a time through the fault classes, checking the dialog shown, the stored
 * data kept and the return to normal. Cells picks the classes and hands each to Cell, which
 * snapshots the stores, runs the row's prepare, sets the fault, acts and checks, then clears the
 * fault and recovers. That order matters: prepare must not meet the fault, and recovery needs a
 * normal server. Outcome arrays are indexed by the enum's value, which ties Standard, With and
 * Cell together. The profile id and the last phone stay in Walk from cell to cell.
 */
#include "FaultMatrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "support/AppFlows.h"
#include "support/Targets.h"

namespace FaultMatrix {

using nlohmann::json;

namespace {

// Starts with a line break because it is appended to a heading: "Ошибка 500" becomes a heading
// line and this sentence below it. ExpectOutcome looks for the joined text on screen, so the break
// and the space after it count.
const std::string kTechnical =
    "\n Возникли технические неполадки. Наша команда уже работает над решением проблемы";

Outcome NoConnection() {
    return {Outcome::Kind::NoConnectionDialog, ""};
}
Outcome Error(std::string text) {
    return {Outcome::Kind::ErrorDialog, std::move(text)};
}
Outcome Taken() {
    return {Outcome::Kind::NoDialog, ""};
}

// The enumerators have no explicit values, so they run from 0 (NoConnection) to 13 (Slow) and fit
// an array of kFaultClassCount. An explicit value or a new class without a larger count would
// index outside the array.
std::size_t IndexOf(FaultClass fault) {
    return static_cast<std::size_t>(fault);
}

// Zero means that the class is not a plain status. FaultFor relies on it to choose between the
// scripted status body and its own switch, so a new status class needs a case here.
int StatusOf(FaultClass fault) {
    switch (fault) {
        case FaultClass::Status400:
            return 400;
        case FaultClass::Status401:
            return 401;
        case FaultClass::Status403:
            return 403;
        case FaultClass::Status404:
            return 404;
        case FaultClass::Status413:
            return 413;
        case FaultClass::Status429:
            return 429;
        case FaultClass::Status500:
            return 500;
        default:
            return 0;
    }
}

}  // namespace

// The order cells are walked in. An entry left out would not stop the build: the array would be
// filled up with value 0, which is NoConnection, and that cell would run twice.
const std::array<FaultClass, kFaultClassCount> kFaultClasses = {
    FaultClass::NoConnection, FaultClass::Dropped,       FaultClass::Status400,
    FaultClass::Status401,    FaultClass::Status403,     FaultClass::Status404,
    FaultClass::Status413,    FaultClass::Status429,     FaultClass::Status500,
    FaultClass::HtmlPage,     FaultClass::MalformedJson, FaultClass::Truncated,
    FaultClass::WrongTypes,   FaultClass::Slow,
};

std::string NameOf(FaultClass fault) {
    switch (fault) {
        case FaultClass::NoConnection:
            return "no connection";
        case FaultClass::Dropped:
            return "dropped after the request";
        case FaultClass::HtmlPage:
            return "HTML page";
        case FaultClass::MalformedJson:
            return "malformed JSON";
        case FaultClass::Truncated:
            return "truncated body";
        case FaultClass::WrongTypes:
            return "wrong types";
        case FaultClass::Slow:
            return "slow past the stall time-out";
        default:
            // The plain statuses are left to StatusOf, so Status404 is named "404". A new class
            // that neither switch knows would be named "0".
            return std::to_string(StatusOf(fault));
    }
}

std::array<Outcome, kFaultClassCount> Standard(Answer answer) {
    const Outcome unreadable = Error("Ошибка данных" + kTechnical);
    // Each Outcome starts as NoDialog, so a class not assigned below would quietly be expected to
    // succeed.
    std::array<Outcome, kFaultClassCount> outcomes;
    // A stopped server, a dropped connection and a stalled answer are all expected to end in the
    // same dialog, since in none of them does a usable HTTP answer arrive.
    outcomes[IndexOf(FaultClass::NoConnection)] = NoConnection();
    outcomes[IndexOf(FaultClass::Dropped)] = NoConnection();
    outcomes[IndexOf(FaultClass::Status400)] = Error("Ошибка 400" + kTechnical);
    outcomes[IndexOf(FaultClass::Status401)] = Error("Ошибка 401\n Пожалуйста, авторизуйтесь");
    outcomes[IndexOf(FaultClass::Status403)] = Error("Ошибка 403\n Нет доступа");
    outcomes[IndexOf(FaultClass::Status404)] = Error("Ошибка 404" + kTechnical);
    outcomes[IndexOf(FaultClass::Status413)] = Error("Ошибка 413\n Слишком большой файл");
    outcomes[IndexOf(FaultClass::Status429)] =
        Error("Ошибка 429\n Повторите попытку через 2 минуты");
    outcomes[IndexOf(FaultClass::Status500)] = Error("Ошибка 500" + kTechnical);
    // The heading says 502 because that is the status FaultFor scripts for the HTML page; the two
    // must change together.
    outcomes[IndexOf(FaultClass::HtmlPage)] = Error("Ошибка 502" + kTechnical);
    // A call that reads nothing takes any 200 as done; the others cannot use broken JSON.
    outcomes[IndexOf(FaultClass::MalformedJson)] = answer == Answer::Nothing ? Taken() : unreadable;
    // Unlike broken JSON, a body that breaks off is an error even for Answer::Nothing, because the
    // transfer itself did not complete.
    outcomes[IndexOf(FaultClass::Truncated)] = unreadable;
    // Fields of the wrong type are read leniently, except a token, which is no token then.
    outcomes[IndexOf(FaultClass::WrongTypes)] = answer == Answer::Token ? unreadable : Taken();
    outcomes[IndexOf(FaultClass::Slow)] = NoConnection();
    return outcomes;
}

std::array<Outcome, kFaultClassCount> With(std::array<Outcome, kFaultClassCount> outcomes,
                                           FaultClass fault, Outcome outcome) {
    // Works on its own copy, so calls can be nested or looped (as RefusedAs does) without touching
    // the array passed in.
    outcomes[IndexOf(fault)] = std::move(outcome);
    return outcomes;
}

bool Walk::Ok(const json& answer, const std::string& what) {
    // A missing "ok" counts as a failure. The failure is non-fatal: the test runs on, and a caller
    // that cannot continue has to look at the result.
    if (answer.value("ok", false)) {
        return true;
    }
    ADD_FAILURE() << what << ": " << answer.dump();
    return false;
}

bool Walk::Active(const json& target) {
    json answer = app.Get(target);
    // "node" is read only after "ok" is confirmed, so an object that is not found is simply
    // reported as not active.
    return answer.value("ok", false) && answer["node"].value("active", false);
}

bool Walk::DialogShown() {
    return Active(Named("ModalUI"));
}

std::string Walk::TextOf(const json& target) {
    json answer = app.Get(target);
    // The two markers keep a missing object and one without a text component apart from a text
    // that is really empty. Otherwise the first Text or InputField component decides.
    if (!answer.value("ok", false)) {
        return "<missing>";
    }
    for (const json& component : answer["node"]["components"]) {
        const std::string type = component.value("type", "");
        if (type == "Text" || type == "InputField") {
            return component.value("text", "");
        }
    }
    return "<no text>";
}

std::size_t Walk::ActiveChildren(const json& target) {
    json answer = app.Get(target);
    // Counts direct children by their own active flag. A target that is not found gives 0 as well,
    // so a result of 0 does not prove that the target is there.
    std::size_t count = 0;
    if (answer.value("ok", false)) {
        for (const json& child : answer["node"].value("children", json::array())) {
            count += child.value("active", false) ? 1 : 0;
        }
    }
    return count;
}

void Walk::CloseDialog() {
    // The dialog is looked for before each press, so Back is not sent when none is open. Up to
    // three presses cover dialogs that follow one another, with two frames after each for the
    // screen to change.
    for (int i = 0; i < 3 && DialogShown(); ++i) {
        app.Send({{"cmd", "key"}, {"key", "back"}});
        app.Frames(2);
    }
    EXPECT_FALSE(DialogShown()) << "the Back key did not close the dialog";
}

void Walk::Settle() {
    Ok(app.WaitFor({{"idle", true}}, 20), "the requests were answered");
    // The answers are in, but the screens may still need a few frames to show them or to open a
    // dialog.
    app.Frames(3);
}

std::int64_t Walk::ProfileId() {
    if (profileId != 0) {
        return profileId;
    }
    // Only paths with something after the id match: "/api/v1/profiles/12/progress" gives 12, while
    // "/api/v1/profiles/current" gives nothing.
    static const std::regex kProfilePath(R"(^/api/v1/profiles/(\d+)/)");
    if (std::optional<json> log = server.AdminGet("/requests?since=0")) {
        for (const json& request : log->value("requests", json::array())) {
            std::smatch match;
            const std::string path = request.value("path", "");
            if (std::regex_search(path, match, kProfilePath)) {
                // There is no early exit, so the last matching request in the log wins. After a
                // second sign-in on the same server that is the newer profile.
                profileId = std::stoll(match[1].str());
            }
        }
    }
    EXPECT_NE(profileId, 0) << "no profile path was asked for yet";
    return profileId;
}

std::string Walk::NextPhone() {
    ++phones;
    // The counter is added to 10000 and the last five digits are kept, so the first call gives
    // "9167710001". The number has ten digits, without the country code.
    const std::string digits = std::to_string(10000 + phones);
    return "91677" + digits.substr(digits.size() - 5);
}

void Walk::SignInToMain(const std::string& nationalNumber) {
    // The cached id belongs to the previous user and must be forgotten before ProfileId asks
    // again. Cell passes phoneOfSignIn itself as the argument, so that member must not be cleared
    // before it is read.
    profileId = 0;
    phoneOfSignIn = nationalNumber;
    if (AppFlows::Failure failed = AppFlows::SignInBySms(app, server, nationalNumber)) {
        ADD_FAILURE() << "sign-in: " << failed->dump();
        return;
    }
    if (AppFlows::Failure failed = AppFlows::EnterMainScene(app)) {
        ADD_FAILURE() << "main scene: " << failed->dump();
        return;
    }
    // The reminder and, once it is closed, the guide's invitation.
    for (int i = 0; i < 3; ++i) {
        // Settling comes first in each pass, because a dialog that is not on screen yet cannot be
        // dismissed.
        Settle();
        AppFlows::DismissDialogs(app);
    }
    // Learnt now: a stopped server forgets the paths it was asked for.
    ProfileId();
}

std::optional<json> Walk::FaultFor(const Endpoint& endpoint, FaultClass fault) {
    // No description tells Cell to stop the server instead. This returns before the row's path and
    // bodies are asked for.
    if (fault == FaultClass::NoConnection) {
        return std::nullopt;
    }
    json description = {{"method", endpoint.method}, {"path", endpoint.path(*this)}};
    const std::string sample = endpoint.sample(*this);
    if (const int status = StatusOf(fault); status != 0) {
        description["status"] = status;
        // A token the server refuses stays refused: the sign-in it leads to asks again.
        if (endpoint.outcomes[IndexOf(fault)].kind == Outcome::Kind::SignInScreen) {
            description["times"] = 3;
        }
        description["contentType"] = "application/problem+json";
        description["body"] =
            json{{"title", "Scripted " + std::to_string(status)}, {"status", status}}.dump();
        return description;
    }
    switch (fault) {
        case FaultClass::Dropped:
            // A request on a kept-alive connection that died before any answer is sent again
            // by libcurl by itself, on the next idle connection it can reuse, up to five more
            // times: with a few connections kept open (pictures, a refresh's burst) fewer drops
            // let a resend through, and its normal answer rightly shows nothing. Every send
            // is dropped (what is left is cleared after the cell).
            description["drop"] = true;
            description["times"] = 6;
            break;
        case FaultClass::HtmlPage:
            description["status"] = 502;
            description["contentType"] = "text/html";
            description["body"] =
                "<html><head><title>502 Bad Gateway</title></head>"
                "<body><h1>502 Bad Gateway</h1><hr>nginx</body></html>";
            break;
        case FaultClass::MalformedJson:
            description["status"] = 200;
            // Dropping the last character leaves the closing bracket out: {"id":1} becomes
            // {"id":1, which no JSON parser accepts. The sample must therefore not be empty or end
            // in white space.
            description["body"] = sample.substr(0, sample.size() - 1);
            break;
        case FaultClass::Truncated:
            description["status"] = 200;
            description["body"] = sample;
            // Half the body, but at least one byte: for "{}" that is max(1, 1), so the answer
            // breaks off after "{".
            description["truncateAt"] = std::max<std::size_t>(1, sample.size() / 2);
            break;
        case FaultClass::WrongTypes:
            description["status"] = 200;
            description["body"] = endpoint.wrongTypes(*this);
            break;
        case FaultClass::Slow:
            description["status"] = 200;
            description["body"] = sample;
            // Well past the stall time-out (2 s), with room for a loaded machine.
            description["delayMs"] = 6000;
            break;
        default:
            break;
    }
    return description;
}

void Walk::Cells(const Endpoint& endpoint) {
    for (FaultClass fault : kFaultClasses) {
        if (std::find(endpoint.skipped.begin(), endpoint.skipped.end(), fault) !=
            endpoint.skipped.end()) {
            continue;
        }
        Cell(endpoint, fault);
        // An ASSERT inside Cell only leaves Cell. Without this check the walk would go on with a
        // fault not set or a server not running.
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
    if (!endpoint.recoverEachCell) {
        // The one normal answer, left where it leads: later rows start from there.
        SCOPED_TRACE(endpoint.name + " after its last fault");
        if (endpoint.backAfterFailure) {
            endpoint.backAfterFailure(*this);
        }
        if (endpoint.prepare) {
            endpoint.prepare(*this);
        }
        endpoint.act(*this);
        (endpoint.recovered ? endpoint.recovered : endpoint.succeeded)(*this);
    }
}

void Walk::Cell(const Endpoint& endpoint, FaultClass fault) {
    SCOPED_TRACE(endpoint.name + " × " + NameOf(fault));
    const Outcome& outcome = endpoint.outcomes[IndexOf(fault)];
    // Taken before prepare and act, so whatever either of them loses or changes in the stores is
    // noticed by ExpectStoresKept.
    const json prefs = app.Prefs().value("prefs", json::object());
    const json keys = app.Send({{"cmd", "credential_keys"}}).value("keys", json::array());

    if (endpoint.prepare) {
        endpoint.prepare(*this);
    }
    // Built after prepare because a row's bodies may depend on it: the profile update puts the
    // name prepare has just chosen into its wrong-types body.
    const std::optional<json> description = FaultFor(endpoint, fault);
    if (description) {
        ASSERT_TRUE(server.AdminPost("/faults", *description).has_value()) << description->dump();
    } else {
        server.Stop();
    }
    endpoint.act(*this);
    ExpectOutcome(endpoint, outcome);
    // Checked before the recovery, whose normal answer may rightly change what is stored.
    ExpectStoresKept(prefs, keys);

    // The server is right again for whatever comes next.
    if (!description) {
        ASSERT_TRUE(server.Start()) << "medlearn-server did not come back";
    }
    // Clears what was not used up, such as the rest of the six scripted drops, which would
    // otherwise hit the recovery.
    server.AdminDelete("/faults");

    switch (outcome.kind) {
        case Outcome::Kind::NoDialog:
            endpoint.succeeded(*this);
            if (endpoint.reset) {
                endpoint.reset(*this);
            }
            return;
        case Outcome::Kind::NoConnectionDialog:
            // This branch returns early, so failedScreen and afterFailure are not checked when the
            // retry stands for the recovery. Rows that turn either flag off close the dialog and
            // go through those checks.
            if (endpoint.recoverEachCell && endpoint.retryRecovers) {
                // The dialog's retry is the next normal answer.
                Ok(app.Tap(In("checkButtoon", "ModalUI")), "retry");
                // The retry starts on the persistent host in a later frame.
                app.Frames(5);
                endpoint.succeeded(*this);
                if (endpoint.reset) {
                    endpoint.reset(*this);
                }
                return;
            }
            CloseDialog();
            break;
        case Outcome::Kind::ErrorDialog:
            CloseDialog();
            break;
        case Outcome::Kind::SignInScreen:
            CloseDialog();
            // The stored token stays; signing in again gets a new one for the same profile.
            SignInToMain(phoneOfSignIn);
            // The new sign-in ends in the main scene, so reset has to lead from there to where act
            // starts.
            if (endpoint.reset) {
                endpoint.reset(*this);
            }
            return;
    }
    if (!endpoint.failedScreen.is_null()) {
        EXPECT_TRUE(Active(endpoint.failedScreen))
            << "after the failure the screen is still " << endpoint.failedScreen.dump();
    }
    if (endpoint.afterFailure) {
        endpoint.afterFailure(*this, outcome);
    }
    if (endpoint.recoverEachCell) {
        Recover(endpoint);
    }
}

void Walk::Recover(const Endpoint& endpoint) {
    // A row's own recover replaces the whole sequence below, including prepare and reset.
    if (endpoint.recover) {
        endpoint.recover(*this);
        return;
    }
    if (endpoint.backAfterFailure) {
        endpoint.backAfterFailure(*this);
    }
    if (endpoint.prepare) {
        endpoint.prepare(*this);
    }
    endpoint.act(*this);
    (endpoint.recovered ? endpoint.recovered : endpoint.succeeded)(*this);
    if (endpoint.reset) {
        endpoint.reset(*this);
    }
}

void Walk::ExpectOutcome(const Endpoint& endpoint, const Outcome& outcome) {
    switch (outcome.kind) {
        case Outcome::Kind::NoConnectionDialog:
            Ok(app.WaitFor({{"active", In("noConnectionModal", "ModalUI")}}, 20),
               "the no-connection dialog");
            break;
        case Outcome::Kind::ErrorDialog:
            Ok(app.WaitFor({{"text", outcome.text}}, 20), "the dialog «" + outcome.text + "»");
            EXPECT_TRUE(Active(In("errorModal", "ModalUI")));
            break;
        case Outcome::Kind::SignInScreen:
            Ok(app.WaitFor({{"text", outcome.text}}, 20), "the dialog «" + outcome.text + "»");
            Ok(app.WaitFor({{"active", Named("LoginUI")}}, 20), "the phone sign-in screen");
            break;
        case Outcome::Kind::NoDialog:
            // The absence of a dialog means something only once the requests are answered; before
            // that it would pass too early.
            Settle();
            EXPECT_FALSE(Active(In("noConnectionModal", "ModalUI")));
            if (Active(In("errorModal", "ModalUI"))) {
                // The same modal also carries good news, such as a finished registration, so only
                // a text that begins with "Ошибка" counts. With position 0, rfind tests just the
                // start of the text.
                EXPECT_EQ(TextOf(In("descText", "errorModal")).rfind("Ошибка", 0),
                          std::string::npos)
                    << "an answer taken as a success showed an error";
            }
            break;
    }
    (void)endpoint;
}

void Walk::ExpectStoresKept(const json& prefs, const json& keys) {
    const json now = app.Prefs().value("prefs", json::object());
    // Goes through the old entries only: a new preference is allowed, a lost or changed one is
    // not. The credential keys below must be equal as a whole.
    for (const auto& [key, value] : prefs.items()) {
        EXPECT_TRUE(now.contains(key)) << "the stored " << key << " was lost";
        if (now.contains(key)) {
            EXPECT_EQ(now[key], value) << "the stored " << key << " changed";
        }
    }
    const json keysNow = app.Send({{"cmd", "credential_keys"}}).value("keys", json::array());
    EXPECT_EQ(keysNow, keys) << "the credential store changed";
}

}  // namespace FaultMatrix
