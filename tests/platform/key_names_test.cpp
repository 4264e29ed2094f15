/*
 * Looks up key names and virtual keys by scan code. The name function takes a key field, with the
 * code from bit 16 and the extended flag in bit 24, while the other takes the bare code. Unknown
 * codes give an empty name and 0.
 */
#include "platform/events.h"
#include "platform/key_names.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyNames, ScanCodesNameTheirKeysAndMapToVirtualKeys) {
    struct Case {
        uint32_t keyField;
        const char* name;
        uint32_t virtualKey;
    };
    const Case cases[] = {
        {0x3Bu << 16, "F1", platform::vk::F1},
        {0x44u << 16, "F10", platform::vk::F10},
        {0x1Eu << 16, "A", 'A'},
        {0x01u << 16, "Escape", platform::vk::Escape},
        // Without the extended prefix the navigation codes are the keypad's keys, Num Lock off.
        {0x47u << 16, "Keypad 7", platform::vk::Home},
        {0u, "", 0},
        {0x7Fu << 16, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::KeyNameForKeyField(c.keyField), c.name);
        EXPECT_EQ(platform::VirtualKeyForScanCode(c.keyField >> 16), c.virtualKey);
    }
    // Bit 24 makes code 0x48 the arrow key and not the keypad's.
    EXPECT_EQ(platform::KeyNameForKeyField((0x48u << 16) | (1u << 24)), "Up");
    // Covers all eight-bit codes, known or not.
    for (uint32_t code = 0; code < 256; ++code) {
        EXPECT_LE(platform::KeyNameForKeyField(code << 16).size(), platform::MaxKeyNameLength);
    }
}

} // namespace
