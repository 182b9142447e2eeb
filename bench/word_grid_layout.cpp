// Laying out a word-grid level: the budget is 1 ms at the 99th percentile for every level within
// the game's limits (1 to 6 words, 25 letters or fewer in all). The benchmarks time 1 000
// layouts of each of the hardest shapes and report the 50th and 99th percentiles and the worst,
// in microseconds. With --all-shapes the program instead times every shape within the limits
// (245 505 of them; --layouts=N per shape, 1 000 by default, on --threads=N threads, 4 by
// default) and prints the worst. A thread that loses its core for a time slice makes one layout
// look slow, so a shape whose 99th percentile comes out above a quarter of the budget is timed
// four more times and its figures are the medians of the five runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "games/WordGridLayout.h"

namespace {

std::vector<std::string> Words(const std::vector<int>& shape) {
    std::vector<std::string> words;
    for (int length : shape) {
        std::string word;
        for (int i = 0; i < length; ++i) {
            word += "Ж";
        }
        words.push_back(word);
    }
    return words;
}

std::string Name(const std::vector<int>& shape) {
    std::string name;
    for (int length : shape) {
        name += (name.empty() ? "" : ",") + std::to_string(length);
    }
    return name;
}

struct Percentiles {
    double p50 = 0;
    double p99 = 0;
    double max = 0;
};

// Microseconds each layout of the shape took, count of them.
Percentiles Time(const std::vector<int>& shape, int count, std::mt19937_64& generator) {
    const std::vector<std::string> words = Words(shape);
    std::vector<double> times(static_cast<std::size_t>(count));
    for (double& time : times) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(WordGridLayout::Lay(words, generator));
        time = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                   .count();
    }
    std::sort(times.begin(), times.end());
    const auto at = [&](double share) {
        return times[std::min(times.size() - 1, static_cast<std::size_t>(share * times.size()))];
    };
    return {at(0.50), at(0.99), times.back()};
}

// Each figure the median of its own over the runs.
Percentiles Median(std::vector<Percentiles> runs) {
    const auto middle = [&](double Percentiles::*figure) {
        std::vector<double> values;
        for (const Percentiles& run : runs) {
            values.push_back(run.*figure);
        }
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    };
    return {middle(&Percentiles::p50), middle(&Percentiles::p99), middle(&Percentiles::max)};
}

// The slowest shapes that --all-shapes found (every letter placed, odd lengths up front, a long
// word last) and the ones that look hard: many short words before a long one, one word filling
// the grid.
const std::vector<std::vector<int>> hardest = {
    {3, 1, 3, 1, 1, 16}, {1, 3, 1, 5, 1, 14}, {3, 3, 1, 1, 3, 14}, {3, 3, 4, 1, 1, 13},
    {3, 1, 3, 3, 1, 14}, {3, 3, 3, 3, 3, 10}, {1, 1, 1, 1, 1, 20}, {25}};

void BM_LayOut(benchmark::State& state, std::vector<int> shape) {
    std::mt19937_64 generator(7);
    Percentiles figures;
    for (auto _ : state) {
        figures = Time(shape, 1000, generator);
    }
    state.counters["p50_us"] = figures.p50;
    state.counters["p99_us"] = figures.p99;
    state.counters["max_us"] = figures.max;
}

int Option(int argc, char** argv, const char* name, int fallback) {
    const std::size_t length = std::strlen(name);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], name, length) == 0 && argv[i][length] == '=') {
            return std::max(1, std::atoi(argv[i] + length + 1));
        }
    }
    return fallback;
}

int AllShapes(int layouts, int threads) {
    std::vector<std::vector<int>> shapes;
    std::vector<int> shape;
    const auto visit = [&](const auto& self, int letters) -> void {
        if (!shape.empty()) {
            shapes.push_back(shape);
        }
        for (int length = 1; shape.size() < 6 && letters + length <= 25; ++length) {
            shape.push_back(length);
            self(self, letters + length);
            shape.pop_back();
        }
    };
    visit(visit, 0);

    std::vector<Percentiles> figures(shapes.size());
    const auto timeAll = [&](const std::vector<std::size_t>& which, int runs) {
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([&] {
                for (std::size_t k = next++; k < which.size(); k = next++) {
                    const std::size_t i = which[k];
                    std::mt19937_64 generator(i);
                    std::vector<Percentiles> run;
                    for (int r = 0; r < runs; ++r) {
                        run.push_back(Time(shapes[i], layouts, generator));
                    }
                    figures[i] = Median(run);
                }
            });
        }
        for (std::thread& worker : workers) {
            worker.join();
        }
    };
    std::vector<std::size_t> everyShape(shapes.size());
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        everyShape[i] = i;
    }
    timeAll(everyShape, 1);
    std::vector<std::size_t> again;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        if (figures[i].p99 > 250) {
            again.push_back(i);
        }
    }
    timeAll(again, 5);

    std::vector<std::size_t> order(shapes.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return figures[a].p99 > figures[b].p99; });
    const auto over = std::count_if(figures.begin(), figures.end(),
                                    [](const Percentiles& p) { return p.p99 > 1000; });
    std::printf("%zu shapes, %d layouts each (%zu timed five times): %ld with p99 over 1 ms\n",
                shapes.size(), layouts, again.size(), static_cast<long>(over));
    std::printf("%-22s %10s %10s %10s\n", "shape", "p50 us", "p99 us", "max us");
    for (std::size_t k = 0; k < std::min<std::size_t>(25, order.size()); ++k) {
        const Percentiles& p = figures[order[k]];
        std::printf("%-22s %10.1f %10.1f %10.1f\n", Name(shapes[order[k]]).c_str(), p.p50, p.p99,
                    p.max);
    }
    return over == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--all-shapes") == 0) {
            return AllShapes(Option(argc, argv, "--layouts", 1000),
                             Option(argc, argv, "--threads", 4));
        }
    }
    for (const std::vector<int>& shape : hardest) {
        benchmark::RegisterBenchmark(("BM_LayOut/" + Name(shape)).c_str(), BM_LayOut, shape)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
