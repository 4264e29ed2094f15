/*
 * Exercises both kinds of secret store through the same lookup, store and remove calls. The memory
 * store must replace and forget values, while the desktop store gets a callback that always
 * reports failure, so no running service is needed.
 */
#include "platform/secret_store.h"

#include <gtest/gtest.h>

namespace {

TEST(MemorySecretStore, StoresLooksUpAndRemoves) {
    auto store = platform::MakeMemorySecretStore();
    EXPECT_EQ(store->Lookup("AcctPassword"), std::nullopt);
    EXPECT_TRUE(store->Store("AcctPassword", "one"));
    EXPECT_TRUE(store->Store("AcctPassword", "two"));
    EXPECT_EQ(store->Lookup("AcctPassword"), "two");
    EXPECT_EQ(store->Lookup("Password"), std::nullopt);
    EXPECT_TRUE(store->Remove("AcctPassword"));
    EXPECT_EQ(store->Lookup("AcctPassword"), std::nullopt);
}

} // namespace

namespace {

TEST(DesktopSecretStore, TriesTheServiceOnceAndOnlyWhenASecretIsNeeded) {
    int attempts = 0;
    auto store = platform::MakeDesktopSecretStore([&attempts] {
        ++attempts;
        return false;
    });
    EXPECT_EQ(attempts, 0) << "making the store must not reach for the service";

    // The first lookup runs the callback, taking attempts from 0 to 1. Its false answer is
    // remembered, so the store, lookup and remove calls after it leave the count at 1.
    EXPECT_EQ(store->Lookup("AcctPassword"), std::nullopt);
    EXPECT_EQ(attempts, 1);
    EXPECT_FALSE(store->Store("AcctPassword", "secret"));
    EXPECT_EQ(store->Lookup("Password"), std::nullopt);
    EXPECT_TRUE(store->Remove("FilterPassword")) << "an absent store holds nothing";
    EXPECT_EQ(attempts, 1) << "a service that did not answer is not tried again";
}

} // namespace
