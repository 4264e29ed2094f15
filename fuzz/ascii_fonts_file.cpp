#include "resources/ascii_font.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Reads arbitrary bytes as "fonts.mul" and as one patched font slot; every glyph read must hold
// exactly its width x height pixels.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto check = [](const AsciiFont& font) {
        size_t pixels = 0;
        for (const AsciiGlyph& glyph : font.glyphs) {
            if (glyph.pixels.size() != static_cast<size_t>(glyph.width) * glyph.height) {
                __builtin_trap();
            }
            pixels += glyph.pixels.size();
        }
        return pixels;
    };
    for (const auto& slot : AsciiFont::ReadFontsFile(std::span<const uint8_t>(data, size))) {
        if (slot) {
            check(*slot);
        }
    }
    size_t position = 0;
    if (auto font = AsciiFont::ReadGlyphs(std::span<const uint8_t>(data, size), position)) {
        if (position > size) {
            __builtin_trap();
        }
        check(*font);
    }
    return 0;
}
