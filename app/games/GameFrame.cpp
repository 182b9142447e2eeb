#include "games/GameFrame.h"

#include <algorithm>

#include "backend/Config.h"
#include "backend/RequestAPI.h"
#include "data/DataContainer.h"
#include "data/Profile.h"
#include "dialogs/ModalUI.h"
#include "games/BaldaUI.h"
#include "games/LevelDraw.h"
#include "games/QuizUI.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ui/Text.h"
#include "ui/FrameTaskHost.h"
#include "ui/HeldParts.h"
#include "ui/HomeManagerUI.h"
#include "ui/StoreKeys.h"

std::string GameFrame::TimeText(int minutes, int seconds) {
    minutes = std::max(minutes, 0);
    seconds = std::max(seconds, 0);
    return "Время: " + std::to_string(minutes) + ":" + (seconds < 10 ? "0" : "") +
           std::to_string(seconds);
}

std::string GameFrame::LevelKey(std::int64_t profileId, const std::string& gameUuid) {
    return StoreKeys::GameLevel(profileId, gameUuid);
}

int GameFrame::RunLength() {
    return Config::Instance().maxLevelCount;
}

FloatHashed GameFrame::LevelIdOfProfile() const {
    const Profile* holder = Profile::Instance.Get();
    return FloatHashed(LevelKey(holder != nullptr ? holder->Id() : 0, model.uuid));
}

bool GameFrame::Start(const GameModel& gameModel) {
    model = gameModel;
    const int seconds = std::max(model.answerTimeInSeconds, 0);
    HeldParts::SetText(timeText, TimeText(seconds / 60, seconds % 60));

    promtsManager = std::make_shared<PromtsManager>(promtButton, promtButtonView, model.uuid);
    if (!PromtsManager::CanAfford()) {
        promtsManager->DisablePromts();
    }

    // Only levels the game can show are drawn; the others are left out with a line each.
    std::vector<std::size_t> playable;
    for (std::size_t i = 0; i < model.levels.size(); ++i) {
        if (LevelPlayable(model.levels[i])) {
            playable.push_back(i);
        }
    }
    const int runLength = RunLength();
    const std::vector<std::size_t> drawn =
        runLength > 0 ? LevelDraw::Draw(static_cast<std::size_t>(runLength), playable.size(),
                                        platform::Random::Generator())
                      : std::vector<std::size_t>();
    levels.clear();
    currentLevel = 0;
    if (drawn.empty()) {
        platform::Log::Error("game " + model.uuid + ": " + std::to_string(playable.size()) +
                             " of its " + std::to_string(model.levels.size()) +
                             " levels can be played, a run needs " + std::to_string(runLength));
        timer.reset();
        LoseGame(std::nullopt, std::nullopt);
        return false;
    }
    for (std::size_t index : drawn) {
        levels.push_back(model.levels[playable[index]]);
    }

    // The clock of the run before, if any, stops as it is dropped.
    timer = GameTimer::Start(model.answerTimeInSeconds);
    platform::Weak<GameFrame> self(this);
    timer->OnTimerEnd.AddListener([self] {
        if (GameFrame* game = self.Get()) {
            game->Timer_OnTimerEnd();
        }
    });
    timer->OnTimerTick.AddListener([self](int minutes, int seconds) {
        if (GameFrame* game = self.Get()) {
            game->Timer_OnTimerTick(minutes, seconds);
        }
    });
    return true;
}

void GameFrame::StopGame() {
    if (timer) {
        timer->Cancel();
    }
}

void GameFrame::Timer_OnTimerTick(int minutes, int seconds) {
    HeldParts::SetText(timeText, TimeText(minutes, seconds));
}

void GameFrame::Timer_OnTimerEnd() {
    StopGame();
    LoseGame(std::nullopt, std::nullopt);
}

std::string GameFrame::ElapsedText() const {
    return std::to_string(timer ? timer->GetElapsedTime() : 0);
}

void GameFrame::WinGame(std::optional<float> percent) {
    const int runLength = RunLength();
    if (levelId) {
        // A win only ever raises the level reached.
        if (currentLevel > runLength) {
            levelId->SetValue(static_cast<float>(runLength));
        } else if (levelId->Value() < static_cast<float>(currentLevel)) {
            levelId->SetValue(static_cast<float>(currentLevel));
        }
        if (levelId->Value() >= static_cast<float>(runLength)) {
            SendProgressToServer();
        }
    }
    if (ModalUI* modal = ModalUI::Instance.Get()) {
        modal->WinModal(ElapsedText(), WhileShown(&GameFrame::BackCallback),
                        WhileShown(&GameFrame::ReturnCallback), percent);
    }
}

void GameFrame::LoseGame(const std::optional<std::string>& correctAnswer,
                         std::optional<float> percent) {
    if (ModalUI* modal = ModalUI::Instance.Get()) {
        modal->LoseModal(ElapsedText(), WhileShown(&GameFrame::BackCallback),
                         WhileShown(&GameFrame::ReturnCallback), correctAnswer, percent);
    }
}

std::function<void()> GameFrame::WhileShown(void (GameFrame::*action)()) {
    // The dialog may outlive the game's screen: its buttons then do nothing.
    return [self = platform::Weak<GameFrame>(this), action] {
        if (GameFrame* game = self.Get()) {
            (game->*action)();
        }
    };
}

void GameFrame::SendProgressToServer() {
    auto report = [uuid = model.uuid] {
        Profile* holder = Profile::Instance.Get();
        if (holder == nullptr || !holder->progress) {
            // A record made up here would overwrite the lessons and games the server holds.
            platform::Log::Warning("game " + uuid +
                                   ": no progress record to report the finished game in");
            return;
        }
        std::vector<std::string>& finished = holder->progress->finishedGames;
        if (std::find(finished.begin(), finished.end(), uuid) != finished.end()) {
            return;
        }
        finished.push_back(uuid);
        if (FrameTaskHost* host = FrameTaskHost::Instance.Get()) {
            host->StartTask(RequestAPI::PutProgress(*holder->progress));
        }
    };
    // The newest progress first, so the record sent keeps what the server holds now.
    if (DataContainer* container = DataContainer::Instance.Get()) {
        container->UpdateProgress(report);
    } else {
        report();
    }
}

void GameFrame::BackCallback() {
    HomeManagerUI::menuManager->GoToPreviousScreen();
}

void GameFrame::ReturnCallback() {
    ReturnToGame();
    const GameModel again = model;
    if (again.gameType == "QUIZ") {
        if (QuizUI* quiz = QuizUI::Instance.Get()) {
            quiz->Init(again);
        }
    } else if (BaldaUI* balda = BaldaUI::Instance.Get()) {
        balda->Init(again);
    }
}
