/*
 * Covers the demo server's account file from the inside out: hashing and checking a password,
 * parsing and writing one account line, then rewriting a whole file in a temporary folder. The
 * last test relies on the other two parts, as it reads accounts back and checks their hashes.
 */
#include "testkit/demo_accounts.h"
#include "testkit/file_bytes.h"
#include "testkit/temp_install.h"

#include <gtest/gtest.h>

namespace {

TEST(DemoAccounts, PasswordsAreKeptAsSaltedHashes) {
    const std::string hash = testkit::HashPassword("open sesame");
    EXPECT_EQ(hash.find("open sesame"), std::string::npos);
    // Each hash gets a fresh salt, so equal passwords give different strings and can be compared
    // only through PasswordMatches.
    EXPECT_NE(hash, testkit::HashPassword("open sesame"));
    EXPECT_TRUE(testkit::PasswordMatches("open sesame", hash));
    EXPECT_FALSE(testkit::PasswordMatches("open sesamE", hash));
    EXPECT_FALSE(testkit::PasswordMatches("", hash));
    // Damaged hashes have to count as no match: among them a zero round count, a digit that is not
    // hexadecimal and an empty last field.
    for (const char* malformed : {"", "open sesame", "md5:1:00:00", "pbkdf2-sha256:0:00:00",
                                  "pbkdf2-sha256:1:0g:00", "pbkdf2-sha256:1:00:"}) {
        EXPECT_FALSE(testkit::PasswordMatches("open sesame", malformed)) << malformed;
    }
}

TEST(DemoAccounts, AnAccountLineHoldsNameHashAndCharacters) {
    // Runs of spaces separate the name and the hash; the rest is split at commas and trimmed, so
    // "First One" keeps its inner space and the carriage return is dropped.
    const std::optional<testkit::DemoAccount> account =
        testkit::ParseAccountLine("  ann  h4sh  First One, Second\r");
    ASSERT_TRUE(account.has_value());
    EXPECT_EQ(account->name, "ann");
    EXPECT_EQ(account->passwordHash, "h4sh");
    EXPECT_EQ(account->characters, (std::vector<std::string>{"First One", "Second"}));
    EXPECT_EQ(testkit::ParseAccountLine(testkit::AccountLine(*account))->characters, account->characters);
    for (const char* skipped : {"", "   ", "# a comment", "nameonly"}) {
        EXPECT_FALSE(testkit::ParseAccountLine(skipped).has_value()) << skipped;
    }
}

TEST(DemoAccounts, EachDemoRunGivesTheDemoAccountANewPasswordAndKeepsTheRest) {
    testkit::TempInstall install;
    const std::optional<std::string> first = testkit::WriteDemoAccount(install.Path());
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(testkit::WriteAccount(install.Path(), {"extra", testkit::HashPassword("pw"), {"Hero"}}));
    // The second run replaces the demo account in place, so it stays at index 0 and "extra" at 1.
    const std::optional<std::string> second = testkit::WriteDemoAccount(install.Path());
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(*first, *second);

    const std::vector<testkit::DemoAccount> accounts =
        testkit::ReadAccountFile(install.Path() / testkit::AccountFileName);
    ASSERT_EQ(accounts.size(), 2u);
    EXPECT_EQ(accounts[0].name, testkit::DemoAccountName);
    EXPECT_TRUE(testkit::PasswordMatches(*second, accounts[0].passwordHash));
    EXPECT_FALSE(testkit::PasswordMatches(*first, accounts[0].passwordHash));
    EXPECT_EQ(accounts[1].name, "extra");
    EXPECT_TRUE(testkit::PasswordMatches("pw", accounts[1].passwordHash));
    const std::string text = testkit::ReadText(install.Path() / testkit::AccountFileName);
    EXPECT_EQ(text.find(*second), std::string::npos);
    // The file opens with a comment line, which the parser skips.
    EXPECT_EQ(text.rfind("# ", 0), 0u);
}

} // namespace
