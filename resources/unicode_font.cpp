/*
 * Maps the Unicode font files, looks up glyphs in them and measures, wraps and fits UTF-16 text.
 * The files are shared and loaded on first use, while font, style and space width sit in a
 * UnicodeTextState; the calls without a state pass on the default one. Character widths come from
 * UnicodeCharWidth and line breaks from WrapUnicodeText, so measured sizes and character positions
 * follow the same lines. A pushed style must be popped before the next push, since a state has
 * room for one saved font and style.
 */
#include "resources/unicode_font.h"
#include "core/hook_tables.h"
#include "core/missing_resources.h"
#include "resources/install_paths.h"
#include "resources/unicode_font_generation.h"

#include "core/line_break.h"
#include "core/little_endian.h"
#include "core/message_box.h"
#include "resources/data_file.h"
#include "resources/mapped_file.h"
#include "resources/unicode_wrap.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

namespace {

// One four-byte offset for each of the 65536 values of a char16_t, so a character can index the
// table without a range check once the font is known to be this long.
constexpr size_t OffsetTableSize = 65536 * 4;
// The masks overlap on purpose of the tests below: style bit 0x100 is in the bold, underline and
// big font masks, so it sets all three traits at once.
constexpr uint32_t ItalicMask = 0x1048;
constexpr uint32_t BoldMask = 0xB90;
constexpr uint32_t UnderlineMask = 0x10120;
constexpr uint32_t BigFontMask = 0x704;

// The mapped font files, shared by every text state.
struct UnicodeFontFiles {
    std::array<std::unique_ptr<MappedFile>, UnicodeFontCount> files;
    // Set even when no file is found, so that missing fonts are not searched for again at each
    // glyph.
    bool loadTried = false;
};

// Kept apart from the font files, so replacing them does not set the count back. It only grows,
// and a changed value tells a caller that glyphs it holds may be stale.
uint64_t& Generation() {
    static uint64_t generation = 0;
    return generation;
}

UnicodeFontFiles& Files() {
    return ContextObject<UnicodeFontFiles>();
}

bool IsFontLoaded(int32_t index) {
    return index >= 0 && index < UnicodeFontCount && Files().files[static_cast<size_t>(index)] != nullptr;
}

// The font that text asking for wanted is drawn in: wanted, or font 0 in place of one the
// installation lacks, which is reported.
int32_t FontInUse(int32_t wanted) {
    if (IsFontLoaded(wanted)) {
        return wanted;
    }
    // An index outside the range names no font file, so it falls back without a report.
    if (wanted >= 0 && wanted < UnicodeFontCount) {
        NoteMissingResource(ResourceKind::UnicodeFont, wanted);
    }
    // Font 0 may be missing too; whoever uses the result to reach a file must still check for
    // null, as FindGlyph does.
    return 0;
}

using GlyphInfo = UnicodeGlyph;

// Loads the fonts if need be, so callers have no order to keep. On false the glyph is left as it
// was passed in, and callers that ignore the result go on with the defaults of a new GlyphInfo.
bool FindGlyph(const UnicodeTextState& state, char16_t character, GlyphInfo& glyph) {
    LoadUnicodeFonts();
    const MappedFile* file = Files().files[static_cast<size_t>(FontInUse(state.font))].get();
    if (file == nullptr || file->View() == nullptr) {
        NoteMissingResource(ResourceKind::UnicodeFont, 0);
        return false;
    }
    return ReadUnicodeGlyph({file->View(), file->Size()}, character, glyph);
}

// Pixels added to each character but the space: bold and italic add one each and a soft edge takes
// one off, so the result lies between -1 and 2.
int32_t StyleAdjustment(const UnicodeTextState& state) {
    return (IsTextStyleBold(state) ? 1 : 0) + (IsTextStyleItalic(state) ? 1 : 0) - (state.softEdge ? 1 : 0);
}

} // namespace

UnicodeTextState& TheUnicodeTextState() {
    return ContextObject<UnicodeTextState>();
}

// Offset, header and bitmap are each checked against the font's size before they are read, and
// glyph is written only when all checks pass. Its bits point into font, so they last no longer
// than those bytes.
bool ReadUnicodeGlyph(std::span<const uint8_t> font, char16_t character, UnicodeGlyph& glyph) {
    if (font.size() < OffsetTableSize) {
        return false;
    }
    const size_t size = font.size();
    const int64_t offset = ReadI32Le(font.data() + 4 * static_cast<size_t>(character));
    // An offset of zero or less means no glyph. The sum is done in 64 bits, so a large offset
    // cannot wrap round and pass.
    if (offset <= 0 || static_cast<uint64_t>(offset) + 4 > size) {
        return false;
    }
    const uint8_t* header = font.data() + offset;
    // The four header bytes are x offset, y offset, width and height, all signed. A size byte
    // above 127 reads as negative and is refused before it can become a huge unsigned size.
    const auto width = static_cast<int8_t>(header[2]);
    const auto height = static_cast<int8_t>(header[3]);
    if (width < 0 || height < 0) {
        return false;
    }
    // Rows are padded to whole bytes: a glyph 9 wide and 12 high takes 2 bytes a row, 24 in all.
    const size_t bitmapSize = static_cast<size_t>(height) * static_cast<size_t>((width + 7) / 8);
    if (static_cast<uint64_t>(offset) + 4 + bitmapSize > size) {
        return false;
    }
    glyph = {header + 4, static_cast<int8_t>(header[0]), static_cast<int8_t>(header[1]), width, height};
    return true;
}

void LoadUnicodeFonts() {
    UnicodeFontFiles& state = Files();
    if (state.loadTried) {
        return;
    }
    state.loadTried = true;
    ++Generation();
    for (int32_t i = 0; i < UnicodeFontCount; ++i) {
        char name[32];
        if (i == 0) {
            std::snprintf(name, sizeof name, "unifont.mul");
        } else {
            std::snprintf(name, sizeof name, "unifont%d.mul", i);
        }
        // Opened only to see whether the font is there; a missing one leaves its slot empty and
        // FontInUse deals with it later.
        std::FILE* found = DataFile::Open(name, "rb");
        if (found == nullptr) {
            continue;
        }
        DataFile::Close(found);
        auto file = std::make_unique<MappedFile>(MakeInstallPath(name));
        // A file too short for its offset table holds no font at all.
        if (file->Open(true) != nullptr && file->Size() >= OffsetTableSize) {
            state.files[static_cast<size_t>(i)] = std::move(file);
        }
    }
}

// Font 0 alone decides, as it stands in for the others.
bool AreUnicodeFontsLoaded() {
    LoadUnicodeFonts();
    return IsFontLoaded(0);
}

uint64_t UnicodeFontGeneration() {
    return Generation();
}

// Dropping the files also clears loadTried, so the next lookup loads them again. Glyph pointers
// handed out earlier belong to the mappings destroyed here and must not be used afterwards.
void ResetUnicodeFonts() {
    Files() = UnicodeFontFiles{};
    ++Generation();
    TheUnicodeTextState() = UnicodeTextState{};
}

int32_t GetUnicodeFont() {
    return TheUnicodeTextState().font;
}

void SetUnicodeFont(int32_t index) {
    SelectUnicodeFont(TheUnicodeTextState(), index);
}

void SelectUnicodeFont(UnicodeTextState& state, int32_t index) {
    LoadUnicodeFonts();
    // Stores the font really used: after a request for a missing one, the state holds 0, not the
    // number asked for.
    state.font = FontInUse(index);
}

UnicodeTextState UnicodeTextInFont(int32_t index) {
    UnicodeTextState state;
    SelectUnicodeFont(state, index);
    return state;
}

int32_t GetUnicodeSpaceWidth() {
    return TheUnicodeTextState().spaceWidth;
}

void SetUnicodeSpaceWidth(int32_t width) {
    if (width <= 0 || width > 20) {
        ShowMessageBox("Unreasonable width of space character.", "", false);
    }
    TheUnicodeTextState().spaceWidth = width;
}

bool GetUnicodeSoftEdge() {
    return TheUnicodeTextState().softEdge;
}

void SetUnicodeSoftEdge(bool on) {
    TheUnicodeTextState().softEdge = on;
}

bool GetUnicodeColourCodes() {
    return TheUnicodeTextState().colourCodes;
}

void SetUnicodeColourCodes(bool on) {
    TheUnicodeTextState().colourCodes = on;
}

void PushTextStyle(uint32_t style) {
    PushTextStyle(TheUnicodeTextState(), style);
}

// Saves the current font and style, then picks the font from the new style. A second push before
// the pop overwrites the saved pair.
void PushTextStyle(UnicodeTextState& state, uint32_t style) {
    LoadUnicodeFonts();
    state.savedFont = state.font;
    state.savedStyle = state.style;
    state.style = style;
    int32_t font = 1;
    // Small wins when a style has both small and big bits; with neither, font 1 is used.
    if ((style & TextStyleSmall) != 0) {
        font = 2;
    } else if ((style & BigFontMask) != 0) {
        font = 0;
    }
    state.font = FontInUse(font);
}

void PopTextStyle() {
    PopTextStyle(TheUnicodeTextState());
}

void PopTextStyle(UnicodeTextState& state) {
    // Checked again because the fonts may have been reset since the push. The saved pair stays in
    // place, so a second pop restores the same values.
    state.font = IsFontLoaded(state.savedFont) ? state.savedFont : 0;
    state.style = state.savedStyle;
}

uint32_t GetTextStyle() {
    return TheUnicodeTextState().style;
}

bool IsTextStyleRightAligned() {
    return (TheUnicodeTextState().style & TextStyleRight) != 0;
}

bool IsTextStyleCentred() {
    return (TheUnicodeTextState().style & TextStyleCentre) != 0;
}

bool IsTextStyleItalic() {
    return IsTextStyleItalic(TheUnicodeTextState());
}

bool IsTextStyleItalic(const UnicodeTextState& state) {
    return (state.style & ItalicMask) != 0;
}

bool IsTextStyleBold() {
    return IsTextStyleBold(TheUnicodeTextState());
}

bool IsTextStyleBold(const UnicodeTextState& state) {
    return (state.style & BoldMask) != 0;
}

bool IsTextStyleUnderlined() {
    return IsTextStyleUnderlined(TheUnicodeTextState());
}

bool IsTextStyleUnderlined(const UnicodeTextState& state) {
    return (state.style & UnderlineMask) != 0;
}

const uint8_t* GetUnicodeGlyph(char16_t character, int32_t* xOffset, int32_t* yOffset, int32_t* width,
                               int32_t* height) {
    return GetUnicodeGlyph(TheUnicodeTextState(), character, xOffset, yOffset, width, height);
}

// Any of the out pointers may be null. The returned bits point into the mapped font file and hold
// until ResetUnicodeFonts.
const uint8_t* GetUnicodeGlyph(const UnicodeTextState& state, char16_t character, int32_t* xOffset,
                               int32_t* yOffset, int32_t* width, int32_t* height) {
    GlyphInfo glyph;
    // The space is never looked up in the font; its width is a setting of the state.
    if (character == u' ') {
        glyph.width = state.spaceWidth;
    } else {
        FindGlyph(state, character, glyph);
    }
    if (xOffset != nullptr) {
        *xOffset = glyph.xOffset;
    }
    if (yOffset != nullptr) {
        *yOffset = glyph.yOffset;
    }
    if (width != nullptr) {
        *width = glyph.width;
    }
    if (height != nullptr) {
        *height = glyph.height;
    }
    return glyph.bits;
}

bool UnicodeFontHasGlyph(char16_t character) {
    return UnicodeFontHasGlyph(TheUnicodeTextState(), character);
}

// A space counts as present even when no font is loaded.
bool UnicodeFontHasGlyph(const UnicodeTextState& state, char16_t character) {
    GlyphInfo glyph;
    return character == u' ' || FindGlyph(state, character, glyph);
}

int32_t UnicodeCharWidth(char16_t character) {
    return UnicodeCharWidth(TheUnicodeTextState(), character);
}

// The advance is x offset, width, one pixel of gap and the style adjustment: offset 1 and width 6
// in bold give 1 + 6 + 1 + 1 = 9. A space takes its set width with no adjustment. A character
// without a glyph still advances, by the glyph defaults plus gap and adjustment.
int32_t UnicodeCharWidth(const UnicodeTextState& state, char16_t character) {
    if (character == u' ') {
        return state.spaceWidth;
    }
    GlyphInfo glyph;
    FindGlyph(state, character, glyph);
    return glyph.xOffset + glyph.width + 1 + StyleAdjustment(state);
}

int32_t UnicodeTextWidth(const char16_t* text) {
    return UnicodeTextWidth(TheUnicodeTextState(), text);
}

int32_t UnicodeTextWidth(const UnicodeTextState& state, const char16_t* text) {
    int32_t width = 0;
    for (const char16_t character : UnicodeTextView(text)) {
        width += UnicodeCharWidth(state, character);
    }
    return width;
}

int32_t UnicodeTextWidthN(int32_t count, const char16_t* text) {
    return UnicodeTextWidthN(TheUnicodeTextState(), count, text);
}

int32_t UnicodeTextWidthN(const UnicodeTextState& state, int32_t count, const char16_t* text) {
    const std::u16string_view view = UnicodeTextView(text);
    // A negative count measures nothing and one past the end measures the whole text.
    const auto end = static_cast<size_t>(std::clamp<int64_t>(count, 0, static_cast<int64_t>(view.size())));
    int32_t width = 0;
    for (size_t i = 0; i < end; ++i) {
        width += UnicodeCharWidth(state, view[i]);
    }
    return width;
}

void MeasureUnicodeText(const char16_t* text, int32_t* width, int32_t* height, int32_t* third) {
    MeasureUnicodeText(TheUnicodeTextState(), text, width, height, third);
}

// Treats the text as a single line, so the height is one line even for an empty text.
void MeasureUnicodeText(const UnicodeTextState& state, const char16_t* text, int32_t* width, int32_t* height,
                        int32_t* third) {
    int32_t sum = 0;
    for (const char16_t character : UnicodeTextView(text)) {
        GlyphInfo glyph;
        // Characters without a glyph add nothing here, whereas UnicodeTextWidth counts their gap;
        // the two can differ for such text.
        if (character == u' ' || FindGlyph(state, character, glyph)) {
            sum += UnicodeCharWidth(state, character);
        }
    }
    if (width != nullptr) {
        *width = sum;
    }
    if (height != nullptr) {
        *height = UnicodeLineHeight;
    }
    if (third != nullptr) {
        *third = 0;
    }
}

void MeasureUnicodeTextWrapped(const char16_t* text, int32_t wrapWidth, int32_t* width, int32_t* height,
                               int32_t* third) {
    MeasureUnicodeTextWrapped(TheUnicodeTextState(), text, wrapWidth, width, height, third);
}

void MeasureUnicodeTextWrapped(const UnicodeTextState& state, const char16_t* text, int32_t wrapWidth,
                               int32_t* width, int32_t* height, int32_t* third) {
    const std::u16string_view view = UnicodeTextView(text);
    // An empty text still gives one line, so the height is never zero.
    const std::vector<WrappedLine> lines = WrapUnicodeText(state, view, wrapWidth);
    int32_t widest = 0;
    for (const WrappedLine& line : lines) {
        // Copied because MeasureUnicodeText needs a terminator, which a slice of the text lacks.
        const std::u16string lineText(
            view.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.length)));
        int32_t lineWidth = 0;
        MeasureUnicodeText(state, lineText.c_str(), &lineWidth, nullptr, nullptr);
        widest = std::max(widest, lineWidth);
    }
    if (width != nullptr) {
        *width = widest;
    }
    if (height != nullptr) {
        *height = UnicodeLineHeight * static_cast<int32_t>(lines.size());
    }
    if (third != nullptr) {
        *third = 0;
    }
}

// Turns null into an empty text, which is why the measuring calls accept a null pointer.
std::u16string_view UnicodeTextView(const char16_t* text) {
    return text == nullptr ? std::u16string_view() : std::u16string_view(text);
}

// Returns the index of the last character that stays on the line. The result is -1 for a line
// break at the very start, and -2 when everything fits or not even the first character does.
int32_t FindUnicodeWrapPointIn(const UnicodeTextState& state, std::u16string_view text, int32_t width) {
    int32_t sum = 0;
    int32_t lastBreak = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t character = text[i];
        const auto index = static_cast<int32_t>(i);
        if (character == u'\n' || character == u'\r') {
            return index - 1;
        }
        // Noted before the width is added, so a space that overflows can itself be the break. With
        // characters 5 wide and a width of 12, "ab cd" overflows at the space with a sum of 15 and
        // returns 1, the index of "b".
        if (i >= 2 && (character == u' ' || CanBreakLineBetween(text[i - 1], character))) {
            lastBreak = index - 1;
        }
        sum += UnicodeCharWidth(state, character);
        if (sum > width) {
            if (i == 0) {
                return -2;
            }
            // Without a break point the line ends just before the character that overflowed.
            return lastBreak >= 0 ? lastBreak : index - 1;
        }
    }
    return -2;
}

int32_t FindUnicodeWrapPoint(const char16_t* text, int32_t width) {
    return FindUnicodeWrapPoint(TheUnicodeTextState(), text, width);
}

int32_t FindUnicodeWrapPoint(const UnicodeTextState& state, const char16_t* text, int32_t width) {
    return FindUnicodeWrapPointIn(state, UnicodeTextView(text), width);
}

// Cuts the text into lines given as start and length, asking for a wrap point again from each new
// start. It returns at least one line.
std::vector<WrappedLine> WrapUnicodeText(const UnicodeTextState& state, std::u16string_view text,
                                         int32_t wrapWidth) {
    std::vector<WrappedLine> lines;
    size_t start = 0;
    for (;;) {
        const std::u16string_view rest = text.substr(start);
        const int32_t point = FindUnicodeWrapPointIn(state, rest, wrapWidth);
        // The point is an index, so the length is one more: 1 gives two characters, and -1 gives
        // an empty line.
        size_t length = point == -2 ? rest.size() : static_cast<size_t>(point + 1);
        // A stretch without break point longer than a line is cut rather than overflowing it.
        const bool cut = length > static_cast<size_t>(UnicodeMaxLineLength);
        length = std::min(length, static_cast<size_t>(UnicodeMaxLineLength));
        // After a cut, text remains although no wrap point was found, so the loop has to go on.
        if (point == -2 && !cut) {
            lines.push_back({static_cast<int32_t>(start), static_cast<int32_t>(length), false});
            return lines;
        }
        const size_t next = start + length;
        // One space or line break after a line is swallowed. In "ab cd" the first line ends at 2,
        // the space there is dropped and the next line starts at 3.
        const bool drops =
            next < text.size() && (text[next] == u' ' || text[next] == u'\n' || text[next] == u'\r');
        lines.push_back({static_cast<int32_t>(start), static_cast<int32_t>(length), drops});
        // An empty line comes from a line break at its start, which is dropped, so the loop still
        // moves on. If the text ends in a line break, start reaches its size and the next turn
        // adds an empty last line.
        start = next + (drops ? 1 : 0);
    }
}

void GetUnicodeWrappedCharPos(int32_t n, const char16_t* text, int32_t wrapWidth, int32_t* x, int32_t* y) {
    GetUnicodeWrappedCharPos(TheUnicodeTextState(), n, text, wrapWidth, x, y);
}

void GetUnicodeWrappedCharPos(const UnicodeTextState& state, int32_t n, const char16_t* text,
                              int32_t wrapWidth, int32_t* x, int32_t* y) {
    const std::u16string_view view = UnicodeTextView(text);
    const std::vector<WrappedLine> lines = WrapUnicodeText(state, view, wrapWidth);
    int32_t foundX = 0;
    int32_t foundY = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const WrappedLine& line = lines[i];
        const int32_t end = line.start + line.length;
        const bool last = i + 1 == lines.size();
        // A position at the end of a line belongs to the next line, except on the last one, where
        // it stands behind the final character. With "ab cd" split at the space, 3 is the start of
        // the second line and 5 its end.
        if (n < end || (n == end && last)) {
            const std::u16string lineText(view.substr(static_cast<size_t>(line.start)));
            // The copy runs to the end of the text, but only the characters before n are measured.
            // A negative n gives the start of the first line.
            foundX = UnicodeTextWidthN(state, std::max(n - line.start, 0), lineText.c_str());
            foundY = UnicodeLineHeight * static_cast<int32_t>(i);
            break;
        }
        if (n == end && line.dropsNext) {
            break; // the dropped break character belongs to no line
        }
    }
    if (x != nullptr) {
        *x = foundX;
    }
    if (y != nullptr) {
        *y = foundY;
    }
}

int32_t FitUnicodeTextInBox(const char16_t* text, int32_t wrapWidth, int32_t boxWidth, int32_t boxHeight) {
    return FitUnicodeTextInBox(TheUnicodeTextState(), text, wrapWidth, boxWidth, boxHeight);
}

// Finds the largest n whose position lies in the box, by trying from the whole text downwards.
// Each try wraps the whole text again, so the cost climbs steeply for long texts. The y compared
// is the top of the line.
int32_t FitUnicodeTextInBox(const UnicodeTextState& state, const char16_t* text, int32_t wrapWidth,
                            int32_t boxWidth, int32_t boxHeight) {
    for (auto n = static_cast<int32_t>(UnicodeTextView(text).size()); n > 0; --n) {
        int32_t x = 0;
        int32_t y = 0;
        GetUnicodeWrappedCharPos(state, n, text, wrapWidth, &x, &y);
        if (x <= boxWidth && y <= boxHeight) {
            return n;
        }
    }
    return 0;
}

int32_t FindUnicodeTextFit(const char16_t* text, int32_t width) {
    return FindUnicodeTextFit(TheUnicodeTextState(), text, width);
}

int32_t FindUnicodeTextFit(const UnicodeTextState& state, const char16_t* text, int32_t width) {
    int32_t sum = 0;
    int32_t count = 0;
    for (const char16_t character : UnicodeTextView(text)) {
        sum += UnicodeCharWidth(state, character);
        // The sum must stay below the width: of three characters 5 wide, two fit in 15. Wrapping
        // differs, as it still accepts a sum equal to the width.
        if (sum >= width) {
            break;
        }
        ++count;
    }
    return count;
}
