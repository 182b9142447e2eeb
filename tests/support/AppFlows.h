#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "support/AppProcess.h"
#include "support/ServerProcess.h"

// The steps many drivers of the application walk through (end-to-end tests, benchmarks).
// Each takes all its steps, as a user's taps would, and returns the first answer that was not
// ok, or none when every step went through, so a test reports it and a benchmark gives up.
namespace AppFlows {

using Failure = std::optional<nlohmann::json>;

// On the phone sign-in screen: types the Russian number, accepts the policy, asks for a
// code and waits for the code screen.
Failure RequestCode(AppProcess& app, const std::string& nationalNumber);
// On the code screen: types the code and sends it.
Failure EnterCode(AppProcess& app, const std::string& code);
// Both, with the code the server sent to +7 `nationalNumber`.
Failure SignInBySms(AppProcess& app, const ServerProcess& server,
                    const std::string& nationalNumber);
// From the promo step (continued without a code), or straight, into the main scene.
Failure EnterMainScene(AppProcess& app);
// Closes whatever dialogs the main scene opens on arrival (reminder, guide invitation).
void DismissDialogs(AppProcess& app);

}  // namespace AppFlows
