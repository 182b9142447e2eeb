/*
 * Adds the `pick` command to the automation driver. Its handler checks the JSON first and only
 * then leaves a file or a failure reason with MediaPicker for the next request. It returns a
 * message when it refuses the command and nullopt when it accepts it, so a refused command leaves
 * the script as it was.
 */
#include "platform/media/PickCommand.h"

#include <filesystem>
#include <optional>
#include <string>

#include "platform/automation/AutomationDriver.h"
#include "platform/media/MediaPicker.h"

namespace platform {

void RegisterPickCommand() {
    AutomationDriver::RegisterCommand(
        "pick", [](const nlohmann::json& command, nlohmann::json&) -> std::optional<std::string> {
            const auto file = command.find("file");
            const auto fail = command.find("fail");
            if (file != command.end() && fail != command.end()) {
                return std::string("pick takes either \"file\" or \"fail\", not both");
            }
            if (fail != command.end()) {
                if (!fail->is_string()) {
                    return std::string("\"fail\" must be a string");
                }
                MediaPicker::ScriptNextFailure(fail->get<std::string>());
                return std::nullopt;
            }
            // "fail" is ruled out by now, so both a bare pick and one with {"file":5} end here.
            if (file == command.end() || !file->is_string()) {
                return std::string("pick needs \"file\" (a path) or \"fail\" (a reason)");
            }
            const std::filesystem::path path = file->get<std::string>();
            std::error_code error;
            // With an error_code the check returns false instead of throwing, so a directory gets
            // the same message as a missing path.
            if (!std::filesystem::is_regular_file(path, error)) {
                return "no such file: " + path.string();
            }
            MediaPicker::ScriptNextFile(path);
            return std::nullopt;
        });
}

}  // namespace platform
