/*
 * Fills the context's one skill table from the skills file pair and then works out its
 * alphabetical order. SkillNames hands out that shared table, and LoadSkillNames rewrites it in
 * place; entries from count onwards are not cleared.
 */
#include "resources/skill_names.h"

#include "core/hook_tables.h"
#include "resources/indexed_records.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t SkillsIndexFileId = 15;
constexpr int32_t SkillsDataFileId = 16;

} // namespace

SkillNameTable& SkillNames() {
    return ContextObject<SkillNameTable>();
}

void LoadSkillNames() {
    SkillNameTable& table = SkillNames();
    table.count = 0;
    for (int32_t record = 0; record < SkillNameTable::MaxSkills; ++record) {
        int32_t length = 0;
        const uint8_t* bytes =
            GetIndexedRecord(SkillsIndexFileId, SkillsDataFileId, record, &length, nullptr);
        // A missing or empty record takes no slot, so the skills close up: without record 3,
        // record 4 becomes skill 3.
        if (bytes == nullptr || length < 1) {
            continue;
        }
        // The first byte is the flag, the rest the name, cut to 79 characters to leave room for
        // the terminator.
        const size_t nameLength =
            std::min(static_cast<size_t>(length - 1), static_cast<size_t>(SkillNameTable::NameSlot - 1));
        const size_t skill = static_cast<size_t>(table.count++);
        table.hasUseButton[skill] = bytes[0];
        table.names[skill].fill('\0');
        std::memcpy(table.names[skill].data(), bytes + 1, nameLength);
    }
    for (int32_t i = 0; i < table.count; ++i) {
        table.alphabetical[static_cast<size_t>(i)] = i;
    }
    // Byte by byte, case counting, as the skill list has always sorted.
    bool swapped = true;
    // Passes repeat until one makes no swap. Equal names are not swapped, or this would never end.
    while (swapped) {
        swapped = false;
        for (int32_t i = 0; i + 1 < table.count; ++i) {
            int32_t& first = table.alphabetical[static_cast<size_t>(i)];
            int32_t& second = table.alphabetical[static_cast<size_t>(i) + 1];
            if (std::strcmp(table.names[static_cast<size_t>(first)].data(),
                            table.names[static_cast<size_t>(second)].data()) > 0) {
                std::swap(first, second);
                swapped = true;
            }
        }
    }
}
