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
bool InWorld() {
    return TheAccountSession().InWorld;
}

// The settings below read the session through this, from the moment the program is loaded.
[[maybe_unused]] const bool sourceSet = (SetSessionFactsSource({
                                             .accountName = AccountName,
                                             .shardName = ShardName,
                                             .characterName = CharacterName,
                                             .characterSlot = CharacterSlot,
                                             .accountPassword = AccountPassword,
                                             .inWorld = InWorld,
                                         }),
                                         true);

} // namespace

void AccountSession::Reset() {
    *this = AccountSession();
}

AccountSession& TheAccountSession() {
    return ContextObject<AccountSession>();
}
