/*
 * Draws evenly spread numbers from one generator, seeded on first use.
 */
#include "core/random_number.h"

#include <random>

namespace {

std::mt19937& RandomGenerator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

} // namespace

int RandomBelow(int n) {
    // The distribution needs a range that is not reversed.
    if (n < 1) {
        return 0;
    }
    return std::uniform_int_distribution<int>(0, n - 1)(RandomGenerator());
}
