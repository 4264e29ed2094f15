#include "handlers/extended_command_handlers.h"
#include "net/packet_fields.h"
#include "resources/account_features.h"
#include "windows/properties/item_properties.h"
#include "windows/properties/property_cache.h"
#include "windows/properties/property_list_handlers.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr size_t ArgumentCharacters = 511;

} // namespace

// The first byte picks the reader: bit 0 set hands the rest to the property list reader as a 0xD6
// packet, clear to the extended command reader as sub-command 0x10 (bit 1 says whether the account
// uses property lists, which turns 0x10 into a revision notice). Whatever the bytes, one packet
// leaves at most one cached list whose arguments are bounded.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    ResetPropertyCache();
    AccountFeatures::SetCharacterListFlags((data[0] & 2) != 0 ? 0x20 : 0);
    const bool list = (data[0] & 1) != 0;
    std::vector<uint8_t> packet =
        list ? std::vector<uint8_t>{0xD6, 0, 0} : std::vector<uint8_t>{0xBF, 0, 0, 0, 0x10};
    packet.insert(packet.end(), data + 1, data + size);
    packet.resize(std::min<size_t>(packet.size(), 0xFFFF));
    const auto length = static_cast<uint16_t>(packet.size());
    std::memcpy(&packet[1], &length, 2);
    PacketReader reader(packet);
    if (list) {
        HandlePropertyListPacket(reader);
    } else {
        HandleExtendedPacket(reader);
    }
    if (ThePropertyCache().size() > 1) {
        __builtin_trap();
    }
    for (const auto& [serial, cached] : ThePropertyCache()) {
        if (cached == nullptr) {
            continue;
        }
        for (const PropertyEntry& entry : cached->entries) {
            if (entry.arguments.size() > ArgumentCharacters) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
