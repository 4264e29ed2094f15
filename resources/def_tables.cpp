/*
 * Keeps the ten id conversion tables in one shared slot object and answers which id to use in
 * place of another. LoadAll drops the old tables, then builds each one and loads its file. Each
 * definition a line yields passes Contains and the virtual Insert, where the art and sound tables
 * turn away ids their data files already hold. Lookup then picks a replacement or hands the id
 * back. Loading reads the art and sound index files and the static tile data, so these have to be
 * ready before LoadAll.
 */
#include "resources/def_tables.h"

#include "core/hook_tables.h"
#include "core/outside_files.h"
#include "resources/data_file_paths.h"
#include "resources/def_line.h"
#include "resources/indexed_records.h"
#include "resources/text_lines.h"
#include "resources/tile_data.h"

#include <cstdio>
#include <random>

namespace {

constexpr size_t MaxLineLength = 254;
constexpr uint16_t BodyRuleLimit = 2048;
constexpr int32_t ArtIndexFileId = 3;
constexpr int32_t ArtDataFileId = 4;
constexpr int32_t SoundIndexFileId = 7;
constexpr int32_t SmallestSoundLength = 41;
constexpr uint16_t FirstStaticArtId = 0x4000;

// Indexed by DefTableSlot, so the order has to match the enum: slot 6 is both Art and "art.def".
constexpr const char* FileNames[DefTables::SlotCount] = {
    "sound.def", "gump.def", "anim1.def",   "anim2.def", "anim3.def",
    "anim4.def", "art.def",  "texterr.def", "body.def",  "corpse.def",
};

struct DefTableSlots {
    std::array<std::unique_ptr<DefTable>, DefTables::SlotCount> slots;
};

std::array<std::unique_ptr<DefTable>, DefTables::SlotCount>& Slots() {
    return ContextObject<DefTableSlots>().slots;
}

bool HasArt(uint16_t artId) {
    int32_t length = 0;
    return GetIndexedRecord(ArtIndexFileId, ArtDataFileId, artId, &length, nullptr) != nullptr;
}

bool HasSound(uint16_t soundId) {
    const uint8_t* bytes = GetIndexEntry(SoundIndexFileId, soundId);
    if (bytes == nullptr) {
        return false;
    }
    const IndexEntry entry = ReadIndexEntry(bytes);
    // Only the index entry is read, not the sound itself. A length of 40 counts as missing, 41 as
    // present.
    return entry.offset >= 0 && entry.length >= SmallestSoundLength;
}

} // namespace

DefTable::DefTable(size_t initialBuckets) {
    entries_.reserve(initialBuckets);
}

bool DefTable::Load(const std::string& path) {
    fileName_ = path;
    const std::optional<std::string> text = ReadWholeFile(path, TextTableFile);
    if (!text) {
        return false;
    }
    LoadText(*text);
    return true;
}

void DefTable::LoadText(std::string_view text) {
    ForEachTextLine(text, MaxLineLength, [this](std::string_view line) {
        if (const std::optional<DefLine> definition = ParseDefLine(line);
            definition && !Contains(definition->id)) {
            Insert(definition->id, {definition->replacements, definition->value});
        }
    });
}

bool DefTable::Contains(uint16_t id) const {
    // A body that an alternative animation file draws is never converted, in any table.
    if (id < BodyRuleLimit && IsBodyInEnabledAnimFiles(id)) {
        return false;
    }
    // Find does not apply the body rule above, so it can return an entry for an id that Contains
    // denies.
    return entries_.contains(id);
}

void DefTable::Insert(uint16_t id, const DefEntry& entry) {
    entries_[id] = entry;
}

uint16_t DefTable::Lookup(uint16_t id, uint32_t seed) const {
    if (!Contains(id)) {
        return id;
    }
    const DefEntry& entry = entries_.at(id);
    // Insert takes entries with an empty list too; without this test the remainder below would
    // divide by zero.
    if (entry.replacements.empty()) {
        return id;
    }
    // A generator of its own: the same seed gives the same pick, and the program's shared
    // generator is left alone.
    std::minstd_rand generator(seed);
    // With seed 1 the generator first yields 48271, and 48271 % 3 is 1, so of three replacements
    // the second is picked.
    return entry.replacements[generator() % entry.replacements.size()];
}

const DefEntry* DefTable::Find(uint16_t id) const {
    const auto found = entries_.find(id);
    return found != entries_.end() ? &found->second : nullptr;
}

bool ArtDefTable::Load(const std::string& path) {
    // The base loader reaches ArtDefTable::Insert through the virtual call, so ids the art file
    // holds are kept out before the loop starts. The loop runs after a failed read as well: with
    // an empty table Lookup returns the graphic's own id, and comparing a tile with itself changes
    // nothing.
    const bool loaded = DefTable::Load(path);
    for (size_t graphic = 0; graphic < StaticTileData.size(); ++graphic) {
        StaticTileRecord& tile = StaticTileData[graphic];
        if ((tile.flags & TileFlags::PartialHue) == 0) {
            continue;
        }
        const uint16_t replacement = Lookup(static_cast<uint16_t>(graphic + FirstStaticArtId), 0);
        // A replacement that is land art or beyond the table has no tile data to compare.
        if (replacement < FirstStaticArtId || replacement - FirstStaticArtId >= TileCount) {
            continue;
        }
        if ((StaticTileData[replacement - FirstStaticArtId].flags & TileFlags::PartialHue) == 0) {
            // Changes the shared tile table in place, so a later graphic that is replaced by this
            // one sees the cleared flag.
            tile.flags &= ~TileFlags::PartialHue;
        }
    }
    return loaded;
}

void ArtDefTable::Insert(uint16_t id, const DefEntry& entry) {
    if (!HasArt(id)) {
        DefTable::Insert(id, entry);
    }
}

void SoundDefTable::Insert(uint16_t id, const DefEntry& entry) {
    if (!HasSound(id)) {
        DefTable::Insert(id, entry);
    }
}

bool DefTables::LoadAll() {
    Destroy();
    for (int slot = 0; slot < SlotCount; ++slot) {
        std::unique_ptr<DefTable> table;
        switch (static_cast<DefTableSlot>(slot)) {
        case DefTableSlot::Sound:
            table = std::make_unique<SoundDefTable>();
            break;
        case DefTableSlot::Art:
            table = std::make_unique<ArtDefTable>();
            break;
        default:
            table = std::make_unique<DefTable>();
            break;
        }
        // The result is not looked at: a file that cannot be read leaves an empty table in its
        // slot, whose Lookup returns ids unchanged.
        table->Load(InstallFilePath(FileNames[slot]));
        Slots()[static_cast<size_t>(slot)] = std::move(table);
    }
    return true;
}

void DefTables::Destroy() {
    for (std::unique_ptr<DefTable>& table : Slots()) {
        table.reset();
    }
}

DefTable* DefTables::Get(DefTableSlot slot) {
    return Slots()[static_cast<size_t>(slot)].get();
}

const char* DefTables::FileName(DefTableSlot slot) {
    return FileNames[static_cast<size_t>(slot)];
}
