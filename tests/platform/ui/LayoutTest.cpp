/*
 * Checks where UI objects end up: the canvas scale for different screens, rectangles worked out
 * from anchors, and the sizes that layout groups and fitters produce. Most layout tests build a
 * small tree under the harness canvas, run a frame with Step and compare world rectangles with
 * numbers worked out by hand. Where a result must be there at once, the test reads it without a
 * frame. The canvas test changes static settings and puts them back.
 */
#include <gtest/gtest.h>

#include "platform/render/Fonts.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "tests/platform/ui/UiHarness.h"

namespace platform::testing {
namespace {

// Compares each number separately and without stopping, so a failure shows which ones are off; the
// tolerance absorbs float rounding.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01) << what;
    EXPECT_NEAR(actual.width, expected.width, 0.01) << what;
    EXPECT_NEAR(actual.height, expected.height, 0.01) << what;
}

// Callers pass -1 for a width they leave open; a vertical group then stretches the child to its
// inner width. The returned reference lets a test change the size later and step again.
LayoutElement& Sized(Object& o, float preferredWidth, float preferredHeight) {
    auto& e = o.AddComponent<LayoutElement>();
    e.SetPreferredWidth(preferredWidth);
    e.SetPreferredHeight(preferredHeight);
    return e;
}

using LayoutTest = UiHarness;

// The expected scale is the smaller of width / 390 and height / 844, but at least the pixel
// density. For 1280 x 900 that is min(3.28, 1.066) = 1.066; for 360 x 560 both ratios are below 1,
// so it stays 1. The column limits the canvas width to 480.
TEST(CanvasScale, FitsTheReferenceSizeKeepsTheColumnAndNeverShrinksBelowDesign) {
    struct Case {
        const char* what;
        int width, height;
        float density;
        float scale;
        Vec2 size;
        float columnLeft;  // pixels
    };
    const Case cases[] = {
        {"the phone", 390, 844, 1, 1, {390, 844}, 0},
        {"a phone at twice the pixels", 780, 1688, 2, 2, {390, 844}, 0},
        {"a taller phone: width 390", 1080, 2400, 1, 1080.0f / 390, {390, 2400 * 390.0f / 1080}, 0},
        {"a wide window: the column, centred", 1280, 900, 1, 900.0f / 844, {480, 844}, 384},
        {"a short window: designed size, real height", 360, 560, 1, 1, {360, 560}, 0},
        {"the same on a HiDPI display", 720, 1120, 2, 2, {360, 560}, 0},
        {"a landscape window keeps the column", 1688, 844, 1, 1, {480, 844}, 604},
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        Screen::SetPixelDensity(c.density);
        EXPECT_NEAR(Canvas::ScaleFactor(), c.scale, 1e-4) << c.what;
        EXPECT_NEAR(Canvas::CanvasSize().x, c.size.x, 0.01) << c.what;
        EXPECT_NEAR(Canvas::CanvasSize().y, c.size.y, 0.01) << c.what;
        // At scale 1.066 the 480-unit column is about 512 pixels wide, and (1280 - 512) / 2 = 384.
        EXPECT_NEAR(Canvas::ColumnOrigin().x, c.columnLeft, 1) << c.what;
    }
    // A landscape screen that asks for the whole width (a full-screen video) gets it.
    Canvas::SetPhoneColumn(false);
    // The screen is still the 1688 x 844 of the last case, so a case added after it would change
    // these numbers.
    EXPECT_NEAR(Canvas::CanvasSize().x, 1688, 0.01);
    EXPECT_NEAR(Canvas::ColumnOrigin().x, 0, 0.01);
    // Static settings outlive the test body, so restore the column and the 390 x 844 phone.
    Canvas::SetPhoneColumn(true);
    Screen::SetSize(390, 844);
    Screen::SetPixelDensity(1);
}

// The parent spans x 10 to 210 and y 20 to 120, with y growing downwards. No frame runs after a
// child is placed, so WorldRect must follow from the transform alone.
TEST_F(LayoutTest, RectTransformPlacesItselfFromAnchorsPivotAndScale) {
    Object& parent = Box(*canvas, "Parent", {10, 20, 200, 100});
    struct Case {
        const char* name;
        void (*place)(RectTransform&);
        Rect expected;
    };
    const Case cases[] = {
        {"stretch with margins",
         [](RectTransform& r) { r.SetStretch({.left = 5, .right = 7, .top = 6, .bottom = 8}); },
         {15, 26, 188, 86}},
        {"fixed at the top left",
         [](RectTransform& r) {
             r.SetFixed({0, 0}, {3, 4}, {50, 30});
         },
         {13, 24, 50, 30}},
        {"fixed at the bottom right, moved inwards",
         [](RectTransform& r) {
             // The anchor corner is the pivot too, so the child's bottom right corner takes the
             // offset: 210 - 3 - 50 = 157 and 120 - 4 - 30 = 86.
             r.SetFixed({1, 1}, {-3, -4}, {50, 30});
         },
         {157, 86, 50, 30}},
        {"centred",
         [](RectTransform& r) {
             r.SetFixed({0.5f, 0.5f}, {0, 0}, {40, 20});
         },
         {90, 60, 40, 20}},
        {"top stretch",
         [](RectTransform& r) { r.SetTopStretch({.left = 4, .right = 6, .top = 10}, 30); },
         {14, 30, 190, 30}},
        {"scaled about a centred pivot",
         [](RectTransform& r) {
             // The parent's centre is (110, 70); doubling about it gives 80 x 40 starting at 110 -
             // 40 = 70 and 70 - 20 = 50.
             r.SetFixed({0.5f, 0.5f}, {0, 0}, {40, 20});
             r.SetLocalScale({2, 2});
         },
         {70, 50, 80, 40}},
        {"height set on a stretched axis",
         [](RectTransform& r) {
             // The setters take the final size, not a difference from the stretched span. Width
             // 150 stays centred on 110, so x is 110 - 75 = 35, while the top edge stays at 20.
             r.SetTopStretch({}, 10);
             r.SetHeight(44);
             r.SetWidth(150);
         },
         {35, 20, 150, 44}},  // about the pivot, the span's centre
    };
    for (const Case& c : cases) {
        Object& child = UiFactory::Node(parent, c.name);
        c.place(RectOf(child));
        ExpectRect(RectOf(child).WorldRect(), c.expected, c.name);
    }
    ExpectRect(RectOf(*canvas).WorldRect(), {0, 0, 390, 844}, "the canvas covers the screen");
}

// Padding leaves 370 of the 390 units for the children. Widths must settle before heights, because
// the grid's row count depends on how many columns fit, and the inner block must be measured
// before the content can fit around it.
TEST_F(LayoutTest, NestedGroupsWithFittersSettleInOneFrame) {
    Object& content = UiFactory::Node(*canvas, "Content");
    RectOf(content).SetTopStretch({}, 0);
    auto& column = content.AddComponent<VerticalLayoutGroup>();
    column.SetPadding({10, 10, 10, 10});
    column.SetSpacing(5);
    content.AddComponent<ContentSizeFitter>().SetVerticalFit(FitMode::PreferredSize);

    Object& a = UiFactory::Node(content, "A");
    Sized(a, -1, 40);

    Object& block = UiFactory::Node(content, "Block");
    block.AddComponent<VerticalLayoutGroup>().SetSpacing(2);
    block.AddComponent<ContentSizeFitter>().SetVerticalFit(FitMode::PreferredSize);
    Object& b1 = UiFactory::Node(block, "B1");
    LayoutElement& b1Size = Sized(b1, -1, 30);
    Sized(UiFactory::Node(block, "B2"), -1, 20);

    Object& grid = UiFactory::Node(content, "Grid");
    auto& cells = grid.AddComponent<GridLayoutGroup>();
    cells.SetCellSize({100, 50});
    cells.SetSpacing({10, 10});
    // (370 + 10) / (100 + 10) = 3.45, so three columns fit. Seven cells need three rows: 3 * 50 +
    // 2 * 10 = 170.
    for (int i = 0; i < 7; ++i) {
        UiFactory::Node(grid, "Cell" + std::to_string(i));
    }

    Object& row = UiFactory::Node(content, "Row");
    auto& line = row.AddComponent<HorizontalLayoutGroup>();
    line.SetSpacing(4);
    Sized(UiFactory::Node(row, "R1"), 60, 24);
    Object& r2 = UiFactory::Node(row, "R2");
    Sized(r2, 80, 36);

    Step();

    // 10 + 40 + 5 + (30 + 2 + 20) + 5 + grid (3 columns fit 370: 3 rows of 60 - 10) + 5 + 36 + 10
    ExpectRect(RectOf(content).WorldRect(), {0, 0, 390, 333}, "content");
    ExpectRect(RectOf(a).WorldRect(), {10, 10, 370, 40}, "A");
    ExpectRect(RectOf(block).WorldRect(), {10, 55, 370, 52}, "block");
    ExpectRect(RectOf(b1).WorldRect(), {10, 55, 370, 30}, "B1");
    ExpectRect(RectOf(grid).WorldRect(), {10, 112, 370, 170}, "grid");
    // Cells fill row by row. Index 6 opens the third row at y = 112 + 2 * 60 = 232; index 5 ends
    // the second at x = 10 + 2 * 110 = 230.
    ExpectRect(RectOf(*grid.Child(6)).WorldRect(), {10, 232, 100, 50}, "seventh cell");
    ExpectRect(RectOf(*grid.Child(5)).WorldRect(), {230, 172, 100, 50}, "sixth cell");
    ExpectRect(RectOf(row).WorldRect(), {10, 287, 370, 36}, "row");
    ExpectRect(RectOf(r2).WorldRect(), {74, 287, 80, 36}, "R2");

    // A change deep inside moves everything after it within the same frame.
    b1Size.SetPreferredHeight(60);
    // B1 grows by 30, so the block goes from 52 to 82, the grid moves from 112 to 142 and the
    // content grows from 333 to 363.
    Step();
    ExpectRect(RectOf(block).WorldRect(), {10, 55, 370, 82}, "block after growing");
    ExpectRect(RectOf(grid).WorldRect(), {10, 142, 370, 170}, "grid after growing");
    EXPECT_NEAR(RectOf(content).WorldRect().height, 363, 0.01);

    // Hidden children take no room.
    a.SetActive(false);
    // The spacing after A goes with it: 55 - 40 - 5 = 10.
    Step();
    ExpectRect(RectOf(block).WorldRect(), {10, 10, 370, 82}, "block with A hidden");
}

TEST_F(LayoutTest, HorizontalGroupDistributesWidth) {
    struct Case {
        const char* name;
        float rowWidth;
        TextAlignment alignment;
        bool forceExpand;
        float secondFlexible;
        float minWidths;  // both children's minimum width (negative: none)
        float x1, w1, x2, w2;
    };
    const Case cases[] = {
        {"preferred sizes from the left", 300, TextAlignment::UpperLeft, false, -1, -1, 0, 50, 60,
         70},
        {"preferred sizes centred", 300, TextAlignment::MiddleCenter, false, -1, -1, 85, 50, 145,
         70},
        {"force expand shares the surplus", 300, TextAlignment::UpperLeft, true, -1, -1, 0, 135,
         145, 155},
        {"a flexible child takes the surplus", 300, TextAlignment::UpperLeft, false, 1, -1, 0, 50,
         60, 240},
        {"too narrow: between minimum and preferred", 100, TextAlignment::UpperLeft, false, -1, 25,
         0, 39.2857f, 49.2857f, 50.7143f},
    };
    for (const Case& c : cases) {
        Object& row = Box(*canvas, c.name, {0, 0, c.rowWidth, 40});
        auto& group = row.AddComponent<HorizontalLayoutGroup>();
        group.SetSpacing(10);
        group.SetChildAlignment(c.alignment);
        group.SetChildForceExpandWidth(c.forceExpand);
        auto& e1 = Sized(UiFactory::Node(row, "One"), 50, 20);
        auto& e2 = Sized(UiFactory::Node(row, "Two"), 70, 20);
        e2.SetFlexibleWidth(c.secondFlexible);
        e1.SetMinWidth(c.minWidths);
        e2.SetMinWidth(c.minWidths);
        Step();
        Rect one = RectOf(*row.Child(0)).WorldRect();
        Rect two = RectOf(*row.Child(1)).WorldRect();
        EXPECT_NEAR(one.x, c.x1, 0.01) << c.name;
        EXPECT_NEAR(one.width, c.w1, 0.01) << c.name;
        EXPECT_NEAR(two.x, c.x2, 0.01) << c.name;
        EXPECT_NEAR(two.width, c.w2, 0.01) << c.name;
        row.SetActive(false);
    }
}

// A column count of 0 means as many as fit: (350 + 10) / 110 gives three. Five cells then take two
// rows, 2 * 40 + 5 = 85; two columns need three rows, 3 * 40 + 2 * 5 = 130.
TEST_F(LayoutTest, GridFillsRowsAndFitsItsHeight) {
    struct Case {
        const char* name;
        int columns;
        TextAlignment alignment;
        float height;
        Vec2 fourth;  // top left of the fourth and fifth cells
        Vec2 fifth;
    };
    const Case cases[] = {
        {"as many columns as fit", 0, TextAlignment::UpperLeft, 85, {0, 45}, {110, 45}},
        {"two columns", 2, TextAlignment::UpperLeft, 130, {110, 45}, {0, 90}},
        {"centred block of cells", 0, TextAlignment::UpperCenter, 85, {15, 45}, {125, 45}},
    };
    for (const Case& c : cases) {
        Object& grid = Box(*canvas, c.name, {0, 0, 350, 10});
        auto& group = grid.AddComponent<GridLayoutGroup>();
        group.SetCellSize({100, 40});
        group.SetSpacing({10, 5});
        group.SetColumns(c.columns);
        group.SetChildAlignment(c.alignment);
        grid.AddComponent<ContentSizeFitter>().SetVerticalFit(FitMode::PreferredSize);
        for (int i = 0; i < 5; ++i) {
            UiFactory::Node(grid, "Cell");
        }
        Step();
        EXPECT_NEAR(RectOf(grid).WorldRect().height, c.height, 0.01) << c.name;
        // Centring shifts the cells as one block, by (350 - 320) / 2 = 15; the partly filled last
        // row is not centred on its own.
        ExpectRect(RectOf(*grid.Child(3)).WorldRect(), {c.fourth.x, c.fourth.y, 100, 40}, c.name);
        ExpectRect(RectOf(*grid.Child(4)).WorldRect(), {c.fifth.x, c.fifth.y, 100, 40}, c.name);
        grid.SetActive(false);
    }
}

// No Step runs here: the fitter must read the children afresh on each call and set the height
// before it returns.
TEST_F(LayoutTest, FitterRecomputesAtOnceInEitherMode) {
    // A form block: a field and an alert under it; the block follows whether the alert shows.
    Object& block = Box(*canvas, "Block", {0, 0, 300, 10});
    block.AddComponent<VerticalLayoutGroup>().SetSpacing(4);
    auto& fitter = block.AddComponent<ContentSizeFitter>();
    fitter.SetVerticalFit(FitMode::PreferredSize);
    Sized(UiFactory::Node(block, "Field"), -1, 48);
    Object& alert = UiFactory::Node(block, "Alert");
    auto& alertSize = Sized(alert, -1, 20);
    alertSize.SetMinHeight(16);

    fitter.SetLayoutVertical();  // no frame runs
    EXPECT_NEAR(RectOf(block).WorldRect().height, 72, 0.01);

    // The field sets no minimum, yet it still counts at its preferred 48; the alert alone shrinks,
    // from 20 to 16.
    fitter.SetVerticalFit(FitMode::MinSize);
    fitter.SetLayoutVertical();
    EXPECT_NEAR(RectOf(block).WorldRect().height, 68, 0.01);  // 48 + 4 + 16

    alert.SetActive(false);
    fitter.SetLayoutVertical();
    EXPECT_NEAR(RectOf(block).WorldRect().height, 48, 0.01);

    // Inactive subtrees can be recomputed before they are shown.
    block.SetActive(false);
    alert.SetActive(true);
    // The fitter is still in MinSize mode, hence 68 again and not 72.
    LayoutRebuilder::ForceRebuildLayoutImmediate(block);
    EXPECT_NEAR(RectOf(block).WorldRect().height, 68, 0.01);
}

// With no group, the children's own rectangles are measured. Top reaches 10 + 40 = 50, more than
// the 30 of the centred child. That child's lower edge first lies at 265 in the 500-high holder,
// so its current position must not count.
TEST_F(LayoutTest, FitterWithoutGroupWrapsItsChildren) {
    Object& holder = Box(*canvas, "Holder", {0, 0, 200, 500});
    holder.AddComponent<ContentSizeFitter>().SetVerticalFit(FitMode::PreferredSize);
    Box(holder, "Top", {0, 10, 50, 40});
    Object& centred = UiFactory::Node(holder, "Centred");
    RectOf(centred).SetFixed({0.5f, 0.5f}, {0, 0}, {20, 30});
    Object& filler = UiFactory::Node(holder, "Filler");  // stretched, nothing to measure
    RectOf(filler).SetStretch(platform::Insets::Symmetric(0, 5));
    Step();
    EXPECT_NEAR(RectOf(holder).WorldRect().height, 50, 0.01);
    // A child measured by way of the holder's own height would make the size drift in this second
    // frame.
    Step();
    EXPECT_NEAR(RectOf(holder).WorldRect().height, 50, 0.01) << "stable, not growing";
}

class SizeWatcher : public Component {
public:
    void OnLayoutChanged() override { ++calls; }
    int calls = 0;
};

TEST_F(LayoutTest, LayoutChangedRunsWhenTheSizeChanges) {
    Object& column = Box(*canvas, "Column", {0, 0, 200, 300});
    column.AddComponent<VerticalLayoutGroup>();
    Object& item = UiFactory::Node(column, "Item");
    auto& size = Sized(item, -1, 40);
    auto& watcher = item.AddComponent<SizeWatcher>();
    Object& stretched = UiFactory::Node(item, "Inner");
    auto& innerWatcher = stretched.AddComponent<SizeWatcher>();

    Step();
    EXPECT_EQ(watcher.calls, 1);  // its first size
    Step(3);
    EXPECT_EQ(watcher.calls, 1);
    size.SetPreferredHeight(60);
    Step();
    EXPECT_EQ(watcher.calls, 2);
    EXPECT_EQ(innerWatcher.calls, 2) << "a stretched child changes with it";
    // Moving is not resizing.
    auto& group = *column.GetComponent<VerticalLayoutGroup>();
    // The larger top padding moves the item down but leaves its width and height alone, so no call
    // is expected.
    Insets moved = group.Padding();
    moved.top = 30;
    group.SetPadding(moved);
    Step();
    EXPECT_EQ(watcher.calls, 2);
}

// Glyph sizes depend on the installed fonts, so heights are compared with each other and with the
// text's own measure, not with fixed numbers.
TEST_F(LayoutTest, TextHeightFollowsItsWidth) {
    if (!Fonts::Instance().Available()) {
        GTEST_SKIP() << "no fonts on this machine";
    }
    Object& column = Box(*canvas, "Column", {0, 0, 300, 10});
    column.AddComponent<VerticalLayoutGroup>();
    column.AddComponent<ContentSizeFitter>().SetVerticalFit(FitMode::PreferredSize);
    Text& text = UiFactory::Label(column, "Text",
                                  "Фармакология — наука о лекарственных средствах и их действии "
                                  "на организм человека",
                                  16, {0, 0, 0, 255});
    Step();
    float wide = RectOf(column).WorldRect().height;
    EXPECT_GT(wide, 16);
    EXPECT_NEAR(wide, text.PreferredHeightAt(300), 0.01);

    RectOf(column).SetSizeDeltaOnAxis(0, 120);
    Step();
    EXPECT_GT(RectOf(column).WorldRect().height, wide) << "narrower wraps to more lines";
    // The column is 120 wide by now, so this width ignores wrapping; being over 300, it shows that
    // the text had to wrap in the first layout too.
    EXPECT_GT(text.PreferredWidth(), 300);
}

}  // namespace
}  // namespace platform::testing
