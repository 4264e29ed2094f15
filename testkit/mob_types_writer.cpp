/*
 * Turns rows into tab-separated text under a # heading, with flags in uppercase hexadecimal
 * without a prefix, so 26 becomes 1A.
 */
#include "testkit/mob_types_writer.h"

#include <cstdio>

namespace testkit {

std::string MobTypesText(const std::vector<MobTypeRow>& rows) {
    std::string text = "# body type flags\r\n";
    for (const MobTypeRow& row : rows) {
        char flags[16];
        std::snprintf(flags, sizeof flags, "%X", row.flags);
        text += std::to_string(row.body) + "\t" + row.typeName + "\t" + flags + "\r\n";
    }
    return text;
}

} // namespace testkit
