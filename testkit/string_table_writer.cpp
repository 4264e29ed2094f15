/*
 * Encodes string tables and language code lists as nested IFF forms. Each chunk's body is first
 * gathered in a byte vector and then handed to the IffWriter, which holds the growing file. Forms
 * are opened from the outside in and each needs its own EndForm before the bytes are taken.
 */
#include "testkit/string_table_writer.h"

#include "testkit/byte_appends.h"
#include "testkit/iff_writer.h"

namespace testkit {

std::vector<uint8_t> EncodeStringTable(const StringTableSpec& table) {
    IffWriter iff;
    iff.BeginForm("DATA");
    iff.BeginForm("LANG");
    std::vector<uint8_t> info;
    AppendText(info, table.languageCode);
    AppendI32(info, table.characterSize);
    AppendI32(info, 0);
    AppendText(info, table.internalName);
    AppendI32(info, 0);
    // A declared count of 0 or more is written as given, even when it disagrees with the strings,
    // so a reader can be tested against a wrong count.
    AppendI32(info,
              table.declaredCount >= 0 ? table.declaredCount : static_cast<int32_t>(table.strings.size()));
    iff.Chunk("INFO", info);
    std::vector<uint8_t> text;
    for (const std::u16string& entry : table.strings) {
        if (table.characterSize == 2) {
            AppendUnitsText(text, entry);
        } else {
            // Each UTF-16 unit is narrowed to one byte, so only characters up to FF survive in the
            // 8-bit form. Any character size other than 2 ends up here.
            AppendText(text, std::string(entry.begin(), entry.end()));
        }
    }
    iff.Chunk("TEXT", text);
    if (!table.colours.empty()) {
        std::vector<uint8_t> colours;
        for (const uint32_t colour : table.colours) {
            // A colour becomes three 32-bit values, highest part first: 0x102030 gives 16, 32, 48.
            // The first isn't masked, so the top byte of the colour should be 0.
            AppendI32(colours, static_cast<int32_t>(colour >> 16));
            AppendI32(colours, static_cast<int32_t>((colour >> 8) & 0xFF));
            AppendI32(colours, static_cast<int32_t>(colour & 0xFF));
        }
        iff.Chunk("COLR", colours);
    }
    if (!table.fonts.empty()) {
        std::vector<uint8_t> fonts;
        for (const int32_t font : table.fonts) {
            AppendI32(fonts, font);
        }
        iff.Chunk("FONT", fonts);
    }
    // Writes a list of pairs as one chunk of alternating values, or no chunk at all when the list
    // is empty, like the other optional chunks.
    const auto pairs = [&iff](const char* tag, const std::vector<std::pair<int32_t, int32_t>>& values) {
        if (values.empty()) {
            return;
        }
        std::vector<uint8_t> bytes;
        for (const auto& [first, second] : values) {
            AppendI32(bytes, first);
            AppendI32(bytes, second);
        }
        iff.Chunk(tag, bytes);
    };
    pairs("POSN", table.positions);
    pairs("TIME", table.times);
    if (!table.keyLists.empty()) {
        std::vector<uint8_t> keys;
        // The lists vary in size, so each entry carries its key count: index 3 with keys 7 and 9
        // is written as 3, 2, 7, 9.
        for (const auto& [index, list] : table.keyLists) {
            AppendI32(keys, index);
            AppendI32(keys, static_cast<int32_t>(list.size()));
            for (const int32_t key : list) {
                AppendI32(keys, key);
            }
        }
        iff.Chunk("TKEY", keys);
    }
    iff.EndForm();
    iff.EndForm();
    return iff.Bytes();
}

// Each language gets a chunk of its own, so the number of chunks is the only count; an empty list
// still yields the three nested forms.
std::vector<uint8_t> EncodeLanguageCodes(const std::vector<LanguageCodeSpec>& languages) {
    IffWriter iff;
    iff.BeginForm("DATA");
    iff.BeginForm("LANG");
    iff.BeginForm("WIN3");
    for (const LanguageCodeSpec& language : languages) {
        std::vector<uint8_t> code;
        AppendText(code, language.code);
        AppendI32(code, language.id);
        AppendText(code, language.name);
        AppendText(code, language.country);
        iff.Chunk("CODE", code);
    }
    iff.EndForm();
    iff.EndForm();
    iff.EndForm();
    return iff.Bytes();
}

} // namespace testkit
