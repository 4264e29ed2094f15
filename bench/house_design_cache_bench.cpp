#include "house/house_design.h"
#include "house/house_design_cache.h"
#include "house/saved_house_designs.h"
#include "platform/outside_file.h"
#include "testkit/file_bytes.h"
#include "testkit/house_design_cache_writer.h"
#include "testkit/temp_install.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

// Entering the world reads the index of the character's house design cache: with a cache file near
// its size limit, that pass is timed beside a plain read of the same file in the same run
// (index_over_read; 1.0 = as fast as reading the file). A design's pieces are read when its house
// first needs them: one of the largest designs is timed too (piece_read_ms).
namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t Designs = 45;
constexpr size_t PiecesEach = HouseDesignCache::MaxComponents - 1;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

void BM_IndexLargeCacheBesideFileRead(benchmark::State& state) {
    testkit::TempInstall folder;
    const std::string path = folder.FileText("Multicache.dat");
    {
        std::vector<testkit::CachedDesign> designs;
        for (uint32_t i = 0; i < Designs; ++i) {
            designs.push_back(testkit::LargeCachedDesign(0x40000000 + i, 100 + static_cast<int32_t>(i), 100,
                                                         0, PiecesEach));
        }
        testkit::WriteText(path, testkit::HouseDesignCacheText(designs));
    }
    const platform::FileRules rules{HouseDesignCache::MaxFileBytes};
    double indexing = 0;
    double reading = 0;
    double pieceReading = 0;
    size_t fileBytes = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        SavedDesignBytes bytes(platform::OutsideFile::Open(path, rules));
        const auto index = ReadSavedDesignIndex(bytes, Designs, HouseDesignCache::MaxComponents);
        const auto indexed = Clock::now();
        std::string whole;
        platform::ReadOutsideFile(path, rules, whole);
        benchmark::DoNotOptimize(whole.data());
        const auto read = Clock::now();
        if (!index || index->size() != Designs) {
            state.SkipWithError("the cache file was not indexed whole");
            return;
        }
        const SavedDesignHeader& last = index->back();
        std::string body(static_cast<size_t>(last.body.length), '\0');
        HouseDesign design(last.serial, last.revision, last.body.pieceCount, last.x, last.y, last.z);
        const auto pieceStart = Clock::now();
        if (!bytes.Read(last.body.offset, body) || !ReadSavedDesignPieces(body, design)) {
            state.SkipWithError("a design did not read back");
            return;
        }
        const auto piecesRead = Clock::now();
        indexing += Seconds(start, indexed);
        reading += Seconds(indexed, read);
        pieceReading += Seconds(pieceStart, piecesRead);
        fileBytes = whole.size();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["file_mb"] = static_cast<double>(fileBytes) / 1e6;
    state.counters["index_ms"] = indexing * 1e3 / iterations;
    state.counters["read_ms"] = reading * 1e3 / iterations;
    state.counters["index_over_read"] = indexing / reading;
    state.counters["piece_read_ms"] = pieceReading * 1e3 / iterations;
}

} // namespace

BENCHMARK(BM_IndexLargeCacheBesideFileRead)->Unit(benchmark::kMillisecond);
