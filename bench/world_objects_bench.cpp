/*
 * Runs each fast path and its slower reference back to back in one iteration, so both see similar
 * machine conditions, and sums their times separately. The fast half alone is reported as the
 * iteration's time; the reference appears only in the counters. Both benchmarks reset the shared
 * world model before and after, so neither leaves its objects to the next.
 */
#include "world/object_lookup.h"
#include "world/static_object.h"
#include "world/world_model.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

// The world model's hot paths, each timed side by side with its reference in the same iteration:
// statics through the pool against plain new and delete, and the lookup by serial against a walk
// of the server object list. Counters: the reference's time over ours (above 1: we are faster).
namespace {

using Clock = std::chrono::steady_clock;

constexpr int StaticCount = 10000;
constexpr int ServerObjectCount = 5000;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

void BM_StaticsThroughPoolVersusHeap(benchmark::State& state) {
    ResetWorldModel();
    std::vector<StaticObject*> objects(StaticCount);
    double pooled = 0, heap = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (StaticObject*& object : objects) {
            object = NewStaticObject(100);
        }
        // Releasing starts only after all 10000 objects exist, so the pool has to supply them all
        // at once instead of handing one slot back and forth.
        for (StaticObject* object : objects) {
            object->Release();
        }
        benchmark::ClobberMemory();
        const auto poolDone = Clock::now();
        for (StaticObject*& object : objects) {
            object = new StaticObject();
            // The reset and the graphic are inside the timed span, so the heap figure covers a
            // filled-in object and not a bare allocation.
            object->ResetStaticFields();
            object->SetGraphicFromTile(100);
        }
        for (StaticObject* object : objects) {
            delete object;
        }
        benchmark::ClobberMemory();
        const auto heapDone = Clock::now();
        pooled += Seconds(start, poolDone);
        heap += Seconds(poolDone, heapDone);
        state.SetIterationTime(Seconds(start, poolDone));
    }
    // Seconds become nanoseconds per object: 0.002 s over 2 iterations is 2,000,000 ns / 20,000
    // objects = 100 ns.
    state.counters["pool_ns_per_object"] =
        pooled * 1e9 / static_cast<double>(state.iterations() * StaticCount);
    state.counters["heap_ns_per_object"] = heap * 1e9 / static_cast<double>(state.iterations() * StaticCount);
    state.counters["heap_over_pool"] = heap / pooled;
    ResetWorldModel();
}

void BM_FindObjectBySerialVersusWalk(benchmark::State& state) {
    ResetWorldModel();
    for (uint32_t i = 0; i < ServerObjectCount; ++i) {
        // Serials run without gaps from 0x40000000 to 0x40001387, and both loops below ask for
        // exactly these, so misses are not measured.
        NewDynamicObject(0x40000000u + i, 100, 0);
    }
    const ServerObjectList& list = TheWorldModel().serverObjects;
    double indexed = 0, walked = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (uint32_t i = 0; i < ServerObjectCount; ++i) {
            benchmark::DoNotOptimize(FindObjectBySerial(0x40000000u + i));
        }
        const auto indexDone = Clock::now();
        for (uint32_t i = 0; i < ServerObjectCount; ++i) {
            // This half does 5000 walks over a list of 5000, so its cost grows roughly with the
            // square of ServerObjectCount.
            benchmark::DoNotOptimize(list.FindByWalk(0x40000000u + i));
        }
        const auto walkDone = Clock::now();
        indexed += Seconds(start, indexDone);
        walked += Seconds(indexDone, walkDone);
        state.SetIterationTime(Seconds(start, indexDone));
    }
    const double lookups = static_cast<double>(state.iterations() * ServerObjectCount);
    state.counters["index_ns_per_lookup"] = indexed * 1e9 / lookups;
    state.counters["walk_ns_per_lookup"] = walked * 1e9 / lookups;
    state.counters["walk_over_index"] = walked / indexed;
    ResetWorldModel();
}

} // namespace

BENCHMARK(BM_StaticsThroughPoolVersusHeap)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindObjectBySerialVersusWalk)->UseManualTime()->Unit(benchmark::kMillisecond);
