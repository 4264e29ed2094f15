#include "testkit/demo_journal_art.h"

#include "testkit/demo_art_label.h"
#include "testkit/demo_art_paint.h"

#include <cstdint>
#include <cstdlib>

namespace testkit {

namespace {

const uint16_t Dark = Rgb(3, 3, 2);
const uint16_t Brass = Rgb(24, 19, 8);
const uint16_t Shine = Rgb(30, 26, 14);
const uint16_t Paper = Rgb(28, 26, 21);
const uint16_t Ink = Rgb(6, 4, 3);
const uint16_t Wood = Rgb(11, 7, 3);
constexpr int SheetWidth = 304;
constexpr int SheetSide = 6;

// A brass plate with a bar near its bottom: the window folds away.
Paint MinimiseButton(int width, int height, uint16_t face) {
    return [=](int x, int y) {
        if (EdgeDistance(x, y, width, height) == 0) {
            return Dark;
        }
        const bool bar = y >= height - 5 && y <= height - 4 && x >= 6 && x < width - 6;
        return bar ? Dark : face;
    };
}

// Ridges across a plate: the handle that pulls the window's bottom edge.
Paint ResizeGrip(int width, int height, uint16_t face) {
    return [=](int x, int y) {
        if (EdgeDistance(x, y, width, height) == 0) {
            return Dark;
        }
        return y % 3 == 1 && x >= 3 && x < width - 3 ? Dark : face;
    };
}

// The folded journal: a small rolled sheet with a few lines of writing.
Paint FoldedJournal(int width, int height) {
    return [=](int x, int y) {
        const int edge = EdgeDistance(x, y, width, height);
        if (edge == 0) {
            return Dark;
        }
        if (x < 5 || x >= width - 5) {
            return Wood;
        }
        return y % 4 == 1 && x >= 9 && x < width - 9 ? Ink : Paper;
    };
}

// Paper between wooden sides, and along the bottom for the closing piece.
Paint Sheet(int width, int height, bool bottom) {
    return [=](int x, int y) {
        const bool side = x < SheetSide || x >= width - SheetSide;
        return side || (bottom && y >= height - SheetSide) ? Wood : Paper;
    };
}

// "JOURNAL" written across the top of the sheet over a rule.
Paint Title(int width, int height) {
    const Paint rule = [=](int, int y) { return y == height - 1 ? Ink : uint16_t{0}; };
    return WithLabel(rule, width, height - 1, "JOURNAL", Ink);
}

} // namespace

void AddDemoJournalArt(IndexWriter& gumps) {
    AddPaintedArt(gumps, 2080, SheetWidth, 80, Sheet(SheetWidth, 80, false));
    AddPaintedArt(gumps, 2081, SheetWidth, 60, Sheet(SheetWidth, 60, false));
    AddPaintedArt(gumps, 2082, SheetWidth, 60, Sheet(SheetWidth, 60, false));
    AddPaintedArt(gumps, 2083, SheetWidth, 40, Sheet(SheetWidth, 40, true));
    AddPaintedArt(gumps, 2090, 80, 12, Title(80, 12));
    AddPaintedArt(gumps, 2093, 26, 14, MinimiseButton(26, 14, Brass));
    AddPaintedArt(gumps, 2097, 26, 14, MinimiseButton(26, 14, Shine));
    AddPaintedArt(gumps, 2096, 64, 24, FoldedJournal(64, 24));
    AddPaintedArt(gumps, 2094, 26, 14, ResizeGrip(26, 14, Brass));
    AddPaintedArt(gumps, 2095, 26, 14, ResizeGrip(26, 14, Shine));
    AddPaintedArt(gumps, 2098, 26, 14, ResizeGrip(26, 14, Rgb(8, 8, 8)));
}

} // namespace testkit
