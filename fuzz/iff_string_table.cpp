#include "resources/iff_reader.h"
#include "resources/language.h"
#include "resources/string_table.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Reads arbitrary bytes as a named string table and as a language list, then walks the bytes with
// the reader alone, entering every FORM and CHUNK it meets.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    StringTable table;
    if (table.LoadFromBytes(bytes)) {
        for (int32_t i = -1; i <= table.GetCount(); ++i) {
            if (const WideString* entry = table.GetEntry(i)) {
                (void)entry->Length();
            }
        }
        int32_t index = 0;
        table.FindEntryByTime(100, &index);
    }
    ResetLanguages();
    ReadLanguageCodesFrom(bytes);
    ResetLanguages();

    IffReader reader(bytes);
    for (int steps = 0; steps < 10000 && reader.PeekTag() != 0; ++steps) {
        if (reader.IsForm(0)) {
            reader.EnterForm(0);
        } else if (!reader.EnterChunk(reader.PeekTag())) {
            break;
        } else {
            char text[16];
            reader.ReadString(text, sizeof text);
            reader.ReadInt32(steps % 2 == 0);
            reader.ExitChunk(0, true);
        }
        while (reader.Depth() > 0 && reader.AtEnd()) {
            reader.ExitForm(0);
        }
    }
    return 0;
}
