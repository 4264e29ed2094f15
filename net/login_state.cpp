/*
 * Fills and empties the login lists, keeping the character count equal to the number of occupied
 * slots.
 */
#include "net/login_state.h"

#include "core/hook_tables.h"
#include "net/game_requests.h"

void LoginState::ClearCharacters() {
    characters = {};
    characterCount = 0;
}

void LoginState::StoreCharacter(int32_t slot, std::string_view name, std::string_view password) {
    if (slot < 0 || slot >= CharacterSlots) {
        return;
    }
    CharacterEntry& entry = characters[static_cast<size_t>(slot)];
    // Only a slot that was empty raises the count: storing slot 2 twice adds one, the second time
    // replacing the texts.
    if (entry.slot < 0) {
        ++characterCount;
    }
    CopyCut(entry.name, name);
    CopyCut(entry.password, password);
    entry.slot = slot;
}

void LoginState::Reset() {
    *this = LoginState();
}

LoginState& TheLoginState() {
    return ContextObject<LoginState>();
}

void ClearLoginLists() {
    LoginState& state = TheLoginState();
    state.ClearCharacters();
    state.servers.clear();
    state.startingLocations.clear();
}
