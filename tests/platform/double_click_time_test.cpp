/*
 * Runs texts through the settings store and reads the double-click time back after each change, so
 * a value is never left over from the case before. Whole numbers are held to 100 to 5000 ms; a
 * missing value or text that is not wholly a number gives 500.
 */
#include "platform/display.h"
#include "platform/settings_store.h"

#include "testkit/temp_install.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// The desktop's double-click time is a setting of the user's, not a constant of the program.
TEST(DoubleClickTime, ComesFromTheSettingsStoreWithinItsBounds) {
    testkit::TempInstall folder;
    InstallSettingsStore((folder.Path() / "settings").string());
    struct Case {
        const char* name;
        const char* stored;
        uint32_t expected;
    };
    const Case cases[] = {
        {"nothing stored", nullptr, 500},        {"a value of the user's", "320", 320},
        {"too short to click twice", "20", 100}, {"too long to mean anything", "90000", 5000},
        {"not a number", "fast", 500},           {"a number with trailing text", "300ms", 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored != nullptr) {
            ASSERT_TRUE(TheSettingsStore().Write("Mouse", "DoubleClickTime", c.stored));
        } else {
            // Removing the key makes the case independent of what earlier cases stored.
            TheSettingsStore().Remove("Mouse", "DoubleClickTime");
        }
        EXPECT_EQ(DesktopDoubleClickTimeMs(), c.expected);
    }
}

} // namespace
} // namespace platform
