/*
 * Parses a text table of body types into a fixed array in the context object and answers questions
 * about a body from it. Load reads the file and hands its text to Apply, which passes the lines to
 * ParseLine one by one. The queries go through Entry, which maps an out-of-range body to slot 0.
 * ParseLine never fills that slot, so such bodies count as unlisted.
 */
#include "resources/mob_types.h"

#include "core/hook_tables.h"
#include "core/outside_files.h"
#include "resources/data_file.h"
#include "resources/text_lines.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <string>

namespace {

constexpr size_t MaxLineLength = 1023;
constexpr int32_t CreatureBodyLimit = 400;

struct MobTypeTable {
    std::array<MobTypeEntry, MobTypes::BodyCount> table{};
};

std::array<MobTypeEntry, MobTypes::BodyCount>& Table() {
    return ContextObject<MobTypeTable>().table;
}

// Only the first letter counts, in either case, so "sea_monster" and "S" both give SeaMonster.
bool TypeFromName(char first, MobType& type) {
    switch (std::toupper(static_cast<unsigned char>(first))) {
    case 'M':
        type = MobType::Monster;
        return true;
    case 'S':
        type = MobType::SeaMonster;
        return true;
    case 'A':
        type = MobType::Animal;
        return true;
    case 'H':
        type = MobType::Human;
        return true;
    case 'E':
        type = MobType::Equipment;
        return true;
    default:
        return false;
    }
}

void ParseLine(std::string_view line) {
    // Text from '#' on is dropped. The copy also gives sscanf the terminator that a string_view
    // does not promise.
    std::string content(line.substr(0, line.find('#')));
    int body = 0;
    char typeName[64] = {};
    unsigned int flags = 0;
    // The type name is bounded: a line-long word must not overrun it.
    if (std::sscanf(content.c_str(), "%d %63s %x", &body, typeName, &flags) != 3) {
        return;
    }
    MobType type{};
    if (body < 1 || body >= MobTypes::BodyCount || !TypeFromName(typeName[0], type)) {
        return;
    }
    // A later line for the same body replaces the earlier one.
    Table()[static_cast<size_t>(body)] = {1, type, flags};
}

} // namespace

void MobTypes::Clear() {
    Table().fill(MobTypeEntry{});
}

void MobTypes::Load() {
    // Clearing before the read leaves an empty table when the file is missing or empty.
    Clear();
    std::vector<uint8_t> bytes;
    if (DataFile::ReadWhole("mobtypes.txt", bytes, TextTableFile.sizeLimit) > 0) {
        Apply({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    }
}

void MobTypes::Apply(std::string_view text) {
    Clear();
    ForEachTextLine(text, MaxLineLength, ParseLine);
}

const MobTypeEntry& MobTypes::Entry(int32_t body) {
    return Table()[body >= 0 && body < BodyCount ? static_cast<size_t>(body) : 0];
}

MobType MobTypes::GetType(int32_t body) {
    const MobTypeEntry& entry = Entry(body);
    // A cleared entry has type value 0, which is Monster, so the listed mark must be tested before
    // the type is used.
    return entry.listed != 0 ? entry.type : MobType::Equipment;
}

bool MobTypes::IsHuman(int32_t body) {
    return Entry(body).listed != 0 && Entry(body).type == MobType::Human;
}

bool MobTypes::IsAnimal(int32_t body) {
    return Entry(body).listed != 0 && Entry(body).type == MobType::Animal;
}

bool MobTypes::IsHumanOrEquipment(int32_t body) {
    const MobTypeEntry& entry = Entry(body);
    // Flag 0x1000 lets a body of another type pass. An unlisted body fails here, although GetType
    // calls it Equipment.
    return entry.listed != 0 &&
           (entry.type == MobType::Human || entry.type == MobType::Equipment || (entry.flags & 0x1000) != 0);
}

bool MobTypes::IsCreatureBody(int32_t body) {
    // Bodies below 400 pass whatever the table says, negative ones included; from 400 on the table
    // decides, so body 5000 reads slot 0 and fails.
    if (body < CreatureBodyLimit) {
        return true;
    }
    const MobTypeEntry& entry = Entry(body);
    return entry.listed != 0 &&
           (entry.type == MobType::Animal || entry.type == MobType::Monster || (entry.flags & 0x2000) != 0);
}

bool MobTypes::HasFlag(int32_t body, uint32_t flag) {
    const MobTypeEntry& entry = Entry(body);
    return entry.listed != 0 && (entry.flags & flag) != 0;
}
