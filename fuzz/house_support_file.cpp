#include "house/support_table.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The designer's support file: never more tiles than lines, and every query answers for any tile.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    SupportTable::LoadText(text);
    const size_t lines =
        static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1 + text.size() / 254;
    if (SupportTable::Size() > lines) {
        __builtin_trap();
    }
    for (int32_t tile = -1; tile < 8; ++tile) {
        if (SupportTable::Connects(tile, tile + 1, 1, 0) != SupportTable::Connects(tile + 1, tile, -1, 0)) {
            __builtin_trap();
        }
        SupportTable::IsCornerPiece(tile);
    }
    SupportTable::Clear();
    return 0;
}
