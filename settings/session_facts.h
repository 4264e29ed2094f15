#pragma once

#include <cstdint>

// The session's facts that settings need: the per-character files' folder is named after the
// account, the shard and the character, the hues follow the character's slot, the preferences fill
// the account password, and the screen mode follows whether the player is in the world. The floors
// that own these facts set the sources when the program is loaded: the account's and the game
// session's. It is wiring, not state: a fresh process state keeps it. Without a source there is no
// account, shard or character, and no one in the world.
struct SessionFactsSource {
    const char* (*accountName)() = nullptr;
    const char* (*shardName)() = nullptr;
    const char* (*characterName)() = nullptr;
    int32_t (*characterSlot)() = nullptr;
    // The account password's buffer, AccountPasswordSize bytes.
    char* (*accountPassword)() = nullptr;
};

constexpr int AccountPasswordSize = 32;

// Returns the source it replaces, so that a stand-in can give the owner's back.
SessionFactsSource SetSessionFactsSource(const SessionFactsSource& source);

using InWorldSource = bool (*)();
// Returns the source it replaces, as SetSessionFactsSource does.
InWorldSource SetInWorldSource(InWorldSource source);

// "" while unknown.
const char* SessionAccountName();
const char* SessionShardName();
const char* SessionCharacterName();
// 0 while unknown.
int32_t SessionCharacterSlot();
// Null while no one owns a password buffer.
char* SessionAccountPassword();
bool SessionInWorld();
