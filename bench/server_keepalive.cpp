// A hundred sequential requests to medlearn-server on one kept-alive connection against a
// hundred on fresh connections: a kept-alive request must cost no more than a fresh one.
#include <benchmark/benchmark.h>

#include "LocalServer.h"

namespace {

LocalServer& Shared() {
    static LocalServer server;
    return server;
}

void HundredRequests(benchmark::State& state, bool keepAlive) {
    LocalServer& server = Shared();
    if (!server.Ready()) {
        state.SkipWithError("medlearn-server did not start");
        return;
    }
    for (auto _ : state) {
        httplib::Client client("127.0.0.1", server.Port());
        client.set_keep_alive(keepAlive);
        for (int i = 0; i < 100; ++i) {
            auto answer = client.Get(LocalServer::kPath, server.Authorization());
            if (!answer || answer->status != 200) {
                state.SkipWithError("a request failed");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * 100);
}

void BM_HundredRequestsOneKeptAliveConnection(benchmark::State& state) {
    HundredRequests(state, true);
}
void BM_HundredRequestsFreshConnections(benchmark::State& state) {
    HundredRequests(state, false);
}

BENCHMARK(BM_HundredRequestsOneKeptAliveConnection)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HundredRequestsFreshConnections)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
