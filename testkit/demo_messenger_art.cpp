/*
 * Draws the messenger windows' buttons and icons from formulas. Each picture is a function from a
 * pixel position to a colour, built for one label or state and run by the art writer over the
 * picture's area. AddDemoMessengerArt lists the ids and passes them through a check that leaves
 * art already in the index alone, so it has to run after the windows whose art should win.
 */
#include "testkit/demo_messenger_art.h"

#include "testkit/demo_art_paint.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace testkit {

namespace {

const uint16_t Dark = Rgb(3, 3, 2);
const uint16_t Ink = Rgb(2, 2, 4);
const uint16_t Paper = Rgb(28, 27, 23);
const uint16_t Seal = Rgb(26, 4, 4);

constexpr int ButtonWidth = 56;
constexpr int ButtonHeight = 14;
constexpr int GlyphWidth = 3;
constexpr int GlyphHeight = 5;

// Rows of a 3 x 5 capital, top row first, leftmost pixel in bit 2.
std::array<uint8_t, GlyphHeight> Glyph(char letter) {
    // 'A' is 2, 5, 7, 5, 5, in bits 010, 101, 111, 101, 101. A letter without a case here comes
    // out blank, so a new label may need new cases.
    switch (letter) {
    case 'A':
        return {2, 5, 7, 5, 5};
    case 'B':
        return {6, 5, 6, 5, 6};
    case 'C':
        return {3, 4, 4, 4, 3};
    case 'D':
        return {6, 5, 5, 5, 6};
    case 'E':
        return {7, 4, 6, 4, 7};
    case 'F':
        return {7, 4, 6, 4, 4};
    case 'I':
        return {7, 2, 2, 2, 7};
    case 'K':
        return {5, 5, 6, 5, 5};
    case 'L':
        return {4, 4, 4, 4, 7};
    case 'N':
        return {5, 7, 7, 7, 5};
    case 'O':
        return {2, 5, 5, 5, 2};
    case 'T':
        return {7, 2, 2, 2, 2};
    case 'W':
        return {5, 5, 7, 7, 5};
    default:
        return {};
    }
}

// A raised button with its label drawn twice the glyph size, centred; pressed buttons are darker
// and their label sits a pixel lower, hovered ones lighter.
Paint LabelledButton(std::string_view label, int shade) {
    // The label is kept as a view, so its text must outlive the returned function; the labels used
    // here are literals.
    return [label, shade](int x, int y) -> uint16_t {
        const int edge = EdgeDistance(x, y, ButtonWidth, ButtonHeight);
        if (edge == 0) {
            return Dark;
        }
        // Three columns and a gap per letter, doubled, less the gap after the last one. "CANCEL"
        // is 6 * 4 * 2 - 2 = 46 wide and starts at x 5.
        const int labelWidth = static_cast<int>(label.size()) * (GlyphWidth + 1) * 2 - 2;
        const int left = (ButtonWidth - labelWidth) / 2;
        const int top = (ButtonHeight - GlyphHeight * 2) / 2 + (shade < 0 ? 1 : 0);
        const int gx = (x - left) / 2, gy = (y - top) / 2;
        // Division rounds towards zero, so the pixel just left of the label also gets gx 0; the
        // tests on x and y keep it out.
        if (x >= left && y >= top && gy < GlyphHeight &&
            gx / (GlyphWidth + 1) < static_cast<int>(label.size()) && gx % (GlyphWidth + 1) < GlyphWidth) {
            // With gx 9 this is the third letter (9 / 4 = 2) and its middle column (9 % 4 = 1),
            // which is bit 1.
            const auto rows = Glyph(label[static_cast<size_t>(gx / (GlyphWidth + 1))]);
            if ((rows[static_cast<size_t>(gy)] >> (GlyphWidth - 1 - gx % (GlyphWidth + 1)) & 1) != 0) {
                return Ink;
            }
        }
        const int base = 20 + shade * 4;
        return edge == 1 ? Rgb(base + 4, base + 3, base) : Rgb(base, base - 1, base - 5);
    };
}

// A sealed envelope, the seal red while mail waits.
Paint Envelope(bool unread) {
    return [unread](int x, int y) -> uint16_t {
        if (EdgeDistance(x, y, 40, 28) == 0) {
            return Dark;
        }
        // Two slanting lines run down from the top corners and cross in the middle, at x 19 and
        // 20, y 14. They are tested before the seal and so show on top of it.
        if (y - 1 == x * 13 / 19 || y - 1 == (39 - x) * 13 / 19) {
            return Dark;
        }
        const int dx = x - 20, dy = y - 14;
        if (unread && dx * dx + dy * dy <= 16) {
            return Seal;
        }
        return Paper;
    };
}

// Other windows share some of these ids; their art is kept where it is already painted.
void AddUnlessPainted(IndexWriter& gumps, int32_t id, int width, int height, const Paint& paint) {
    if (!gumps.Has(id)) {
        AddPaintedArt(gumps, id, width, height, paint);
    }
}

} // namespace

void AddDemoMessengerArt(IndexWriter& gumps) {
    struct Labelled {
        int32_t first;
        std::string_view label;
    };
    // The small buttons it shares with the party window are the pictogram buttons; these carry words.
    static constexpr std::array<Labelled, 5> Buttons{
        {{4005, "FWD"}, {4011, "NEW"}, {4020, "CANCEL"}, {4023, "OK"}, {4026, "EDIT"}}};
    for (const Labelled& button : Buttons) {
        // The three ids of a button run normal, hovered, pressed: "CANCEL" has 4020, 4021 and
        // 4022.
        AddUnlessPainted(gumps, button.first, ButtonWidth, ButtonHeight, LabelledButton(button.label, 0));
        AddUnlessPainted(gumps, button.first + 1, ButtonWidth, ButtonHeight, LabelledButton(button.label, 1));
        AddUnlessPainted(gumps, button.first + 2, ButtonWidth, ButtonHeight,
                         LabelledButton(button.label, -1));
    }
    AddUnlessPainted(gumps, 4000, 40, 28, Envelope(true));
    AddUnlessPainted(gumps, 4001, 40, 28, Envelope(false));
    const auto square = [](bool pressed, int mark) {
        return [pressed, mark](int x, int y) -> uint16_t {
            if (EdgeDistance(x, y, 14, 14) == 0) {
                return Dark;
            }
            const bool cross = mark == 1 && x >= 4 && x <= 9 && y >= 4 && y <= 9 && (x == y || x + y == 13);
            const bool bar = mark == 2 && y == 9 && x >= 4 && x <= 9;
            // The sums 15, 18, 21 and 24 give four slanting strokes that shorten towards the lower
            // right corner.
            const bool grip = mark == 3 && x + y >= 14 && (x + y) % 3 == 0;
            if (cross || bar || grip) {
                return Ink;
            }
            return pressed ? Rgb(16, 15, 12) : Rgb(24, 22, 17);
        };
    };
    AddUnlessPainted(gumps, 2703, 14, 14, square(false, 3));
    AddUnlessPainted(gumps, 2708, 14, 14, square(false, 1));
    AddUnlessPainted(gumps, 2709, 14, 14, square(true, 1));
    AddUnlessPainted(gumps, 2710, 14, 14, square(false, 2));
    AddUnlessPainted(gumps, 2711, 14, 14, square(true, 2));
}

} // namespace testkit
