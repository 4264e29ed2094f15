#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The player's skill groups, kept in the character's "skillgrp.mul". Group 0, "Miscellaneous", always
// exists and is never stored. Every change is saved at once.
class SkillGroups {
  public:
    static constexpr int32_t MaxGroups = 12;
    static constexpr int32_t SkillCount = 54;
    static constexpr size_t NameSize = 17;
    static constexpr std::string_view FileName = "skillgrp.mul";

    // Reads the groups of the current character, from "Desktop/common" while the server keeps the
    // configuration files; with no readable file only group 0 stays.
    static void Load();
    // Writes the 8-bit form; nothing is written (or reported) when no file can be made.
    static void Save();
    // Appends "New Group", or says "Too many skill groups." when twelve exist.
    static void AddGroup();
    // An empty text keeps the old name; at most 16 characters are kept.
    static void RenameGroup(int32_t group, std::string_view name);
    // The group's skills go to group 0 and every later group moves down one place; group 0 stays.
    static void RemoveGroup(int32_t group);
    static void MoveSkill(int32_t skill, int32_t group);

    static int32_t Count();
    // The group of a skill; a skill out of range is in group 0.
    static int32_t GroupOf(int32_t skill);
    static std::string_view Name(int32_t group);
    // The number of skills in a group.
    static int32_t SkillsIn(int32_t group);

    // The file's two forms. Parse takes the whole file and false leaves only group 0 with every skill in
    // it: a count outside 1 to 12 or a short file. Group indexes outside the groups read as 0.
    static bool Parse(std::span<const uint8_t> bytes);
    static std::string Serialize();
    // Only group 0, every skill in it.
    static void Reset();
};
