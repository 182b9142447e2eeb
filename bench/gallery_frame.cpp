// One rendered headless frame of the widget gallery: every widget in its states, rich
// Cyrillic text, a scroll view with a list and a grid of cards.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SdlRenderer.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/WidgetGallery.h"

namespace {

void BM_GalleryFrame(benchmark::State& state) {
    platform::Engine engine(std::make_unique<platform::SimulatedClock>());
    platform::UiSystem::Install(engine);
    platform::Screen::SetSize(390, 844);
    platform::World::Instance().RegisterScene(0, [] { platform::BuildWidgetGallery(); });
    platform::World::Instance().LoadSceneNow(0);
    engine.StepSimulated(1.0 / 60);  // first frame: creation hooks and the first layout
    auto target = platform::SdlRenderer::Offscreen(390, 844);
    platform::SceneRenderer scene(*target);
    scene.Draw(true);  // glyph runs and corner masks cached, as after the first frame
    for (auto _ : state) {
        engine.StepSimulated(1.0 / 60);
        scene.Draw(true);
        target->Present();
    }
    state.counters["drawCalls"] = static_cast<double>(scene.GetStats().drawCalls);
    platform::World::Instance().Clear();
}
BENCHMARK(BM_GalleryFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
