#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What the login flow keeps of the server's lists: the account's characters, the servers of the
// server list and the starting locations. The character, server and login handlers fill them; the
// login screens read them.

struct CharacterEntry {
    // 29 characters and the NUL.
    static constexpr size_t TextCapacity = 30;
    char name[TextCapacity] = {};
    char password[TextCapacity] = {};
    // The server's slot number; -1 for an empty entry.
    int32_t slot = -1;
};

struct ServerEntry {
    // 15 characters and the NUL.
    static constexpr size_t NameCapacity = 16;
    uint16_t index = 0;
    char name[NameCapacity] = {};
    uint8_t percentFull = 0;
    int8_t timeZone = 0;
    // Host order.
    uint32_t address = 0;
    // Hours between the server's time zone and the local one.
    int32_t timeDifference = 0;
};

struct StartingLocation {
    uint8_t index = 0;
    // "city: area".
    std::string text;
};

struct LoginState {
    static constexpr int32_t CharacterSlots = 6;
    // Entry n of the server list is entry n of the server ping, which holds this many.
    static constexpr size_t MaxServers = 128;

    std::array<CharacterEntry, CharacterSlots> characters{};
    int32_t characterCount = 0;
    std::vector<ServerEntry> servers;
    std::vector<StartingLocation> startingLocations;

    void ClearCharacters();
    // Stores a character in its slot, its texts cut to their fields; a slot outside the table is
    // ignored.
    void StoreCharacter(int32_t slot, std::string_view name, std::string_view password);
    void Reset();
};

LoginState& TheLoginState();

// Copies text into a fixed field, cut to leave room for the NUL.
template <size_t Capacity> void CopyCut(char (&field)[Capacity], std::string_view text) {
    const size_t count = text.size() < Capacity - 1 ? text.size() : Capacity - 1;
    text.copy(field, count);
    field[count] = '\0';
}
