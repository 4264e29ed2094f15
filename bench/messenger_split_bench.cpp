#include "messenger/messenger_line_splitter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

// Cutting a full receive buffer of the messaging connection into lines, timed beside a plain scan of
// the same bytes for NUL units (ratio 1.0 = as fast as the scan; the goal is at least 0.25).
namespace {

using Clock = std::chrono::steady_clock;

// 10,000 lines of 25 units and their NUL units: 520,000 bytes, nearly the whole 512 KB buffer.
std::vector<uint8_t> ShortLines() {
    std::vector<uint8_t> bytes;
    for (int line = 0; line < 10000; ++line) {
        bytes.push_back('/');
        bytes.push_back(0);
        bytes.push_back('k');
        bytes.push_back(0);
        for (int unit = 0; unit < 23; ++unit) {
            bytes.push_back(static_cast<uint8_t>('a' + (line + unit) % 26));
            bytes.push_back(0);
        }
        bytes.push_back(0);
        bytes.push_back(0);
    }
    return bytes;
}

size_t CountNulUnits(const std::vector<uint8_t>& bytes) {
    size_t count = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        count += (bytes[i] | bytes[i + 1]) == 0;
    }
    return count;
}

void BM_MessengerSplitLines(benchmark::State& state) {
    const std::vector<uint8_t> bytes = ShortLines();
    MessengerLineSplitter splitter;
    double split = 0, scanned = 0;
    for (auto _ : state) {
        std::copy(bytes.begin(), bytes.end(), splitter.FreeSpace().begin());
        splitter.Commit(bytes.size());
        size_t lines = 0;
        const auto start = Clock::now();
        splitter.SplitLines([&lines](std::span<const uint8_t>) { ++lines; });
        const auto middle = Clock::now();
        size_t nuls = CountNulUnits(bytes);
        const auto end = Clock::now();
        benchmark::DoNotOptimize(lines);
        benchmark::DoNotOptimize(nuls);
        split += std::chrono::duration<double>(middle - start).count();
        scanned += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    const double total = static_cast<double>(bytes.size()) * static_cast<double>(state.iterations());
    state.counters["split_MB/s"] = total / split / 1e6;
    state.counters["scan_MB/s"] = total / scanned / 1e6;
    state.counters["ratio_to_scan"] = scanned / split;
}
BENCHMARK(BM_MessengerSplitLines)->UseManualTime();

} // namespace
