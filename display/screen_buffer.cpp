#include "display/screen_buffer.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "display/display_geometry.h"
#include "display/save_buffer.h"
#include "display/view_geometry.h"
#include "display/view_redraws.h"
#include "settings/option_values.h"

#include <algorithm>

namespace {

int64_t Modulo(int64_t value, int64_t divisor) {
    return ((value % divisor) + divisor) % divisor;
}

ScreenBufferState& Storage() {
    return ContextObject<ScreenBufferState>();
}

// True while every pixel is known to be 0: from a whole clear until the buffer is next handed out
// for writing. Full redraws are asked for many times between two frames (every window closed, the
// view reset, the map changed); the clear they all need is then done once.
struct BlankScreenBuffer {
    bool known = true;
};

bool& KnownBlank() {
    return ContextObject<BlankScreenBuffer>().known;
}

} // namespace

ScreenBufferState& ScreenBuffer() {
    KnownBlank() = false;
    return Storage();
}

const ScreenBufferState& ReadScreenBuffer() {
    return Storage();
}

void MarkScreenBufferDrawn() {
    KnownBlank() = false;
}

void CreateScreenBuffer() {
    ScreenBufferState& buffer = Storage();
    Size& area = TheDisplayGeometry().GameAreaSize;
    area.width = std::max(area.width, GetViewWidth());
    area.height = std::max(area.height, GetViewHeight());
    buffer.width = area.width;
    buffer.height = area.height;
    buffer.layout = TheOptionValues().use565 ? PixelLayout::Rgb565 : PixelLayout::Rgb555;
    const auto count = static_cast<size_t>(buffer.width) * static_cast<size_t>(buffer.height);
    // Entering the world makes the buffer again at the same size: the allocation is kept then, and
    // given back only when the size changes.
    if (buffer.pixels.size() != count) {
        FreeScreenBuffer();
    }
    if (buffer.pixels.size() != count || !KnownBlank()) {
        buffer.pixels.assign(count, 0);
        KnownBlank() = true;
    }

    // The save buffer only ever grows; a fresh window list may have made it smaller again.
    std::vector<uint16_t>& saved = SaveBuffer();
    if (saved.size() < count) {
        saved.assign(count, 0);
    }
    CallHook(&ViewRedraws::clearFullRedrawPending);
    CallHook(&ViewRedraws::requestFullRedraw);
}

void FreeScreenBuffer() {
    ScreenBufferState& buffer = ScreenBuffer();
    buffer.pixels.clear();
    buffer.pixels.shrink_to_fit();
}

void ClearWorldBuffer() {
    if (KnownBlank()) {
        return;
    }
    std::vector<uint16_t>& pixels = Storage().pixels;
    std::fill(pixels.begin(), pixels.end(), 0);
    KnownBlank() = true;
}

void ClearWorldBufferBand() {
    ScreenBufferState& buffer = ScreenBuffer();
    if (!buffer.Exists()) {
        return;
    }
    const int64_t total = buffer.PixelCount();
    const int64_t rowWidth = std::min<int64_t>(GetViewWidth(), buffer.width);
    const int64_t rows = std::min<int64_t>(GetViewHeight(), buffer.height);
    int64_t position = Modulo(TheDisplayGeometry().ScreenRingStart, total);
    for (int64_t row = 0; row < rows; ++row) {
        const int64_t first = std::min(rowWidth, total - position);
        std::fill_n(buffer.pixels.begin() + position, first, 0);
        std::fill_n(buffer.pixels.begin(), rowWidth - first, 0);
        position += buffer.width;
        if (position >= total) {
            position -= total;
        }
    }
}

int32_t PresentStartOffset() {
    const ScreenBufferState& buffer = ReadScreenBuffer();
    if (!buffer.Exists()) {
        return 0;
    }
    const DisplayGeometry& geometry = TheDisplayGeometry();
    const int64_t start = static_cast<int64_t>(geometry.ScreenRingStart) -
                          static_cast<int64_t>(buffer.width) * geometry.GameAreaOffset.y -
                          geometry.GameAreaOffset.x;
    return static_cast<int32_t>(Modulo(start, buffer.PixelCount()));
}

void CopyRows(uint16_t* destination, const uint16_t* source, int32_t screenWidth, int32_t destinationStart,
              int32_t sourceStart, int32_t destinationPitch, int32_t count) {
    int64_t copied = 0;
    while (copied < count) {
        const int64_t position = destinationStart + copied;
        const int64_t row = position / screenWidth;
        const int64_t column = position % screenWidth;
        const int64_t run = std::min<int64_t>(count - copied, screenWidth - column);
        std::copy_n(source + sourceStart + copied, run, destination + row * destinationPitch + column);
        copied += run;
    }
}
