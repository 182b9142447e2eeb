// The engine's per-frame cost and the shell's hot paths: one frame over many components,
// a screen switch, and a stored flag read and written through the preference store.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/store/PreferenceStore.h"
#include "support/TempDir.h"
#include "ui/BoolHashed.h"
#include "ui/IUIShowableHidable.h"
#include "ui/MenuManager.h"
#include "ui/UIState.h"

namespace {

// Its hook does next to nothing, so the timing shows the engine's cost of reaching a component
// rather than the component's own work.
class Ticker : public platform::Component {
public:
    void OnFrame() override { ++frames; }
    long long frames = 0;
};

void BM_FrameWithActiveComponents(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    platform::Engine engine(std::make_unique<platform::SimulatedClock>());
    platform::World::Instance().RegisterScene(0, [count] {
        // A hundred parents with their children: a tree, not one flat list.
        const int perParent = 100;
        // Whole-number division: 10000 gives 100 parents of 100 children. A count that isn't a
        // multiple of 100 would create fewer tickers than SetItemsProcessed reports.
        for (int p = 0; p < count / perParent; ++p) {
            platform::Object& parent = platform::Object::Create("parent");
            for (int c = 0; c < perParent; ++c) {
                platform::Object::Create("child", &parent).AddComponent<Ticker>();
            }
        }
    });
    platform::World::Instance().LoadSceneNow(0);
    // One frame runs untimed so the new objects' first-frame work stays out of the figures. 1/64
    // is exact in binary, so the step itself carries no rounding.
    engine.StepSimulated(1.0 / 64);
    for (auto _ : state) {
        engine.StepSimulated(1.0 / 64);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithActiveComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

// ClobberMemory makes the compiler assume memory was touched, so the show and hide calls keep an
// effect without costing real work.
class NullView : public IUIShowableHidable {
public:
    void ShowUI() override { benchmark::ClobberMemory(); }
    void HideUI() override { benchmark::ClobberMemory(); }
    void Instantiate() override {}
};

// The number only makes distinct types: GoToScreenOfType chooses a state by its type, so two
// targets need two instantiations.
template <int N>
class BenchState : public UIState {
public:
    IUIShowableHidable* ShowableHidable() const override { return &view; }
    void SetShowableHidable(IUIShowableHidable*) override {}

protected:
    void Enter(const StateParameters& parameters) override { benchmark::DoNotOptimize(parameters); }
    void Exit() override {}

private:
    // Mutable because the const getter hands out a non-const pointer to it.
    mutable NullView view;
};

void BM_StateSwitch(benchmark::State& state) {
    MenuManager menu({std::make_shared<BenchState<0>>(), std::make_shared<BenchState<1>>()});
    StateParameters parameters = NoParameters();
    bool toA = true;
    for (auto _ : state) {
        // Alternating the target makes each iteration leave one state and enter the other.
        if (toA) {
            menu.GoToScreenOfType<BenchState<0>>(parameters);
        } else {
            menu.GoToScreenOfType<BenchState<1>>(parameters);
        }
        toA = !toA;
        // The history grows by one command per switch; keep it from dominating memory.
        if (menu.Switcher().HistorySize() > 1024) {
            menu.ClearUndoStack();
        }
    }
}
BENCHMARK(BM_StateSwitch);

// The store on a real file, as on a device.
class TempStore {
public:
    TempStore() { platform::PreferenceStore::Instance().Open(dir.Path() / "prefs.sqlite"); }
    // Runs before the dir member is destroyed, so the store is closed while its folder object
    // still exists.
    ~TempStore() { platform::PreferenceStore::Instance().Close(); }

private:
    TempDir dir{"medlearn-bench"};
};

void BM_BoolHashedRead(benchmark::State& state) {
    TempStore store;
    BoolHashed flag("Profile_1_Section_2_FirstVisit");
    // Written before timing, so the reads find a stored value rather than a missing key.
    flag.SetValue(true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(flag.Value());
    }
}
BENCHMARK(BM_BoolHashedRead);

void BM_BoolHashedWrite(benchmark::State& state) {
    TempStore store;
    BoolHashed flag("Profile_1_Section_2_FirstVisit");
    bool value = false;
    for (auto _ : state) {
        flag.SetValue(value);
        // Flipping the value makes each write differ from the one before it.
        value = !value;
    }
}
BENCHMARK(BM_BoolHashedWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
