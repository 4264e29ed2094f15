/*
 * Builds the 0xD9 packet from the shared system survey and sends it no more often than every 3600
 * seconds by the system clock. SendSystemInfoIfDue decides whether a summary is due, fills the
 * packet through FillSystemInfoPacket, picks the connection and stores the time. Nothing is
 * measured here, so the survey must have run earlier for the fields to hold its results.
 */
#include "shell/system_info_packet.h"

#include "net/connection.h"
#include "net/connection_registry.h"
#include "net/game_connection.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "net/shard_session.h"
#include "platform/system_info.h"
#include "settings/harvest_settings.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "shell/hardware_summary.h"

namespace {

constexpr uint8_t SystemInfoPacketId = 0xD9;
constexpr uint8_t SystemInfoVersion = 2;
constexpr size_t SystemInfoPacketLength = 268;
constexpr uint64_t SecondsBetweenSummaries = 3600;

} // namespace

// The order and width of these writes are the packet's layout; moving one shifts the fields behind
// it. The video card and language arrays are passed with their whole size, not the length of the
// text in them.
void FillSystemInfoPacket(PacketWriter& packet) {
    const SystemSurvey& s = TheSystemSurvey();
    PacketBegin(packet, SystemInfoPacketId);
    PacketWriteByte(packet, SystemInfoVersion);
    PacketWriteUInt32(packet, s.instanceId);
    PacketWriteUInt32(packet, s.osMajor);
    PacketWriteUInt32(packet, s.osMinor);
    PacketWriteUInt32(packet, s.osBuild);
    PacketWriteByte(packet, s.cpuVendor);
    PacketWriteUInt32(packet, s.cpuFamily);
    PacketWriteUInt32(packet, s.cpuModel);
    PacketWriteUInt32(packet, s.cpuMhz);
    PacketWriteByte(packet, s.cpuCount);
    PacketWriteUInt32(packet, s.memoryMb);
    PacketWriteUInt32(packet, s.screenWidth);
    PacketWriteUInt32(packet, s.screenHeight);
    PacketWriteUInt32(packet, s.colourDepth);
    PacketWriteUInt16(packet, s.directXMajor);
    PacketWriteUInt16(packet, s.directXMinor);
    PacketWriteUnicode(packet, s.videoCard.data(), s.videoCard.size());
    PacketWriteUInt32(packet, s.videoVendorId);
    PacketWriteUInt32(packet, s.videoDeviceId);
    PacketWriteUInt32(packet, s.videoMemoryMb);
    PacketWriteByte(packet, s.edition);
    PacketWriteByte(packet, s.runningClient);
    PacketWriteByte(packet, s.installedClients);
    PacketWriteByte(packet, s.installFlags);
    PacketWriteUnicode(packet, s.language.data(), s.language.size());
    PacketWriteBytes(packet, s.reserved.data(), s.reserved.size());
}

void SendSystemInfoIfDue() {
    if (!TheOptionValues().collectMetrics || !HarvestSettingsExist()) {
        return;
    }
    const uint32_t now = platform::TheSystemInfo().SecondsSince1970();
    // A missing time counts as due. The sum is made in 64 bits because a stored time near the
    // 32-bit limit would wrap and look long past. With 1000 stored, 4599 is too early and 4600
    // sends.
    if (const std::optional<uint32_t> last = ReadHarvestValue(LastHarvestTimeValue);
        last && uint64_t{*last} + SecondsBetweenSummaries > now) {
        return;
    }
    PacketWriter packet(SystemInfoPacketLength);
    FillSystemInfoPacket(packet);
    const ShardSession* session = TheNetworkState().CurrentShardSession;
    if (session != nullptr && session->connection != nullptr) {
        session->connection->QueuePacket(packet.Finish());
    } else {
        SendPacket(packet);
    }
    WriteHarvestValue(LastHarvestTimeValue, now);
}
