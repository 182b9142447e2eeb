// One headless frame of a catalogue-like screen: about 50 rounded cards, each with a title
// and a caption, drawn through the widgets and the scene renderer as the application does.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/render/Fonts.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SdlRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using namespace platform;

// Places a child by a rectangle relative to its parent, so the title at {10, 2} inside the first
// card, itself at {12, 12}, lands at {22, 14}, the point where BM_DrawPrimitives draws it
// directly.
Object& Box(Object& parent, const std::string& name, Rect rect) {
    Object& object = Object::Create(name, &parent);
    object.AddComponent<RectTransform>().SetFixed({0, 0}, {rect.x, rect.y},
                                                  {rect.width, rect.height});
    return object;
}

// The constructor clears the World and builds the widget tree in it, and the destructor clears it
// again, because that world is shared by the whole process and the benchmark functions here can
// run several times. Keep the order of the members: `engine` is built before the constructor's
// body makes objects, and `scene` is destroyed before the `target` it draws to.
struct CatalogueScreen {
    explicit CatalogueScreen(int width, int height) : engine(std::make_unique<SimulatedClock>()) {
        Screen::SetSize(width, height);
        World::Instance().Clear();
        Object& canvas = Object::Create("MainCanvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        for (int i = 0; i < 50; ++i) {
            // Two columns of small cards fill the screen.
            float x = 12 + (i % 2) * 189;
            // Integer division gives each pair of cards one row: i = 49 is column 1, row 24, so x
            // = 201 and y = 804, and the card ends at 378 by 834, inside 390 by 844.
            float y = 12 + (i / 2) * 33;
            Object& card = Box(canvas, "SectionPanel(Pool)", {x, y, 177, 30});
            Image& background = card.AddComponent<Image>();
            background.cornerRadius = 12;
            Outline& border = card.AddComponent<Outline>();
            border.cornerRadius = 12;
            Text& title = Box(card, "titleText", {10, 2, 157, 16}).AddComponent<Text>();
            title.SetText("Раздел " + std::to_string(i + 1) + ": <b>фармакология</b>");
            title.SetFontSize(12);
            title.color = Color{2, 97, 125, 255};
        }
        // The target must exist before the next line dereferences it for the scene renderer.
        target = SdlRenderer::Offscreen(width, height);
        scene = std::make_unique<SceneRenderer>(*target);
    }
    ~CatalogueScreen() { World::Instance().Clear(); }

    Engine engine;
    std::unique_ptr<SdlRenderer> target;
    std::unique_ptr<SceneRenderer> scene;
};

void BM_DrawCatalogueFrame(benchmark::State& state) {
    CatalogueScreen screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    screen.scene->Draw(true);  // glyph runs and masks cached, as after the first frame
    for (auto _ : state) {
        screen.scene->Draw(true);
        screen.target->Present();
    }
    state.counters["drawCalls"] = static_cast<double>(screen.scene->GetStats().drawCalls);
}
// Each pair is width, then height, as range(0) and range(1) read them; the second doubles both
// sides, so it has four times the pixels.
BENCHMARK(BM_DrawCatalogueFrame)
    ->Args({390, 844})
    ->Args({780, 1688})
    ->Unit(benchmark::kMillisecond);

// What an idle frame costs: walking the tree and comparing it with the last frame drawn.
void BM_UnchangedFrame(benchmark::State& state) {
    CatalogueScreen screen(390, 844);
    // Draws the frame that the timed calls are compared with; without it the first iteration would
    // include a full drawing.
    screen.scene->RenderFrame();
    for (auto _ : state) {
        benchmark::DoNotOptimize(screen.scene->RenderFrame());
    }
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);

// The same frame through DrawContext calls alone, without the widget tree.
void BM_DrawPrimitives(benchmark::State& state) {
    auto target = SdlRenderer::Offscreen(390, 844);
    Fonts& fonts = Fonts::Instance();
    // Texts are laid out once, before the timed loop, with the size 12 and the 157 by 16 box of
    // the widget titles, so the loop measures drawing and not layout.
    std::vector<TextLayout> layouts;
    for (int i = 0; i < 50; ++i) {
        layouts.push_back(fonts.Layout("Раздел " + std::to_string(i + 1) + ": <b>фармакология</b>",
                                       true, 12, FontStyle::Normal, TextAlignment::UpperLeft, true,
                                       1, 157, 16));
    }
    for (auto _ : state) {
        target->BeginFrame(1, SceneRenderer::kBackground);
        for (int i = 0; i < 50; ++i) {
            // The same grid as in CatalogueScreen; change both together, or the two benchmarks
            // stop being comparable.
            Rect card{12.0f + (i % 2) * 189, 12.0f + (i / 2) * 33, 177, 30};
            target->FillRect(card, Color{255, 255, 255, 255}, 12);
            target->StrokeRect(card, Color{217, 223, 236, 255}, 1.5f, 12);
            target->DrawText(layouts[i], {card.x + 10, card.y + 2}, Color{2, 97, 125, 255});
        }
        target->Present();
    }
}
BENCHMARK(BM_DrawPrimitives)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
