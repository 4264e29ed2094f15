/*
 * Builds an index over the patch file's bytes and answers record lookups from it. LoadVerdata maps
 * the file and passes its bytes to ApplyVerdata, which walks the entry table once: entries for
 * valid data file ids become nodes, while animated-tile, hue and font entries are written straight
 * into their tables. FindOverlayRecord then hands out pointers into those same bytes, so the
 * mapping or the caller's buffer must outlive the records in use. The functions share one
 * process-wide state.
 */
#include "resources/verdata.h"

#include "resources/anim_data.h"
#include "resources/data_file.h"
#include "resources/data_file_table.h"
#include "resources/mapped_file.h"
#include "resources/table_patches.h"
#include "core/little_endian.h"
#include "core/report.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace {

// Five little-endian 32-bit fields: file id, record id, offset, length and extra.
constexpr size_t EntryBytes = 20;
constexpr int32_t MaxHueGroup = 374;
constexpr int32_t MaxFontSlot = 24;

struct OverlayNode {
    int32_t offset;
    int32_t length;
    int32_t extra;
};

struct VerdataState {
    bool enabled = true;
    bool loaded = false;
    std::unique_ptr<MappedFile> file;
    std::span<const uint8_t> bytes;
    std::unordered_map<uint64_t, OverlayNode> nodes;
};

VerdataState& State() {
    static VerdataState state;
    return state;
}

// The casts through uint32_t keep a negative record id from spreading its sign into the file id's
// half; file 4, record 7 gives 0x0000000400000007.
uint64_t Key(int32_t fileId, int32_t recordId) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(fileId)) << 32) | static_cast<uint32_t>(recordId);
}

void ApplyTablePatch(int32_t fileId, int32_t recordId, std::span<const uint8_t> payload) {
    switch (fileId) {
    case OverlayAnimDataFileId:
        if (!AnimData::ReplaceBlock(recordId, payload)) {
            ReportError("verdata.mul: animated-tile block %d is damaged and skipped.\n", recordId);
        }
        break;
    case OverlayHueFileId:
        if (recordId < 0 || recordId > MaxHueGroup) {
            ReportError("verdata.mul: hue group %d is outside the table and skipped.\n", recordId);
        } else {
            ReplaceHueGroup(recordId, payload);
        }
        break;
    case OverlayFontFileId:
        if (recordId < 0 || recordId > MaxFontSlot) {
            ReportError("verdata.mul: font slot %d is outside the table and skipped.\n", recordId);
        } else {
            ReplaceAsciiFont(recordId, payload);
        }
        break;
    default:
        break;
    }
}

} // namespace

void SetUseVerData(bool enabled) {
    State().enabled = enabled;
}

bool UseVerData() {
    return State().enabled;
}

void LoadVerdata() {
    if (!UseVerData()) {
        return;
    }
    std::FILE* probe = DataFile::Open("verdata.mul", "rb");
    if (probe == nullptr) {
        return;
    }
    DataFile::Close(probe);
    // Mapped from where it was found, which need not be the install folder.
    auto file = std::make_unique<MappedFile>(DataFile::RegisteredPath("verdata.mul"));
    if (file->Open(true) == nullptr) {
        return;
    }
    // Applied before ownership moves: the move passes on only the pointer, so the view stays
    // valid, and an earlier mapping is released only after the state has stopped referring to it.
    ApplyVerdata({file->View(), file->Size()});
    State().file = std::move(file);
}

void ApplyVerdata(std::span<const uint8_t> bytes) {
    VerdataState& state = State();
    state.nodes.clear();
    state.bytes = bytes;
    state.loaded = true;
    if (bytes.size() < 4) {
        ReportError("verdata.mul is too short.\n");
        return;
    }
    const int32_t count = ReadI32Le(bytes.data());
    // The table is read only as far as whole entries fit: 64 bytes have room for (64 - 4) / 20 =
    // 3, so an announced 5 is reported and 3 are read, while a negative count reads none.
    const size_t room = (bytes.size() - 4) / EntryBytes;
    if (count < 0 || static_cast<size_t>(count) > room) {
        ReportError("verdata.mul announces %d entries but holds %zu.\n", count, room);
    }
    const size_t entries = count < 0 ? 0 : std::min(static_cast<size_t>(count), room);
    for (size_t i = 0; i < entries; ++i) {
        const uint8_t* entry = bytes.data() + 4 + i * EntryBytes;
        const int32_t fileId = ReadI32Le(entry);
        const int32_t recordId = ReadI32Le(entry + 4);
        const int32_t offset = ReadI32Le(entry + 8);
        const int32_t length = ReadI32Le(entry + 12);
        const int32_t extra = ReadI32Le(entry + 16);
        // Both values are known to be non-negative before the widening, and the 64-bit sum cannot
        // wrap past the size check.
        const bool inside = offset >= 0 && length >= 0 &&
                            static_cast<uint64_t>(offset) + static_cast<uint64_t>(length) <= bytes.size();
        if (!IsValidFileId(fileId) && fileId != OverlayAnimDataFileId && fileId != OverlayHueFileId &&
            fileId != OverlayFontFileId) {
            continue;
        }
        // A deletion reads nothing, so wherever its offset points it still removes the record.
        if (IsValidFileId(fileId) && length == 0) {
            state.nodes[Key(fileId, recordId)] = {offset, length, extra};
            continue;
        }
        if (!inside) {
            ReportError("verdata.mul: entry %zu (file %d, record %d) lies outside the file and is skipped.\n",
                        i, fileId, recordId);
            continue;
        }
        if (IsValidFileId(fileId)) {
            // Assignment overwrites an earlier node for the same key, so a later replacement also
            // undoes an earlier deletion.
            state.nodes[Key(fileId, recordId)] = {offset, length, extra};
        } else {
            ApplyTablePatch(fileId, recordId,
                            bytes.subspan(static_cast<size_t>(offset), static_cast<size_t>(length)));
        }
    }
}

void ClearVerdata() {
    VerdataState& state = State();
    state.nodes.clear();
    state.bytes = {};
    state.loaded = false;
    state.file.reset();
}

// Switching the preference off hides the records without dropping them; switching it on again
// brings them back.
bool IsVerdataActive() {
    return State().enabled && State().loaded;
}

std::optional<OverlayRecord> FindOverlayRecord(int32_t fileId, int32_t recordId) {
    const VerdataState& state = State();
    if (!IsVerdataActive()) {
        return std::nullopt;
    }
    const auto found = state.nodes.find(Key(fileId, recordId));
    if (found == state.nodes.end()) {
        return std::nullopt;
    }
    const OverlayNode& node = found->second;
    // A deletion's offset was never checked against the file, so no pointer is formed from it.
    const uint8_t* bytes = node.length > 0 ? state.bytes.data() + node.offset : nullptr;
    return OverlayRecord{node.offset, node.length, node.extra, bytes};
}
