/*
 * Fills one pooled entry for a game and opens that game on a tap. Init saves the template's texts
 * the first time, keeps copies of the game, the lesson and the place, then combines the stored
 * level with the profile's lists of finished and available games to set the entry's parts. It sets
 * them whatever their state, because the entry may still show another game. OpenGame works from
 * the kept copies, so it opens the game given to the last Init.
 */
#include "content/GamePanel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "analytics/AnalyticsComponent.h"
#include "backend/Config.h"
#include "content/MyProgressBar.h"
#include "data/Profile.h"
#include "games/BaldaState.h"
#include "games/BaldaUI.h"
#include "games/QuizState.h"
#include "games/QuizUI.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "ui/Bind.h"
#include "ui/FloatHashed.h"
#include "ui/HeldParts.h"
#include "ui/HomeManagerUI.h"
#include "ui/StoreKeys.h"

const GamePanel::Kind GamePanel::kBalda{
    "BALDA", "Собери слово", "Поиск слов",
    "Проверьте себя в игре филворды, собрав слово из букв за отведенное время.", "Images/balda"};
const GamePanel::Kind GamePanel::kQuiz{"QUIZ", "Викторина", "Викторина",
                                       "Проверьте себя, пройдя тест-викторину за отведенное время.",
                                       "Images/quiz"};

namespace {

bool Holds(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

const GamePanel::Kind* GamePanel::KindOf(const std::string& gameType) {
    // The comparison is exact, so a type in other letter case counts as unknown. The result points
    // to a static, which callers need not free and may keep.
    if (gameType == kBalda.gameType) {
        return &kBalda;
    }
    if (gameType == kQuiz.gameType) {
        return &kQuiz;
    }
    return nullptr;
}

std::string GamePanel::LevelText(float level, std::int32_t maxLevelCount) {
    if (!std::isfinite(level) || level == 0) {
        level = 0;  // also -0, which would read «-0»
    }
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, level);
    const std::string number = error == std::errc() ? std::string(buffer, end) : "0";
    return number + " из " + std::to_string(maxLevelCount) + " Пройдено";
}

void GamePanel::Init(const GameModel& game, const LessonModel& lesson, std::int32_t index) {
    // Has to run before ShowKind, which overwrites the texts and the picture that are saved here.
    KeepTemplate();
    model = game;
    lessonModel = lesson;
    gameIndex = index;

    const std::int32_t maxLevelCount = Config::Instance().maxLevelCount;
    const Profile* holder = Profile::Instance.Get();
    // Without a profile the level is looked up under id 0, and the lists below are empty, so the
    // entry ends up locked and without its completion mark.
    const std::int64_t profileId = holder != nullptr ? holder->Id() : 0;
    const float level = FloatHashed(StoreKeys::GameLevel(profileId, game.uuid)).Value();
    if (MyProgressBar* bar = progressBar.Get()) {
        bar->Init(level, static_cast<float>(maxLevelCount), LevelText(level, maxLevelCount));
    }
    ShowKind(KindOf(game.gameType));

    // Follows the stored level and not the finished list: any level above 0 is enough for the text
    // to change.
    HeldParts::SetText(startButtonText, level > 0 ? kPlayAgain : kPlay);
    // A named object because progress may refer to it until the end of Init.
    const ProgressModel empty;
    const ProgressModel& progress = holder != nullptr ? holder->Progress() : empty;
    // The two lists are looked up independently: a game that is finished but not available gets
    // its mark and the lock as well.
    HeldParts::SetActive(completeObject, Holds(progress.finishedGames, game.uuid));
    auto* tap = GetObject().GetComponent<platform::Button>();
    if (Holds(progress.availableGames, game.uuid)) {
        Lock(false);
        if (tap != nullptr) {
            Bind(tap->onClick, *this, &GamePanel::OpenGame);
        }
    } else {
        Lock(true);
        // The lock lies over the entry; an action left from the game this entry showed
        // before must not open that game from under it either.
        if (tap != nullptr) {
            tap->onClick.RemoveAllListeners();
        }
    }
}

// Shows or hides the panel and nothing else. The tap's action is set in Init, so Lock(false) alone
// does not make an entry openable that Init left locked.
void GamePanel::Lock(bool value) {
    HeldParts::SetActive(lockPanel, value);
}

void GamePanel::KeepTemplate() {
    // Only the first Init still finds the template's own content. Later the parts show some game,
    // and saving again would make that game the fallback for unknown kinds.
    if (templateKept) {
        return;
    }
    templateKept = true;
    templateType = Type();
    templateTitle = Title();
    templateDescription = Description();
    if (const platform::Image* picture = logo.Get()) {
        templatePicture = picture->sprite;
    }
}

void GamePanel::ShowKind(const Kind* kind) {
    SetType(kind != nullptr ? kind->type : templateType);
    SetTitle(kind != nullptr ? kind->title : templateTitle);
    SetDescription(kind != nullptr ? kind->description : templateDescription);
    if (platform::Image* picture = logo.Get()) {
        picture->sprite = kind != nullptr ? platform::Sprite::Load(kind->picture) : templatePicture;
    }
}

void GamePanel::OpenGame() {
    // Reported before the type is examined, so a tap on a game of an unknown kind is counted
    // although no screen opens for it.
    if (AnalyticsComponent* analytics = AnalyticsComponent::Instance.Get()) {
        analytics->OnClickLessonGame(lessonModel.title, lessonModel.id, model.uuid, gameIndex,
                                     model.gameType);
    }
    if (model.gameType == kQuiz.gameType) {
        // The switch comes first and the game is handed over second, to the instance held after
        // the switch. If none is held, the screen has changed but receives no game. The menu
        // manager must be set before an entry can be tapped.
        HomeManagerUI::menuManager->GoToScreenOfType<QuizState>();
        if (QuizUI* quiz = QuizUI::Instance.Get()) {
            quiz->Init(model);
        }
    } else if (model.gameType == kBalda.gameType) {
        HomeManagerUI::menuManager->GoToScreenOfType<BaldaState>();
        if (BaldaUI* balda = BaldaUI::Instance.Get()) {
            balda->Init(model);
        }
    }
}

// The label is the only place the title is kept, so this returns what is on screen, whoever wrote
// it; type and description work the same way.
std::string GamePanel::Title() const {
    return HeldParts::TextOf(titleText);
}

void GamePanel::SetTitle(const std::string& value) {
    HeldParts::SetText(titleText, value);
}

std::string GamePanel::Type() const {
    return HeldParts::TextOf(typeText);
}

void GamePanel::SetType(const std::string& value) {
    HeldParts::SetText(typeText, value);
}

std::string GamePanel::Description() const {
    return HeldParts::TextOf(descText);
}

void GamePanel::SetDescription(const std::string& value) {
    HeldParts::SetText(descText, value);
}
