#include "core/wide_string.h"
#include "resources/cliloc.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Reads arbitrary bytes as a cliloc file, then formats every stored text with arguments taken from
// the text itself, so tokens, TABs and string numbers meet every path of the formatter.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MegaCliloc::Clear();
    MegaCliloc::AddRecords(std::span<const uint8_t>(data, size));
    for (const auto& [id, text] : MegaCliloc::Strings()) {
        if (text.size() > MegaCliloc::MaxTextBytes) {
            __builtin_trap();
        }
        WideString formatted;
        GetCliloc(formatted, id, 0);
        std::u16string arguments(text.begin(), text.end());
        FormatCliloc(formatted, arguments.c_str(), id, false);
    }
    return 0;
}
