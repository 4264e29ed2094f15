#pragma once

#include <cstdint>

inline constexpr int32_t DiffFacetCount = 5;

// The difference record counts the server announced for a facet (statics first, then map).
void SetDiffRecordCounts(int32_t facet, int32_t staticsCount, int32_t mapCount);
// Rebuilds the block-to-record maps from "stadifl%d.mul" and "mapdifl%d.mul".
void LoadMapDiffIndexes();
// The record of the facet's difference file that replaces the block, or -1.
int32_t GetStaticsDiffRecord(int32_t block, int32_t facet);
int32_t GetMapDiffRecord(int32_t block, int32_t facet);
