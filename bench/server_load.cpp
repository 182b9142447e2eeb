// Twenty clients on loopback asking medlearn-server for the catalogue's first page as fast as
// it answers, for a fixed second: kept-alive connections against a fresh connection per request.
// Bounded in time and in clients; it stops by itself.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "LocalServer.h"

namespace {

constexpr int kClients = 20;
constexpr auto kDuration = std::chrono::seconds(1);

// Started on first use and kept until the process exits, so both benchmarks load the same server.
LocalServer& Shared() {
    static LocalServer server;
    return server;
}

void Load(benchmark::State& state, bool keepAlive) {
    LocalServer& server = Shared();
    if (!server.Ready()) {
        state.SkipWithError("medlearn-server did not start");
        return;
    }
    long long answered = 0;
    long long failed = 0;
    for (auto _ : state) {
        // Shared by all client threads, hence atomic; the totals outside are touched by this
        // thread alone.
        std::atomic<long long> ok{0};
        std::atomic<long long> errors{0};
        // Checked only between requests, so one begun just before the deadline still finishes and
        // the iteration runs slightly over a second.
        auto deadline = std::chrono::steady_clock::now() + kDuration;
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c) {
            clients.emplace_back([&] {
                // One client per thread, so connections are not shared between threads.
                httplib::Client client("127.0.0.1", server.Port());
                client.set_keep_alive(keepAlive);
                while (std::chrono::steady_clock::now() < deadline) {
                    auto answer = client.Get(LocalServer::kPath, server.Authorization());
                    (answer && answer->status == 200 ? ok : errors)++;
                }
            });
        }
        // The threads hold references to this iteration's locals, so they must end before the
        // counts are read and the locals go.
        for (std::thread& client : clients) {
            client.join();
        }
        answered += ok;
        failed += errors;
    }
    // Divided by measured time: 5000 answers in 1.25 s give 4000.
    state.counters["requests_per_s"] =
        benchmark::Counter(static_cast<double>(answered), benchmark::Counter::kIsRate);
    state.counters["failed"] = static_cast<double>(failed);
}

void BM_TwentyClientsKeptAlive(benchmark::State& state) {
    Load(state, true);
}
void BM_TwentyClientsFreshConnections(benchmark::State& state) {
    Load(state, false);
}

// Real time matters because this thread mostly waits in join, and its CPU time would inflate the
// rate.
BENCHMARK(BM_TwentyClientsKeptAlive)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TwentyClientsFreshConnections)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
