#pragma once

#include "gfx/painter.h"
#include "gfx/rle_drawing.h"
#include "gfx/span_painters.h"

#include <cstdint>
#include <span>

// The index and data files of interface art in the data-file table.
inline constexpr int32_t GumpArtIndexFile = 11;
inline constexpr int32_t GumpArtDataFile = 12;

// One interface-art record as the index gives it: the size from the entry's extra value and the
// record's bytes (height row offsets in 4-byte units, then rows of {u16 colour, u16 length} runs).
struct GumpArtRecord {
    int32_t width = 0;
    int32_t height = 0;
    std::span<const uint8_t> bytes;

    // Null width or height when the record is too short for its row table or too wide to draw.
    static GumpArtRecord FromBytes(std::span<const uint8_t> bytes, int32_t extra);
    bool IsDrawable() const { return width > 0 && height > 0; }

    // Expands row's runs into width pixels. False, with the row untouched or partly written, when the
    // row lies outside the record or its runs pass the width or the record's end.
    bool ExpandRow(int32_t row, uint16_t* pixels) const;
    // The colour at (x, y), 0 when transparent or outside; 0 too for a malformed row.
    uint16_t PixelAt(int32_t x, int32_t y) const;
};

// The record of piece id through the data-file layer; not drawable when missing.
GumpArtRecord FindGumpArtRecord(int32_t id);

// Draws a record at (x, y) through the painter, converted to 565 afterwards in 565 mode.
void DrawGumpArtRecord(Painter& painter, SpanRoutine routine, const GumpArtRecord& record, int32_t x,
                       int32_t y);
// The same into the buffer, cut to the clip rectangle and the buffer, with a span painter of the
// default painter state.
void DrawGumpArtRecord(SpanPainter painter, const GumpArtRecord& record, const ClipRect& clip, int32_t x,
                       int32_t y, uint16_t* buffer, int32_t bufferWidth, int32_t bufferHeight);
