/*
 * Encodes numbered texts as a string table, in ascending id order because the map is sorted.
 */
#include "testkit/cliloc_writer.h"

#include "testkit/byte_appends.h"

namespace testkit {

std::vector<uint8_t> EncodeCliloc(const std::map<int32_t, std::string>& strings) {
    std::vector<uint8_t> bytes;
    AppendI32(bytes, 2);
    AppendU16(bytes, 1);
    for (const auto& [id, text] : strings) {
        AppendI32(bytes, id);
        bytes.push_back(0);
        // The length counts UTF-8 bytes, not characters.
        AppendU16(bytes, static_cast<uint16_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    return bytes;
}

} // namespace testkit
