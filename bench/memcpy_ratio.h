#pragma once

#include <benchmark/benchmark.h>
#include <string>

// The side-by-side counters of a benchmark timed beside memcpy in the same run: both rates in
// millions of units per second, and their ratio (1.0 = as fast as copying memory).
inline void ReportBesideMemcpy(benchmark::State& state, const std::string& rateName, double subjectUnits,
                               double subjectSeconds, double copyUnits, double copySeconds) {
    const double subjectRate = subjectUnits / subjectSeconds / 1e6;
    const double copyRate = copyUnits / copySeconds / 1e6;
    state.counters[rateName] = subjectRate;
    state.counters["memcpy_" + rateName] = copyRate;
    state.counters["ratio_to_memcpy"] = subjectRate / copyRate;
}
