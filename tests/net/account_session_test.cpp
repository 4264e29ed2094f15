#include "core/hook_tables.h"
#include "net/account_session.h"
#include "settings/session_facts.h"

#include <cstring>
#include <gtest/gtest.h>

// The settings floor reads the account through its source; what the account holds is what it reads.
TEST(AccountSession, TheSettingsReadTheAccountTheNetworkFloorHolds) {
    AccountSession& session = TheAccountSession();
    std::strcpy(session.AccountName, "acct");
    std::strcpy(session.ShardName, "Shard");
    std::strcpy(session.CharacterName, "Scout");
    session.CharacterSlot = 4;
    EXPECT_STREQ(SessionAccountName(), "acct");
    EXPECT_STREQ(SessionShardName(), "Shard");
    EXPECT_STREQ(SessionCharacterName(), "Scout");
    EXPECT_EQ(SessionCharacterSlot(), 4);
    EXPECT_EQ(SessionAccountPassword(), session.AccountPassword)
        << "the preferences fill the session's own buffer";
    ResetProcessState();
}

// A fresh process state leaves no trace of the last account, its password least of all.
TEST(AccountSession, AFreshProcessStateWipesThePasswordAndTheNames) {
    AccountSession& session = TheAccountSession();
    std::strcpy(session.AccountName, "acct");
    std::strcpy(session.AccountPassword, "hunter2");
    std::strcpy(session.ShardName, "Shard");
    ResetProcessState();
    EXPECT_STREQ(session.AccountPassword, "");
    EXPECT_STREQ(session.AccountName, "");
    EXPECT_STREQ(session.ShardName, "");
    EXPECT_STREQ(SessionAccountPassword(), "");
}
