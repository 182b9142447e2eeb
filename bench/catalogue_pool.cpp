#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "content/CataloguePools.h"
#include "content/HomeUI.h"
#include "data/ImageLoader.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/net/NetSystem.h"
#include "platform/render/AppHost.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"
#include "ui/PoolManager.h"
#include "ui/PoolObject.h"

namespace {

// The home screen shown under a canvas, on a headless renderer that draws every frame.
struct Catalogue {
    Catalogue() : engine(std::make_unique<platform::SimulatedClock>()) {
        platform::Log::SetStderr(false);
        platform::UiSystem::Install(engine);
        platform::NetSystem::Install(engine);
        platform::AppHostOptions options;
        options.headless = true;
        options.drawHeadlessFrames = true;
        platform::AppHost::InitRendering(options);
        platform::AppHost::Attach(engine);
        RegisterCataloguePools();
        platform::Object& canvas = platform::UiFactory::Canvas("MainCanvas", 0);
        home = &HomeUI::Build(canvas);
        home->Instantiate();
        home->ShowUI();
        engine.StepSimulated(1.0 / 60);
    }

    static HomeUI::SectionSet Sections(int count) {
        auto set = std::make_shared<OrderedMap<std::uint32_t, SectionModel>>();
        for (int i = 1; i <= count; ++i) {
            SectionModel model;
            model.id = static_cast<std::uint32_t>(i);
            model.title = "Раздел фармакологии " + std::to_string(i);
            model.lessonCount = i % 7;
            set->Add(model.id, model);
        }
        return set;
    }

    void Frame() { engine.StepSimulated(1.0 / 60); }

    platform::Engine engine;
    HomeUI* home = nullptr;
};

Catalogue& Shared() {
    static Catalogue catalogue;
    return catalogue;
}

// RenderSections as a new section set arrives: every entry back to the pool, one entry per
// section taken and filled, placed by the view container, then the layout pass.
void BM_RenderSections(benchmark::State& state) {
    Catalogue& catalogue = Shared();
    const auto set = Catalogue::Sections(static_cast<int>(state.range(0)));
    catalogue.home->RenderSections(set);  // the pool grows once, before timing
    platform::LayoutRebuilder::RunLayoutPass();
    for (auto _ : state) {
        catalogue.home->RenderSections(set);
        platform::LayoutRebuilder::RunLayoutPass();
        benchmark::DoNotOptimize(catalogue.home->poolObjects.data());
    }
    // The queue is fed by the shown looks and never served here.
    ImageLoader::list.clear();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RenderSections)->Arg(1000)->Unit(benchmark::kMillisecond);

// The pool's share of a rebuild: every entry given back and taken again into the list,
// without filling or laying out.
void BM_PoolCycle(benchmark::State& state) {
    Catalogue& catalogue = Shared();
    catalogue.home->RenderSections(Catalogue::Sections(static_cast<int>(state.range(0))));
    ImageLoader::list.clear();
    platform::Object* list = catalogue.home->viewContainer.listLayout.Get();
    std::vector<PoolObject*> entries;
    for (const auto& entry : catalogue.home->poolObjects) {
        entries.push_back(entry.Get());
    }
    for (auto _ : state) {
        for (PoolObject* entry : entries) {
            entry->Return();
        }
        for (std::size_t i = 0; i < entries.size(); ++i) {
            entries[i] = PoolManager::Get(PoolManager::kSectionPool);
            entries[i]->GetObject().SetParent(list);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PoolCycle)->Arg(1000)->Unit(benchmark::kMillisecond);

// One whole frame (input, hooks, layout, drawing) while the list scrolls.
void BM_ScrollFrame(benchmark::State& state) {
    Catalogue& catalogue = Shared();
    catalogue.home->RenderSections(Catalogue::Sections(static_cast<int>(state.range(0))));
    ImageLoader::list.clear();
    catalogue.Frame();
    platform::ScrollRect& scroll = *catalogue.home->scrollRect;
    float position = 1;
    float step = -0.002f;
    for (auto _ : state) {
        position += step;
        if (position < 0.02f || position > 1) {
            step = -step;
        }
        scroll.SetVerticalNormalizedPosition(position);
        catalogue.Frame();
    }
}
BENCHMARK(BM_ScrollFrame)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
