/*
 * Checks that laying out, drawing and hit testing no more than needed gives the same result as
 * doing everything. The fixture builds a scrolled list of 40 entries; a test changes the tree,
 * runs a frame with Step, records the rectangles, then runs a full pass over the same tree and
 * compares. Drawing is compared through a log of calls and hit testing through a grid of points.
 * The choice between the two ways is one static switch in LayoutRebuilder, so code that turns it
 * off has to turn it on again before the next frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Screen.h"
#include "platform/render/DrawContext.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "tests/platform/ui/UiHarness.h"

namespace platform::testing {
namespace {

// Every draw call as one line, so two walks can be compared call for call.
class CallLog : public DrawContext {
public:
    void FillRect(const Rect& r, Color c, float) override { Add("fill", r, c); }
    void StrokeRect(const Rect& r, Color c, float, float) override { Add("stroke", r, c); }
    void DrawTexture(const std::shared_ptr<Texture>&, const Rect& r, Color c, float, float,
                     float) override {
        Add("texture", r, c);
    }
    void DrawText(const TextLayout&, Vec2 origin, Color c) override {
        Add("text", {origin.x, origin.y, 0, 0}, c);
    }
    void PushClip(const Rect& r) override { Add("clip", r, {}); }
    void PopClip() override { calls.push_back("pop"); }
    void PushAlpha(float) override {}
    void PopAlpha() override {}

    std::vector<std::string> calls;

private:
    // Positions keep the six decimals of std::to_string, so small shifts show. Of the colour, red
    // and green are written; the marks AddEntry makes differ in that pair (the badge has 9,9 and
    // the turned stroke 3,3), so they can be told apart in the log.
    void Add(const char* what, const Rect& r, Color c) {
        calls.push_back(std::string(what) + " " + std::to_string(r.x) + "," + std::to_string(r.y) +
                        "," + std::to_string(r.width) + "," + std::to_string(r.height) + " " +
                        std::to_string(c.r) + "," + std::to_string(c.g));
    }
};

// A scrolled list of entries like the catalogue's, with what makes layout and culling
// hard: entries measured by a group, rows inside them measured by their own fitter, a badge
// reaching out of its entry, a turned stroke, a child that ignores the layout, a clipped
// panel with an oversized picture, a canvas of its own, and a header group beside it.
class ChangedLayoutTest : public UiHarness {
public:
    ChangedLayoutTest() {
        header = &Box(*canvas, "Header", {0, 0, 390, 100});
        header->AddComponent<VerticalLayoutGroup>().SetSpacing(4);
        scroll = &UiFactory::ScrollView(*canvas, "List", content);
        // The list starts below the header's 100 units, which leaves it 744 of the screen's 844.
        RectOf(scroll->GetObject()).SetStretch({.top = 100});
        content->GetComponent<VerticalLayoutGroup>()->SetSpacing(8);
        for (int i = 0; i < 40; ++i) {
            AddEntry(i);
        }
        Step();
    }

    void AddEntry(int i) {
        std::string name = "Entry" + std::to_string(i);
        Object& entry = UiFactory::Panel(*content, name, {200, 200, static_cast<uint8_t>(i), 255});
        // Preferred heights cycle through 60, 70 and 80 with i and add up to 2790 for 40 entries,
        // so the list is several times taller than its view.
        entry.AddComponent<LayoutElement>().SetPreferredHeight(60 + static_cast<float>(i % 3) * 10);
        UiFactory::Label(entry, "Title", "Entry " + std::to_string(i), 14, {0, 0, 0, 255})
            .GetObject()
            .GetComponent<RectTransform>()
            ->SetStretch({.left = 30, .right = 4, .top = 4, .bottom = 30});
        Box(entry, "Badge", {-6, -6, 20, 20}).AddComponent<Image>().color = {9, 9, 9, 255};
        Object& row = Box(entry, "Row", {30, 34, 10, 20});
        row.AddComponent<HorizontalLayoutGroup>().SetSpacing(4);
        // The fitter replaces the starting width of 10 by what the row's group measures from its
        // two labels, so a change to one text changes the row as well.
        row.AddComponent<ContentSizeFitter>().SetHorizontalFit(FitMode::PreferredSize);
        UiFactory::Label(row, "Left", "left " + std::to_string(i), 12, {1, 1, 1, 255});
        UiFactory::Label(row, "Right", "right", 12, {2, 2, 2, 255});
        // The remainder picks entries 3, 10, 17, 24, 31 and 38. A test reaches for "Turned" in
        // entry 10 by name, so a different rule here would break it.
        if (i % 7 == 3) {
            Box(entry, "Turned", {300, 10, 40, 4}).AddComponent<Image>().color = {3, 3, 3, 255};
            RectOf(*entry.FindChild("Turned")).SetRotation(45);
        }
        if (i % 9 == 4) {
            Object& loose = Box(entry, "Loose", {200, 0, 30, 30});
            loose.AddComponent<LayoutElement>().SetIgnoreLayout(true);
            loose.AddComponent<Image>().color = {4, 4, 4, 255};
        }
        if (i % 11 == 5) {
            Object& clip = Box(entry, "Clip", {250, 5, 40, 40});
            clip.AddComponent<Mask>();
            Box(clip, "Big", {-100, -100, 400, 400}).AddComponent<Image>().color = {5, 5, 5, 255};
        }
        if (i % 13 == 6) {
            Object& own = Box(entry, "OwnCanvas", {100, 0, 50, 50});
            own.AddComponent<Canvas>().sortOrder = 5;
            UiFactory::Panel(own, "OnTop", {6, 6, 6, 255});
        }
        if (i % 5 == 0) {
            UiFactory::TapArea(entry, "Tap");
        }
        // The index stays equal to i when a test moves the entry to another place or parent. These
        // are plain pointers, so an index must not be used once its entry is destroyed.
        entries.push_back(&entry);
    }

    // Every active rectangle under the root canvas, by path.
    std::map<std::string, std::string> Rectangles() const {
        std::map<std::string, std::string> out;
        canvas->VisitSubtree(
            [&](const Object& o) {
                if (RectTransform* r = RectTransform::Of(o)) {
                    Rect w = r->WorldRect();
                    out[EventSystem::PathOf(o)] = std::to_string(w.x) + "," + std::to_string(w.y) +
                                                  "," + std::to_string(w.width) + "," +
                                                  std::to_string(w.height);
                }
            },
            false);
        return out;
    }

    // The first loop reports paths whose rectangle differs or is missing from b, the second just
    // those missing from a, so a changed rectangle is listed once. A dash stands for the missing
    // side.
    static std::vector<std::string> Differences(const std::map<std::string, std::string>& a,
                                                const std::map<std::string, std::string>& b) {
        std::vector<std::string> out;
        for (const auto& [path, rect] : a) {
            auto it = b.find(path);
            if (it == b.end() || it->second != rect) {
                out.push_back(path + ": " + rect + " / " + (it == b.end() ? "-" : it->second));
            }
        }
        for (const auto& [path, rect] : b) {
            if (a.count(path) == 0) {
                out.push_back(path + ": - / " + rect);
            }
        }
        return out;
    }

    // What a tap hits, on a grid over the screen.
    static std::vector<Graphic*> Hits() {
        std::vector<Graphic*> hits;
        // 65 rows by 10 columns give 650 points, with the first column at x = -5, just off the
        // left edge. The order is fixed, so two results can be compared index by index.
        for (float y = 0; y < 844; y += 13) {
            for (float x = -5; x < 395; x += 41) {
                hits.push_back(EventSystem::Instance().Raycast({x, y}));
            }
        }
        return hits;
    }

    // What a pass over everything makes of the same tree.
    static void FullPass() {
        // This overwrites the rectangles the last frame produced, so callers read those first.
        // With the switch left off, the next Step would be a full pass too and the comparison
        // would prove nothing.
        LayoutRebuilder::SetIncremental(false);
        LayoutRebuilder::RunLayoutPass();
        LayoutRebuilder::SetIncremental(true);
    }

    Text& RowLabel(int entry) {
        return *entries[static_cast<std::size_t>(entry)]
                    ->FindChild("Row")
                    ->FindChild("Left")
                    ->GetComponent<Text>();
    }

    Object* header = nullptr;
    Object* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<Object*> entries;
};

// Each kind of change, laid out by what it touched, gives what a full pass gives.
TEST_F(ChangedLayoutTest, WhatChangedIsLaidOutAsAFullPassWouldLayItOut) {
    // Not in the world: what moves here leaves every canvas.
    std::shared_ptr<Object> outside = Object::CreateDetached("Outside");
    struct Change {
        const char* name;
        std::function<void(ChangedLayoutTest&)> apply;
    };
    // The changes run on one tree, in this order, and build on each other: entry 2 is shown after
    // it was hidden, entry 7 moves back after moving away, and the screen returns to 390 by 844 at
    // the end. Entry 21 is gone once destroyed; the changes after it touch just the screen.
    const Change changes[] = {
        {"a measured text grows", [](auto& t) { t.RowLabel(1).SetText("a much longer label"); }},
        {"a text's size", [](auto& t) { t.RowLabel(2).SetFontSize(20); }},
        {"an entry's preferred height",
         [](auto& t) {
             // The lambda's parameter is generic, so the compiler needs the word template to read
             // GetComponent as a template.
             t.entries[5]->template GetComponent<LayoutElement>()->SetPreferredHeight(120);
         }},
        {"an entry hidden", [](auto& t) { t.entries[2]->SetActive(false); }},
        {"an entry shown again", [](auto& t) { t.entries[2]->SetActive(true); }},
        {"moved into another group", [](auto& t) { t.entries[7]->SetParent(t.header); }},
        {"moved back, to the end", [](auto& t) { t.entries[7]->SetParent(t.content); }},
        {"moved to the front", [](auto& t) { t.entries[10]->SetSiblingIndex(0); }},
        {"a group's spacing",
         [](auto& t) { t.content->template GetComponent<VerticalLayoutGroup>()->SetSpacing(20); }},
        {"a group's child moved by hand",
         [](auto& t) {
             t.RectOf(*t.entries[4]).SetAnchoredPosition({50, 999});
         }},
        {"a row's fit",
         [](auto& t) {
             t.entries[8]
                 ->FindChild("Row")
                 ->template GetComponent<ContentSizeFitter>()
                 ->SetHorizontalFit(FitMode::Unconstrained);
         }},
        {"a sizing component added",
         [](auto& t) {
             t.entries[9]
                 ->FindChild("Row")
                 ->FindChild("Right")
                 ->template AddComponent<LayoutElement>()
                 .SetPreferredWidth(150);
         }},
        {"changed while hidden, then shown",
         [](auto& t) {
             t.entries[12]->SetActive(false);
             // This frame runs with the entry already hidden, and the edits below reach it in that
             // state. Showing it again must bring in both the new text and the new height.
             t.Step();
             t.RowLabel(12).SetText("changed while nobody looked");
             t.entries[12]->template GetComponent<LayoutElement>()->SetPreferredHeight(90);
             t.Step();
             t.entries[12]->SetActive(true);
         }},
        {"changed outside every canvas, then put back",
         [outside](auto& t) {
             t.entries[15]->SetParent(outside.get());
             t.Step();
             t.RowLabel(15).SetText("changed outside");
             t.Step();
             t.entries[15]->SetParent(t.content);
         }},
        {"an entry destroyed", [](auto& t) { platform::Destroy(*t.entries[21]); }},
        {"the screen shorter", [](auto&) { Screen::SetSize(390, 600); }},
        {"the screen wider", [](auto&) { Screen::SetSize(900, 844); }},
        {"the screen back", [](auto&) { Screen::SetSize(390, 844); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.apply(*this);
        Step();
        // Read before FullPass lays out the same tree again. The full layout is also what the next
        // change starts from, so a difference is charged to the change that caused it.
        auto changed = Rectangles();
        FullPass();
        EXPECT_EQ(Differences(changed, Rectangles()), std::vector<std::string>{});
    }
}

// Changes of every kind, mixed at random and several to a frame, still agree with a full
// pass after each frame (a fixed seed: a failure repeats).
TEST_F(ChangedLayoutTest, MixedChangesAgreeWithAFullPassFrameAfterFrame) {
    std::mt19937 random(20);
    // Gives 0 to n - 1. n must be at least 1, because n - 1 on an unsigned zero wraps to the
    // largest value.
    auto pick = [&](std::size_t n) {
        return static_cast<std::size_t>(
            std::uniform_int_distribution<std::size_t>(0, n - 1)(random));
    };
    auto entry = [&]() -> Object& { return *entries[pick(entries.size())]; };
    // An entry is hidden one time in three and sent to the header one time in four. Sibling
    // indices run up to 44, so some lie beyond the 40 entries that exist.
    const std::vector<std::function<void()>> changes = {
        [&] { entry().SetActive(pick(3) != 0); },
        [&] { entry().SetParent(pick(4) == 0 ? header : content); },
        [&] { entry().SetSiblingIndex(static_cast<int>(pick(45))); },
        [&] {
            entry().GetComponent<LayoutElement>()->SetPreferredHeight(
                40 + static_cast<float>(pick(6)) * 15);
        },
        [&] {
            RowLabel(static_cast<int>(pick(entries.size()))).SetText(std::string(pick(30), 'x'));
        },
        [&] {
            RectOf(entry()).SetAnchoredPosition({0, static_cast<float>(pick(500))});
        },
        [&] {
            RectOf(*entry().FindChild("Row")).SetSizeDelta({10, 10 + static_cast<float>(pick(20))});
        },
        [&] { scroll->SetVerticalNormalizedPosition(static_cast<float>(pick(11)) / 10); },
        [&] {
            header->GetComponent<VerticalLayoutGroup>()->SetSpacing(static_cast<float>(pick(12)));
        },
    };
    for (int frame = 0; frame < 150; ++frame) {
        SCOPED_TRACE(frame);
        // One to three changes share a frame, and they may hit the same entry or undo one another.
        for (std::size_t n = 1 + pick(3); n > 0; --n) {
            changes[pick(changes.size())]();
        }
        Step();
        auto changed = Rectangles();
        FullPass();
        ASSERT_EQ(Differences(changed, Rectangles()), std::vector<std::string>{});
    }
}

// Entries built outside the tree and put into a grid one frame after another, as a card
// adds the photos it uploads: the grid has no fitter of its own, the card's column measures
// it, and a spinner below it shows while each upload runs.
TEST_F(ChangedLayoutTest, EntriesBuiltOutsideTheTreeJoinAGridACardMeasures) {
    Object& card = UiFactory::Panel(*content, "Card", {8, 8, 8, 255});
    card.SetSiblingIndex(2);
    auto& column = card.AddComponent<VerticalLayoutGroup>();
    column.SetSpacing(6);
    column.SetChildControlHeight(true);
    column.SetChildForceExpandHeight(false);
    Object& grid = UiFactory::Node(card, "Grid");
    auto& cells = grid.AddComponent<GridLayoutGroup>();
    cells.SetCellSize({100, 100});
    cells.SetSpacing({8, 8});
    // Three cells of 100 with gaps of 8 take 316 units across. The fourth cell starts a second
    // row, so the height the cells need goes from 100 to 208 and the card has to follow.
    cells.SetColumns(3);
    Object& spinner = UiFactory::Node(card, "Spinner");
    auto& fixed = spinner.AddComponent<LayoutElement>();
    fixed.SetPreferredHeight(40);
    fixed.SetMinHeight(40);
    // Starts hidden. Showing and hiding it changes what the column measures while the grid stays
    // as it was.
    spinner.SetActive(false);
    Object& buttons = UiFactory::Node(card, "Buttons");
    buttons.AddComponent<LayoutElement>().SetPreferredHeight(44);
    UiFactory::TapArea(buttons, "Camera");
    Step();
    auto agrees = [&] {
        // Hits and rectangles are taken first, while the layout is still the one Step made. The
        // full pass then replaces that layout, and the second set of hits is taken with the switch
        // off.
        std::vector<Graphic*> culledHits = Hits();
        auto changed = Rectangles();
        FullPass();
        ASSERT_EQ(Differences(changed, Rectangles()), std::vector<std::string>{});
        LayoutRebuilder::SetIncremental(false);  // walks everything
        std::vector<Graphic*> fullHits = Hits();
        LayoutRebuilder::SetIncremental(true);
        // Checked after the switch is back on, because a failed ASSERT leaves the lambda at once.
        // It leaves just the lambda: the test itself goes on.
        ASSERT_EQ(culledHits, fullHits);
    };
    agrees();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        spinner.SetActive(true);
        Step();
        agrees();
        spinner.SetActive(false);
        Step();
        agrees();
        std::shared_ptr<Object> cell = Object::CreateDetached("Cell" + std::to_string(i));
        cell->AddComponent<RectTransform>().SetSizeDelta({100, 100});
        UiFactory::AddImage(*cell, {7, 7, 7, 255});
        UiFactory::Node(*cell, "Icon").GetComponent<RectTransform>()->SetStretch(Insets::All(30));
        Step();  // built a frame before it joins
        cell->SetParent(&grid);
        cell->GetComponent<RectTransform>()->SetLocalScale({1, 1});
        Step();
        agrees();
    }
}

// Scrolling moves one rectangle, which nothing measures: the pass lays out nothing. A
// change inside one entry lays out that entry's part, not the list.
TEST_F(ChangedLayoutTest, ThePassCostsWhatChanged) {
    Step();
    EXPECT_EQ(LayoutRebuilder::LastPassRectangles(), 0u);
    scroll->SetVerticalNormalizedPosition(0.4f);
    Step();
    EXPECT_EQ(LayoutRebuilder::LastPassRectangles(), 0u);
    RowLabel(30).SetText("one label");
    Step();
    EXPECT_GT(LayoutRebuilder::LastPassRectangles(), 0u);
    // The bound is far below the 40 entries of the list, so placing the whole list again for one
    // label would fail here.
    EXPECT_LE(LayoutRebuilder::LastPassRectangles(), 4u);
    // Another height: the list places its entries again, each kept as it was inside.
    entries[30]->GetComponent<LayoutElement>()->SetPreferredHeight(99);
    Step();
    // This allows 50 rectangles: one for each entry and ten more. An entry holds at least five
    // inner ones (title, badge, row and the row's two labels), so laying out the insides too would
    // come to 240 or more.
    EXPECT_LE(LayoutRebuilder::LastPassRectangles(), entries.size() + 10);
}

// Drawing and hit tests that skip what lies outside the clip see what walking everything
// sees, wherever the list is scrolled and whatever moved inside its entries.
TEST_F(ChangedLayoutTest, CulledWalksDrawAndHitWhatFullWalksDo) {
    auto badge = [&](int i) -> RectTransform& { return RectOf(*entries[i]->FindChild("Badge")); };
    // The changes add up, and after each one the list is scrolled to five positions. An entry can
    // therefore be in view at one position and clipped away at another.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"as built", [] {}},
        {"a badge reaching far up",
         [&] {
             // The badge now sits 400 units above its entry. A walk that judged entry 20 by its
             // own rectangle would skip a badge that is in view while the entry is not.
             badge(20).SetAnchoredPosition({-6, -400});
         }},
        {"a badge reaching far down",
         [&] {
             badge(3).SetSizeDelta({20, 900});
         }},
        {"the turned stroke straight, far out",
         [&] {
             RectTransform& turned = RectOf(*entries[10]->FindChild("Turned"));
             turned.SetRotation(0);
             turned.SetAnchoredPosition({300, 700});
         }},
        {"entries hidden and taller",
         [&] {
             // Hiding one entry and growing the next from 70 to 300 shifts those below, so what
             // the walk knows about their places has to be renewed.
             entries[18]->SetActive(false);
             entries[19]->GetComponent<LayoutElement>()->SetPreferredHeight(300);
         }},
        {"an entry moved to the header", [&] { entries[25]->SetParent(header); }},
    };
    for (const auto& [name, change] : changes) {
        change();
        for (float position : {1.0f, 0.8f, 0.55f, 0.3f, 0.0f}) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(position));
            scroll->SetVerticalNormalizedPosition(position);
            Step();
            CallLog culled;
            UiSystem::Draw(culled);
            std::vector<Graphic*> culledHits = Hits();
            LayoutRebuilder::SetIncremental(false);  // walks everything
            CallLog full;
            // No frame runs between the two draws, so both see the same tree and differ just in
            // how they walk it.
            UiSystem::Draw(full);
            std::vector<Graphic*> fullHits = Hits();
            LayoutRebuilder::SetIncremental(true);
            EXPECT_EQ(culled.calls, full.calls);
            EXPECT_EQ(culledHits, fullHits);
            // Two empty logs would agree as well; this makes sure that something was drawn.
            EXPECT_GT(culled.calls.size(), 20u);
        }
    }
}

}  // namespace
}  // namespace platform::testing
