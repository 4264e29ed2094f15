#pragma once

// The player's skill groups, kept in the character's "skillgrp.mul".
class SkillGroups {
  public:
    // Reads the groups of the current character, from "Desktop/common" while the server keeps the
    // configuration files.
    static void Load();
};
