// Whole frames (hooks, layout, drawing) of a catalogue of 200 cards built from the UI
// widgets on a headless engine: each card a rounded panel with a border, a rounded picture,
// a title, a caption and a tap area, in a scroll view as the home screen lists sections.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/render/AppHost.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace platform;

constexpr int kEntries = 200;
constexpr float kCardHeight = 96;

// A picture the size a downloaded section logo is decoded to, filled so it really draws.
std::shared_ptr<Texture> Logo(int index) {
    std::shared_ptr<Texture> texture = Texture::Blank(144, 144);
    SDL_Surface* surface = texture->Surface();
    SDL_FillRect(surface, nullptr,
                 SDL_MapRGBA(surface->format, static_cast<Uint8>(40 + index % 200), 120, 200, 255));
    texture->MarkChanged();
    return texture;
}

void AddCard(Object& list, int index) {
    Object& card = UiFactory::Panel(list, "SectionPanel", Color{255, 255, 255, 255}, 16);
    card.AddComponent<LayoutElement>().SetPreferredHeight(kCardHeight);
    Outline& border = card.AddComponent<Outline>();
    border.effectColor = Color{217, 223, 236, 255};
    border.cornerRadius = 16;

    RawImage& logo = UiFactory::Picture(card, "logo", 12);
    logo.texture = Logo(index);
    logo.GetObject().GetComponent<RectTransform>()->SetFixed({0, 0.5f}, {12, 0}, {72, 72});

    Text& title = UiFactory::Label(
        card, "titleText",
        "Раздел " + std::to_string(index + 1) + ": <b>фармакология</b> и фармакотерапия", 16,
        Color{2, 97, 125, 255}, TextAlignment::UpperLeft);
    title.GetObject().GetComponent<RectTransform>()->SetStretch(
        {.left = 100, .right = 16, .top = 16, .bottom = 40});
    Text& count = UiFactory::Label(card, "countText", std::to_string(index % 12 + 1) + " уроков",
                                   13, Color{120, 130, 150, 255});
    count.GetObject().GetComponent<RectTransform>()->SetStretch(
        {.left = 100, .right = 16, .top = 60, .bottom = 14});
    UiFactory::TapArea(card, "button");
}

// One process-wide screen: the headless host can be set up once per process.
struct CatalogueFrame {
    CatalogueFrame() : engine(std::make_unique<SimulatedClock>()) {
        Log::SetStderr(false);
        UiSystem::Install(engine);
        AppHostOptions options;
        options.headless = true;
        options.drawHeadlessFrames = true;
        AppHost::InitRendering(options);
        AppHost::Attach(engine);
        Object& canvas = UiFactory::Canvas("MainCanvas", 0);
        Object* content = nullptr;
        scroll = &UiFactory::ScrollView(canvas, "scrollRect", content);
        for (int i = 0; i < kEntries; ++i) {
            AddCard(*content, i);
        }
        // Layout settles and glyph runs and picture copies are cached, as after start-up.
        for (int i = 0; i < 3; ++i) {
            Step();
        }
    }

    void Step() { engine.StepSimulated(1.0 / 60); }

    Engine engine;
    ScrollRect* scroll = nullptr;
};

CatalogueFrame& Shared() {
    static CatalogueFrame frame;
    return frame;
}

void Report(benchmark::State& state, const SceneRenderer::Stats& before,
            const SceneRenderer::Stats& after) {
    state.counters["drawn"] =
        benchmark::Counter(static_cast<double>(after.framesDrawn - before.framesDrawn),
                           benchmark::Counter::kAvgIterations);
    state.counters["drawCalls"] = static_cast<double>(after.drawCalls);
}

// A frame that must be drawn again (something on the screen changed).
void BM_CatalogueFrameRedrawn(benchmark::State& state) {
    CatalogueFrame& frame = Shared();
    SceneRenderer& scene = *AppHost::Scene();
    SceneRenderer::Stats before = scene.GetStats();
    for (auto _ : state) {
        scene.Invalidate();
        frame.Step();
    }
    Report(state, before, scene.GetStats());
}
BENCHMARK(BM_CatalogueFrameRedrawn)->Unit(benchmark::kMillisecond);

// A frame where nothing changed: the draw calls are hashed and the drawing skipped.
void BM_CatalogueFrameUnchanged(benchmark::State& state) {
    CatalogueFrame& frame = Shared();
    SceneRenderer& scene = *AppHost::Scene();
    frame.Step();
    SceneRenderer::Stats before = scene.GetStats();
    for (auto _ : state) {
        frame.Step();
    }
    Report(state, before, scene.GetStats());
}
BENCHMARK(BM_CatalogueFrameUnchanged)->Unit(benchmark::kMillisecond);

// The list scrolled a little each frame: layout moves and every visible card is drawn.
void BM_CatalogueFrameScrolling(benchmark::State& state) {
    CatalogueFrame& frame = Shared();
    SceneRenderer& scene = *AppHost::Scene();
    SceneRenderer::Stats before = scene.GetStats();
    float position = 1;
    float step = -0.002f;
    for (auto _ : state) {
        position += step;
        if (position < 0.02f || position > 1) {
            step = -step;
        }
        frame.scroll->SetVerticalNormalizedPosition(position);
        frame.Step();
    }
    frame.scroll->SetVerticalNormalizedPosition(1);
    frame.Step();
    Report(state, before, scene.GetStats());
}
BENCHMARK(BM_CatalogueFrameScrolling)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
