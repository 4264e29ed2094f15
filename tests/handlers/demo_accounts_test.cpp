/*
 * Checks the demo server's account file, from the hashing of one password up to the rewriting of
 * the whole file. The first tests work on strings alone: a password becomes a hash, an account
 * becomes a line, and both are read back. The later ones write into a temporary installation with
 * WriteDemoAccount and WriteAccount, then read the result with ReadAccountFile to see what was
 * kept. The last two put other things at the file's path or at its temporary name and expect what
 * those point to to stay as it was.
 */
#include "platform/files.h"
#include "testkit/demo_accounts.h"
#include "testkit/file_bytes.h"
#include "testkit/temp_install.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace {

TEST(DemoAccounts, PasswordsAreKeptAsSaltedHashes) {
    const std::string hash = testkit::HashPassword("open sesame");
    EXPECT_EQ(hash.find("open sesame"), std::string::npos);
    // The salt makes two hashes of one password differ, so a login cannot be checked by comparing
    // hashes; PasswordMatches needs the plain password.
    EXPECT_NE(hash, testkit::HashPassword("open sesame"));
    EXPECT_TRUE(testkit::PasswordMatches("open sesame", hash));
    EXPECT_FALSE(testkit::PasswordMatches("open sesamE", hash));
    EXPECT_FALSE(testkit::PasswordMatches("", hash));
    // Each string breaks the form in its own way: empty, no fields, another scheme, zero rounds, a
    // digit that is not hex, an empty last field.
    for (const char* malformed : {"", "open sesame", "md5:1:00:00", "pbkdf2-sha256:0:00:00",
                                  "pbkdf2-sha256:1:0g:00", "pbkdf2-sha256:1:00:"}) {
        EXPECT_FALSE(testkit::PasswordMatches("open sesame", malformed)) << malformed;
    }
}

TEST(DemoAccounts, AHashOfMoreRoundsThanTheServerAcceptsMatchesNothing) {
    // Each login pays the rounds on the server's one thread, so a line cannot ask for millions.
    EXPECT_TRUE(testkit::PasswordMatches("pw", testkit::HashPassword("pw", testkit::MaxHashIterations)));
    // The password is right, so only the round count, one past the limit, can make this fail.
    EXPECT_FALSE(testkit::PasswordMatches("pw", testkit::HashPassword("pw", testkit::MaxHashIterations + 1)));
}

TEST(DemoAccounts, AnAccountLineHoldsNameHashAndCharacters) {
    // Blanks separate the name and the hash, but after them only commas split, so "First One"
    // keeps its inner space. The blank after the comma and the trailing carriage return are
    // dropped.
    const std::optional<testkit::DemoAccount> account =
        testkit::ParseAccountLine("  ann  h4sh  First One, Second\r");
    ASSERT_TRUE(account.has_value());
    EXPECT_EQ(account->name, "ann");
    EXPECT_EQ(account->passwordHash, "h4sh");
    EXPECT_EQ(account->characters, (std::vector<std::string>{"First One", "Second"}));
    EXPECT_EQ(testkit::ParseAccountLine(testkit::AccountLine(*account))->characters, account->characters);
    // Blank lines, comments and a name without a hash give no account at all, not an account with
    // empty fields.
    for (const char* skipped : {"", "   ", "# a comment", "nameonly"}) {
        EXPECT_FALSE(testkit::ParseAccountLine(skipped).has_value()) << skipped;
    }
}

// A character made on the demo server keeps its look in the line; a look that cannot be read leaves
// the character with the demo's.
TEST(DemoAccounts, ACharacterKeepsItsLookInTheLine) {
    testkit::DemoAccount account{"ann", "h4sh", {"Plain", "Made"}, {}};
    account.looks["Made"] = {.body = 0x191,
                             .skinHue = 0x83F2,
                             .shirtHue = 0x5A,
                             .pantsHue = 0x3,
                             .hairGraphic = 0x203D,
                             .hairHue = 0x44E};
    const std::string line = testkit::AccountLine(account);
    // A look is eight hex fields of four digits joined by dots, so 0x5A is written 005A. The last
    // two were not set above and come out as 0000; Plain has no look and so no bar.
    EXPECT_EQ(line, "ann h4sh Plain,Made|0191.83F2.005A.0003.203D.044E.0000.0000");
    const std::optional<testkit::DemoAccount> read = testkit::ParseAccountLine(line);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->characters, account.characters);
    EXPECT_EQ(read->looks, account.looks);

    // In turn: one field instead of eight, a last field that is not hex, a last field of five
    // digits, and nothing after the bar.
    for (const char* unreadable : {"Made|0191", "Made|0191.83F2.005A.0003.203D.044E.0000.zz00",
                                   "Made|0191.83F2.005A.0003.203D.044E.0000.00000", "Made|"}) {
        const std::optional<testkit::DemoAccount> kept =
            testkit::ParseAccountLine(std::string("ann h4sh ") + unreadable);
        ASSERT_TRUE(kept.has_value()) << unreadable;
        EXPECT_EQ(kept->characters, (std::vector<std::string>{"Made"})) << unreadable;
        EXPECT_TRUE(kept->looks.empty()) << unreadable;
    }
}

TEST(DemoAccounts, EachDemoRunGivesTheDemoAccountANewPasswordAndKeepsTheRest) {
    testkit::TempInstall install;
    const std::optional<std::string> first = testkit::WriteDemoAccount(install.Path());
    ASSERT_TRUE(first.has_value());
    // Added between the two demo runs, so the second run has another account's line to preserve.
    ASSERT_TRUE(testkit::WriteAccount(install.Path(), {"extra", testkit::HashPassword("pw"), {"Hero"}, {}}));
    const std::optional<std::string> second = testkit::WriteDemoAccount(install.Path());
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(*first, *second);

    const std::vector<testkit::DemoAccount> accounts =
        testkit::ReadAccountFile(install.Path() / testkit::AccountFileName);
    // Two and not three: the second run replaces the demo account's line in its place instead of
    // adding another.
    ASSERT_EQ(accounts.size(), 2u);
    EXPECT_EQ(accounts[0].name, testkit::DemoAccountName);
    EXPECT_TRUE(testkit::PasswordMatches(*second, accounts[0].passwordHash));
    EXPECT_FALSE(testkit::PasswordMatches(*first, accounts[0].passwordHash));
    EXPECT_EQ(accounts[1].name, "extra");
    EXPECT_TRUE(testkit::PasswordMatches("pw", accounts[1].passwordHash));
    const std::string text = testkit::ReadText(install.Path() / testkit::AccountFileName);
    EXPECT_EQ(text.find(*second), std::string::npos);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the file begins with a comment line, which the parser skips.
    EXPECT_EQ(text.rfind("# ", 0), 0u);
}

// Whatever stands in the account file's place is neither read nor replaced, and nothing blocks.
TEST(DemoAccounts, TheAccountFileIsRefusedAsALinkAFifoADeviceOrAHugeFile) {
    namespace fs = std::filesystem;
    testkit::TempInstall outside;
    const fs::path target = outside.Path() / "kept.cfg";
    testkit::WriteText(target, "# kept\n");
    struct Case {
        const char* what;
        void (*plant)(const fs::path& file, const fs::path& target);
    };
    const Case cases[] = {
        {"a link to a file", [](const fs::path& file, const fs::path& to) { fs::create_symlink(to, file); }},
        {"a fifo", [](const fs::path& file, const fs::path&) { ASSERT_TRUE(platform::MakeNamedPipe(file)); }},
        {"a device", [](const fs::path& file, const fs::path&) { fs::create_symlink("/dev/zero", file); }},
        {"a huge file",
         [](const fs::path& file, const fs::path&) {
             testkit::WriteText(file, "");
             // Growing the empty file to 64 MiB gives it a huge size without the test writing that
             // many bytes itself.
             fs::resize_file(file, 64u << 20);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::TempInstall install;
        const fs::path file = install.Path() / testkit::AccountFileName;
        c.plant(file, target);
        // symlink_status looks at the link and not at what it points to, so a link replaced by a
        // regular file would show as a changed type below.
        const auto before = fs::symlink_status(file).type();
        platform::FileRefusal refusal = platform::FileRefusal::None;
        EXPECT_TRUE(testkit::ReadAccountFile(file, &refusal).empty());
        EXPECT_NE(refusal, platform::FileRefusal::None) << "the server can say why it found no accounts";
        EXPECT_NE(refusal, platform::FileRefusal::Missing);
        EXPECT_FALSE(testkit::WriteAccount(install.Path(), {"extra", testkit::HashPassword("pw"), {"Hero"}, {}}));
        EXPECT_EQ(fs::symlink_status(file).type(), before);
        EXPECT_EQ(testkit::ReadText(target), "# kept\n");
    }
    // A device named without a link: nothing is read from it.
    EXPECT_TRUE(testkit::ReadAccountFile("/dev/zero").empty());
}

// The rewrite keeps the file's own mode and never writes through a link planted under its
// temporary name.
TEST(DemoAccounts, RewritesKeepTheModeAndLeavePlantedLinksAlone) {
    namespace fs = std::filesystem;
    testkit::TempInstall install, outside;
    const fs::path file = install.Path() / testkit::AccountFileName;
    ASSERT_TRUE(testkit::WriteDemoAccount(install.Path()).has_value());
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    const fs::path target = outside.Path() / "kept.cfg";
    testkit::WriteText(target, "# kept\n");
    // += appends to the file name itself, where /= would add a path component.
    fs::path planted = file;
    planted += ".new";
    fs::create_symlink(target, planted);

    ASSERT_TRUE(testkit::WriteAccount(install.Path(), {"extra", testkit::HashPassword("pw"), {"Hero"}, {}}));
    EXPECT_EQ(testkit::ReadText(target), "# kept\n");
    // Had the link been renamed into place, the account file would now be a link.
    EXPECT_EQ(fs::symlink_status(file).type(), fs::file_type::regular);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(testkit::ReadAccountFile(file).size(), 2u);
}

} // namespace
