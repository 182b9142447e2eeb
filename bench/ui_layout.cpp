// The layout pass over long lists and grids: the frame budget allows a list of 1 000
// entries to be laid out in well under 2 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Screen.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace {

using namespace platform;

// An entry as the catalogue builds one: a card with a picture, two labels and a tap area.
void AddEntry(Object& parent, int index, bool sized) {
    Object& card = UiFactory::Panel(parent, "SectionPanel(Pool)", {255, 255, 255, 255}, 14);
    // Only list entries ask for a height of 88, since the vertical group stacks them by their own
    // sizes. Grid entries pass false because the grid sets one cell size for them all.
    if (sized) {
        card.AddComponent<LayoutElement>().SetPreferredHeight(88);
    }
    UiFactory::Picture(card, "logo", 12)
        .GetObject()
        .GetComponent<RectTransform>()
        ->SetFixed({0, 0.5f}, {16, 0}, {56, 56});
    // In a card 88 high, insets of 16 and 40 leave the title 32 units, from 16 to 48. The count
    // label starts at 48, so changing the card height means changing both sets of insets.
    UiFactory::Label(card, "titleText", "Раздел " + std::to_string(index), 16, {33, 37, 41, 255})
        .GetObject()
        .GetComponent<RectTransform>()
        ->SetStretch({.left = 88, .right = 16, .top = 16, .bottom = 40});
    UiFactory::Label(card, "countText", "12 уроков", 14, {159, 165, 178, 255})
        .GetObject()
        .GetComponent<RectTransform>()
        ->SetStretch({.left = 88, .right = 16, .top = 48, .bottom = 16});
    UiFactory::TapArea(card, "button");
}

// Each benchmark call builds its own engine on a simulated clock, with the screen size set before
// the UI system is installed.
struct Scene {
    Scene() : engine(std::make_unique<SimulatedClock>()) {
        Screen::SetSize(390, 844);
        UiSystem::Install(engine);
    }
    Engine engine;
};

void BM_ListLayoutPass(benchmark::State& state) {
    Scene scene;
    Object& canvas = UiFactory::Canvas("Canvas", 0);
    // ScrollView fills this pointer with the node that holds the entries. The code below relies on
    // that node carrying a VerticalLayoutGroup.
    Object* content = nullptr;
    UiFactory::ScrollView(canvas, "scrollRect", content);
    content->GetComponent<VerticalLayoutGroup>()->SetSpacing(12);
    for (int i = 0; i < state.range(0); ++i) {
        AddEntry(*content, i, true);
    }
    // The first layout of the new entries happens here, outside the timing. The loop then measures
    // repeat passes over a list that nothing has changed.
    LayoutRebuilder::RunLayoutPass();
    for (auto _ : state) {
        LayoutRebuilder::RunLayoutPass();
    }
    // Counts entries, not passes: 500 iterations over 1000 entries report 500000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListLayoutPass)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Every entry moves and resizes: the list is re-laid out from scratch each time.
void BM_ListRelayout(benchmark::State& state) {
    Scene scene;
    Object& canvas = UiFactory::Canvas("Canvas", 0);
    Object* content = nullptr;
    UiFactory::ScrollView(canvas, "scrollRect", content);
    auto* group = content->GetComponent<VerticalLayoutGroup>();
    for (int i = 0; i < state.range(0); ++i) {
        AddEntry(*content, i, true);
    }
    LayoutRebuilder::RunLayoutPass();
    float padding = 0;
    for (auto _ : state) {
        // Alternates 8, 0, 8 and so on, so each pass follows a real change of padding.
        padding = padding == 0 ? 8 : 0;
        group->SetPadding({padding, padding, padding, padding});
        LayoutRebuilder::RunLayoutPass();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListRelayout)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_GridLayoutPass(benchmark::State& state) {
    Scene scene;
    Object& canvas = UiFactory::Canvas("Canvas", 0);
    Object* content = nullptr;
    UiFactory::ScrollView(canvas, "scrollRect", content);
    Object& grid = UiFactory::Node(*content, "gridLayout");
    auto& cells = grid.AddComponent<GridLayoutGroup>();
    // Two columns fill a 390 wide screen exactly: 16 + 171 + 16 + 171 + 16 = 390.
    cells.SetCellSize({171, 200});
    cells.SetSpacing({16, 16});
    cells.SetPadding({16, 16, 16, 16});
    grid.AddComponent<ContentSizeFitter>().SetVerticalFit(FitMode::PreferredSize);
    for (int i = 0; i < state.range(0); ++i) {
        AddEntry(grid, i, false);
    }
    LayoutRebuilder::RunLayoutPass();
    float width = 0;
    for (auto _ : state) {
        // Starting from 0, the first timed pass uses -20. A 390 wide grid then drops to 370, which
        // leaves 338 inside the padding, short of the 358 that two columns need.
        width = width == 0 ? -20 : 0;  // resize the grid: every cell moves
        // The content node is resized rather than the grid, so the new width has to reach the
        // cells through the parent's layout.
        content->GetComponent<RectTransform>()->SetSizeDeltaOnAxis(0, width);
        LayoutRebuilder::RunLayoutPass();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GridLayoutPass)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
