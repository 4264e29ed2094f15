#include "display/changed_areas.h"

#include <algorithm>
#include <cstring>

namespace {

bool BlockDiffers(const uint16_t* frame, const uint16_t* shown, int32_t width, int32_t left, int32_t right,
                  int32_t top, int32_t bottom) {
    const size_t bytes = static_cast<size_t>(right - left) * sizeof(uint16_t);
    for (int32_t y = top; y < bottom; ++y) {
        const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(left);
        if (std::memcmp(frame + at, shown + at, bytes) != 0) {
            return true;
        }
    }
    return false;
}

// Joins a band's run to a rectangle of the band above with the same columns, or starts one.
void AddRun(std::vector<platform::Rect>& areas, size_t bandAboveFirst, platform::Rect run) {
    for (size_t index = bandAboveFirst; index < areas.size(); ++index) {
        platform::Rect& above = areas[index];
        if (above.bottom == run.top && above.left == run.left && above.right == run.right) {
            above.bottom = run.bottom;
            return;
        }
    }
    areas.push_back(run);
}

} // namespace

std::vector<platform::Rect> ChangedAreas(std::span<const uint16_t> frame, std::span<const uint16_t> shown,
                                         int32_t width, int32_t height,
                                         std::span<const uint8_t> bandsToCompare) {
    if (width <= 0 || height <= 0) {
        return {};
    }
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (frame.size() < pixels || shown.size() != frame.size()) {
        return {{0, 0, width, height}};
    }
    const int32_t blocks = (width + ChangedBlockWidth - 1) / ChangedBlockWidth;
    std::vector<platform::Rect> areas;
    // Rectangles that reach the band being looked at start here; older ones ended above it.
    size_t reachingFirst = 0;
    for (int32_t top = 0; top < height; top += ChangedBlockHeight) {
        const int32_t bottom = std::min(top + ChangedBlockHeight, height);
        const size_t bandFirst = areas.size();
        const auto band = static_cast<size_t>(top / ChangedBlockHeight);
        const bool compared =
            bandsToCompare.empty() || (band < bandsToCompare.size() && bandsToCompare[band] != 0);
        int32_t runLeft = -1;
        for (int32_t block = 0; block <= blocks; ++block) {
            const int32_t left = std::min(block * ChangedBlockWidth, width);
            const bool changed = compared && block < blocks &&
                                 BlockDiffers(frame.data(), shown.data(), width, left,
                                              std::min(left + ChangedBlockWidth, width), top, bottom);
            if (changed && runLeft < 0) {
                runLeft = left;
            } else if (!changed && runLeft >= 0) {
                AddRun(areas, reachingFirst, {runLeft, top, left, bottom});
                runLeft = -1;
            }
        }
        // Rectangles that did not grow into this band end above it; keep them ahead of the ones
        // that did, so the next band only looks at those reaching it.
        const auto reaching =
            std::stable_partition(areas.begin() + static_cast<ptrdiff_t>(reachingFirst),
                                  areas.begin() + static_cast<ptrdiff_t>(bandFirst),
                                  [bottom](const platform::Rect& area) { return area.bottom != bottom; });
        reachingFirst = static_cast<size_t>(reaching - areas.begin());
    }
    return areas;
}
