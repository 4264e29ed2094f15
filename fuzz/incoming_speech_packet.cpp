#include "chat/chat_packet_handlers.h"
#include "chat/chat_services.h"
#include "chat/filter_lists.h"
#include "chat/journal.h"
#include "net/packet_fields.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

// Hands arbitrary bytes to the incoming speech handler as the body of a 0xAE packet, with an
// obscenity list taken from the first bytes, and checks the journal keeps its limits.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        InitJournal();
        return true;
    }();
    (void)started;
    const size_t wordBytes = size > 0 ? std::min<size_t>(data[0] % 8, size - 1) : 0;
    ObscenityWords().clear();
    if (wordBytes > 0) {
        ObscenityWords().push_back(std::u16string(data + 1, data + 1 + wordBytes));
    }
    std::vector<uint8_t> packet = {0xAE, 0, 0};
    packet.insert(packet.end(), data + std::min(size, wordBytes + 1), data + size);
    packet.resize(std::min<size_t>(packet.size(), 0xFFFF));
    const auto length = static_cast<uint16_t>(packet.size());
    std::memcpy(&packet[1], &length, 2);
    PacketReader reader(packet);
    HandleUnicodeSpeechPacket(reader);
    if (TheJournal().entries.size() > MaxJournalEntries) {
        __builtin_trap();
    }
    return 0;
}
