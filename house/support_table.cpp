/*
 * Turns the text of "suppinfo.txt" into one flag record per tile id and answers how design pieces
 * join. The records sit in one map inside a context object, shared by the loading and lookup
 * methods. Loading empties that map and then walks the text line by line; the queries go through
 * Find, and a tile without a record answers no. The floor test alone skips the records and asks
 * the tile data.
 */
#include "house/support_table.h"

#include "core/hook_tables.h"
#include "house/house_text_lines.h"
#include "house/house_tile_facts.h"
#include "resources/data_file.h"

#include <array>
#include <cctype>
#include <vector>

namespace {

constexpr int HeaderLines = 2;
constexpr size_t FlagColumns = 14;
// The support file lists a few thousand tiles at most; anything larger is no support file.
constexpr uint64_t MaxSupportFileBytes = 4 * 1024 * 1024;

bool IsBlank(char c) {
    // A plain char can be negative for bytes above 127, and isspace is undefined for such values,
    // hence the cast.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The line after its first word (the tile's name, which nothing uses); false when the line holds
// no word.
bool SkipName(std::string_view& line) {
    size_t at = 0;
    while (at < line.size() && IsBlank(line[at])) {
        ++at;
    }
    if (at == line.size()) {
        return false;
    }
    while (at < line.size() && !IsBlank(line[at])) {
        ++at;
    }
    line.remove_prefix(at);
    return true;
}

// The file's columns 3 to 16 in its own order: the four sides clockwise from north, then the
// floor above before the border flags.
SupportRecord RecordOf(const std::vector<int32_t>& fields) {
    std::array<uint8_t, FlagColumns> flag{};
    for (size_t column = 0; column < FlagColumns; ++column) {
        // fields[0] is the tile id, so column 0 reads fields[1] and column 13 reads fields[14];
        // the caller must pass fifteen numbers. Nonzero of either sign becomes 1.
        flag[column] = fields[1 + column] != 0 ? 1 : 0;
    }
    SupportRecord record;
    record.column3 = flag[0];
    record.standable = flag[1];
    record.north1 = flag[2];
    record.north2 = flag[3];
    record.east1 = flag[4];
    record.east2 = flag[5];
    record.south1 = flag[6];
    record.south2 = flag[7];
    record.west1 = flag[8];
    record.west2 = flag[9];
    record.holdsFloorAbove = flag[10];
    record.westBorder = flag[11];
    record.northBorder = flag[12];
    record.cornerPiece = flag[13];
    return record;
}

} // namespace

namespace {

struct SupportRecords {
    std::map<int32_t, SupportRecord> records;
};

} // namespace

std::map<int32_t, SupportRecord>& SupportTable::Records() {
    return ContextObject<SupportRecords>().records;
}

void SupportTable::Load() {
    Clear();
    std::vector<uint8_t> bytes;
    if (DataFile::ReadWhole("suppinfo.txt", bytes, MaxSupportFileBytes) == 0) {
        return;
    }
    LoadText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void SupportTable::LoadText(std::string_view text) {
    Clear();
    int lineNumber = 0;
    size_t at = 0;
    while (at < text.size()) {
        std::string_view line = TakeHouseTextLine(text, at);
        // The count rises before the test, so the first two lines are dropped whatever they hold.
        // SkipName then cuts the name off in place, leaving only the numbers.
        if (++lineNumber <= HeaderLines || !SkipName(line)) {
            continue;
        }
        const std::vector<int32_t> fields = ReadHouseTextNumbers<int32_t>(line, 1 + FlagColumns);
        if (fields.size() == 1 + FlagColumns) {
            Records().try_emplace(fields[0], RecordOf(fields));
        }
    }
}

void SupportTable::Clear() {
    Records().clear();
}

size_t SupportTable::Size() {
    return Records().size();
}

const SupportRecord* SupportTable::Find(int32_t graphic) {
    if (graphic == 0) {
        return nullptr;
    }
    const auto found = Records().find(graphic);
    // The pointer leads into the map itself and holds until the next Clear, which every load
    // performs.
    return found != Records().end() ? &found->second : nullptr;
}

bool SupportTable::Connects(int32_t a, int32_t b, int32_t dx, int32_t dy) {
    const SupportRecord* from = Find(a);
    const SupportRecord* to = Find(b);
    if (from == nullptr || to == nullptr) {
        return false;
    }
    // Flags pair by number: west1 of a needs east1 of b, and east2 does not help. A failed x test
    // falls through to the y tests, so for (-1, 1) a south to north match still joins the pieces,
    // while (0, 0) joins nothing.
    if (dx == -1 && ((from->west1 != 0 && to->east1 != 0) || (from->west2 != 0 && to->east2 != 0))) {
        return true;
    }
    if (dx == 1 && ((from->east1 != 0 && to->west1 != 0) || (from->east2 != 0 && to->west2 != 0))) {
        return true;
    }
    if (dy == -1) {
        return (from->north1 != 0 && to->south1 != 0) || (from->north2 != 0 && to->south2 != 0);
    }
    if (dy == 1) {
        return (from->south1 != 0 && to->north1 != 0) || (from->south2 != 0 && to->north2 != 0);
    }
    return false;
}

bool SupportTable::IsFloorLike(int32_t graphic) {
    return DesignTileHeight(graphic) <= 1 || (DesignTileFlags(graphic) & TileFlags::Surface) != 0;
}

bool SupportTable::IsWestBorderPiece(int32_t graphic) {
    const SupportRecord* record = Find(graphic);
    return record != nullptr && record->westBorder != 0;
}

bool SupportTable::IsNorthBorderPiece(int32_t graphic) {
    const SupportRecord* record = Find(graphic);
    return record != nullptr && record->northBorder != 0;
}

bool SupportTable::IsCornerPiece(int32_t graphic) {
    const SupportRecord* record = Find(graphic);
    return record != nullptr && record->cornerPiece != 0;
}
