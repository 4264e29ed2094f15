#include "testkit/demo_server_list_art.h"

#include "testkit/demo_art_paint.h"
#include "testkit/demo_glyphs.h"

#include <cstdint>
#include <string_view>

namespace testkit {

namespace {

constexpr int ButtonWidth = 100;
constexpr int ButtonHeight = 22;
constexpr int LetterAdvance = DemoGlyphWidth + 1;

// Whether (x, y) of a button face lies on a stroke of its centred caption.
bool OnCaption(std::u16string_view caption, int x, int y) {
    const int left = (ButtonWidth - static_cast<int>(caption.size()) * LetterAdvance) / 2;
    const int top = (ButtonHeight - DemoGlyphHeight) / 2 + 1;
    const int column = x - left, row = y - top;
    if (column < 0 || row < 0 || row >= DemoGlyphHeight) {
        return false;
    }
    const size_t letter = static_cast<size_t>(column / LetterAdvance);
    const int within = column % LetterAdvance;
    if (letter >= caption.size() || within >= DemoGlyphWidth) {
        return false;
    }
    const auto glyph = DemoGlyphFor(caption[letter]);
    return glyph && (((*glyph)[static_cast<size_t>(row)] >> (DemoGlyphWidth - 1 - within)) & 1) != 0;
}

void AddSortButton(IndexWriter& gumps, int32_t up, std::u16string_view caption) {
    const auto look = [caption](int shade, bool sunk) {
        return [=](int x, int y) {
            const int distance = EdgeDistance(x, y, ButtonWidth, ButtonHeight);
            if (distance == 0) {
                return Rgb(3, 3, 2);
            }
            if (distance == 1) {
                return sunk ? Rgb(8, 7, 5) : Rgb(26, 24, 20);
            }
            return OnCaption(caption, x - (sunk ? 0 : 1), y - (sunk ? 0 : 1))
                       ? Rgb(30, 29, 24)
                       : Rgb(shade, shade - 2, shade - 5);
        };
    };
    AddPaintedArt(gumps, up, ButtonWidth, ButtonHeight, look(14, false));
    AddPaintedArt(gumps, up + 1, ButtonWidth, ButtonHeight, look(9, true));
    AddPaintedArt(gumps, up + 2, ButtonWidth, ButtonHeight, look(19, false));
}

} // namespace

void AddDemoServerListArt(IndexWriter& gumps) {
    AddSortButton(gumps, 2363, u"Time zone");
    AddSortButton(gumps, 2366, u"Load");
    AddSortButton(gumps, 2369, u"Ping");
}

void AddDemoServerListStrings(std::map<int32_t, std::string>& strings) {
    strings[1044579] = "Select a server";
    strings[1044577] = "Ping";
    strings[1044578] = "Loss";
    strings[1044580] = "Sort:";
}

} // namespace testkit
