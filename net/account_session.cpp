/*
 * Keeps the identity of the current login and lets the settings code read it without knowing the
 * session type. Five small getters are registered with SetSessionFactsSource during static
 * initialization, and each looks the session up again when called, so the settings see current
 * values rather than copies taken at load.
 */
#include "net/account_session.h"

#include "core/hook_tables.h"

namespace {

const char* AccountName() {
    return TheAccountSession().AccountName;
}
const char* ShardName() {
    return TheAccountSession().ShardName;
}
const char* CharacterName() {
    return TheAccountSession().CharacterName;
}
int32_t CharacterSlot() {
    return TheAccountSession().CharacterSlot;
}
char* AccountPassword() {
    return TheAccountSession().AccountPassword;
}

// The settings below read the session through this, from the moment the program is loaded.
[[maybe_unused]] const bool sourceSet = (SetSessionFactsSource({
                                             .accountName = AccountName,
                                             .shardName = ShardName,
                                             .characterName = CharacterName,
                                             .characterSlot = CharacterSlot,
                                             .accountPassword = AccountPassword,
                                         }),
                                         true);

} // namespace

// Assigning a fresh object restores the default member initializers, so the password bytes become
// zero and CharacterName returns to its default text, not to an empty string.
void AccountSession::Reset() {
    *this = AccountSession();
}

// Writing the terminator is enough to make both names read as empty. CharacterSlot, the account
// names and the password stay untouched.
void AccountSession::ForgetShardAndCharacter() {
    ShardName[0] = '\0';
    CharacterName[0] = '\0';
}

AccountSession& TheAccountSession() {
    return ContextObject<AccountSession>();
}
