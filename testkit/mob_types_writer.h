#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testkit {

// "mobtypes.txt": "body TYPE flags" per line, flags in hexadecimal.
struct MobTypeRow {
    int32_t body;
    std::string typeName;
    uint32_t flags;
};
std::string MobTypesText(const std::vector<MobTypeRow>& rows);

} // namespace testkit
