#include "net/config_file_sync.h"
#include "settings/line_spans.h"
#include "settings/preferences_files.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// A configuration file as a server sends it in 0xD0: byte 0 the kind, the rest the zlib stream.
// Whatever the stream holds, what would be written stays within the kind's limit, and a "qx.cfg"
// keeps no line of a key the server may not set.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::optional<std::string> contents =
        ConfigFileSync::ServerFileContents(data[0], std::span<const uint8_t>(data + 1, size - 1));
    if (!contents) {
        return 0;
    }
    if (contents->size() > ConfigFileSync::KindLimit(data[0])) {
        __builtin_trap();
    }
    if (data[0] == 3) {
        for (const LineSpan& line : SplitLines(*contents)) {
            const auto key = FindFileKey(SplitKeyValue(LineText(*contents, line)).key);
            if (key && !key->AllowedFromServer()) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
