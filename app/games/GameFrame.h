#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/GameModel.h"
#include "backend/LevelModel.h"
#include "games/GameTimer.h"
#include "games/PromtsManager.h"
#include "platform/core/Component.h"
#include "platform/core/Weak.h"
#include "ui/FloatHashed.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

// What both mini-games share: one run of the levels drawn for it against the clock, the time
// shown, the paid hints, and the end of the run with the win or the lose dialog. A win that
// completes the game stores the level reached on the device and reports the game as finished
// to the server. The concrete game shows its levels and decides when a run is won or lost.
class GameFrame : public platform::Component {
public:
    std::string TypeName() const override { return "Game"; }

    platform::Weak<platform::Text> timeText;
    platform::Weak<platform::Text> questionText;
    platform::Weak<platform::Button> promtButton;
    platform::Weak<platform::Image> promtButtonView;
    GameModel model;
    // The level this profile reached in this game on this device (0 to the run's length);
    // made by the concrete game's Start.
    std::optional<FloatHashed> levelId;
    std::vector<LevelModel> levels;
    int currentLevel = 0;
    std::shared_ptr<GameTimer> timer;
    std::shared_ptr<PromtsManager> promtsManager;

    // Shows level `currentLevel`.
    virtual void LevelInit() = 0;
    // Starts a run of `gameModel`: the time shown, a new hint manager, the levels drawn and the
    // clock running. False when the game has too few levels it can show for a run: that is
    // logged and the run has ended as lost, without a percent.
    bool Start(const GameModel& gameModel);
    void StopGame();
    // `percent`: the share of right answers, 0 to 1 (the quiz's score).
    void WinGame(std::optional<float> percent);
    void LoseGame(const std::optional<std::string>& correctAnswer, std::optional<float> percent);

    // "Время: 1:05"; negative parts show as 0.
    static std::string TimeText(int minutes, int seconds);
    // The stored level count of a profile's game.
    static std::string LevelKey(std::int64_t profileId, const std::string& gameUuid);
    // The levels that make a run.
    static int RunLength();

protected:
    // Whether the game can show `level` (the game logs why not); a run draws only from the
    // levels it can show.
    virtual bool LevelPlayable(const LevelModel& level) const = 0;
    // The retry's step to the game's own screen (already current, so nothing is re-entered).
    virtual void ReturnToGame() = 0;
    // The level count of the current profile, made for this game.
    FloatHashed LevelIdOfProfile() const;

private:
    void SendProgressToServer();
    void BackCallback();
    void ReturnCallback();
    // `action` on this game while it still exists, for the win and lose dialogs' buttons.
    std::function<void()> WhileShown(void (GameFrame::*action)());
    void Timer_OnTimerEnd();
    void Timer_OnTimerTick(int minutes, int seconds);
    std::string ElapsedText() const;
};
