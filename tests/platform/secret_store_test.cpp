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
