/*
 * Checks the conversion of radians and of screen deltas to angle steps, 256 to a full turn.
 */
#include "core/angle_index.h"

#include <gtest/gtest.h>

#include <numbers>

TEST(AngleIndex, QuarterAndFullTurnsTruncateToWholeSteps) {
    EXPECT_EQ(RadiansToAngleIndex(std::numbers::pi_v<float> / 2), 64);
    EXPECT_EQ(RadiansToAngleIndex(2 * std::numbers::pi_v<float>), 256);
    // A negative angle keeps its sign and is not wrapped into 0 to 255: a quarter turn back is
    // -64, not 192.
    EXPECT_EQ(RadiansToAngleIndex(-std::numbers::pi_v<float> / 2), -64);
    EXPECT_EQ(RadiansToAngleIndex(0.0f), 0);
}

TEST(AngleIndex, DirectionPointsUpTheScreenAtZero) {
    struct Case {
        int dx, dy, expected;
    };
    // y grows downward: straight up is 0, right is 64, down is 128, left is 192, up-left wraps below 0.
    const Case cases[] = {{0, -1, 0}, {1, 0, 64}, {0, 1, 128}, {-1, 0, 192}, {1, -1, 32}, {-1, -1, -32}};
    for (const Case& c : cases)
        EXPECT_EQ(DirectionFromDelta(10, 10, 10 + c.dx, 10 + c.dy), c.expected) << c.dx << "," << c.dy;
}
