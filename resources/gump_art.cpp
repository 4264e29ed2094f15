#include "resources/gump_art.h"

#include "resources/gump_art_record.h"
#include "resources/indexed_records.h"
#include "settings/option_values.h"
#include "gfx/pixel_layout.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr uint16_t RotatedMark = 0x8000;

struct Target {
    uint16_t* pixels;
    int32_t width;
    int32_t height;
};

// The columns and rows of a width x height block at (x, y) that fall inside both the clip rectangle
// and the target, in block coordinates; 64-bit so that far-away positions never wrap around.
struct VisiblePart {
    int64_t firstColumn = 0, endColumn = 0, firstRow = 0, endRow = 0;
    bool IsEmpty() const { return firstColumn >= endColumn || firstRow >= endRow; }
};

VisiblePart FindVisiblePart(const ClipRect& clip, const Target& target, int32_t x, int32_t y, int32_t width,
                            int32_t height) {
    if (target.pixels == nullptr || target.width <= 0 || target.height <= 0) {
        return {};
    }
    const int64_t left = std::max<int64_t>(clip.left, 0);
    const int64_t top = std::max<int64_t>(clip.top, 0);
    const int64_t right = std::min<int64_t>(clip.right, target.width);
    const int64_t bottom = std::min<int64_t>(clip.bottom, target.height);
    VisiblePart part;
    part.firstColumn = std::max<int64_t>(left - x, 0);
    part.endColumn = std::min<int64_t>(right - x, width);
    part.firstRow = std::max<int64_t>(top - y, 0);
    part.endRow = std::min<int64_t>(bottom - y, height);
    return part;
}

// rowAt(row) gives the row's width pixels, or null to leave that row out.
template <typename RowAt>
void PaintRows(SpanPainter painter, const ClipRect& clip, int32_t x, int32_t y, int32_t width, int32_t height,
               const Target& target, bool convert565, RowAt&& rowAt) {
    const VisiblePart part = FindVisiblePart(clip, target, x, y, width, height);
    if (part.IsEmpty()) {
        return;
    }
    const auto count = static_cast<int32_t>(part.endColumn - part.firstColumn);
    for (int64_t row = part.firstRow; row < part.endRow; ++row) {
        const uint16_t* source = rowAt(static_cast<int32_t>(row));
        if (source == nullptr) {
            continue;
        }
        source += part.firstColumn;
        uint16_t* destination = target.pixels + (y + row) * target.width + x + part.firstColumn;
        painter(destination, source, count);
        if (convert565) {
            for (int32_t i = 0; i < count; ++i) {
                if (source[i] != 0) {
                    destination[i] = Convert555To565(destination[i]);
                }
            }
        }
    }
}

// pixelAt(column, row) gives the block's pixel; the turned block covers height x width for odd turns.
template <typename PixelAt>
void PaintTurned(SpanPainter painter, const ClipRect& clip, int32_t x, int32_t y, int32_t width,
                 int32_t height, const Target& target, int32_t turn, PixelAt&& pixelAt) {
    const bool sideways = (turn & 1) != 0;
    const int32_t coverWidth = sideways ? height : width;
    const int32_t coverHeight = sideways ? width : height;
    const VisiblePart part = FindVisiblePart(clip, target, x, y, coverWidth, coverHeight);
    if (part.IsEmpty()) {
        return;
    }
    for (int64_t row = part.firstRow; row < part.endRow; ++row) {
        uint16_t* destinationRow = target.pixels + (y + row) * target.width + x;
        for (int64_t column = part.firstColumn; column < part.endColumn; ++column) {
            const auto c = static_cast<int32_t>(column);
            const auto r = static_cast<int32_t>(row);
            uint16_t pixel = 0;
            switch (turn) {
            case 1:
                pixel = pixelAt(width - 1 - r, c);
                break;
            case 2:
                pixel = pixelAt(width - 1 - c, height - 1 - r);
                break;
            case 3:
                pixel = pixelAt(r, height - 1 - c);
                break;
            default:
                pixel = pixelAt(c, r);
                break;
            }
            painter(destinationRow + column, &pixel, 1);
        }
    }
}

} // namespace

void DrawGumpArtRecord(SpanPainter painter, const GumpArtRecord& record, const ClipRect& clip, int32_t x,
                       int32_t y, uint16_t* buffer, int32_t bufferWidth, int32_t bufferHeight) {
    const Target target{buffer, bufferWidth, bufferHeight};
    if (!record.IsDrawable()) {
        return;
    }
    std::array<uint16_t, MaxGumpArtWidth> row{};
    const ScopedPainterLayout layout(PixelLayout::Rgb555);
    PaintRows(painter, clip, x, y, record.width, record.height, target, TheOptionValues().use565,
              [&](int32_t r) { return record.ExpandRow(r, row.data()) ? row.data() : nullptr; });
}

bool GetGumpArtSize(int32_t id, int32_t* width, int32_t* height) {
    int32_t length = 0;
    int32_t extra = 0;
    const bool exists = GetIndexedRecord(GumpArtIndexFile, GumpArtDataFile, id, &length, &extra) != nullptr;
    const auto size = static_cast<uint32_t>(extra);
    if (width != nullptr) {
        *width = exists ? static_cast<int32_t>(size >> 16) : 0;
    }
    if (height != nullptr) {
        *height = exists ? static_cast<int32_t>(size & 0xFFFF) : 0;
    }
    return exists;
}

void DrawGumpArt(SpanPainter painter, int32_t id, int32_t x, int32_t y, uint16_t* buffer, int32_t bufferWidth,
                 int32_t bufferHeight) {
    DrawGumpArtRecord(painter, FindGumpArtRecord(id), {0, 0, bufferWidth, bufferHeight}, x, y, buffer,
                      bufferWidth, bufferHeight);
}

void DrawGumpArtClipped(SpanPainter painter, int32_t id, const ClipRect& clip, int32_t x, int32_t y,
                        uint16_t* buffer, int32_t bufferWidth, int32_t bufferHeight) {
    DrawGumpArtRecord(painter, FindGumpArtRecord(id), clip, x, y, buffer, bufferWidth, bufferHeight);
}

void DrawGumpArtRotated(SpanPainter painter, int32_t id, const ClipRect& clip, int32_t x, int32_t y,
                        uint16_t* buffer, int32_t bufferWidth, int32_t bufferHeight, int32_t turn) {
    const GumpArtRecord record = FindGumpArtRecord(id);
    if (!record.IsDrawable()) {
        return;
    }
    // The whole piece, every visible colour marked with bit 15; malformed rows stay transparent.
    const auto width = static_cast<size_t>(record.width);
    std::vector<uint16_t> pixels(width * static_cast<size_t>(record.height), 0);
    std::array<uint16_t, MaxGumpArtWidth> row{};
    for (int32_t r = 0; r < record.height; ++r) {
        if (record.ExpandRow(r, row.data())) {
            std::transform(row.begin(), row.begin() + record.width, pixels.begin() + r * width,
                           [](uint16_t p) { return p != 0 ? static_cast<uint16_t>(p | RotatedMark) : p; });
        }
    }
    const Target target{buffer, bufferWidth, bufferHeight};
    const ScopedPainterLayout layout(PixelLayout::Rgb555);
    if ((turn & 3) == 0) {
        PaintRows(painter, clip, x, y, record.width, record.height, target, false,
                  [&](int32_t r) { return pixels.data() + r * width; });
        return;
    }
    PaintTurned(painter, clip, x, y, record.width, record.height, target, turn & 3,
                [&](int32_t column, int32_t r) { return pixels[r * width + static_cast<size_t>(column)]; });
}

void BlitPixelRows(SpanPainter painter, const uint16_t* source, int32_t sourceWidth, int32_t sourceHeight,
                   int32_t x, int32_t y, uint16_t* buffer, int32_t bufferWidth, int32_t bufferHeight) {
    BlitPixelRowsClipped(painter, source, {0, 0, bufferWidth, bufferHeight}, sourceWidth, sourceHeight, x, y,
                         buffer, bufferWidth, bufferHeight);
}

void BlitPixelRowsClipped(SpanPainter painter, const uint16_t* source, const ClipRect& clip,
                          int32_t sourceWidth, int32_t sourceHeight, int32_t x, int32_t y, uint16_t* buffer,
                          int32_t bufferWidth, int32_t bufferHeight) {
    if (source == nullptr || sourceWidth <= 0 || sourceHeight <= 0) {
        return;
    }
    PaintRows(painter, clip, x, y, sourceWidth, sourceHeight, {buffer, bufferWidth, bufferHeight}, false,
              [&](int32_t r) { return source + static_cast<size_t>(r) * static_cast<size_t>(sourceWidth); });
}

void BlitPixelRowsRotated(SpanPainter painter, const uint16_t* source, const ClipRect& clip,
                          int32_t sourceWidth, int32_t sourceHeight, int32_t x, int32_t y, uint16_t* buffer,
                          int32_t bufferWidth, int32_t bufferHeight, int32_t turn) {
    if (source == nullptr || sourceWidth <= 0 || sourceHeight <= 0) {
        return;
    }
    const auto width = static_cast<size_t>(sourceWidth);
    PaintTurned(painter, clip, x, y, sourceWidth, sourceHeight, {buffer, bufferWidth, bufferHeight}, turn & 3,
                [&](int32_t column, int32_t r) { return source[static_cast<size_t>(r) * width + column]; });
}

uint16_t GetGumpArtPixel(int32_t id, int32_t x, int32_t y) {
    const uint16_t colour = FindGumpArtRecord(id).PixelAt(x, y);
    return TheOptionValues().use565 && colour != 0 ? Convert555To565(colour) : colour;
}
