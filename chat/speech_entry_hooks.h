#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What the speech entry line asks of the floors above it: the overlay that shows the line, the party
// roster and requests, and the staff's shard-session commands. The shell fills this at start-up; an
// empty hook does nothing (a party of no one, nothing shown).
struct SpeechEntryHooks {
    void (*showLine)(std::u16string_view text, uint16_t hue, uint16_t font, bool unicode) = nullptr;

    bool (*isInParty)(uint32_t serial) = nullptr;
    // Member n (1 to 10) of the roster: its serial (0 for an empty slot) and name.
    uint32_t (*partyMemberSerial)(int member) = nullptr;
    std::string (*partyMemberName)(int member) = nullptr;
    bool (*isPartyInvitationPending)() = nullptr;
    void (*clearPartyInvitation)() = nullptr;
    void (*sendPartyAddMember)(uint32_t serial) = nullptr;
    void (*sendPartyRemoveMember)(uint32_t serial) = nullptr;
    void (*sendPartyPrivateMessage)(std::u16string_view text, uint32_t serial) = nullptr;
    void (*sendPartyPublicMessage)(std::u16string_view text) = nullptr;
    void (*sendPartyAcceptInvitation)() = nullptr;
    void (*sendPartyDeclineInvitation)() = nullptr;

    void (*connectToShard)(const char* name) = nullptr;
    void (*closeShardSession)() = nullptr;
    void (*switchShard)(int32_t id) = nullptr;
};
SpeechEntryHooks& TheSpeechEntryHooks();
