#pragma once

#include "core/wide_string.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The ready-made professions of character creation, read from "prof.txt": Begin/End blocks of key
// lines, one block per profession or category.

struct ProfessionSkill {
    int16_t skill = 0;
    int16_t value = 0;
};

struct ProfessionEntry {
    static constexpr size_t MaxNameLength = 127;

    std::string name;
    std::string trueName;
    int32_t professionId = 0;
    int32_t nameId = 0;
    int32_t descId = 0;
    int32_t gumpBase = 0;
    uint8_t isCategory = 0;
    uint8_t topLevel = 0;
    int16_t str = 0, dex = 0, intel = 0;
    std::vector<ProfessionSkill> skills;
    std::vector<std::string> children;
    ProfessionEntry* parent = nullptr;
};

// Limits that keep a hostile file from growing the model without end.
struct ProfessionFileLimits {
    static constexpr size_t MaxLineLength = 254;
    static constexpr size_t MaxEntries = 256;
    static constexpr size_t MaxSkills = 16;
    static constexpr size_t MaxChildren = 64;
    static constexpr uint64_t MaxFileSize = 1024 * 1024;
};

using ProfessionEntries = std::vector<std::unique_ptr<ProfessionEntry>>;

// The list of the process, in file order; filled once.
ProfessionEntries& ProfessionList();

// Reads the text of a profession file into entries, appending each block once its "End" line is
// read. Every line or block the reader skips is told to the report callback (may be null) with its
// line number.
void ParseProfessionText(std::string_view text, ProfessionEntries& entries,
                         void (*report)(int32_t line, const char* why) = nullptr);
// Reads "prof.txt" through the data-file search paths when the list is empty.
void LoadProfessionFile();
// Each entry named in a category's children gets that category as its parent; the last one wins.
void LinkProfessionParents(ProfessionEntries& entries);
// The first entry of the list with the name, compared case-blind.
ProfessionEntry* FindProfession(const ProfessionEntries& entries, std::string_view name);
// The index of a skill word of the file (case-blind), -1 for any other word.
int32_t SkillIndexFromName(std::string_view word);
WideString GetProfessionNameText(int32_t professionId);
WideString GetProfessionDescriptionText(int32_t professionId);
