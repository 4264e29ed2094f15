/*
 * Stores signed light pictures through an IndexWriter and makes round test lights. Add takes the
 * size as given, so values should hold width * height entries.
 */
#include "testkit/light_writer.h"

#include <algorithm>
#include <cmath>

namespace testkit {

void LightWriter::Add(int32_t id, int32_t width, int32_t height, const std::vector<int8_t>& values) {
    std::vector<uint8_t> bytes(values.size());
    std::transform(values.begin(), values.end(), bytes.begin(),
                   [](int8_t v) { return static_cast<uint8_t>(v); });
    // Width sits in the low 16 bits and height in the high: 44 x 32 gives 2097196.
    index_.Add(
        id, std::move(bytes),
        static_cast<int32_t>((static_cast<uint32_t>(width) & 0xFFFF) | static_cast<uint32_t>(height) << 16));
}

void LightWriter::Write(const std::filesystem::path& folder) const {
    index_.Write(folder / "lightidx.mul", folder / "light.mul");
}

std::vector<int8_t> RadialLight(int32_t size, int32_t strength) {
    std::vector<int8_t> values;
    const double middle = (size - 1) / 2.0;
    for (int32_t y = 0; y < size; ++y) {
        for (int32_t x = 0; x < size; ++x) {
            // Corners lie beyond 1 and are clamped to 0 below. Size 3 with strength 30 gives 30 in
            // the middle, 10 at the sides and 2 in the corners.
            const double distance = std::hypot(x - middle, y - middle) / (size / 2.0);
            values.push_back(static_cast<int8_t>(std::lround(std::max(0.0, 1.0 - distance) * strength)));
        }
    }
    return values;
}

} // namespace testkit
