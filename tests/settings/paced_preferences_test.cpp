#include "settings/paced_preferences.h"
#include "testkit/fake_clock.h"
#include "tests/settings/settings_folder.h"

#include <gtest/gtest.h>

namespace {

class PacedPreferenceKeys : public SettingsFolder {
  protected:
    testkit::FakeClock clock_;
};

// A value waits for the file of the character it came for: the logout that follows, or another
// character, must not carry it elsewhere.
TEST_F(PacedPreferenceKeys, AWaitingValueGoesToTheFileItCameFor) {
    SetNames("acct", "Shard", "Hero");
    PacedPreferences::Write(PreferenceKey::LastTip, "3", clock_.Now());
    PacedPreferences::Write(PreferenceKey::LastTip, "4", clock_.Now());
    EXPECT_EQ(Read("Desktop/acct/Shard/Hero/qx.cfg"), "LastTip=3\r\n");

    SetNames("acct", "", "");
    PacedPreferences::Write(PreferenceKey::LastTip, "9", clock_.Now());
    PacedPreferences::WriteAll();
    EXPECT_EQ(Read("Desktop/acct/Shard/Hero/qx.cfg"), "LastTip=4\r\n");
    EXPECT_EQ(Read("qx.cfg"), "LastTip=9\r\n");

    // Nothing waits: a later pass writes nothing, and a value after a quiet gap goes at once.
    clock_.Advance(PacedPreferences::MinimumGapMs);
    PacedPreferences::WriteDue(clock_.Now());
    PacedPreferences::Write(PreferenceKey::CurrentVer, "12", clock_.Now());
    EXPECT_EQ(Read("qx.cfg"), "LastTip=9\r\nCurrentVer=12\r\n");
}

} // namespace
