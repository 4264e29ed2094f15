/*
 * Turns colours into linear light and compares their brightness.
 */
#include "testkit/colour_contrast.h"

#include <algorithm>
#include <cmath>

namespace testkit {

double RelativeLuminance(uint16_t colour) {
    const auto channel = [](int value) {
        const double level = value / 31.0;
        return level <= 0.03928 ? level / 12.92 : std::pow((level + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour >> 10 & 31) + 0.7152 * channel(colour >> 5 & 31) +
           0.0722 * channel(colour & 31);
}

double ContrastRatio(uint16_t first, uint16_t second) {
    const double one = RelativeLuminance(first), other = RelativeLuminance(second);
    // Lighter over darker makes the argument order irrelevant; the added 0.05 keeps the divisor
    // above zero, so white on black gives 1.05 / 0.05 = 21.
    return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

} // namespace testkit
