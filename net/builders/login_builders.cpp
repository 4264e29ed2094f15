/*
 * Writes the packets that take a player from the account login through server choice to creating,
 * playing or deleting a character, and those for logging out and uploading configuration files. A
 * client block is made first with MakeClientBlock and then passed to the create or play builder,
 * which copies it whole. Most builders depend only on their arguments, but some also read the
 * session seed, the local address or the configuration storage mode. The system information packet
 * is left entirely to a hook.
 */
#include "net/builders/login_builders.h"

#include "core/call_hook.h"
#include "core/little_endian.h"
#include "net/config_file_sync.h"
#include "net/diagnostics.h"
#include "net/keystream.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "net/socket.h"
#include "net/system_info_source.h"
#include "net/wire_order.h"

#include <cstdio>

namespace {

// Account, password and character names share this field width, so changing it shifts the fields
// behind them in several packets.
constexpr size_t NameWidth = 30;
constexpr uint32_t CharacterPacketMarker = 0xEDEDEDEDu;

} // namespace

ClientBlock MakeClientBlock(uint16_t facetMask, bool configUploadPending, uint32_t loginCounter,
                            uint8_t professionDesc) {
    // The braces zero the whole block, so the bytes not set below go out as 0.
    ClientBlock block{};
    // The mask is stored low byte first, unlike the counter below: 0x0102 puts 0x02 in byte 5 and
    // 0x01 in byte 6.
    WriteU16Le(block.data() + 5, facetMask);
    block[9] = configUploadPending ? 1 : 0;
    // The counter fills bytes 10 to 13, directly before the profession in byte 14.
    WriteWireUInt32(block.data() + 10, loginCounter);
    block[14] = professionDesc;
    return block;
}

void BuildLoginPacket(PacketWriter& packet, std::string_view account, std::string_view password,
                      uint8_t loginKey) {
    PacketBegin(packet, 0x80);
    PacketWriteFixedText(packet, account, NameWidth);
    PacketWriteFixedText(packet, password, NameWidth);
    PacketWriteByte(packet, loginKey);
}

void BuildSelectServerPacket(PacketWriter& packet, uint16_t serverIndex) {
    PacketBegin(packet, 0xA0);
    PacketWriteUInt16(packet, serverIndex);
}

void BuildGameLoginPacket(PacketWriter& packet, std::string_view account, std::string_view password) {
    PacketBegin(packet, 0x91);
    // The seed is read from the network state at this moment, so it has to be stored there before
    // the packet is built.
    PacketWriteUInt32(packet, TheNetworkState().SessionSeed);
    PacketWriteFixedText(packet, account, NameWidth);
    PacketWriteFixedText(packet, password, NameWidth);
}

void BuildCreateCharacterPacket(PacketWriter& packet, std::string_view name, const ClientBlock& block,
                                const CharacterCreation& choices) {
    PacketBegin(packet, 0x00);
    PacketWriteUInt32(packet, CharacterPacketMarker);
    PacketWriteUInt16(packet, 0xFFFF);
    PacketWriteUInt16(packet, 0xFFFF);
    PacketWriteByte(packet, 0);
    PacketWriteFixedText(packet, name, NameWidth);
    PacketWriteBytes(packet, block.data(), block.size());
    PacketWriteByte(packet, choices.skirtBody ? 1 : 0);
    PacketWriteByte(packet, choices.strength);
    PacketWriteByte(packet, choices.dexterity);
    PacketWriteByte(packet, choices.intelligence);
    // The skills array has three entries, so this part is six bytes long even when choices were
    // left at zero.
    for (const CharacterSkillChoice& skill : choices.skills) {
        PacketWriteByte(packet, skill.number);
        PacketWriteByte(packet, skill.value);
    }
    PacketWriteUInt16(packet, choices.skinColour);
    PacketWriteUInt16(packet, choices.hairStyle);
    PacketWriteUInt16(packet, choices.hairColour);
    // The skirt body sends style 0 whatever was chosen. The field itself must still be written, or
    // the colour and all later fields would move.
    PacketWriteUInt16(packet, choices.skirtBody ? 0 : choices.facialHairStyle);
    PacketWriteUInt16(packet, choices.facialHairColour);
    PacketWriteByte(packet, choices.serverIndex);
    PacketWriteByte(packet, choices.startingLocation);
    PacketWriteUInt32(packet, choices.slot);
    PacketWriteUInt32(packet, GetLocalIPv4Address());
    PacketWriteUInt16(packet, choices.shirtColour);
    PacketWriteUInt16(packet, choices.pantsColour);
}

void BuildPlayCharacterPacket(PacketWriter& packet, std::string_view name, const ClientBlock& block,
                              uint32_t slot) {
    PacketBegin(packet, 0x5D);
    PacketWriteUInt32(packet, CharacterPacketMarker);
    PacketWriteFixedText(packet, name, NameWidth);
    PacketWriteBytes(packet, block.data(), block.size());
    PacketWriteUInt32(packet, slot);
    PacketWriteUInt32(packet, GetLocalIPv4Address());
}

void BuildDeleteCharacterPacket(PacketWriter& packet, std::string_view password, uint32_t slot) {
    PacketBegin(packet, 0x83);
    PacketWriteFixedText(packet, password, NameWidth);
    PacketWriteUInt32(packet, slot);
    PacketWriteUInt32(packet, GetLocalIPv4Address());
}

void BuildDisconnectNoticePacket(PacketWriter& packet) {
    PacketBegin(packet, 0x01);
    PacketWriteUInt32(packet, 0xFFFFFFFFu);
}

void BuildSystemInfoPacket(PacketWriter& packet) {
    // No PacketBegin here: the hook receives the untouched writer and is responsible for the id as
    // well as the content.
    CallHook(&SystemInfoSource::fillSystemInfoPacket, packet);
}

bool BuildLogoutRequestPacket(PacketWriter& packet) {
    // The check comes before the first write, so on false the writer is unchanged and the caller
    // has nothing to send.
    if (!ConfigFileSync::UsesServerFiles()) {
        return false;
    }
    ShowDiagnosticLine("Sending Logout OK packet!");
    PacketBegin(packet, 0xD1);
    PacketWriteByte(packet, 1);
    return true;
}

bool BuildConfigFilePacket(PacketWriter& packet, uint8_t kind, std::span<const uint8_t> compressed) {
    if (!ConfigFileSync::UsesServerFiles()) {
        return false;
    }
    // The text needs at most 49 bytes with a three-digit kind and the NUL, so it fits the buffer.
    char line[64];
    std::snprintf(line, sizeof line, "Sending config file packet to server!  File %d.", kind);
    ShowDiagnosticLine(line);
    PacketBegin(packet, 0xD0);
    PacketWriteByte(packet, kind);
    PacketWriteBytes(packet, compressed.data(), compressed.size());
    return true;
}
