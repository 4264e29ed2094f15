/*
 * Cuts a screen rectangle wherever its pixels would run past the end of the ring buffer, and gives
 * each piece a base offset that turns its screen coordinates straight into buffer indices.
 */
#include "ui/ring_split.h"

std::vector<RingPiece> SplitAtRingWrap(const Rect& rect, int32_t width, int32_t height, int32_t ringStart) {
    std::vector<RingPiece> pieces;
    if (rect.IsEmpty() || width <= 0 || height <= 0) {
        return pieces;
    }
    const int64_t total = static_cast<int64_t>(width) * height;
    // The second modulo brings a negative start into range too: with a total of 40, -5 becomes 35.
    const int64_t start = ((ringStart % total) + total) % total;
    const int64_t beforeBase = start;
    const int64_t afterBase = start - total;
    if (start == 0) {
        pieces.push_back({rect, beforeBase});
        return pieces;
    }
    // The first screen pixel whose ring index wraps to the buffer's start.
    const int64_t wrap = total - start;
    // In a 10 x 4 screen starting at 13, wrap is 27, so the wrap point is row 2, column 7; there
    // afterBase, -27, gives index 0.
    const int32_t wrapRow = static_cast<int32_t>(wrap / width);
    const int32_t wrapColumn = static_cast<int32_t>(wrap % width);
    const int64_t first = static_cast<int64_t>(rect.top) * width + rect.left;
    const int64_t last = static_cast<int64_t>(rect.bottom - 1) * width + rect.right - 1;
    auto add = [&](Rect piece, int64_t base) {
        if (!piece.IsEmpty()) {
            pieces.push_back({piece, base});
        }
    };
    if (last < wrap) {
        add(rect, beforeBase);
    } else if (first >= wrap) {
        add(rect, afterBase);
    } else if (rect.left < wrapColumn && wrapColumn < rect.right) {
        // The wrap column cuts through the rectangle: in wrapRow the columns left of it still read
        // the buffer's tail, the others already its start.
        add({rect.left, rect.top, wrapColumn, wrapRow + 1}, beforeBase);
        add({wrapColumn, rect.top, rect.right, wrapRow}, beforeBase);
        add({wrapColumn, wrapRow, rect.right, rect.bottom}, afterBase);
        add({rect.left, wrapRow + 1, wrapColumn, rect.bottom}, afterBase);
    } else if (wrapColumn <= rect.left) {
        add({rect.left, rect.top, rect.right, wrapRow}, beforeBase);
        add({rect.left, wrapRow, rect.right, rect.bottom}, afterBase);
    } else {
        add({rect.left, rect.top, rect.right, wrapRow + 1}, beforeBase);
        add({rect.left, wrapRow + 1, rect.right, rect.bottom}, afterBase);
    }
    return pieces;
}
