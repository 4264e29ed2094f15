/*
 * Checks that ScaleThumb maps a position onto rows 0 to n - 1 as position * n / range, rounded
 * down, with 0 when range or n is 0, even where the product exceeds 32 bits.
 */
#include "ui/scroll_mapping.h"

#include <gtest/gtest.h>

#include <climits>

TEST(ScaleThumb, MapsOntoTheRowsAndNeverDividesByZero) {
    struct Case {
        int32_t position, range, n, row;
    };
    const Case cases[] = {
        {0, 100, 10, 0},
        {50, 100, 10, 5},
        {99, 100, 10, 9},
        {100, 100, 10, 9},
        {500, 100, 10, 9},
        {-5, 100, 10, 0},
        {7, 0, 10, 0},
        {7, 100, 0, 0},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX - 1},
        {INT_MAX / 2, INT_MAX, 1000, 499},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScaleThumb(c.position, c.range, c.n), c.row) << c.position << " " << c.range << " " << c.n;
    }
}
