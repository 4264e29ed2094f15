/*
 * Looks up and edits the entries of the one party state.
 */
#include "world/party_roster.h"

#include "core/hook_tables.h"

#include <algorithm>

PartyState& TheParty() {
    return ContextObject<PartyState>();
}

// Unlike Reset, leaves the leader, invitation and loot fields alone.
void PartyRoster::Clear() {
    TheParty().members = {};
}

void PartyRoster::Reset() {
    TheParty() = {};
}

bool PartyRoster::Contains(uint32_t serial) {
    return Find(serial) != nullptr;
}

PartyMember* PartyRoster::Find(uint32_t serial) {
    // Empty entries hold serial 0 and would otherwise match.
    if (serial == 0) {
        return nullptr;
    }
    for (PartyMember& member : TheParty().members) {
        if (member.serial == serial) {
            return &member;
        }
    }
    return nullptr;
}

void PartyRoster::SetName(uint32_t serial, std::string_view name) {
    PartyMember* member = Find(serial);
    if (member == nullptr) {
        return;
    }
    // A 40-character name keeps 31; blanking the entry first leaves the NUL after it.
    const std::string_view kept = name.substr(0, std::min(name.find('\0'), PartyMember::NameBytes - 1));
    member->name = {};
    std::copy(kept.begin(), kept.end(), member->name.begin());
}
