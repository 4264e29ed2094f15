/*
 * Compares a 4-bit value taken from a map block's MD5 digest with an expected one and, when they
 * differ, sends the server a report with the block's bytes. Expected values come from a table file
 * named in the settings or, without one, from a computed scramble. The switch, the table and the
 * set of blocks already checked share one state object.
 */
#include "world/map_block_check.h"

#include "core/hook_tables.h"
#include "core/report.h"
#include "net/builders/action_builders.h"
#include "net/connection_registry.h"
#include "net/keystream.h"
#include "net/packet_fields.h"
#include "platform/settings_store.h"

#include <array>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>

namespace {

// The program's own table: a fixed scramble of the block number.
int32_t OwnTableValue(int32_t block) {
    // Keeps the top four bits of the 32-bit product, so the result is 0 to 15 like a table entry:
    // block 1 gives 9. Unsigned arithmetic makes the overflow wrap.
    return static_cast<int32_t>((static_cast<uint32_t>(block) * 0x9E3779B1u) >> 28);
}

} // namespace

MapBlockCheckState& TheMapBlockCheck() {
    return ContextObject<MapBlockCheckState>();
}

// Drops the loaded table along with the switch and the checked blocks, so a table from the
// settings has to be loaded again afterwards.
void ResetMapBlockCheck() {
    TheMapBlockCheck() = {};
}

void LoadMapCheckTable() {
    MapBlockCheckState& state = TheMapBlockCheck();
    // Cleared first, so that each early return below leaves the computed values in use.
    state.table.clear();
    const std::optional<std::string> path =
        platform::TheSettingsStore().Read(MapCheckSettingsKey, MapCheckTableSetting);
    if (!path || path->empty()) {
        return;
    }
    std::ifstream file(*path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The exact size is what keeps the lookup in ExpectedMapBlockValue in bounds: the last block,
    // 393215, reads byte 196607 of 196608.
    if (!file.is_open() || bytes.size() != MapCheckTableBytes) {
        ReportError("The map check table \"%s\" must hold %zu bytes; the program's own table is used.\n",
                    path->c_str(), MapCheckTableBytes);
        return;
    }
    state.table = std::move(bytes);
}

void EnableMapBlockCheck() {
    TheMapBlockCheck().MapBlockCheckEnabled = true;
}

int32_t ExpectedMapBlockValue(int32_t block) {
    const std::vector<uint8_t>& table = TheMapBlockCheck().table;
    if (table.empty() || block < 0 || block >= MapCheckTableBlocks) {
        return OwnTableValue(block);
    }
    const uint8_t pair = table[static_cast<size_t>(block) / 2];
    // Blocks 4 and 5 share byte 2: block 4 takes its high half, block 5 its low half.
    return (block & 1) != 0 ? pair & 0x0F : pair >> 4;
}

int32_t MapBlockDigestValue(int32_t block, const uint8_t* bytes) {
    const Md5Digest digest = ComputeMd5(bytes, MapBlockSize);
    return digest[(block & 1) != 0 ? 4 : 2] & 0x0F;
}

void CheckMapBlock(int32_t block, const uint8_t* bytes) {
    MapBlockCheckState& state = TheMapBlockCheck();
    // The switch is tested before the insertion, so a block read while the check is off is not
    // marked and can still be checked later.
    if (!state.MapBlockCheckEnabled || !state.CheckedMapBlocks.insert(block).second) {
        return;
    }
    if (MapBlockDigestValue(block, bytes) == ExpectedMapBlockValue(block)) {
        return;
    }
    PacketWriter packet(3 + 4 + 2 + MapBlockSize);
    BuildMapBlockReportPacket(packet, static_cast<uint32_t>(block),
                              std::span<const uint8_t, MapBlockSize>(bytes, MapBlockSize));
    SendPacket(packet);
}
