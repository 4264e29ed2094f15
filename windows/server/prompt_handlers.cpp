/*
 * Reads the server's three requests for a line of text and acts on a packet once its fields have
 * been read without error. A text entry request opens a window at once through OpenTextEntry. The
 * two prompts open nothing: they are stored in the network state's PromptState, which holds one
 * prompt, so a newer one replaces it.
 */
#include "windows/server/prompt_handlers.h"

#include "net/network_state.h"
#include "net/packet_fields.h"
#include "windows/desktop/window_packet_fields.h"
#include "windows/server/server_requested_windows.h"

PacketStatus HandleTextEntryPacket(PacketReader& packet) {
    TextEntryRequest request;
    request.serial = packet.ReadUInt32();
    request.parentId = packet.ReadUInt16();
    request.title = ReadWordCountedText(packet);
    request.cancelFlag = packet.ReadByte();
    request.style = packet.ReadByte();
    request.maximum = packet.ReadUInt32();
    request.description = ReadWordCountedText(packet);
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    OpenTextEntry(request);
    return PacketStatus::Handled;
}

PacketStatus HandlePromptPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    const uint32_t promptId = packet.ReadUInt32();
    // The third number is read and dropped, so a packet too short to hold it counts as malformed.
    packet.ReadUInt32();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    TheNetworkState().PromptState = {
        .pending = true, .unicode = false, .serial = serial, .promptId = promptId};
    return PacketStatus::Handled;
}

PacketStatus HandleUnicodePromptPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    const uint32_t promptId = packet.ReadUInt32();
    packet.ReadUInt32();
    packet.Skip(4);
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    TheNetworkState().PromptState = {
        .pending = true, .unicode = true, .serial = serial, .promptId = promptId};
    return PacketStatus::Handled;
}
