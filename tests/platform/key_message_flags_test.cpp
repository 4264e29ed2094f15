/*
 * Checks how a key event is packed into the 32-bit word of a key message. The low half holds a
 * count of 1, bits 16 to 23 the scan code, bit 24 the extended flag, bit 29 Alt, bit 30 that the
 * key was already down and bit 31 its release.
 */
#include "platform/events.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

Event Key(EventKind kind, uint32_t scanCode, bool extended, bool alt, bool repeat) {
    Event event;
    event.kind = kind;
    event.scanCode = scanCode;
    event.extendedKey = extended;
    event.altDown = alt;
    event.repeat = repeat;
    return event;
}

TEST(KeyMessageFlags, PacksScanCodeAndStateBits) {
    struct Case {
        Event event;
        uint32_t flags;
        const char* what;
    };
    // Everything set adds up as 0x1 + 0x1C0000 + 0x1000000 + 0x20000000 + 0x40000000 = 0x611C0001.
    // A release sets bit 30 even when repeat is false.
    const Case cases[] = {
        {Key(EventKind::KeyDown, 0x1E, false, false, false), 0x001E0001, "first press of A"},
        {Key(EventKind::KeyDown, 0x1E, false, false, true), 0x401E0001, "auto-repeat"},
        {Key(EventKind::KeyDown, 0x48, true, false, false), 0x01480001, "extended Up arrow"},
        {Key(EventKind::KeyDown, 0x1C, false, true, false), 0x201C0001, "Alt+Enter"},
        {Key(EventKind::KeyDown, 0x1C, true, true, true), 0x611C0001, "everything set"},
        {Key(EventKind::KeyUp, 0x0F, false, false, false), 0xC00F0001, "release: was down, going up"},
        {Key(EventKind::KeyDown, 0x1FF, false, false, false), 0x00FF0001, "scan code kept to eight bits"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyMessageFlags(c.event), c.flags) << c.what;
    }
}

} // namespace
} // namespace platform
