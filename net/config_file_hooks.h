#pragma once

// Reloading the files the server sent, for the readers above the network layer. Chat, the game
// windows and the shell fill these at start-up; an empty hook reloads nothing.
// Chat's LoadFilterLists, the windows' SkillGroups::Load and the shell's LoadMacros.
struct ConfigFileLoaderHooks {
    void (*loadFilterLists)() = nullptr;
    void (*loadSkillGroups)() = nullptr;
    void (*loadMacros)() = nullptr;
};
ConfigFileLoaderHooks& TheConfigFileLoaderHooks();
