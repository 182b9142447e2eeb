#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "content/HTMLParser.h"
#include "platform/core/Log.h"
#include "platform/text/HtmlLimits.h"
#include "platform/text/HtmlNestingScan.h"

namespace {

std::string Repeat(const std::string& unit, std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) {
        text += unit;
    }
    return text;
}

const std::string kTerm =
    "<p><strong>Ацетилсалициловая&nbsp;кислота</strong> &mdash; нестероидный "
    "противовоспалительный препарат: &laquo;снимает&raquo; боль, жар и воспаление; "
    "в&nbsp;малых дозах &#8212; антиагрегант.</p>\n";

// A lesson as the backend sends one: a plan of six items and terms up to `bytes`.
std::string LessonBody(std::size_t bytes) {
    std::string body =
        "<p>План урока:</p>\n<ol><li>Введение</li><li><strong>Механизм действия</strong></li>"
        "<li>Показания</li><li>Противопоказания</li><li>Побочные эффекты</li>"
        "<li>Взаимодействия</li></ol>\n";
    return body + Repeat(kTerm, bytes - body.size());
}

void Run(benchmark::State& state, const std::string& body) {
    for (auto _ : state) {
        HTMLParser::Result result = HTMLParser::Parse(body);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(body.size()));
}

void ParseLesson20KB(benchmark::State& state) {
    Run(state, LessonBody(20 * 1024));
}
BENCHMARK(ParseLesson20KB)->Unit(benchmark::kMillisecond);

// The scan alone that bounds the parse, on the same body.
void ScanLesson20KB(benchmark::State& state) {
    const std::string body = LessonBody(20 * 1024);
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::HtmlNestingScan::Measure(body, platform::HtmlLimits{}));
    }
}
BENCHMARK(ScanLesson20KB)->Unit(benchmark::kMillisecond);

// Bodies past the bounds: parsed up to the cut.
void ParseLesson1MB(benchmark::State& state) {
    Run(state, LessonBody(1024 * 1024));
}
BENCHMARK(ParseLesson1MB)->Unit(benchmark::kMillisecond);

void ParseNested10000(benchmark::State& state) {
    Run(state, LessonBody(2 * 1024) + Repeat("<div>", 10000 * 5));
}
BENCHMARK(ParseNested10000)->Unit(benchmark::kMillisecond);

void ParseDivs1MB(benchmark::State& state) {
    Run(state, Repeat("<div>", 1024 * 1024));
}
BENCHMARK(ParseDivs1MB)->Unit(benchmark::kMillisecond);

// The costliest body known to pass the bounds: as deep as allowed, then list items, each of
// which makes gumbo walk all the open elements.
void ParseWorstAdmitted(benchmark::State& state) {
    const platform::HtmlLimits limits;
    Run(state, Repeat("<div>", static_cast<std::size_t>(limits.maxDepth - 2) * 5) +
                   Repeat("<li>x</li>", limits.maxBytes));
}
BENCHMARK(ParseWorstAdmitted)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Every capped body logs its cut; a run of thousands would only measure the log.
    platform::Log::SetStderr(false);
    platform::Log::SetMinimumLevel(platform::LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
