/*
 * Asks the installed hook whether a serial is in the party, false while none is.
 */
#include "world/party_membership.h"

#include "core/hook_tables.h"

PartyMembershipHooks& ThePartyMembershipHooks() {
    return HookTable<PartyMembershipHooks>();
}

bool IsPartyMember(uint32_t serial) {
    auto hook = ThePartyMembershipHooks().isPartyMember;
    return hook != nullptr && hook(serial);
}
