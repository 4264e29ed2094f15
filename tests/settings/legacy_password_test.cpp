/*
 * Checks how a password scrambled in an old preferences file becomes plain text again, and where
 * it ends up. The rule tests scramble with the testkit writer and unscramble with the program's
 * own code, so the two must stay inverses. The folder test reads a file holding such a value and
 * expects it in the secret store and the session, but no longer in the file.
 */
#include "platform/secret_store.h"
#include "settings/legacy_password.h"
#include "settings/preference_hooks.h"
#include "settings/stored_passwords.h"
#include "testkit/legacy_password_writer.h"
#include "tests/settings/settings_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

class LegacyPassword : public SettingsFolder {};

// Has room for 127 characters and the terminator, more than the 95 printable ones (32 to 126) that
// the test sends through.
std::string Unscrambled(const std::string& value) {
    std::array<char, 128> text{};
    UnscramblePassword(value.c_str(), text.data(), text.size());
    return text.data();
}

TEST(LegacyPasswordRule, EveryPrintableTextComesBackAndScrambledBytesStayPrintable) {
    std::string printable;
    for (char c = 32; c < 127; ++c) {
        printable.push_back(c);
    }
    const std::string scrambled = testkit::ScrambleLegacyPassword(printable);
    for (const char c : scrambled) {
        EXPECT_GE(c, 33);
        EXPECT_LE(static_cast<unsigned char>(c), 127);
    }
    EXPECT_NE(scrambled, printable);
    EXPECT_EQ(Unscrambled(scrambled), printable);
}

TEST(LegacyPasswordRule, OutputIsCutToItsBuffer) {
    std::array<char, 4> text{};
    // The filler shows that the terminator is written: a buffer of 4 takes "swo" and a zero byte,
    // nothing more.
    text.fill('#');
    UnscramblePassword(testkit::ScrambleLegacyPassword("swordfish").c_str(), text.data(), text.size());
    EXPECT_STREQ(text.data(), "swo");
    // The buffer still holds "swo" here, so an empty result proves that null input clears it.
    UnscramblePassword(nullptr, text.data(), text.size());
    EXPECT_STREQ(text.data(), "");
}

// A legacy value goes to the store once, and the file loses its line; writing never scrambles.
TEST_F(LegacyPassword, AFileValueMovesToTheStoreAndLeavesTheFile) {
    // The roof's part of reading: a password key's value is adopted.
    ThePreferenceHooks().applyKey = [](PreferenceKey kind, const char* value, bool) {
        AdoptFilePassword(kind, value);
    };
    Write("qx.cfg", "A=1\r\nAcctPassword=" + testkit::ScrambleLegacyPassword("swordfish") + "\r\n");
    Preferences::Read(nullptr, true);
    ThePreferenceHooks().applyKey = nullptr;
    EXPECT_EQ(platform::TheSecretStore().Lookup("AcctPassword"), "swordfish");
    EXPECT_STREQ(TheStandInSession().AccountPassword, "swordfish");
    EXPECT_EQ(Read("qx.cfg").find("AcctPassword"), std::string::npos);

    Preferences::WriteKey(PreferenceKey::FilterPassword, "lock");
    EXPECT_EQ(platform::TheSecretStore().Lookup("FilterPassword"), "lock");
    EXPECT_EQ(Read("qx.cfg").find("Password"), std::string::npos);
}

} // namespace
