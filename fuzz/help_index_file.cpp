#include "windows/help/help_index.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Reads arbitrary bytes as "helpindx.dat": every topic it keeps has nonzero numbers, and every
// related id it keeps names a topic of the same file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HelpIndexReport report;
    const HelpTopicMap topics =
        ParseHelpIndex(std::string_view(reinterpret_cast<const char*>(data), size), &report);
    for (const auto& [id, topic] : topics) {
        if (id == 0 || topic.title == 0 || topic.keywords == 0 || topic.body == 0) {
            __builtin_trap();
        }
        for (const int32_t related : topic.related) {
            if (topics.find(related) == topics.end()) {
                __builtin_trap();
            }
        }
    }
    if (report.overlongLines < 0 || report.incompleteLines < 0 || report.unknownRelated < 0) {
        __builtin_trap();
    }
    return 0;
}
