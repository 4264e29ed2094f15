/*
 * Reads bitmap fonts for single-byte text into a table of slots, and measures and wraps text with
 * them. LoadAll fetches the file's bytes, ReadFontsFile walks the slots and ReadGlyphs decodes
 * each font that is present; ReplaceAsciiFont exchanges a single slot. For wrapping, FindLineBreak
 * chooses one break, WrapAsciiText repeats it into a list of lines, and MeasureTextWrapped and
 * GetWrappedCharPos both work from that list. Until a slot is filled, its text has zero width.
 */
#include "resources/ascii_font.h"

#include "core/hook_tables.h"
#include "core/little_endian.h"
#include "core/missing_resources.h"
#include "core/report.h"
#include "resources/ascii_text.h"
#include "resources/data_file.h"
#include "resources/table_patches.h"

#include <algorithm>
#include <cstring>

namespace {

// Indexed by slot; the font records carry no such flag, so LoadAll sets it after reading.
constexpr std::array<int32_t, 9> PartialHueFlags = {1, 1, 1, 1, 0, 0, 0, 1, 0};

struct AsciiFontSlots {
    std::array<std::unique_ptr<AsciiFont>, AsciiFont::SlotCount> slots;
};

std::array<std::unique_ptr<AsciiFont>, AsciiFont::SlotCount>& Slots() {
    return ContextObject<AsciiFontSlots>().slots;
}

const AsciiGlyph* GlyphOf(const AsciiFont* font, int32_t code) {
    if (font == nullptr || code < AsciiFont::FirstCode ||
        code >= AsciiFont::FirstCode + AsciiFont::GlyphCount) {
        return nullptr;
    }
    return &font->glyphs[static_cast<size_t>(code - AsciiFont::FirstCode)];
}

int32_t Code(char c) {
    // Without the cast a char above 0x7F would turn negative where char is signed, and would miss
    // its glyph.
    return static_cast<unsigned char>(c);
}

std::vector<uint8_t> ReadFontsBytes() {
    std::FILE* file = DataFile::Open("fonts.mul", "rb", DataFileLimits::Table);
    if (file == nullptr) {
        ReportFatal("Cannot open '%s'.\n", "fonts.mul");
    }
    std::vector<uint8_t> bytes;
    const int64_t size = DataFile::GetSize(file);
    if (size > 0) {
        bytes.resize(static_cast<size_t>(size));
        bytes.resize(DataFile::Read(bytes.data(), 1, bytes.size(), file));
    }
    DataFile::Close(file);
    return bytes;
}

} // namespace

void AsciiFont::FreeGlyphs() {
    glyphs.fill(AsciiGlyph{});
    verticalOffsets.fill(0);
}

// Reads one font: for each glyph a width, a height and a vertical offset byte, then width times
// height 16-bit pixels. Gives null when the bytes run out, and moves position only on success.
std::unique_ptr<AsciiFont> AsciiFont::ReadGlyphs(std::span<const uint8_t> bytes, size_t& position) {
    auto font = std::make_unique<AsciiFont>();
    size_t at = position;
    for (int32_t i = 0; i < GlyphCount; ++i) {
        // The min keeps the unsigned subtraction from wrapping when position starts beyond the
        // end.
        if (bytes.size() - std::min(at, bytes.size()) < 3) {
            return nullptr;
        }
        AsciiGlyph& glyph = font->glyphs[static_cast<size_t>(i)];
        glyph.width = bytes[at];
        glyph.height = bytes[at + 1];
        font->verticalOffsets[static_cast<size_t>(i)] = bytes[at + 2];
        at += 3;
        const size_t count = static_cast<size_t>(glyph.width) * glyph.height;
        // Compared in pixels: a glyph of 4 by 3 needs 12, so at least 24 bytes must be left.
        if ((bytes.size() - at) / 2 < count) {
            return nullptr;
        }
        glyph.pixels.resize(count);
        for (size_t p = 0; p < count; ++p, at += 2) {
            glyph.pixels[p] = ReadU16Le(&bytes[at]);
        }
    }
    position = at;
    return font;
}

std::array<std::unique_ptr<AsciiFont>, AsciiFont::SlotCount>
AsciiFont::ReadFontsFile(std::span<const uint8_t> bytes) {
    std::array<std::unique_ptr<AsciiFont>, SlotCount> slots;
    size_t position = 0;
    for (int32_t slot = 0; slot < SlotCount && position < bytes.size(); ++slot) {
        const bool present = bytes[position++] != 0;
        if (!present) {
            // An absent font takes just its flag byte, so the next slot's flag follows directly.
            continue;
        }
        slots[static_cast<size_t>(slot)] = ReadGlyphs(bytes, position);
        if (slots[static_cast<size_t>(slot)] == nullptr) {
            ReportError("fonts.mul: font %d is cut off and left out.\n", slot);
            // Nothing tells where the next font would begin after a cut-off one, so the remaining
            // slots stay empty.
            break;
        }
    }
    return slots;
}

struct MissingFontReport {
    bool reported = false;
};

bool& MissingFontReported() {
    return ContextObject<MissingFontReport>().reported;
}

void AsciiFont::LoadAll() {
    FreeAll();
    MissingFontReported() = false;
    Slots() = ReadFontsFile(ReadFontsBytes());
    for (size_t slot = 0; slot < PartialHueFlags.size(); ++slot) {
        if (Slots()[slot] != nullptr) {
            Slots()[slot]->partialHue = PartialHueFlags[slot];
        }
    }
}

void AsciiFont::FreeAll() {
    for (auto& slot : Slots()) {
        slot.reset();
    }
}

// Takes ownership and destroys the font held before, so pointers from Slot to that font end here.
// An index out of range leaves the table alone, and the replacement is destroyed.
void AsciiFont::ReplaceSlot(int32_t font, std::unique_ptr<AsciiFont> replacement) {
    if (font >= 0 && font < SlotCount) {
        Slots()[static_cast<size_t>(font)] = std::move(replacement);
    }
}

void ReplaceAsciiFont(int32_t slot, std::span<const uint8_t> bytes) {
    size_t position = 0;
    std::unique_ptr<AsciiFont> font = AsciiFont::ReadGlyphs(bytes, position);
    // Decoding comes first, so a cut-off record leaves the old font in place.
    if (font == nullptr) {
        ReportError("verdata.mul: font %d is cut off and skipped.\n", slot);
        return;
    }
    AsciiFont::ReplaceSlot(slot, std::move(font));
}

// Notes an empty or unknown slot as missing at each call; IsLoaded asks the same without a note.
const AsciiFont* AsciiFont::Slot(int32_t font) {
    const AsciiFont* slot =
        font >= 0 && font < SlotCount ? Slots()[static_cast<size_t>(font)].get() : nullptr;
    if (slot == nullptr) {
        NoteMissingResource(ResourceKind::Font, font);
    }
    return slot;
}

bool AsciiFont::IsLoaded(int32_t font) {
    return font >= 0 && font < SlotCount && Slots()[static_cast<size_t>(font)] != nullptr;
}

bool AsciiFont::HasGlyph(int32_t font, int32_t code) {
    const AsciiGlyph* glyph = GlyphOf(Slot(font), code);
    return glyph != nullptr && glyph->width != 0;
}

int32_t AsciiFont::CharWidth(int32_t font, int32_t code) {
    const AsciiGlyph* glyph = GlyphOf(Slot(font), code);
    return glyph != nullptr ? glyph->width : 0;
}

int32_t AsciiFont::TextWidth(int32_t font, int32_t count, const char* text) {
    int32_t width = 0;
    for (int32_t i = 0; text != nullptr && i < count && text[i] != 0; ++i) {
        width += CharWidth(font, Code(text[i]));
    }
    return width;
}

// Gives 0 and leaves the outputs untouched when the font is not loaded. The height is the largest
// part above the baseline plus the largest below, which can exceed each single glyph: height 10
// with offset 2 beside height 9 with offset 0 gives 9 + 2 = 11, and a baseline of 8.
int32_t AsciiFont::MeasureText(int32_t font, const char* text, int32_t* width, int32_t* height,
                               int32_t* baseline) {
    const AsciiFont* slot = Slot(font);
    if (slot == nullptr) {
        return 0;
    }
    int32_t sum = 0;
    int32_t above = 0;
    int32_t below = 0;
    for (const char* c = text; c != nullptr && *c != 0; ++c) {
        const AsciiGlyph* glyph = GlyphOf(slot, Code(*c));
        if (glyph == nullptr) {
            continue;
        }
        const int32_t offset = slot->verticalOffsets[static_cast<size_t>(Code(*c) - FirstCode)];
        sum += glyph->width;
        above = std::max(above, glyph->height - offset);
        below = std::max(below, offset);
    }
    if (width != nullptr) {
        *width = sum;
    }
    if (height != nullptr) {
        *height = above + below;
    }
    if (baseline != nullptr) {
        *baseline = above - 1;
    }
    return 1;
}

// Gives the index of the last character to stay on the line, or -1 for no break. With glyphs 5
// wide and a width of 12, "ab cd" overflows at the blank (15) and gives 1; "abcd" has no blank and
// also gives 1. A first character too wide by itself gives -1 as well.
int32_t AsciiFont::FindLineBreak(int32_t font, const char* text, int32_t width) {
    int32_t sum = 0;
    int32_t lastSpace = -1;
    for (int32_t i = 0; text != nullptr && text[i] != 0; ++i) {
        // The overflowing character itself may be the space to break at.
        if (text[i] == ' ' && i >= 2) {
            lastSpace = i;
        }
        sum += CharWidth(font, Code(text[i]));
        if (sum > width) {
            return lastSpace >= 0 ? lastSpace - 1 : i - 1;
        }
    }
    return -1;
}

// Pays no regard to blanks, and the character that overflows is not counted: "abcd" at 5 each in a
// width of 12 gives 2.
int32_t AsciiFont::CountFittingChars(int32_t font, const char* text, int32_t width) {
    int32_t sum = 0;
    int32_t count = 0;
    for (; text != nullptr && text[count] != 0; ++count) {
        sum += CharWidth(font, Code(text[count]));
        if (sum > width) {
            break;
        }
    }
    return count;
}

std::string CutAsciiText(const char* text) {
    if (text == nullptr) {
        return {};
    }
    return std::string(text, strnlen(text, AsciiFont::MaxTextLength));
}

// Describes lines by start and length in the unchanged text. A blank at the break belongs to
// neither line: "ab cd" broken after index 1 gives lines at 0 and 3, each 2 long, the first marked
// as dropping. An empty text still gives one empty line.
std::vector<AsciiLine> WrapAsciiText(int32_t font, const std::string& text, int32_t width,
                                     int32_t indentWidth) {
    std::vector<AsciiLine> lines;
    size_t start = 0;
    for (;;) {
        const int32_t room = lines.empty() ? width : width - indentWidth;
        const int32_t point = AsciiFont::FindLineBreak(font, text.c_str() + start, room);
        // This also happens when the first character does not fit; the rest then forms one line.
        // Any other result moves start on by at least one, so the loop ends.
        if (point < 0) {
            lines.push_back({static_cast<int32_t>(start), static_cast<int32_t>(text.size() - start), false});
            return lines;
        }
        const size_t next = start + static_cast<size_t>(point) + 1;
        const bool drops = next < text.size() && text[next] == ' ';
        lines.push_back({static_cast<int32_t>(start), point + 1, drops});
        start = next + (drops ? 1 : 0);
    }
}

int32_t AsciiFont::MeasureTextWrapped(int32_t font, const char* text, int32_t width, int32_t* outWidth,
                                      int32_t* outHeight, int32_t* baseline, int32_t indent) {
    if (!IsLoaded(font) || text == nullptr) {
        return 0;
    }
    const std::string copy = CutAsciiText(text);
    // The indent is counted in blanks, and a negative one is taken as 0.
    const int32_t indentWidth = std::max(indent, 0) * CharWidth(font, ' ');
    int32_t widest = 0;
    int32_t height = 0;
    int32_t firstBaseline = 0;
    bool first = true;
    for (const AsciiLine& line : WrapAsciiText(font, copy, width, indentWidth)) {
        const std::string lineText =
            copy.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.length));
        int32_t lineWidth = 0, lineHeight = 0, lineBaseline = 0;
        MeasureText(font, lineText.c_str(), &lineWidth, &lineHeight, &lineBaseline);
        widest = std::max(widest, lineWidth + (first ? 0 : indentWidth));
        height += lineHeight;
        if (firstBaseline == 0) {
            firstBaseline = lineBaseline;
        }
        first = false;
    }
    if (outWidth != nullptr) {
        *outWidth = widest;
    }
    if (outHeight != nullptr) {
        *outHeight = height;
    }
    if (baseline != nullptr) {
        *baseline = firstBaseline;
    }
    return 1;
}

// Gives x as the width of the text before character n on its line, and y as the summed heights of
// the lines above. Where a break drops no blank, n at a line's end means the start of the next
// line: "abcd" broken into "ab" and "cd" puts n = 2 at x 0 on the second line. On the last line it
// stays behind the last character.
void AsciiFont::GetWrappedCharPos(int32_t font, int32_t n, const char* text, int32_t width, int32_t* x,
                                  int32_t* y) {
    const std::string copy = CutAsciiText(text);
    const std::vector<AsciiLine> lines = WrapAsciiText(font, copy, width, 0);
    int32_t foundX = 0;
    int32_t foundY = 0;
    int32_t top = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const AsciiLine& line = lines[i];
        const int32_t end = line.start + line.length;
        if (n < end || (n == end && i + 1 == lines.size())) {
            foundX = TextWidth(font, std::max(n - line.start, 0), copy.c_str() + line.start);
            foundY = top;
            break;
        }
        if (n == end && line.dropsNext) {
            break; // the dropped blank belongs to no line
        }
        const std::string lineText =
            copy.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.length));
        int32_t lineHeight = 0;
        MeasureText(font, lineText.c_str(), nullptr, &lineHeight, nullptr);
        top += lineHeight;
    }
    if (x != nullptr) {
        *x = foundX;
    }
    if (y != nullptr) {
        *y = foundY;
    }
}

int32_t AsciiFont::FitTextInBox(int32_t font, const char* text, int32_t width, int32_t boxWidth,
                                int32_t boxHeight) {
    // Tries from the longest length down, so the first that fits is the largest; each try wraps
    // the text again.
    for (auto n = static_cast<int32_t>(CutAsciiText(text).size()); n > 0; --n) {
        int32_t x = 0;
        int32_t y = 0;
        GetWrappedCharPos(font, n, text, width, &x, &y);
        if (x <= boxWidth && y <= boxHeight) {
            return n;
        }
    }
    return 0;
}
