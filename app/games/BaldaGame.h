#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "games/BaldaState.h"
#include "games/Game.h"
#include "games/LetterPanel.h"
#include "platform/core/Event.h"
#include "platform/core/FrameTask.h"
#include "ui/EventProperty.h"

namespace platform {
class ContentSizeFitter;
class Object;
}  // namespace platform

// The word grid: each level hides its answer words as paths of adjacent cells in a 5 × 5 grid
// of letters, and the player finds them by dragging over their letters. A found word takes
// its colour and shows for 3 seconds with the clock stopped; when every word of the level is
// found the next level follows, and solving the last one wins the run. Hints colour a word's
// first letter, which then counts as typed; the skip button moves on, except on the last level.
class BaldaGame : public Game<BaldaState> {
public:
    static constexpr int kSide = 5;
    static constexpr double kAlertSeconds = 3;
    // Code points of the capital letters А to Я that fill the cells no word takes.
    static constexpr char32_t kFirstLetter = 0x410;
    static constexpr char32_t kLastLetter = 0x42F;
    static constexpr std::array<std::pair<int, int>, 4> cellDirections{
        {{0, -1}, {-1, 0}, {0, +1}, {+1, 0}}};

    std::string TypeName() const override { return "BaldaGame"; }

    // The letters the current drag has selected, in the order touched.
    static inline std::string selectedWord;

    // Row by row; filled from the cells under `lettersContainer` in layout order.
    std::vector<std::vector<platform::Weak<LetterPanel>>> letterPanels;
    // Per answer word, the cells of its path in letter order.
    std::vector<std::vector<platform::Weak<LetterPanel>>> correctLetterPanels;
    platform::Weak<platform::Object> lettersContainer;
    // The first letters hints have revealed in this level, in the order revealed.
    std::string promptWord;
    // The first word of the level not found yet.
    std::string correctWord;
    std::vector<std::string> answers;
    // Per answer word: found, and its first letter revealed by a hint.
    std::vector<bool> found;
    std::vector<bool> revealed;
    // Hints bought in this run.
    int promtsCount = 0;
    platform::Weak<platform::Button> skipButton;
    platform::Weak<platform::Image> skipButtonView;
    platform::Weak<platform::Object> alertGO;
    platform::Weak<platform::Text> alertText;
    platform::Weak<platform::ContentSizeFitter> alertCSF;

    void Start(const GameModel& gameModel);
    void LevelInit() override;
    // The hint, run as soon as one is bought.
    void PromtEvent(bool payStatus);
    void SkipLevel();
    // The cells in layout order.
    std::vector<LetterPanel*> Cells() const;

    // Removes the answers that are empty or only white space.
    static void DropBlankAnswers(LevelModel& level);

protected:
    bool LevelPlayable(const LevelModel& level) const override;
    void OnDestroyed() override;

private:
    // Hides the level's words in the grid; false when they cannot all be placed.
    bool SetLetters();
    void CheckPromtsStatus();
    void CheckSkipButtonStatus();
    // The word whose first letter the next hint reveals, if any.
    std::optional<std::size_t> NextHint() const;
    // The answer not found yet that `selected` spells, with its revealed first letter or
    // without it.
    std::optional<std::size_t> MatchedWord(const std::string& selected) const;
    void TouchActive_OnPropertyChange(bool active);
    void FollowTouches();
    void StopFollowingTouches();
    platform::FrameTask CheckWin(std::string word);
    platform::FrameTask StartAlert(std::string word);
    // A level that cannot be shown after all is passed over like a skipped one; past the
    // last level the run ends as lost.
    void PassOverLevel();
    void ForEachCell(const std::function<void(LetterPanel&)>& action) const;

    std::weak_ptr<EventProperty<bool>> followedTouches;
    platform::ListenerId touchListener = 0;
};
