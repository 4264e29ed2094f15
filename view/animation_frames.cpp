/*
 * Draws, shadows and hit-tests animation frames stored as horizontal runs of palette indexes. All
 * three functions walk the runs with AnimationRunReader, place each one relative to the frame's
 * reference point and stop at the first row past the area of interest, which needs runs ordered by
 * rising row. Drawing converts world to view pixels through ViewTopLeft(), while the hit test
 * compares its two points directly, so both must be in the same coordinates.
 */
#include "view/animation_frames.h"

#include "gfx/light_scale_table.h"
#include "gfx/painter_hooks.h"
#include "gfx/pixel_layout.h"
#include "view/animation_records.h"
#include "view/world_view_frame.h"

#include <algorithm>

namespace {

// Compares blue and green with green and red in one step, so it holds only when all three are
// equal; the top bit is ignored. For 0x4210 both sides are 0x210.
bool IsGrey(uint16_t colour) {
    return (colour & 0x3FF) == ((colour >> 5) & 0x3FF);
}

// The frame's colour is not drawn but sets how the pixel already in the view is scaled: red 0
// gives level 23, red 10 gives 13, and red 23 or more gives 0.
uint16_t Darkened(uint16_t viewPixel, uint16_t colour) {
    return ScalePixelByLight(viewPixel, std::max(23 - ((colour >> 10) & 31), 0));
}

// The first column and pixel order of a run drawn at view column x0.
int32_t RunStart(bool mirrored, int32_t x0, const AnimationRun& run) {
    // Mirroring reflects the run about the left edge of column x0. With x0 = 100, offset -5 and
    // count 8, the plain run covers 95 to 102 and the mirrored one 97 to 104.
    return mirrored ? x0 - run.xOffset - run.count : x0 + run.xOffset;
}

} // namespace

// Hue numbers count from 1, so callers must sort out 0 (no hue) first, as DrawAnimationFrame does.
uint16_t HueColour(int32_t hueNumber, uint16_t colour) {
    return HueRamp(hueNumber - 1)[(colour >> 10) & 31];
}

// Five stored directions serve eight facings: 2 and 4 both use stored direction 1, mirrored only
// for 2. The mask wraps other values, so 9 is drawn like 1.
StoredDirection StoredDirectionOf(int32_t facing) {
    static constexpr std::array<int32_t, 8> Stored = {3, 2, 1, 0, 1, 2, 3, 4};
    const int32_t d = facing & 7;
    return {Stored[static_cast<size_t>(d)], d <= 2};
}

void DrawAnimationFrame(const Painter& target, bool mirrored, uint32_t hueWord, int32_t x, int32_t y,
                        const Rect& clip, const std::array<uint16_t, 256>& palette,
                        std::span<const uint8_t> runs) {
    const Painter painter = target.ClippedTo(clip);
    const Rect& cut = painter.Clip();
    if (cut.IsEmpty()) {
        return;
    }
    const int32_t x0 = x - ViewTopLeft().x;
    const int32_t y0 = y - ViewTopLeft().y;
    const auto hue = static_cast<int32_t>(hueWord & HueWordNumberMask);
    // Hue number 0 switches both flags off, and the palette colours are drawn unchanged.
    const bool darken = hue != 0 && (hueWord & HueWordDarken) != 0;
    const bool partial = hue != 0 && (hueWord & HueWordPartial) != 0;
    AnimationRunReader reader(runs);
    AnimationRun run;
    const uint8_t* indexes = nullptr;
    while (reader.Next(run, indexes)) {
        const int32_t row = y0 + run.yOffset;
        if (row >= cut.bottom) {
            break;
        }
        if (row < cut.top) {
            continue;
        }
        const int32_t start = RunStart(mirrored, x0, run);
        const int32_t from = std::max(start, cut.left);
        const int32_t to = std::min(start + run.count, cut.right);
        if (from >= to) {
            continue;
        }
        uint16_t* out = painter.PixelAt(from, row);
        for (int32_t column = from; column < to; ++column, ++out) {
            // Counted from the uncut start, so that a run cut on the left skips its hidden pixels.
            // With start 97, count 8 and the cut at 100, k begins at 3, and a mirrored run reads
            // index 4.
            const int32_t k = column - start;
            const uint8_t index = indexes[mirrored ? run.count - 1 - k : k];
            const uint16_t c = palette[index];
            if (hue == 0) {
                *out = c;
            } else if (darken) {
                // With both flags set, only grey pixels darken the view; coloured ones are drawn
                // as they are.
                if (!partial || IsGrey(c)) {
                    *out = Darkened(*out, c);
                } else {
                    *out = c;
                }
            } else if (partial) {
                *out = IsGrey(c) ? HueColour(hue, c) : c;
            } else {
                *out = HueColour(hue, c);
            }
        }
    }
}

void DrawAnimationShadow(const Painter& target, bool mirrored, int32_t x, int32_t y, const Rect& clip,
                         std::span<const uint8_t> runs) {
    const Painter painter = target.ClippedTo(clip);
    const Rect& cut = painter.Clip();
    if (cut.IsEmpty()) {
        return;
    }
    const int32_t x0 = x - ViewTopLeft().x;
    const int32_t y0 = y - ViewTopLeft().y;
    AnimationRunReader reader(runs);
    AnimationRun run;
    const uint8_t* indexes = nullptr;
    while (reader.Next(run, indexes)) {
        // Dropping the odd rows halves the height without drawing, and so halving, any row twice.
        if (run.yOffset % 2 != 0) {
            continue;
        }
        const int32_t half = run.yOffset / 2;
        const int32_t row = y0 + half;
        if (row >= cut.bottom) {
            break;
        }
        if (row < cut.top) {
            continue;
        }
        // The slant moves a row one column right for each shadow row above the reference point:
        // offset -40 gives half = -20, so 20 columns right. It has the same sign in both cases, so
        // mirrored frames lean the same way.
        const int32_t start = mirrored ? x0 - run.xOffset - half - run.count : x0 + run.xOffset - half;
        const int32_t from = std::max(start, cut.left);
        const int32_t to = std::min(start + run.count, cut.right);
        if (from >= to) {
            continue;
        }
        uint16_t* out = painter.PixelAt(from, row);
        for (int32_t column = from; column < to; ++column, ++out) {
            *out = static_cast<uint16_t>((*out >> 1) & HalfWhite);
        }
    }
}

// Any pixel inside a run counts as a hit, whatever its palette colour. A row may hold several
// runs, so a miss in one goes on to the next.
bool HitTestAnimationFrame(int32_t x, int32_t y, bool mirrored, int32_t referenceX, int32_t referenceY,
                           std::span<const uint8_t> runs) {
    AnimationRunReader reader(runs);
    AnimationRun run;
    const uint8_t* indexes = nullptr;
    while (reader.Next(run, indexes)) {
        const int32_t row = referenceY + run.yOffset;
        if (row > y) {
            return false;
        }
        if (row == y) {
            const int32_t start = RunStart(mirrored, referenceX, run);
            if (x >= start && x < start + run.count) {
                return true;
            }
        }
    }
    return false;
}
