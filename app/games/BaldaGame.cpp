#include "games/BaldaGame.h"

#include <algorithm>
#include <random>

#include "games/BaldaUI.h"
#include "games/WordGridLayout.h"
#include "games/WordText.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Text.h"
#include "ui/Bind.h"
#include "ui/HeldParts.h"
#include "ui/TouchManager.h"

using LetterState = LetterPanel::LetterState;

void BaldaGame::DropBlankAnswers(LevelModel& level) {
    std::erase_if(level.answers, [](const std::string& word) { return WordText::IsBlank(word); });
}

bool BaldaGame::LevelPlayable(const LevelModel& level) const {
    LevelModel words = level;
    DropBlankAnswers(words);
    if (words.answers.empty()) {
        platform::Log::Error("word grid " + model.uuid + ": a level without answer words (\"" +
                             level.goal + "\") is left out");
        return false;
    }
    const int letters = WordGridLayout::LetterCount(words.answers);
    if (letters > WordGridLayout::cellCount) {
        platform::Log::Error("word grid " + model.uuid + ": the words of \"" + level.goal +
                             "\" need " + std::to_string(letters) + " cells of " +
                             std::to_string(WordGridLayout::cellCount) + "; the level is left out");
        return false;
    }
    return true;
}

void BaldaGame::Start(const GameModel& gameModel) {
    selectedWord.clear();
    HeldParts::SetText(alertText, "");
    HeldParts::SetActive(alertGO, false);
    if (!GameFrame::Start(gameModel)) {
        // Nothing to play: the grid stays empty under the lose dialog.
        HeldParts::SetText(questionText, "");
        ForEachCell([](LetterPanel& cell) {
            cell.LetterInit("");
            cell.DisableClick();
        });
        PromtsManager::SetButtonEnabled(skipButton, skipButtonView, false);
        return;
    }
    platform::Weak<BaldaGame> self(this);
    promtsManager->RegisterPropertyChangeEvent([self](bool payStatus) {
        if (BaldaGame* game = self.Get()) {
            game->PromtEvent(payStatus);
        }
    });
    promtsManager->EnablePromts();
    promtsCount = 0;
    Bind(promtButton, [self] {
        BaldaGame* game = self.Get();
        if (game != nullptr && game->promtsManager) {
            game->promtsManager->BuyPromt();
        }
    });
    CheckSkipButtonStatus();
    Bind(skipButton, *this, &BaldaGame::SkipLevel);
    FollowTouches();

    letterPanels.assign(kSide, {});
    std::size_t index = 0;
    for (LetterPanel* cell : Cells()) {
        if (index >= static_cast<std::size_t>(kSide * kSide)) {
            break;
        }
        letterPanels[index / kSide].emplace_back(cell);
        ++index;
    }
    levelId = LevelIdOfProfile();
    currentLevel = 0;
    LevelInit();
}

std::vector<LetterPanel*> BaldaGame::Cells() const {
    std::vector<LetterPanel*> cells;
    if (const platform::Object* container = lettersContainer.Get()) {
        for (const auto& child : container->Children()) {
            if (LetterPanel* cell = child->GetComponent<LetterPanel>()) {
                cells.push_back(cell);
            }
        }
    }
    return cells;
}

void BaldaGame::ForEachCell(const std::function<void(LetterPanel&)>& action) const {
    for (LetterPanel* cell : Cells()) {
        action(*cell);
    }
}

void BaldaGame::LevelInit() {
    CheckSkipButtonStatus();
    if (promtsManager) {
        promtsManager->refused = false;
    }
    LevelModel& level = levels.at(static_cast<std::size_t>(currentLevel));
    DropBlankAnswers(level);
    answers = level.answers;
    correctWord = answers.empty() ? std::string() : answers.front();
    found.assign(answers.size(), false);
    revealed.assign(answers.size(), false);
    correctLetterPanels.assign(answers.size(), {});
    HeldParts::SetText(questionText, level.goal);

    std::uniform_int_distribution<int> letters(static_cast<int>(kFirstLetter),
                                               static_cast<int>(kLastLetter));
    ForEachCell([&](LetterPanel& cell) {
        std::string letter;
        platform::Utf8::Append(letter,
                               static_cast<char32_t>(letters(platform::Random::Generator())));
        cell.LetterInit(letter);
    });
    selectedWord.clear();
    promptWord.clear();
    if (!SetLetters()) {
        PassOverLevel();
        return;
    }
    CheckPromtsStatus();
}

bool BaldaGame::SetLetters() {
    std::optional<WordGridLayout> layout =
        WordGridLayout::Lay(answers, platform::Random::Generator());
    if (!layout || letterPanels.size() != static_cast<std::size_t>(kSide) ||
        std::any_of(letterPanels.begin(), letterPanels.end(), [](const auto& row) {
            return row.size() != static_cast<std::size_t>(kSide);
        })) {
        platform::Log::Error("word grid " + model.uuid + ": the words of \"" +
                             levels[static_cast<std::size_t>(currentLevel)].goal +
                             "\" cannot be laid out in the grid");
        return false;
    }
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            const std::string& placed = layout->LetterAt(row, column);
            LetterPanel* cell = letterPanels[row][column].Get();
            if (!placed.empty() && cell != nullptr) {
                cell->LetterInit(placed);
            }
        }
    }
    for (std::size_t word = 0; word < layout->WordCount(); ++word) {
        for (const WordGridLayout::Cell& at : layout->Path(word)) {
            platform::Weak<LetterPanel>& cell = letterPanels[at.row][at.column];
            if (LetterPanel* panel = cell.Get()) {
                panel->SetColorIndex(static_cast<int>(word));
            }
            correctLetterPanels[word].push_back(cell);
        }
    }
    return true;
}

void BaldaGame::PassOverLevel() {
    currentLevel += 1;
    if (currentLevel < static_cast<int>(levels.size())) {
        LevelInit();
        return;
    }
    StopGame();
    LoseGame(std::nullopt, std::nullopt);
}

std::optional<std::size_t> BaldaGame::NextHint() const {
    for (std::size_t word = 0; word < answers.size(); ++word) {
        if (found[word] || revealed[word] || correctLetterPanels[word].empty()) {
            continue;
        }
        const LetterPanel* first = correctLetterPanels[word].front().Get();
        if (first != nullptr && first->State() != LetterState::Disabled) {
            return word;
        }
    }
    return std::nullopt;
}

void BaldaGame::CheckPromtsStatus() {
    if (!promtsManager) {
        return;
    }
    if (!PromtsManager::CanAfford() || promtsManager->refused || !NextHint()) {
        promtsManager->DisablePromts();
    } else {
        promtsManager->EnablePromts();
    }
}

void BaldaGame::CheckSkipButtonStatus() {
    PromtsManager::SetButtonEnabled(skipButton, skipButtonView, currentLevel + 1 != RunLength());
}

void BaldaGame::SkipLevel() {
    // Past the last level there is nothing to skip to (the button is disabled there).
    if (currentLevel + 1 >= static_cast<int>(levels.size())) {
        return;
    }
    currentLevel += 1;
    LevelInit();
}

void BaldaGame::PromtEvent(bool payStatus) {
    if (!promtsManager) {
        return;
    }
    if (!payStatus) {
        promtsManager->DisablePromts();
        return;
    }
    const std::optional<std::size_t> word = NextHint();
    if (!word) {
        promtsManager->DisablePromts();
        return;
    }
    LetterPanel* first = correctLetterPanels[*word].front().Get();
    first->IsOn.SetValue(true);
    first->SetState(LetterState::Disabled);
    revealed[*word] = true;
    promptWord += first->Letter();
    promtsCount += 1;
    CheckPromtsStatus();
}

std::optional<std::size_t> BaldaGame::MatchedWord(const std::string& selected) const {
    for (std::size_t word = 0; word < answers.size(); ++word) {
        if (found[word]) {
            continue;
        }
        const std::string& answer = answers[word];
        if (WordText::EqualIgnoringCase(answer, selected)) {
            return word;
        }
        if (revealed[word]) {
            const std::string first = WordGridLayout::Letters(answer).front();
            if (WordText::EqualIgnoringCase(answer, first + selected)) {
                return word;
            }
        }
    }
    return std::nullopt;
}

void BaldaGame::FollowTouches() {
    StopFollowingTouches();
    std::shared_ptr<EventProperty<bool>> touches = TouchManager::TouchActive;
    if (!touches) {
        return;
    }
    platform::Weak<BaldaGame> self(this);
    touchListener = touches->AddOnPropertyChange([self](const bool& active) {
        if (BaldaGame* game = self.Get()) {
            game->TouchActive_OnPropertyChange(active);
        }
    });
    followedTouches = touches;
}

void BaldaGame::StopFollowingTouches() {
    if (std::shared_ptr<EventProperty<bool>> touches = followedTouches.lock()) {
        touches->RemoveOnPropertyChange(touchListener);
    }
    followedTouches.reset();
    touchListener = 0;
}

void BaldaGame::OnDestroyed() {
    StopFollowingTouches();
}

void BaldaGame::TouchActive_OnPropertyChange(bool active) {
    if (active || selectedWord.empty()) {
        return;
    }
    std::string word = std::exchange(selectedWord, std::string());
    BaldaUI* view = BaldaUI::Instance.Get();
    // A drag that ended after the screen was left has nothing to check.
    if (view != nullptr && view->GetObject().ActiveInHierarchy()) {
        view->StartTask(CheckWin(std::move(word)));
    }
}

platform::FrameTask BaldaGame::CheckWin(std::string word) {
    const std::optional<std::size_t> matched = MatchedWord(word);
    if (!matched) {
        // Wrong: the selection is cleared and the player tries again.
        ForEachCell([](LetterPanel& cell) {
            if (cell.State() != LetterState::Disabled) {
                cell.EnableClick();
            }
        });
        co_return;
    }
    ForEachCell([](LetterPanel& cell) {
        if (cell.State() == LetterState::Selected) {
            cell.SetState(LetterState::Disabled);
        }
    });
    found[*matched] = true;
    co_await StartAlert(answers[*matched]);
    const auto next = std::find(found.begin(), found.end(), false);
    if (next != found.end()) {
        // More words to find in this level.
        correctWord = answers[static_cast<std::size_t>(next - found.begin())];
        CheckSkipButtonStatus();
        co_return;
    }
    currentLevel += 1;
    if (currentLevel < RunLength() && currentLevel < static_cast<int>(levels.size())) {
        LevelInit();
    } else {
        StopGame();
        WinGame(std::nullopt);
    }
}

platform::FrameTask BaldaGame::StartAlert(std::string word) {
    PromtsManager::SetButtonEnabled(skipButton, skipButtonView, false);
    if (promtsManager) {
        promtsManager->DisablePromts();
    }
    HeldParts::SetText(alertText, word);
    HeldParts::SetActive(alertGO, true);
    if (platform::ContentSizeFitter* fitter = alertCSF.Get()) {
        fitter->SetLayoutHorizontal();
    }
    if (timer) {
        timer->Pause();
    }
    ForEachCell([](LetterPanel& cell) {
        if (cell.State() != LetterState::Disabled) {
            cell.DisableClick();
        }
    });
    co_await platform::WaitSeconds(kAlertSeconds);
    CheckPromtsStatus();
    if (timer) {
        timer->Resume();
    }
    HeldParts::SetText(alertText, "");
    HeldParts::SetActive(alertGO, false);
    ForEachCell([](LetterPanel& cell) {
        if (cell.State() != LetterState::Disabled) {
            cell.EnableClick();
        }
    });
}
