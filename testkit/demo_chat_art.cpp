#include "testkit/demo_chat_art.h"

#include "testkit/demo_art_paint.h"

#include <cstdint>
#include <cstdlib>

namespace testkit {

namespace {

constexpr int Width = 44;
constexpr int Height = 34;

const uint16_t Outline = Rgb(3, 3, 2);
const uint16_t Bubble = Rgb(26, 24, 19);
const uint16_t Lines = Rgb(9, 8, 6);
const uint16_t Mark = Rgb(31, 6, 4);
const uint16_t MarkEdge = Rgb(31, 27, 8);

// A rounded bubble over a tail at its bottom left, with three lines of "text"; transparent around.
uint16_t BubblePixel(int x, int y) {
    const int bodyBottom = 25;
    const bool inBody = x >= 2 && x < Width - 2 && y >= 2 && y < bodyBottom &&
                        !((x < 5 || x >= Width - 5) && (y < 5 || y >= bodyBottom - 3));
    const bool inTail = y >= bodyBottom && y < Height - 1 && x >= 8 && x < 8 + (Height - 1 - y);
    if (!inBody && !inTail) {
        return 0;
    }
    const bool edge = inBody ? (x == 2 || x == Width - 3 || y == 2 || y == bodyBottom - 1) : x == 8;
    if (edge) {
        return Outline;
    }
    const bool line = (y == 9 || y == 14 || y == 19) && x >= 8 && x < Width - 8 - (y == 19 ? 10 : 0);
    return line ? Lines : Bubble;
}

// The chat prompt's OK button, as its close button is drawn: a small square, here with a tick.
uint16_t OkPixel(int x, int y, bool pressed) {
    const int edge = EdgeDistance(x, y, 14, 14);
    if (edge == 0) {
        return Outline;
    }
    const bool tick = (x >= 3 && x <= 5 && y == x + 3) || (x >= 5 && x <= 10 && y == 13 - x);
    if (tick) {
        return pressed ? Bubble : Outline;
    }
    return pressed ? Lines : Bubble;
}

} // namespace

void AddDemoChatArt(IndexWriter& gumps) {
    AddPaintedArt(gumps, 2714, 14, 14, [](int x, int y) { return OkPixel(x, y, false); });
    AddPaintedArt(gumps, 2715, 14, 14, [](int x, int y) { return OkPixel(x, y, true); });
    AddPaintedArt(gumps, 2642, Width, Height, BubblePixel);
    AddPaintedArt(gumps, 2643, Width, Height, [](int x, int y) {
        // A round badge at the top right tells a private line waits.
        const int dx = x - (Width - 8), dy = y - 7;
        const int distance = dx * dx + dy * dy;
        if (distance <= 20) {
            return Mark;
        }
        if (distance <= 30) {
            return MarkEdge;
        }
        return BubblePixel(x, y);
    });
}

} // namespace testkit
