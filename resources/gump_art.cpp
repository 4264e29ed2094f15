/*
 * Draws run-length interface art and plain pixel blocks, straight or in quarter turns. The public
 * functions come in two families, one drawing on a given Painter and one wrapping a raw buffer in
 * a temporary Painter, and both feed the same templates. Art goes from an id to a record, then row
 * by row through ExpandRow into a span routine; turned art is first expanded whole, because a
 * turned row reads across many source rows. Art is drawn under a 555 layout held for the duration
 * of the call, while plain blocks keep the layout that is set.
 */
#include "resources/gump_art.h"

#include "core/missing_resources.h"
#include "gfx/pixel_layout.h"
#include "resources/gump_art_record.h"
#include "resources/indexed_records.h"
#include "settings/option_values.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr uint16_t RotatedMark = 0x8000;

Painter BufferPainter(uint16_t* buffer, int32_t bufferWidth, int32_t bufferHeight, const Rect& clip) {
    // The last value is the stride: the buffer's rows follow each other without a gap.
    Painter painter({buffer, bufferWidth, bufferHeight, bufferWidth});
    painter.SetClip(clip);
    return painter;
}

// rowAt(row) gives the row's width pixels, or null to leave that row out.
template <typename Routine, typename RowAt>
void PaintRows(const Painter& painter, Routine span, int32_t x, int32_t y, int32_t width, int32_t height,
               bool convert565, RowAt&& rowAt) {
    // The visible part is in the block's own coordinates. A block 100 wide at x = -30, with the
    // clip starting at 0 and wide enough, gives left 30, right 100 and a count of 70.
    const Rect part = painter.VisiblePart(x, y, width, height);
    if (part.IsEmpty()) {
        return;
    }
    const int32_t count = part.Width();
    const ptrdiff_t stride = painter.Target().stride;
    // The sums are made in 64 bits so that a position near the int32_t limits cannot overflow.
    uint16_t* const first = painter.PixelAt(int64_t{x} + part.left, int64_t{y} + part.top);
    for (int32_t row = part.top; row < part.bottom; ++row) {
        // Asked for visible rows only, so hidden rows are never expanded. The pointer has to stay
        // valid until the conversion below has read it again.
        const uint16_t* source = rowAt(row);
        if (source == nullptr) {
            continue;
        }
        source += part.left;
        uint16_t* destination = first + (row - part.top) * stride;
        span(destination, source, count);
        if (convert565) {
            for (int32_t i = 0; i < count; ++i) {
                // Only pixels this piece has colour for are converted. Under a transparent source
                // pixel lies earlier content, which must not be converted by this draw.
                if (source[i] != 0) {
                    destination[i] = Convert555To565(destination[i]);
                }
            }
        }
    }
}

// pixelAt(column, row) gives the block's pixel; the turned block covers height x width for odd turns.
template <typename Routine, typename PixelAt>
void PaintTurned(const Painter& painter, Routine span, int32_t x, int32_t y, int32_t width, int32_t height,
                 int32_t turn, PixelAt&& pixelAt) {
    // An odd turn swaps the sides: a block 3 wide and 2 high covers 2 x 3 pixels, and the clip has
    // to be applied to that turned area.
    const bool sideways = (turn & 1) != 0;
    const int32_t coverWidth = sideways ? height : width;
    const int32_t coverHeight = sideways ? width : height;
    const Rect part = painter.VisiblePart(x, y, coverWidth, coverHeight);
    if (part.IsEmpty()) {
        return;
    }
    for (int32_t r = part.top; r < part.bottom; ++r) {
        for (int32_t c = part.left; c < part.right; ++c) {
            uint16_t pixel = 0;
            // Each case maps a target pixel back to its source. For a block 3 wide and 2 high, the
            // target's top left pixel comes from (2, 0) for turn 1, from (2, 1) for turn 2 and
            // from (0, 1) for turn 3.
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
            // One pixel at a time, because neighbours in a turned row are not neighbours in source
            // order.
            span(painter.PixelAt(int64_t{x} + c, int64_t{y} + r), &pixel, 1);
        }
    }
}

// One row buffer serves all rows in turn. FromBytes refuses records wider than MaxGumpArtWidth, so
// an expanded row fits. When ExpandRow fails, the null pointer makes PaintRows skip the row, and
// whatever was partly written is never drawn.
template <typename Routine>
void DrawRecordThrough(const Painter& painter, Routine span, const GumpArtRecord& record, int32_t x,
                       int32_t y) {
    std::array<uint16_t, MaxGumpArtWidth> row{};
    PaintRows(painter, span, x, y, record.width, record.height, TheOptionValues().use565,
              [&](int32_t r) { return record.ExpandRow(r, row.data()) ? row.data() : nullptr; });
}

template <typename Routine>
void DrawRotatedThrough(const Painter& painter, Routine span, const GumpArtRecord& record, int32_t x,
                        int32_t y, int32_t turn) {
    // The whole piece, every visible colour marked with bit 15; malformed rows stay transparent.
    const auto width = static_cast<size_t>(record.width);
    std::vector<uint16_t> pixels(width * static_cast<size_t>(record.height), 0);
    std::array<uint16_t, MaxGumpArtWidth> row{};
    for (int32_t r = 0; r < record.height; ++r) {
        // A failed row may be partly written in the row buffer, so it is copied only on success;
        // otherwise the zeros set at the start remain.
        if (record.ExpandRow(r, row.data())) {
            // Colour 0x1234 becomes 0x9234, while 0 stays 0 and so remains transparent.
            std::transform(row.begin(), row.begin() + record.width, pixels.begin() + r * width,
                           [](uint16_t p) { return p != 0 ? static_cast<uint16_t>(p | RotatedMark) : p; });
        }
    }
    // Only the low two bits of turn count, so 4 draws like 0 and -1 like 3. An unturned piece can
    // go out in whole row spans, and is passed on without the 565 conversion.
    if ((turn & 3) == 0) {
        PaintRows(painter, span, x, y, record.width, record.height, false,
                  [&](int32_t r) { return pixels.data() + r * width; });
        return;
    }
    PaintTurned(painter, span, x, y, record.width, record.height, turn & 3,
                [&](int32_t column, int32_t r) { return pixels[r * width + static_cast<size_t>(column)]; });
}

// Turn 0 is handled by the default case of PaintTurned, so an unturned block is drawn here pixel
// by pixel too. Unlike rotated art, the pixels are not marked with bit 15.
template <typename Routine>
void BlitTurnedThrough(const Painter& painter, Routine span, const ConstBitmap16View& source, int32_t x,
                       int32_t y, int32_t turn) {
    if (source.IsEmpty()) {
        return;
    }
    PaintTurned(painter, span, x, y, source.width, source.height, turn & 3,
                [&](int32_t column, int32_t r) { return source.Row(r)[column]; });
}

// The record of a piece a window draws or lays out; its absence is reported.
GumpArtRecord AskedForRecord(int32_t id) {
    GumpArtRecord record = FindGumpArtRecord(id);
    // A record that exists but has no drawable size is reported like a missing one. A negative id
    // is not reported.
    if (!record.IsDrawable() && id >= 0) {
        NoteMissingResource(ResourceKind::GumpArt, id);
    }
    return record;
}

} // namespace

void DrawGumpArtRecord(Painter& painter, SpanRoutine routine, const GumpArtRecord& record, int32_t x,
                       int32_t y) {
    if (!record.IsDrawable()) {
        return;
    }
    // Lives until the function returns, so both Bind and the drawing run under the 555 layout.
    const ScopedPainterLayout layout(painter, PixelLayout::Rgb555);
    DrawRecordThrough(painter, painter.Bind(routine), record, x, y);
}

void DrawGumpArtRecord(SpanPainter painter, const GumpArtRecord& record, const ClipRect& clip, int32_t x,
                       int32_t y, uint16_t* buffer, int32_t bufferWidth, int32_t bufferHeight) {
    if (!record.IsDrawable()) {
        return;
    }
    // No painter is named here because the span painter works on the default painter state, not on
    // that of the temporary buffer painter.
    const ScopedPainterLayout layout(PixelLayout::Rgb555);
    DrawRecordThrough(BufferPainter(buffer, bufferWidth, bufferHeight, clip), painter, record, x, y);
}

bool GumpArtExists(int32_t id) {
    int32_t length = 0;
    int32_t extra = 0;
    // Asks the index directly and reports nothing when the piece is missing, unlike
    // GetGumpArtSize.
    return GetIndexedRecord(GumpArtIndexFile, GumpArtDataFile, id, &length, &extra) != nullptr;
}

bool GetGumpArtSize(int32_t id, int32_t* width, int32_t* height) {
    int32_t length = 0;
    int32_t extra = 0;
    const bool exists = GetIndexedRecord(GumpArtIndexFile, GumpArtDataFile, id, &length, &extra) != nullptr;
    if (!exists && id >= 0) {
        NoteMissingResource(ResourceKind::GumpArt, id);
    }
    // An extra value of 0x00C80064 means 200 wide and 100 high. Unsigned, so that a width with its
    // top bit set is not sign-extended by the shift. The drawing limit MaxGumpArtWidth is not
    // applied here.
    const auto size = static_cast<uint32_t>(extra);
    // Either pointer may be null when the caller wants only one side or just the answer.
    if (width != nullptr) {
        *width = exists ? static_cast<int32_t>(size >> 16) : 0;
    }
    if (height != nullptr) {
        *height = exists ? static_cast<int32_t>(size & 0xFFFF) : 0;
    }
    return exists;
}

void DrawGumpArt(Painter& painter, SpanRoutine routine, int32_t id, int32_t x, int32_t y) {
    DrawGumpArtRecord(painter, routine, AskedForRecord(id), x, y);
}

void DrawGumpArtRotated(Painter& painter, SpanRoutine routine, int32_t id, int32_t x, int32_t y,
                        int32_t turn) {
    const GumpArtRecord record = AskedForRecord(id);
    if (!record.IsDrawable()) {
        return;
    }
    const ScopedPainterLayout layout(painter, PixelLayout::Rgb555);
    DrawRotatedThrough(painter, painter.Bind(routine), record, x, y, turn);
}

void BlitPixelRowsRotated(Painter& painter, SpanRoutine routine, const ConstBitmap16View& source, int32_t x,
                          int32_t y, int32_t turn) {
    // Sets no layout and converts nothing, so the source has to be in the format the painter is
    // already drawing.
    BlitTurnedThrough(painter, painter.Bind(routine), source, x, y, turn);
}

void DrawGumpArt(SpanPainter painter, int32_t id, int32_t x, int32_t y, uint16_t* buffer, int32_t bufferWidth,
                 int32_t bufferHeight) {
    // The clip is the whole buffer, so only the buffer's edges cut the piece.
    DrawGumpArtRecord(painter, AskedForRecord(id), {0, 0, bufferWidth, bufferHeight}, x, y, buffer,
                      bufferWidth, bufferHeight);
}

void DrawGumpArtClipped(SpanPainter painter, int32_t id, const ClipRect& clip, int32_t x, int32_t y,
                        uint16_t* buffer, int32_t bufferWidth, int32_t bufferHeight) {
    DrawGumpArtRecord(painter, AskedForRecord(id), clip, x, y, buffer, bufferWidth, bufferHeight);
}

void DrawGumpArtRotated(SpanPainter painter, int32_t id, const ClipRect& clip, int32_t x, int32_t y,
                        uint16_t* buffer, int32_t bufferWidth, int32_t bufferHeight, int32_t turn) {
    const GumpArtRecord record = AskedForRecord(id);
    if (!record.IsDrawable()) {
        return;
    }
    const ScopedPainterLayout layout(PixelLayout::Rgb555);
    DrawRotatedThrough(BufferPainter(buffer, bufferWidth, bufferHeight, clip), painter, record, x, y, turn);
}

void BlitPixelRows(SpanPainter painter, const uint16_t* source, int32_t sourceWidth, int32_t sourceHeight,
                   int32_t x, int32_t y, uint16_t* buffer, int32_t bufferWidth, int32_t bufferHeight) {
    BlitPixelRowsClipped(painter, source, {0, 0, bufferWidth, bufferHeight}, sourceWidth, sourceHeight, x, y,
                         buffer, bufferWidth, bufferHeight);
}

void BlitPixelRowsClipped(SpanPainter painter, const uint16_t* source, const ClipRect& clip,
                          int32_t sourceWidth, int32_t sourceHeight, int32_t x, int32_t y, uint16_t* buffer,
                          int32_t bufferWidth, int32_t bufferHeight) {
    // The source stride equals its width, so the rows have to be packed without gaps.
    BufferPainter(buffer, bufferWidth, bufferHeight, clip)
        .PaintBitmap(painter, {source, sourceWidth, sourceHeight, sourceWidth}, x, y);
}

void BlitPixelRowsRotated(SpanPainter painter, const uint16_t* source, const ClipRect& clip,
                          int32_t sourceWidth, int32_t sourceHeight, int32_t x, int32_t y, uint16_t* buffer,
                          int32_t bufferWidth, int32_t bufferHeight, int32_t turn) {
    BlitTurnedThrough(BufferPainter(buffer, bufferWidth, bufferHeight, clip), painter,
                      {source, sourceWidth, sourceHeight, sourceWidth}, x, y, turn);
}

uint16_t GetGumpArtPixel(int32_t id, int32_t x, int32_t y) {
    // Looked up without AskedForRecord, so testing a pixel of a missing piece reports nothing.
    // Each call walks the row's runs again from the start.
    const uint16_t colour = FindGumpArtRecord(id).PixelAt(x, y);
    return TheOptionValues().use565 && colour != 0 ? Convert555To565(colour) : colour;
}
