#pragma once

#include <cstdint>

// Who is in the player's party, as the party roster knows. The game windows fill it at start-up; an
// empty hook answers false.
struct PartyMembershipHooks {
    bool (*isPartyMember)(uint32_t serial) = nullptr; // empty: false
};
PartyMembershipHooks& ThePartyMembershipHooks();

// Whether the serial is one of the party's members.
bool IsPartyMember(uint32_t serial);
