#pragma once

#include <cstdint>

// A number that changes whenever the mapped Unicode fonts may have changed (loaded, or forgotten so
// that the next use loads them again): what keeps a measurement remembered across calls honest.
uint64_t UnicodeFontGeneration();
