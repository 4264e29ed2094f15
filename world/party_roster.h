#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// One party member: a serial (0 for an empty entry) and an 8-bit name kept in 32 bytes with its NUL.
struct PartyMember {
    static constexpr size_t NameBytes = 32;
    uint32_t serial = 0;
    std::array<char, NameBytes> name{};

    std::string_view Name() const { return std::string_view(name.data()); }
};

// The party as the server last described it, and the player's standing in it.
struct PartyState {
    static constexpr size_t Slots = 10;
    // Entry 0 leads the party.
    std::array<PartyMember, Slots> members{};
    // 1 when the player leads the party or is in none.
    uint8_t leaderFlag = 1;
    // The leader whose invitation waits for an answer.
    uint32_t invitingLeader = 0;
    bool invitationPending = false;
    // Whether the party may loot the player's corpse, as the loot command sends it; allowed until the
    // player says otherwise.
    uint8_t lootFlag = 1;
};

PartyState& TheParty();

class PartyRoster {
  public:
    // Every entry back to serial 0 and an empty name.
    static void Clear();
    // Clears the roster and every flag of the party state.
    static void Reset();
    static bool Contains(uint32_t serial);
    // The member's entry, or null for 0 and for serials outside the roster.
    static PartyMember* Find(uint32_t serial);
    // Stores the name cut to what the entry holds; nothing for a serial outside the roster.
    static void SetName(uint32_t serial, std::string_view name);
};
