#include "net/network_state.h"
#include "platform/display.h"
#include "platform/headless/headless_display.h"
#include "windows/desktop/game_window_settings.h"
#include "windows/properties/item_properties.h"
#include "windows/properties/property_cache.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

// The object property cache with 10,000 cached lists of three entries: the purge of 2,000 of them
// and the game tick's request pass with nothing to send, each timed beside a copy of the same
// entries in the same run (ratio 1.0 = as fast as copying them). The idle request pass must stay
// under a microsecond.
namespace {

using Clock = std::chrono::steady_clock;
constexpr uint32_t CachedObjects = 10000;
constexpr uint32_t FirstSerial = 0x40000000u;
constexpr size_t Purged = 2000;

void FillCache() {
    ResetPropertyCache();
    for (uint32_t serial = FirstSerial; serial < FirstSerial + CachedObjects; ++serial) {
        ClearPropertyList(serial);
        AddPropertyEntry(serial, 1, 1050039, u"3\tapples");
        AddPropertyEntry(serial, 1, 1060000, u"fresh");
        AddPropertyEntry(serial, 1, 1061170, u"10");
        FinishPropertyList(serial);
    }
}

// The same entries copied list by list: what a cache operation that touches every list costs at
// the least.
std::map<int32_t, PropertyList> CopyOfEntries() {
    std::map<int32_t, PropertyList> copy;
    for (const auto& [serial, list] : ThePropertyCache()) {
        if (list != nullptr) {
            copy.emplace(serial, *list);
        }
    }
    return copy;
}

void Prepare() {
    platform::InstallDisplay(std::make_unique<platform::HeadlessDisplay>());
    TheNetworkState().LoginConfirmed = true;
}

void BM_PurgeTwoThousandOfTenThousand(benchmark::State& state) {
    Prepare();
    double purgeSeconds = 0, copySeconds = 0;
    for (auto _ : state) {
        FillCache();
        const auto start = Clock::now();
        PurgePropertyCache(Purged);
        const auto purged = Clock::now();
        FillCache();
        const auto copyStart = Clock::now();
        const auto copy = CopyOfEntries();
        benchmark::DoNotOptimize(copy.size());
        const auto copied = Clock::now();
        purgeSeconds += std::chrono::duration<double>(purged - start).count();
        copySeconds += std::chrono::duration<double>(copied - copyStart).count();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["purge_us"] = purgeSeconds / iterations * 1e6;
    state.counters["copy_us"] = copySeconds / iterations * 1e6;
    state.counters["ratio_to_copy"] = purgeSeconds / copySeconds;
    ResetPropertyCache();
}
BENCHMARK(BM_PurgeTwoThousandOfTenThousand)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IdleRequestPass(benchmark::State& state) {
    Prepare();
    FillCache();
    constexpr int Passes = 100000;
    double passSeconds = 0, copySeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int pass = 0; pass < Passes; ++pass) {
            UpdatePropertyRequests();
        }
        const auto passed = Clock::now();
        const auto copy = CopyOfEntries();
        benchmark::DoNotOptimize(copy.size());
        const auto copied = Clock::now();
        passSeconds += std::chrono::duration<double>(passed - start).count();
        copySeconds += std::chrono::duration<double>(copied - passed).count();
    }
    const double iterations = static_cast<double>(state.iterations());
    const double perPassNs = passSeconds / (iterations * Passes) * 1e9;
    state.counters["pass_ns"] = perPassNs;
    state.counters["goal_1us_met"] = perPassNs < 1000 ? 1 : 0;
    state.counters["copy_us"] = copySeconds / iterations * 1e6;
    state.counters["passes_per_copy"] = copySeconds / (passSeconds / Passes);
    ResetPropertyCache();
    TheNetworkState().Reset();
}
BENCHMARK(BM_IdleRequestPass)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
