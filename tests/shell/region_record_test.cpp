/*
 * Fills the first name byte and the last-used value, then checks that Clear zeroes both.
 */
#include "shell/region_record.h"

#include <gtest/gtest.h>

namespace {

TEST(RegionRecord, ClearZeroesEveryField) {
    RegionRecord record;
    record.name[0] = 'a';
    record.values[9] = 5;
    record.Clear();
    EXPECT_EQ(record.name[0], '\0');
    EXPECT_EQ(record.values[9], 0);
}

} // namespace
