/*
 * Answers the automation command with a snapshot of the shared AudioPlayer: the music still
 * playing, and the effects gathered since they were last taken.
 */
#include "platform/media/AudioCommand.h"

#include <cmath>
#include <optional>
#include <string>

#include "platform/automation/AutomationDriver.h"
#include "platform/media/AudioPlayer.h"

namespace platform {

namespace {

// 0.8 rather than the float's 0.800000011920929.
double Rounded(float value) {
    // Keeps four decimals: 0.8f widens to 0.800000011920929, becomes 8000.00011920929, rounds to
    // 8000 and divides back to 0.8.
    return std::round(static_cast<double>(value) * 10000) / 10000;
}

}  // namespace

void RegisterAudioCommand() {
    AutomationDriver::RegisterCommand(
        "audio", [](const nlohmann::json&, nlohmann::json& answer) -> std::optional<std::string> {
            AudioPlayer& player = AudioPlayer::Instance();
            if (auto music = player.Music()) {
                answer["music"] = {{"clip", music->clip}, {"volume", Rounded(music->volume)}};
            } else {
                answer["music"] = nullptr;
            }
            nlohmann::json effects = nlohmann::json::array();
            // Taking the effects also empties the player's list, so a second `audio` straight
            // after this one answers an empty array.
            for (const AudioPlayer::Sound& effect : player.TakeStartedEffects()) {
                effects.push_back({{"clip", effect.clip},
                                   {"volume", Rounded(effect.volume)},
                                   {"pitch", Rounded(effect.pitch)}});
            }
            answer["effects"] = std::move(effects);
            return std::nullopt;
        });
}

}  // namespace platform
