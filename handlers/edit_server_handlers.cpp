/*
 * Checks the packets of a world-editing server and, in edit-server mode, writes their tile data,
 * art, multi and skill records into the data files. The writing handlers follow one order: read
 * the leading fields, reject a short packet, leave early outside edit mode, bound the record
 * number, then convert and write. Packets with no use here are read through only to check their
 * length. Two more handlers switch on the map-block check and append to the transfer log, whatever
 * the mode.
 */
#include "handlers/edit_server_handlers.h"

#include "core/little_endian.h"
#include "handlers/transfer_log.h"
#include "net/packet_fields.h"
#include "resources/data_file_table.h"
#include "resources/record_patch.h"
#include "resources/tile_data.h"
#include "settings/preferences.h"
#include "world/map_block_check.h"
#include "world/multis.h"

#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace {

constexpr int32_t ArtIndexFileId = 3;
constexpr int32_t SkillIndexFileId = 15;
constexpr int32_t SkillDataFileId = 16;
constexpr uint32_t RemoveArtLength = 0xFFFFFFFFu;
// Land groups come first and static groups follow, so group TileGroupCount is the first static
// one.
constexpr int32_t TileGroupsInFile = 2 * TileGroupCount;
constexpr int32_t TilesPerGroup = 32;
constexpr size_t TileGroupHeaderBytes = 4;
constexpr size_t StaticsRecordBytes = 7;
constexpr size_t MapBlockCells = 64;
constexpr size_t MapCellBytes = 3;
constexpr size_t Block43Bytes = 544;
constexpr size_t Block44Groups = 8;
constexpr size_t Block44GroupBytes = 88;
constexpr size_t RegionNameBytes = 40;
constexpr size_t RegionValueCount = 6;

// Call it after the last read: it asks once whether any read failed, which lets handlers read
// several fields without testing each.
PacketStatus Checked(const PacketReader& packet) {
    return packet.IsBad() ? PacketStatus::Malformed : PacketStatus::Handled;
}

bool IsEditServerMode() {
    return ThePreferenceState().InEditServerMode();
}

// The server may rewrite records the files already hold, never grow an index past its end.
bool IsRecordInsideIndex(int32_t indexFileId, uint32_t recordId) {
    // The division drops a partial entry at the end. With room for 100 entries, ids 0 to 99 pass
    // and 100 fails.
    return recordId < OpenedFile(indexFileId).Size() / IndexEntrySize;
}

// Wire fields are big-endian; the tile data file holds them little-endian.
void SwapField(std::vector<uint8_t>& bytes, size_t offset, size_t width) {
    // Swaps inwards from both ends: width 4 exchanges bytes 0 and 3, then 1 and 2, so 12 34 56 78
    // becomes 78 56 34 12.
    for (size_t i = 0; i < width / 2; ++i) {
        std::swap(bytes[offset + i], bytes[offset + width - 1 - i]);
    }
}

// A group in its file layout: the header, then 32 records with their numbers turned to file order.
std::vector<uint8_t> TileGroupInFileOrder(std::span<const uint8_t> wire, bool land) {
    // Starts from a full copy, so the header and every byte not swapped below keep the order they
    // arrived in. The span must hold the header and all 32 records, because the swaps do no bounds
    // check.
    std::vector<uint8_t> bytes(wire.begin(), wire.end());
    const size_t recordBytes = land ? LandRecordBytes : StaticRecordBytes;
    for (int i = 0; i < TilesPerGroup; ++i) {
        const size_t record = TileGroupHeaderBytes + static_cast<size_t>(i) * recordBytes;
        if (land) {
            SwapField(bytes, record, 4);     // flags
            SwapField(bytes, record + 4, 2); // texture
            continue;
        }
        // Bytes 4 and 5 are passed over, which is why the next field starts at 6.
        SwapField(bytes, record, 4);      // flags
        SwapField(bytes, record + 6, 4);  // value
        SwapField(bytes, record + 10, 2); // animation
        SwapField(bytes, record + 12, 2); // hue
        SwapField(bytes, record + 14, 2); // light
    }
    return bytes;
}

std::vector<uint8_t> MultiRecordsInFileOrder(std::span<const uint8_t> wire) {
    // The buffer is sized from the parsed records, so an empty payload gives an empty result and
    // the loop never runs.
    const std::vector<MultiComponentRecord> records = ParseNetworkMultiComponents(wire);
    std::vector<uint8_t> bytes(records.size() * MultiComponentRecordSize);
    uint8_t* at = bytes.data();
    for (const MultiComponentRecord& record : records) {
        WriteU16Le(at, record.graphic);
        // The casts keep the low 16 bits, so a coordinate of -1 is stored as FF FF.
        WriteU16Le(at + 2, static_cast<uint16_t>(record.x));
        WriteU16Le(at + 4, static_cast<uint16_t>(record.y));
        WriteU16Le(at + 6, static_cast<uint16_t>(record.z));
        WriteU32Le(at + 8, record.flags);
        at += MultiComponentRecordSize;
    }
    return bytes;
}

} // namespace

// Nine 32-bit fields, 36 bytes, must be present; their values are dropped.
PacketStatus HandleIgnored3EPacket(PacketReader& packet) {
    for (int i = 0; i < 9; ++i) {
        packet.ReadUInt32();
    }
    return Checked(packet);
}

PacketStatus HandleIgnored45Packet(PacketReader& packet) {
    packet.ReadUInt32();
    return Checked(packet);
}

// The statics, map-block and 0x43 packets carry data for an editor this program does not have:
// they are checked and dropped in either mode.
PacketStatus HandleEditStaticsBlockPacket(PacketReader& packet) {
    packet.ReadUInt32();
    const uint32_t count = packet.ReadUInt32();
    packet.ReadUInt32();
    // Dividing the remaining bytes avoids the overflow that multiplying a huge count could cause.
    // With 20 bytes left, 20 / 7 is 2, so a count of 3 is rejected. Bytes beyond the counted
    // records are accepted.
    if (packet.IsBad() || packet.Remaining() / StaticsRecordBytes < count) {
        return PacketStatus::Malformed;
    }
    return PacketStatus::Handled;
}

PacketStatus HandleEditMapBlockPacket(PacketReader& packet) {
    packet.ReadUInt32();
    // 64 cells of 3 bytes, 192 in all, lie between the two 32-bit fields.
    packet.Skip(MapBlockCells * MapCellBytes);
    packet.ReadUInt32();
    return Checked(packet);
}

PacketStatus HandleEditBlock43Packet(PacketReader& packet) {
    packet.ReadUInt32();
    packet.ReadUInt32();
    packet.Skip(Block43Bytes);
    return Checked(packet);
}

PacketStatus HandleEditBlock44Packet(PacketReader& packet) {
    packet.ReadUInt32();
    packet.ReadUInt32();
    // 8 groups of 88 bytes make 704 to step over.
    packet.Skip(Block44Groups * Block44GroupBytes);
    return Checked(packet);
}

PacketStatus HandleRegionPacket(PacketReader& packet) {
    // The reads below only prove that every field is present; nothing is stored, in either mode.
    packet.ReadFixedText(RegionNameBytes);
    packet.ReadUInt32();
    for (size_t i = 0; i < RegionValueCount; ++i) {
        packet.ReadUInt16();
    }
    packet.ReadUInt32();
    packet.ReadFixedText(RegionNameBytes);
    packet.ReadUInt16();
    packet.ReadUInt16();
    packet.ReadUInt16();
    packet.ReadByte();
    packet.ReadUInt16();
    return Checked(packet);
}

PacketStatus HandleEditTileDataPacket(PacketReader& packet) {
    const uint32_t group = packet.ReadUInt32();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    // Outside edit mode the packet is handled once its group number could be read; neither the
    // range nor the body is looked at.
    if (!IsEditServerMode()) {
        return PacketStatus::Handled;
    }
    // Must precede the casts to int32_t and the choice between land and static below.
    if (group >= static_cast<uint32_t>(TileGroupsInFile)) {
        return PacketStatus::Malformed;
    }
    // A group is as long as the file lays it out; a server that sends more has its tail ignored.
    const bool land = group < static_cast<uint32_t>(TileGroupCount);
    const std::span<const uint8_t> wire = packet.ReadBytes(land ? LandGroupBytes : StaticGroupBytes);
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    const std::vector<uint8_t> bytes = TileGroupInFileOrder(wire, land);
    const TileGroupChanges changes = land ? WriteLandTileGroup(static_cast<int32_t>(group), bytes)
                                          : WriteStaticTileGroup(static_cast<int32_t>(group), bytes);
    // The writer can still refuse the group, and that too is reported as a malformed packet.
    return changes.accepted ? PacketStatus::Handled : PacketStatus::Malformed;
}

PacketStatus HandleEditArtPacket(PacketReader& packet) {
    const uint32_t artId = packet.ReadUInt32();
    const uint32_t extra = packet.ReadUInt32();
    const uint32_t length = packet.ReadUInt32();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    // The marker has to be recognised before the length test, since as a real length it would
    // exceed any packet and every removal would be rejected.
    const bool remove = length == RemoveArtLength;
    if (!remove && length > packet.Remaining()) {
        return PacketStatus::Malformed;
    }
    // Comes after the length test, so a truncated art packet is malformed even when nothing would
    // be written.
    if (!IsEditServerMode()) {
        return PacketStatus::Handled;
    }
    if (!IsRecordInsideIndex(ArtIndexFileId, artId)) {
        return PacketStatus::Malformed;
    }
    const std::span<const uint8_t> data = remove ? std::span<const uint8_t>() : packet.ReadBytes(length);
    // A removal passes an empty span with length -1, which keeps it distinct from a record of
    // length 0.
    const bool written =
        PatchArtRecord(data, static_cast<int32_t>(artId), remove ? -1 : static_cast<int32_t>(length),
                       static_cast<int32_t>(extra));
    return written ? PacketStatus::Handled : PacketStatus::Malformed;
}

PacketStatus HandleEditMultiPacket(PacketReader& packet) {
    const uint32_t multiId = packet.ReadUInt32();
    const uint32_t extra = packet.ReadUInt32();
    // The payload must be whole component records. No bytes at all also passes, and gives a record
    // of length 0.
    if (packet.IsBad() || packet.Remaining() % MultiComponentRecordSize != 0) {
        return PacketStatus::Malformed;
    }
    if (!IsEditServerMode()) {
        return PacketStatus::Handled;
    }
    if (!IsRecordInsideIndex(MultiIndexFileId, multiId)) {
        return PacketStatus::Malformed;
    }
    // Conversion waits until the id is known to be inside the index, so a rejected packet costs no
    // parsing.
    const std::vector<uint8_t> records = MultiRecordsInFileOrder(packet.ReadBytes(packet.Remaining()));
    const bool written =
        WriteRecordPatch(MultiIndexFileId, MultiDataFileId, static_cast<int32_t>(multiId),
                         static_cast<int32_t>(extra), records, static_cast<int32_t>(records.size()));
    return written ? PacketStatus::Handled : PacketStatus::Malformed;
}

PacketStatus HandleEditSkillPacket(PacketReader& packet) {
    const uint8_t skill = packet.ReadByte();
    const uint32_t extra = packet.ReadUInt32();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    if (!IsEditServerMode()) {
        return PacketStatus::Handled;
    }
    // One byte allows 0 to 255; the size of the index sets the real limit.
    if (!IsRecordInsideIndex(SkillIndexFileId, skill)) {
        return PacketStatus::Malformed;
    }
    // No length is sent, so everything after the extra field is the record.
    const std::span<const uint8_t> record = packet.ReadBytes(packet.Remaining());
    const bool written =
        WriteRecordPatch(SkillIndexFileId, SkillDataFileId, skill, static_cast<int32_t>(extra), record,
                         static_cast<int32_t>(record.size()));
    return written ? PacketStatus::Handled : PacketStatus::Malformed;
}

// The packet's arrival is the whole message; its contents are not read.
PacketStatus HandleMapBlockCheckPacket(PacketReader&) {
    EnableMapBlockCheck();
    return PacketStatus::Handled;
}

PacketStatus HandleTransferLogPacket(PacketReader& packet) {
    std::optional<TransferLogReport> report;
    const PacketStatus status = ReadTransferLogReport(packet, report);
    // A packet can be handled without yielding a report, so both are tested before the report is
    // dereferenced. The reader's status is returned unchanged either way.
    if (status == PacketStatus::Handled && report) {
        AppendTransferLog(*report);
    }
    return status;
}
