// The kit's parts that screens declare: the window title a shown screen gives, a label kept
// within its box, and the grid whose columns share the width.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Object.h"
#include "platform/render/AppHost.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "support/app/AppTestHarness.h"
#include "ui/ColumnGrid.h"
#include "ui/HeldParts.h"
#include "ui/Parts.h"
#include "ui/ScreenTitle.h"

using platform::Object;

namespace {

// The window title is the shown screen's own title plus a fixed suffix. Activating a screen
// applies it, and SetTitle applies it at once only while that screen is active.
TEST(ScreenKitTest, TheScreenShownLastNamesTheWindow) {
    AppTestHarness app;
    Object& canvas = platform::UiFactory::Canvas("Canvas", 0);
    Object& first = Parts::Screen(canvas, "FirstUI");
    Object& second = Parts::Screen(canvas, "SecondUI");
    Parts::Title(first, "Вход");
    ScreenTitle& named = Parts::Title(second, "Раздел");
    // As a controller prepares its screens: all hidden, then one shown.
    first.SetActive(false);
    second.SetActive(false);
    first.SetActive(true);
    EXPECT_EQ(platform::AppHost::WindowTitle(), "Вход \u2014 medlearn");

    first.SetActive(false);
    second.SetActive(true);
    EXPECT_EQ(platform::AppHost::WindowTitle(), "Раздел \u2014 medlearn");
    named.SetTitle("Фармакология");
    EXPECT_EQ(platform::AppHost::WindowTitle(), "Фармакология \u2014 medlearn")
        << "a screen on display that names what it shows renames the window";

    // A hidden screen's new title waits until it is shown.
    second.SetActive(false);
    first.SetActive(true);
    // `named` belongs to the hidden second screen, so the window keeps the first screen's title.
    named.SetTitle("Первая помощь");
    EXPECT_EQ(platform::AppHost::WindowTitle(), "Вход \u2014 medlearn");
}

// The label holds two texts: the whole one, which HeldParts sets and reads, and the shown one,
// which GetText returns and which may be cut and end in an ellipsis.
TEST(ScreenKitTest, ALabelKeptInItsBoxShowsWholeWordsThatFitAndReadsBackWhole) {
    AppTestHarness app;
    Object& canvas = platform::UiFactory::Canvas("Canvas", 0);
    struct Case {
        const char* text;
        bool clamped;
    };
    const Case cases[] = {
        {"Жаропонижающие", false},
        {"Пути введения лекарств", false},
        {"Нестероидные противовоспалительные средства и их побочные эффекты у детей", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::Text& label = Parts::KeepInBox(Parts::Label(
            canvas, "titleText", "", {16, Theme::kTitle, Parts::TextAlignment::UpperLeft}));
        // Two lines of 16-unit text.
        Parts::Rect(label).SetFixed({0, 0}, {0, 0}, {150, 44});
        HeldParts::SetText(&label, c.text);
        // The fitting happens during frames, so the shown text is read only after stepping.
        app.StepFrames(2);

        const std::string shown = label.GetText();
        EXPECT_EQ(HeldParts::TextOf(&label), c.text) << "the title reads back whole";
        // The box is 44 units high; the extra half unit allows for rounding.
        EXPECT_LE(label.PreferredHeightAt(150), 44.5f) << shown;
        if (c.clamped) {
            ASSERT_GE(shown.size(), 3u);
            // The ellipsis takes three bytes in UTF-8, so the last three bytes are compared here
            // and the rest is the kept text.
            EXPECT_EQ(shown.substr(shown.size() - 3), "\u2026");
            const std::string kept = shown.substr(0, shown.size() - 3);
            EXPECT_EQ(std::string(c.text).rfind(kept, 0), 0u) << "whole words from the start";
            // The first byte left out must be a space. A cut inside a word would leave a letter
            // here, and so would a space kept before the ellipsis.
            EXPECT_EQ(std::string(c.text)[kept.size()], ' ') << "cut between words";
        } else {
            EXPECT_EQ(shown, c.text);
        }

        // Given more room, the whole text shows again.
        Parts::Rect(label).SetFixed({0, 0}, {0, 0}, {600, 44});
        app.StepFrames(2);
        EXPECT_EQ(label.GetText(), c.text);
        // Removes this label before the next case puts its own on the same canvas.
        platform::Destroy(label.GetObject());
        app.StepFrames(1);
    }
}

TEST(ScreenKitTest, GridColumnsShareTheWidthTheWindowGives) {
    AppTestHarness app;
    Object& canvas = platform::UiFactory::Canvas("Canvas", 0);
    Object& grid = Parts::Node(canvas, "grid");
    auto& group = grid.AddComponent<ColumnGrid>();
    group.SetColumns(2);
    group.SetCellSize({171, 210});
    group.SetSpacing({16, 16});
    group.SetPadding({.left = 16, .right = 16});
    group.SetMinCellWidth(120);
    // With two columns, child 1 ends the first row and child 2 starts the second, so these two
    // show both the column and the row step.
    for (int i = 0; i < 3; ++i) {
        Parts::Node(grid, "cell");
    }
    struct Case {
        float width;
        float cell;
    };
    // Width minus 32 of padding and 16 of spacing is split between two columns: 390 leaves 342, so
    // 171 each; 360 gives 156 and 480 gives 216. At 200 the share would be 76, so the minimum of
    // 120 applies and the cells run past the grid's width.
    for (const Case c : {Case{390, 171}, Case{360, 156}, Case{480, 216}, Case{200, 120}}) {
        SCOPED_TRACE(c.width);
        Parts::Rect(grid).SetFixed({0, 0}, {0, 0}, {c.width, 500});
        app.StepFrames(1);
        const platform::Rect second = Parts::Rect(*grid.Child(1)).WorldRect();
        const platform::Rect third = Parts::Rect(*grid.Child(2)).WorldRect();
        EXPECT_NEAR(second.width, c.cell, 0.01f);
        EXPECT_NEAR(second.height, 210, 0.01f);
        // Left padding, one cell and one gap: at width 390 that is 16 + 171 + 16 = 203.
        EXPECT_NEAR(second.x, 16 + c.cell + 16, 0.01f);
        EXPECT_NEAR(third.y, 210 + 16, 0.01f) << "the third cell starts the second row";
    }
    // The height now follows the computed width, so the 210 set above no longer counts.
    group.SetSquareCells(true);
    Parts::Rect(grid).SetFixed({0, 0}, {0, 0}, {360, 500});
    app.StepFrames(1);
    EXPECT_NEAR(Parts::Rect(*grid.Child(0)).WorldRect().height, 156, 0.01f);
}

}  // namespace
