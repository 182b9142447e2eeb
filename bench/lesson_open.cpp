// Opening a lesson on the lesson screen until its frame is drawn: the body parsed into the
// plan and the terms, the term entries taken from their pool and filled, the one layout
// pass, and the drawing, on a headless renderer that draws every frame.
#include <cstdint>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "content/CataloguePools.h"
#include "content/LessonUI.h"
#include "data/ImageLoader.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/net/NetSystem.h"
#include "platform/render/AppHost.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"
#include "ui/BoolHashed.h"

namespace {

std::string Repeat(const std::string& unit, std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) {
        text += unit;
    }
    return text;
}

// A plan of six items and `terms` terms of one to three lines, every text its own (`variant`
// is in each), so no opening finds its texts laid out already.
std::string Body(int terms, int variant) {
    const std::string tag = std::to_string(variant);
    std::string body = "<p>План урока:</p><ol><li>Введение " + tag +
                       "</li><li><strong>Механизм действия</strong></li><li>Показания</li>"
                       "<li>Противопоказания</li><li>Побочные эффекты</li><li>Взаимодействия</li>"
                       "</ol>";
    for (int i = 1; i <= terms; ++i) {
        body += "<p><strong>Термин " + std::to_string(i) + "." + tag +
                "</strong> &mdash; нестероидный противовоспалительный препарат";
        for (int line = 0; line < i % 3; ++line) {
            body += ": снимает боль, жар и воспаление, в&nbsp;малых дозах антиагрегант";
        }
        body += "</p>";
    }
    return body;
}

// Terms of about 100 bytes each, numbered, up to `bytes`.
std::string ManyTerms(std::size_t bytes, int variant) {
    const std::string tag = "." + std::to_string(variant);
    std::string body;
    for (int i = 1; body.size() < bytes; ++i) {
        body += "<p><strong>Термин " + std::to_string(i) + tag +
                "</strong> &mdash; объяснение термина</p>";
    }
    return body;
}

// The lesson screen shown under a canvas, without a first-visit dialog to open.
struct LessonScreen {
    LessonScreen() : engine(std::make_unique<platform::SimulatedClock>()) {
        platform::Log::SetStderr(false);
        // Bodies past the parser's bounds log their cut on every opening.
        platform::Log::SetMinimumLevel(platform::LogLevel::Error);
        platform::UiSystem::Install(engine);
        platform::NetSystem::Install(engine);
        platform::AppHostOptions options;
        options.headless = true;
        options.drawHeadlessFrames = true;
        platform::AppHost::InitRendering(options);
        platform::AppHost::Attach(engine);
        RegisterCataloguePools();
        platform::Object& canvas = platform::UiFactory::Canvas("MainCanvas", 0);
        lesson = &LessonUI::Build(canvas);
        lesson->Instantiate();
        lesson->ShowUI();
        Frame();
    }

    static LessonModel Lesson(std::uint32_t id, std::string body) {
        LessonModel model;
        model.id = id;
        model.title = "Нестероидные противовоспалительные средства " + std::to_string(id);
        model.body = std::move(body);
        BoolHashed(LessonUI::FirstVisitKey(0, id)).SetValue(true);
        return model;
    }

    void Frame() { engine.StepSimulated(1.0 / 60); }

    platform::Engine engine;
    LessonUI* lesson = nullptr;
};

LessonScreen& Shared() {
    static LessonScreen screen;
    return screen;
}

// Each iteration opens a new lesson made by `body` (outside the timing) and runs the frame
// that shows it. The first opening of a run grows the term pool; later ones reuse it.
template <class Body>
void Open(benchmark::State& state, Body body) {
    LessonScreen& screen = Shared();
    platform::SceneRenderer& scene = *platform::AppHost::Scene();
    const std::uint64_t drawnBefore = scene.GetStats().framesDrawn;
    std::uint32_t id = 0;
    std::size_t terms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++id;
        const LessonModel model = LessonScreen::Lesson(id, body(static_cast<int>(id)));
        state.ResumeTiming();
        screen.lesson->LessonInit(model);
        screen.Frame();
        state.PauseTiming();
        terms = screen.lesson->lessonContent.poolObjects.size();
        // The lesson picture's place asks for a picture no server is there to send.
        ImageLoader::list.clear();
        state.ResumeTiming();
    }
    state.counters["drawn"] =
        benchmark::Counter(static_cast<double>(scene.GetStats().framesDrawn - drawnBefore),
                           benchmark::Counter::kAvgIterations);
    state.counters["terms"] = static_cast<double>(terms);
}

void BM_OpenLesson30Terms(benchmark::State& state) {
    Open(state, [](int variant) { return Body(30, variant); });
}
BENCHMARK(BM_OpenLesson30Terms)->Unit(benchmark::kMillisecond);

// Bodies past the parser's bounds open with what fits them.
void BM_OpenLesson1MB(benchmark::State& state) {
    Open(state, [](int variant) { return ManyTerms(1024 * 1024, variant); });
}
BENCHMARK(BM_OpenLesson1MB)->Unit(benchmark::kMillisecond);

void BM_OpenLesson1MBPlan(benchmark::State& state) {
    Open(state, [](int variant) {
        std::string body = "<ol>";
        for (int i = 1; body.size() < 1024 * 1024; ++i) {
            body += "<li>Пункт " + std::to_string(i) + "." + std::to_string(variant) + "</li>";
        }
        return body + "</ol>";
    });
}
BENCHMARK(BM_OpenLesson1MBPlan)->Unit(benchmark::kMillisecond);

void BM_OpenLessonNested10000(benchmark::State& state) {
    Open(state, [](int variant) { return Body(6, variant) + Repeat("<div>", 10000 * 5); });
}
BENCHMARK(BM_OpenLessonNested10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
