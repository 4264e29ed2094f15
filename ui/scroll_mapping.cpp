/*
 * Maps a scroll position to a row; 100 of 100 over 8 rows computes 8, clamped to 7.
 */
#include "ui/scroll_mapping.h"

#include <algorithm>

int32_t ScaleThumb(int32_t position, int32_t range, int32_t n) {
    if (range <= 0 || n <= 0) {
        return 0;
    }
    const int64_t row = int64_t{position} * n / range;
    return static_cast<int32_t>(std::clamp<int64_t>(row, 0, n - 1));
}
