/*
 * Applies the preference with several texts and reads back the overlay switch; case does not
 * matter for YES, and 1 counts as off.
 */
#include "testkit/install_fixture.h"

#include "resources/verdata.h"
#include "settings/preferences.h"

namespace {

// The preference is applied by the application's preference handling.
class Overlay : public InstallFixture {
  protected:
    void SetUp() override {
        InstallFixture::SetUp();
        OpenTable();
    }
};

TEST_F(Overlay, TheUseVerDataPreferenceTurnsTheOverlayOnOnlyForOnOrYes) {
    const struct {
        const char* value;
        bool on;
    } cases[] = {{"on", true}, {"YES", true}, {"off", false}, {"1", false}, {"", false}};
    for (const auto& test : cases) {
        // Starts from the opposite state, so a call that changed nothing would fail.
        SetUseVerData(!test.on);
        Preferences::ApplyKey(PreferenceKey::UseVerData, test.value, true);
        EXPECT_EQ(UseVerData(), test.on) << test.value;
    }
}

} // namespace
