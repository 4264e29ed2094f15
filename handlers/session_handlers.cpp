/*
 * Handles small packets about the session: account features, version requests, object help, the
 * quest arrow and the update range. Most handlers read a few fields and pass them to a service
 * elsewhere. The two version requests also answer, and their replies are queued on the connection
 * that asked, which may belong to a background shard session and not the main one.
 */
#include "handlers/session_handlers.h"

#include "core/call_hook.h"
#include "display/cursor.h"
#include "net/connection_registry.h"
#include "net/game_connection.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "net/shard_session.h"
#include "resources/account_features.h"
#include "settings/popup_help_settings.h"
#include "ui/application_requests.h"
#include "windows/desktop/window_openers.h"
#include "windows/help/object_help.h"
#include "world/object_lookup.h"
#include "world/update_range.h"

#include <string>

namespace {

constexpr uint16_t NewFeatureForm = 0x8000;
constexpr int32_t HelpBoxWidth = 160;
constexpr int32_t HelpBoxHeight = 100;
constexpr uint8_t DefaultUpdateRange = 18;
constexpr uint8_t MaxPointerKind = 2;

// Answers go back on the connection the request came on: a session in the background has its own.
Connection* RequestConnection() {
    // CurrentShardSession decides the target, so it must still name the session whose packet is
    // being handled when a reply is queued.
    if (ShardSession* session = TheNetworkState().CurrentShardSession) {
        return session->connection;
    }
    return TheMainConnection();
}

void QueueOnRequestConnection(PacketWriter& packet) {
    // Without a connection the reply is dropped silently, and the handler still reports the packet
    // as handled.
    if (Connection* connection = RequestConnection()) {
        connection->QueuePacket(packet.Finish());
    }
}

} // namespace

uint32_t FeatureWordOfFlags(uint16_t flags) {
    // The new form only loses its marker bit: 0x8003 becomes 0x0003.
    if ((flags & NewFeatureForm) != 0) {
        return flags & 0x7FFFu;
    }
    // The old form has two meaningful bits that move to other places: 0x01 becomes 0x02 and 0x02
    // becomes 0x08, so 0x0003 gives 0x0A. Other bits are dropped.
    return ((flags & 0x01) != 0 ? 0x02u : 0u) | ((flags & 0x02) != 0 ? 0x08u : 0u);
}

PacketStatus HandleFeatureFlagsPacket(PacketReader& packet) {
    AccountFeatures::SetFeatureWord(FeatureWordOfFlags(packet.ReadUInt16()));
    return PacketStatus::Handled;
}

PacketStatus HandleVersionRequestPacket(PacketReader&) {
    const std::string version = CallHookOr("", &ApplicationRequests::clientVersionText);
    PacketWriter reply(version.size() + 4);
    PacketBegin(reply, 0xBD);
    // The extra byte is the string's terminating NUL, which is sent as part of the reply.
    PacketWriteBytes(reply, version.c_str(), version.size() + 1);
    QueueOnRequestConnection(reply);
    return PacketStatus::Handled;
}

PacketStatus HandleValueVersionRequestPacket(PacketReader& packet) {
    const uint32_t value = packet.ReadUInt32();
    const std::string version = CallHookOr("", &ApplicationRequests::clientVersionText);
    PacketWriter reply(version.size() + 8);
    PacketBegin(reply, 0xBE);
    // Echoes the value from the request ahead of the version text.
    PacketWriteUInt32(reply, value);
    PacketWriteBytes(reply, version.c_str(), version.size() + 1);
    QueueOnRequestConnection(reply);
    return PacketStatus::Handled;
}

PacketStatus HandleObjectHelpTextPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    // Whole units up to a NUL or the end of the packet; an odd last byte is no unit.
    std::u16string text;
    while (packet.Remaining() >= 2) {
        const char16_t unit = packet.ReadUInt16();
        if (unit == 0) {
            break;
        }
        text.push_back(unit);
    }
    if (FindObjectBySerial(serial) == nullptr) {
        return PacketStatus::Handled;
    }
    CheckClientLanguage();
    const PopupHelpSettings& help = ThePopupHelpSettings();
    if (!help.enabled) {
        return PacketStatus::Handled;
    }
    // One help box at a time: a persistent box stays and the new text is discarded, any other box
    // is deleted to make way.
    if (ObjectHelpGump() != nullptr) {
        if (help.persistent) {
            return PacketStatus::Handled;
        }
        DeleteObjectHelpGump();
    }
    int32_t x = 0, y = 0;
    GetCursorPointerPosition(x, y);
    // A box that is not sticky is centred on the pointer: at 400, 300 it opens at 320, 250. A
    // sticky one opens with the pointer position unchanged.
    if (!help.sticky) {
        x -= HelpBoxWidth / 2;
        y -= HelpBoxHeight / 2;
    }
    OpenObjectHelpGump(x, y, text.c_str());
    return PacketStatus::Handled;
}

PacketStatus HandleQuestArrowPacket(PacketReader& packet) {
    const uint8_t show = packet.ReadByte();
    const uint16_t x = packet.ReadUInt16();
    const uint16_t y = packet.ReadUInt16();
    // The arrow knows three kinds; any other show byte names none of them.
    if (packet.IsBad() || show > MaxPointerKind) {
        return PacketStatus::Malformed;
    }
    OpenPointerGump(x, y, show);
    return PacketStatus::Handled;
}

PacketStatus HandleUpdateRangePacket(PacketReader& packet) {
    // The range byte is optional; a packet without it means the default of 18.
    const uint8_t range = packet.Fits(1) ? packet.ReadByte() : DefaultUpdateRange;
    HandleUpdateRange(range, true);
    return PacketStatus::Handled;
}

PacketStatus HandleIgnoredLoginPacket(PacketReader&) {
    return PacketStatus::Handled;
}
