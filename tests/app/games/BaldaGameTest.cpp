// The word grid on the simulated clock: words hidden on paths, found by dragging over their
// letters, the alert, hints, skipping and the end of a run.

#include <set>

#include "app/games/GamesFixture.h"
#include "games/LetterGridFit.h"
#include "games/WordGridLayout.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace {

using LetterState = LetterPanel::LetterState;

class BaldaGameTest : public GamesFixture {
protected:
    // Finds both cells by pointer and compares their row and column distance, so diagonal
    // neighbours do not count: (1,1) and (2,2) are 2 apart. A cell that is not in the grid stays
    // at (-1,-1), which is at least 2 away from any real cell, so it is adjacent to nothing.
    static bool Adjacent(const LetterPanel* a, const LetterPanel* b, const BaldaGame& game) {
        int ra = -1, ca = -1, rb = -1, cb = -1;
        for (int r = 0; r < BaldaGame::kSide; ++r) {
            for (int c = 0; c < BaldaGame::kSide; ++c) {
                const LetterPanel* cell = game.letterPanels[r][c].Get();
                if (cell == a) {
                    ra = r, ca = c;
                }
                if (cell == b) {
                    rb = r, cb = c;
                }
            }
        }
        return std::abs(ra - rb) + std::abs(ca - cb) == 1;
    }
    // Joins the letters in the order of the cells given, so the result also checks the direction
    // of a path.
    std::string Word(const std::vector<LetterPanel*>& cells) {
        std::string word;
        for (const LetterPanel* cell : cells) {
            word += cell->Letter();
        }
        return word;
    }
    // The cells of word `from`, relabelled with the letters of `letters` (code points).
    std::vector<LetterPanel*> Relabel(std::size_t from, const std::string& letters) {
        std::vector<LetterPanel*> cells = PathOf(from);
        const std::vector<std::string> each = WordGridLayout::Letters(letters);
        cells.resize(each.size());
        for (std::size_t i = 0; i < each.size(); ++i) {
            cells[i]->LetterInit(each[i]);
            // The colour stays that of the word the cells belong to, which lets a test tell the
            // colour of the cells from the colour of the word matched.
            cells[i]->SetColorIndex(static_cast<int>(from));
        }
        return cells;
    }
    // Counts over the whole grid, so a test can state that no cell at all is left in a state.
    std::size_t CellsIn(LetterState state) {
        std::size_t count = 0;
        for (const LetterPanel* cell : Grid().Cells()) {
            count += cell->State() == state ? 1 : 0;
        }
        return count;
    }
};

TEST_F(BaldaGameTest, AWordLiesOnAPathAmongRandomCapitals) {
    OpenBalda(SameLevels({"КОТ"}));
    const std::vector<LetterPanel*> path = PathOf(0);
    ASSERT_EQ(path.size(), 3u);
    EXPECT_EQ(Word(path), "КОТ");
    EXPECT_TRUE(Adjacent(path[0], path[1], Grid()));
    EXPECT_TRUE(Adjacent(path[1], path[2], Grid()));
    // A set drops duplicates, so three entries mean that the path does not cross its own cells.
    EXPECT_EQ(std::set<const LetterPanel*>(path.begin(), path.end()).size(), 3u);
    for (const LetterPanel* cell : Grid().Cells()) {
        const std::vector<std::string> letters = WordGridLayout::Letters(cell->Letter());
        ASSERT_EQ(letters.size(), 1u);
        // The strings are compared byte by byte. In UTF-8 the capitals А to Я are consecutive and
        // sort like their code points, so the two bounds describe the range. Ё lies outside it,
        // below А.
        EXPECT_GE(letters[0], "А");
        EXPECT_LE(letters[0], "Я");
        EXPECT_EQ(cell->State(), LetterState::UnSelect);
    }
    // rfind with position 0 can match only at the start, which makes this a prefix check; the
    // level number after it is left open.
    EXPECT_EQ(TextOf(Grid().questionText).rfind("Уровень ", 0), 0u);
    EXPECT_EQ(Grid().GetObject().GetComponentsInChildren<LetterPanel>(true).size(), 25u);
}

TEST_F(BaldaGameTest, OnlyTheWordsLettersInOrderMatch) {
    // Blank answers go before the grid is built.
    OpenBalda(SameLevels({"", "  ", "КОТ", "ЛЕС"}));
    // Four answers go in and two stay, so the word indexes used below count the kept answers: КОТ
    // is 0 and ЛЕС is 1.
    EXPECT_EQ(Grid().answers, (std::vector<std::string>{"КОТ", "ЛЕС"}));
    const std::vector<LetterPanel*> cat = PathOf(0);

    // The right cells in the wrong order: nothing found, the selection cleared.
    Drag({cat[2], cat[1], cat[0]});
    EXPECT_EQ(CellsIn(LetterState::Selected), 0u);
    EXPECT_EQ(CellsIn(LetterState::Disabled), 0u);
    EXPECT_EQ(BaldaGame::selectedWord, "");

    // Other cells carrying К, О, Т in order match, and take their own word's colour.
    const std::vector<LetterPanel*> elsewhere = Relabel(1, "КОТ");
    Drag(elsewhere);
    for (const LetterPanel* cell : elsewhere) {
        EXPECT_EQ(cell->State(), LetterState::Disabled);
        // The cells belong to word 1 while the word they spell is word 0, so the colour comes from
        // the cell and not from the match.
        EXPECT_EQ(cell->image->color, LetterPanel::colors[1]);
        EXPECT_EQ(cell->letterText->color, Theme::kWhite);
    }
    ASSERT_TRUE(Grid().alertGO->ActiveSelf());
    EXPECT_EQ(TextOf(Grid().alertText), "КОТ");
    // It is КОТ, word 0, that counts as found, although the cells dragged over were those of ЛЕС.
    EXPECT_EQ(Grid().found, (std::vector<bool>{true, false}));
}

TEST_F(BaldaGameTest, CaseDoesNotMatter) {
    OpenBalda(SameLevels({"кот"}));
    EXPECT_EQ(Word(PathOf(0)), "кот");
    Drag(Relabel(0, "КОТ"));
    // The alert shows the answer as the level spells it, not the capitals that were dragged over.
    EXPECT_EQ(TextOf(Grid().alertText), "кот");
}

// A found word: its cells coloured, the word shown for 3 seconds while the clock stands
// and no cell takes a drag, then the next level.
TEST_F(BaldaGameTest, AFoundWordStopsTheClockForTheAlert) {
    OpenBalda(WordGame(5, 100));
    Advance(5);
    const std::string level = TextOf(Grid().questionText);
    Drag(PathOf(0));
    ASSERT_TRUE(Grid().alertGO->ActiveSelf());
    // 100 seconds less the 5 played leaves 95, which is 1:35.
    EXPECT_EQ(TextOf(Grid().timeText), "Время: 1:35");
    EXPECT_FALSE(Interactable(Grid().skipButton));
    EXPECT_FALSE(Interactable(Grid().promtButton));

    // Still inside the 3 seconds of the alert, so the time left must read the same as before.
    Advance(2);
    EXPECT_EQ(TextOf(Grid().timeText), "Время: 1:35");
    // The cells of the found word are disabled already. The drag takes free ones, so that it is
    // the alert that has to hold it off.
    std::vector<LetterPanel*> others;
    for (LetterPanel* cell : Grid().Cells()) {
        if (cell->State() != LetterState::Disabled) {
            others.push_back(cell);
        }
    }
    Drag({others[0], others[1], others[2]});
    EXPECT_EQ(CellsIn(LetterState::Selected), 0u);

    // 2 + 1.1 seconds is just past the 3 of the alert, after which the next level replaces the
    // grid and all 25 cells are free again.
    Advance(1.1);
    EXPECT_FALSE(Grid().alertGO->ActiveSelf());
    EXPECT_EQ(Grid().currentLevel, 1);
    EXPECT_NE(TextOf(Grid().questionText), level);
    EXPECT_EQ(CellsIn(LetterState::UnSelect), 25u);
    Advance(1);
    // More than 9 seconds have been stepped since the start, but those of the alert do not count:
    // about 94 of the 100 are left, which is 1:34.
    EXPECT_EQ(TextOf(Grid().timeText), "Время: 1:34");
}

TEST_F(BaldaGameTest, ALevelOfSeveralWordsEndsWhenAllAreFound) {
    OpenBalda(SameLevels({"МАЗЬ", "ГЕЛЬ", "СИРОП"}));
    ASSERT_EQ(Grid().answers.size(), 3u);
    const int level = Grid().currentLevel;
    // The words are found out of order, the last one first, so the level cannot depend on the
    // order of its answers. Each pass waits out the alert, because no cell takes a drag while it
    // is up.
    for (std::size_t w : {2u, 0u}) {
        Drag(PathOf(w));
        Advance(BaldaGame::kAlertSeconds + 0.1);
        EXPECT_EQ(Grid().currentLevel, level);
        for (const LetterPanel* cell : PathOf(w)) {
            // Cells found earlier keep the colour of their word while the level goes on.
            EXPECT_EQ(cell->image->color, LetterPanel::colors[w]);
        }
    }
    // The alert turned the button off; with a word still to find it has to be usable again.
    EXPECT_TRUE(Interactable(Grid().skipButton));
    Drag(PathOf(1));
    Advance(BaldaGame::kAlertSeconds + 0.1);
    EXPECT_EQ(Grid().currentLevel, level + 1);
}

TEST_F(BaldaGameTest, AHintColoursTheFirstLetterAndThePlayerDragsTheRest) {
    OpenBalda(SameLevels({"КОТ"}));
    ASSERT_TRUE(Interactable(Grid().promtButton));
    harness.Tap(Grid().promtButton);
    const std::vector<LetterPanel*> cat = PathOf(0);
    // A revealed letter gets the same state and colour as a letter of a found word.
    EXPECT_EQ(cat[0]->State(), LetterState::Disabled);
    EXPECT_EQ(cat[0]->image->color, LetterPanel::colors[0]);
    EXPECT_EQ(Grid().promptWord, "К");
    // One word, one first letter: nothing is left to reveal.
    EXPECT_FALSE(Interactable(Grid().promtButton));
    EXPECT_EQ(Alpha(Grid().promtButtonView), 128);
    // The hint is already on screen here; the purchase goes to the server separately and is waited
    // for, so that its answer can be seen not to open a dialog.
    ASSERT_TRUE(harness.StepUntil([&] { return RequestsTo("POST", PromptPath()) == 1; }));

    // The revealed К is not dragged over: it counts as the start of the word, and the О and Т that
    // follow complete КОТ.
    Drag({cat[1], cat[2]});
    EXPECT_TRUE(Grid().alertGO->ActiveSelf());
    EXPECT_EQ(TextOf(Grid().alertText), "КОТ");
    EXPECT_EQ(harness.ShownDialog(), "");
}

TEST_F(BaldaGameTest, HintsRevealTheWordsInTurn) {
    OpenBalda(SameLevels({"КОТ", "ЛЕС"}));
    harness.Tap(Grid().promtButton);
    EXPECT_TRUE(Interactable(Grid().promtButton));
    harness.Tap(Grid().promtButton);
    // The first letters gather here in the order of the hints. With both words begun there is
    // nothing more to reveal, so the button goes off.
    EXPECT_EQ(Grid().promptWord, "КЛ");
    EXPECT_FALSE(Interactable(Grid().promtButton));
    // Each word is still found from its own revealed letter.
    Drag({PathOf(1)[1], PathOf(1)[2]});
    EXPECT_EQ(TextOf(Grid().alertText), "ЛЕС");
    Advance(BaldaGame::kAlertSeconds + 0.1);
    Drag({PathOf(0)[1], PathOf(0)[2]});
    EXPECT_EQ(TextOf(Grid().alertText), "КОТ");
}

TEST_F(BaldaGameTest, SkipMovesOnUntilTheLastLevel) {
    OpenBalda(WordGame(5));
    // Four skips lead from level 0 to level 4, the last of five, where there is no next level to
    // move to.
    for (int level = 0; level < 4; ++level) {
        ASSERT_TRUE(Interactable(Grid().skipButton)) << level;
        EXPECT_EQ(Alpha(Grid().skipButtonView), 255);
        harness.Tap(Grid().skipButton);
    }
    EXPECT_EQ(Grid().currentLevel, 4);
    EXPECT_FALSE(Interactable(Grid().skipButton));
    EXPECT_EQ(Alpha(Grid().skipButtonView), 128);
    // Skipped levels count for nothing.
    EXPECT_EQ(StoredLevel(), 0);
}

TEST_F(BaldaGameTest, ReleasingWithNothingSelectedDoesNothing) {
    OpenBalda(WordGame(5));
    auto letters = [&] {
        std::string all;
        for (const LetterPanel* cell : Grid().Cells()) {
            all += cell->Letter();
        }
        return all;
    };
    // A rebuilt grid would draw new random letters, so equal letters before and after show that
    // the level was not started again.
    const std::string before = letters();
    // A press and release off the grid, and a tap on one cell without moving.
    auto& input = platform::Input::Instance();
    // Press and release are queued in separate frames, so that the game sees a press that is held
    // and then let go, at the same point both times.
    for (platform::Vec2 at : {Grid().questionText->Rect()->WorldRect().Center(),
                              PathOf(0)[0]
                                  ->GetObject()
                                  .GetComponent<platform::RectTransform>()
                                  ->WorldRect()
                                  .Center()}) {
        input.QueuePointerDown(0, at);
        harness.StepFrames(1);
        input.QueuePointerUp(0, at);
        harness.StepFrames(2);
    }
    EXPECT_EQ(CellsIn(LetterState::UnSelect), 25u);
    EXPECT_FALSE(Grid().alertGO->ActiveSelf());
    EXPECT_EQ(Grid().currentLevel, 0);
    EXPECT_EQ(letters(), before);
}

TEST_F(BaldaGameTest, SolvingTheLastLevelWinsWithoutAPercent) {
    OpenBalda(WordGame(5, 300));
    for (int level = 0; level < 5; ++level) {
        SolveLevel();
    }
    ASSERT_EQ(harness.ShownDialog(), "winModal");
    EXPECT_FALSE(Shown(harness.Modal().winModal.percentText));
    // All five levels were solved, so five are stored, unlike a run of skips, which leaves 0.
    EXPECT_EQ(StoredLevel(), 5);
    // The text is taken after the win, so the two seconds that follow show whether the clock
    // stands.
    const std::string time = TextOf(Grid().timeText);
    Advance(2);
    EXPECT_EQ(TextOf(Grid().timeText), time);
    ASSERT_TRUE(harness.StepUntil([&] { return PutsOfProgress().size() == 1; }));
}

}  // namespace

namespace {

TEST_F(BaldaGameTest, TallAndShortScreensSpaceTheGridDifferently) {
    struct Case {
        int width;
        int height;
        BaldaUISettings::Preset preset;
    };
    for (const Case& c :
         {Case{400, 800, BaldaUISettings::kTall}, Case{360, 640, BaldaUISettings::kShort}}) {
        SCOPED_TRACE(c.height);
        // The size is set before the game opens, so it is the opening that has to pick the preset.
        platform::Screen::SetSize(c.width, c.height);
        OpenBalda(WordGame(5));
        const BaldaUISettings& settings = balda->baldaUISettings;
        EXPECT_EQ(settings.layoutGroup->Spacing(), c.preset.spacing);
        EXPECT_EQ(settings.questionLayout->Padding().bottom, c.preset.questionBottom);
        // The preset holds extra line spacing in percent and the text takes a factor: a preset of
        // 20 would be expected as 1.2.
        EXPECT_FLOAT_EQ(settings.questionText->LineSpacing(), 1 + c.preset.lineSpacing / 100);
        // The alert's rectangle is read a frame later, once the layout has been applied.
        harness.StepFrames(1);
        EXPECT_EQ(settings.alertRect->WorldRect().height, c.preset.alertHeight);
        // Leaves the game, so that the next size starts from a fresh opening.
        HomeManagerUI::menuManager->GoToPreviousScreen();
    }
}

}  // namespace

namespace {

// The largest cell within the bounds that fits the room the grid holder gets.
TEST(LetterGridFitTest, CellsFitTheRoomWithinTheirBounds) {
    struct Case {
        const char* name;
        platform::Vec2 room;
        float cell;
    };
    // Five cells take 24 more than their own widths, as 5 × 62 + 24 = 334 shows. The smaller side
    // decides: for 328 by 235, (235 - 24) / 5 = 42.2, rounded down to 42. A room of 358 would
    // allow 66 but is capped at 62, and a room of 120 or 0 is held at 36.
    for (const Case& c : {Case{"a tall phone", {358, 478}, 62}, Case{"360 × 560", {328, 235}, 42},
                          Case{"narrow", {230, 400}, 41}, Case{"too short", {328, 120}, 36},
                          Case{"nothing yet", {0, 0}, 36}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LetterGridFit::CellFor(c.room), c.cell);
    }
    EXPECT_EQ(LetterGridFit::GridFor(62), 334);
}

// Resized during a run, the window keeps the whole grid above the tab bar, and it is played
// there by dragging as before; grown again, the cells are the phone's.
TEST_F(BaldaGameTest, AShortWindowShrinksTheCellsAndKeepsTheGridInView) {
    // The screens end at the tab bar, as the main scene places them.
    tab->GetComponent<platform::RectTransform>()->SetStretch({.bottom = 72});
    OpenBalda(WordGame(5));
    const auto cellRect = [](const LetterPanel* cell) {
        return cell->GetObject().GetComponent<platform::RectTransform>()->WorldRect();
    };
    EXPECT_EQ(cellRect(Grid().Cells().front()).width, LetterGridFit::kLargestCell);

    platform::Screen::SetSize(360, 560);
    // The new size needs frames to pass through the layout before the rectangles can be read.
    harness.StepFrames(2);
    EXPECT_EQ(balda->baldaUISettings.layoutGroup->Spacing(), BaldaUISettings::kShort.spacing);
    const platform::Rect view =
        balda->GetObject().GetComponent<platform::RectTransform>()->WorldRect();
    for (const LetterPanel* cell : Grid().Cells()) {
        const platform::Rect rect = cellRect(cell);
        // The smallest cell is allowed, but the largest is not: in this window the cells must
        // really have shrunk.
        EXPECT_GE(rect.width, LetterGridFit::kSmallestCell);
        EXPECT_LT(rect.width, LetterGridFit::kLargestCell);
        EXPECT_EQ(rect.width, rect.height);
        // Compares all four edges with the game's own area, which ends above the tab bar, so a
        // cell hidden behind the bar fails here.
        EXPECT_TRUE(rect.x >= view.x && rect.x + rect.width <= view.x + view.width &&
                    rect.y >= view.y && rect.y + rect.height <= view.y + view.height)
            << rect.x << "," << rect.y;
    }
    // The run is the one opened before the resize, so the touch areas must have moved along with
    // the cells.
    Drag(PathOf(0));
    EXPECT_TRUE(Grid().found.at(0));

    platform::Screen::SetSize(390, 844);
    harness.StepFrames(2);
    EXPECT_EQ(cellRect(Grid().Cells().front()).width, LetterGridFit::kLargestCell);
    EXPECT_EQ(balda->baldaUISettings.layoutGroup->Spacing(), BaldaUISettings::kTall.spacing);
}

}  // namespace
