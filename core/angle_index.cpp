/*
 * Converts directions to circle steps.
 */
#include "core/angle_index.h"

#include <cmath>

int RadiansToAngleIndex(float radians) {
    return static_cast<int>(radians * 128.0f * 0.31831724770174946f);
}

int DirectionFromDelta(int x1, int y1, int x2, int y2) {
    const float radians = std::atan2(static_cast<float>(y2 - y1), static_cast<float>(x2 - x1));
    // Straight up is -pi/2, step -64, which the offset turns into 0.
    return RadiansToAngleIndex(radians) + 64;
}
