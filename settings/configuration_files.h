#pragma once

// The player's configuration files that the server may keep: whether it keeps them, which the
// character list says and the network keeps, and reading them again once they came. The packet
// handlers, chat, the game windows and the shell fill these at start-up; an empty hook does nothing
// (or answers the value named beside it), which is what the lower floors' own tests see.
struct ConfigurationFiles {
    bool (*usesServerFiles)() = nullptr; // empty: false
    void (*setUsesServerFiles)(bool uses) = nullptr;
    // Chat's LoadFilterLists, the windows' SkillGroups::Load and the shell's LoadMacros.
    void (*loadFilterLists)() = nullptr;
    void (*loadSkillGroups)() = nullptr;
    void (*loadMacros)() = nullptr;
};
ConfigurationFiles& TheConfigurationFiles();
