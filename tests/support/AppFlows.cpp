/*
 * Drives the app's sign-in screens for tests by sending commands to the running app and checking
 * each answer. Each step returns nullopt on success or the failing answer, so a true Failure means
 * the flow stopped. SignInBySms joins RequestCode and EnterCode, taking the code from the server
 * in between; EnterMainScene and DismissDialogs are for the screens that follow.
 */
#include "support/AppFlows.h"

#include "support/Targets.h"

namespace AppFlows {

namespace {

bool Ok(const nlohmann::json& answer) {
    // An answer without an ok field counts as failed.
    return answer.value("ok", false);
}

}  // namespace

Failure RequestCode(AppProcess& app, const std::string& nationalNumber) {
    // The braced list is built in full before the loop starts, so all five commands are sent in
    // this order. The loop then reports the first answer that was not ok.
    for (const nlohmann::json& answer : {
             app.WaitFor({{"active", Named("LoginUI")}}, 20),
             app.Type(In("inputField", "LoginUI"), nationalNumber),
             app.Send({{"cmd", "toggle"}, {"target", Named("policyToggle")}, {"on", true}}),
             app.Tap(Named("getSmsButton")),
             app.WaitFor({{"active", Named("SendCodeUI")}}, 20),
         }) {
        if (!Ok(answer)) {
            return answer;
        }
    }
    return std::nullopt;
}

Failure EnterCode(AppProcess& app, const std::string& code) {
    if (nlohmann::json typed = app.Type(In("inputField", "SendCodeUI"), code); !Ok(typed)) {
        return typed;
    }
    if (nlohmann::json tapped = app.Tap(Named("sendCodeButton")); !Ok(tapped)) {
        return tapped;
    }
    return std::nullopt;
}

Failure SignInBySms(AppProcess& app, const ServerProcess& server,
                    const std::string& nationalNumber) {
    if (Failure failed = RequestCode(app, nationalNumber)) {
        return failed;
    }
    // RequestCode has already waited for the code screen by now. The number is given without its
    // prefix: 9990000001 is looked up as +79990000001.
    const std::optional<std::string> code = server.LastSmsCode("+7" + nationalNumber);
    if (!code) {
        return nlohmann::json{{"ok", false}, {"error", "no SMS code for +7" + nationalNumber}};
    }
    return EnterCode(app, *code);
}

Failure EnterMainScene(AppProcess& app) {
    // The promo screen is optional: if it does not appear, that is no failure and the flow goes on
    // to the main menu.
    if (Ok(app.WaitFor({{"active", Named("SendPromoUI")}}, 20))) {
        if (nlohmann::json tapped = app.Tap(Named("sendPromoButton")); !Ok(tapped)) {
            return tapped;
        }
    }
    if (nlohmann::json main = app.WaitFor({{"active", Named("TapBarMenu")}}, 20); !Ok(main)) {
        return main;
    }
    return std::nullopt;
}

void DismissDialogs(AppProcess& app) {
    // Presses back at most four times, letting ten frames pass before each check so the screen can
    // settle. It reports nothing, so a dialog may still be open after the last press.
    for (int i = 0; i < 4; ++i) {
        app.Frames(10);
        if (!app.Get(Named("ModalUI"))["node"].value("active", false)) {
            return;
        }
        app.Send({{"cmd", "key"}, {"key", "back"}});
    }
}

}  // namespace AppFlows
