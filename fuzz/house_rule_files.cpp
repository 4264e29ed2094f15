#include "house/house_rules.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The first byte picks the kind of rule file; the rest is the file's text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const auto kind = static_cast<HouseRuleKind>(data[0] % 7 + 1);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const HouseRuleList list = HouseRuleList::FromText(text, kind);
    // No line yields more than one entry, and every cut of a long line at most one more.
    const size_t lines =
        static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1 + text.size() / 254;
    if (list.Entries().size() > lines) {
        __builtin_trap();
    }
    return 0;
}
