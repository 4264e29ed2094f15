#pragma once

#include <cstdint>

// A thumb or bar position mapped onto n rows: position x n / range, computed in 64 bits and kept
// between the first and the last row. A range or a row count of 0 gives the first row, so no
// window divides by zero when its list or its track is empty.
int32_t ScaleThumb(int32_t position, int32_t range, int32_t n);
