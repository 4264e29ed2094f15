/*
 * Checks the table that turns an SDL key into a virtual key number, a scan code and an extended
 * flag. Each row gives IdentifyKey a scancode, a keycode and the modifiers, and all three results
 * are compared.
 */
#include "platform/sdl/sdl_keys.h"

#include "platform/events.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(IdentifyKey, GivesTheNumbersStoredKeyNamesUse) {
    struct Case {
        SDL_Scancode scancode;
        SDL_Keycode keycode;
        uint16_t modifiers;
        // In order: the virtual key, the scan code and the extended flag.
        KeyIdentity expected;
        const char* what;
    };
    // Letters take their number from the keycode, so they follow the layout, while the scan code
    // follows the place: the Q place typing "a" gives 'A' with 0x10. Digits go by place alone, so
    // '1' stays '1' where it types an ampersand. The flag separates keys that share a scan code,
    // such as the two Enters at 0x1C or Num Lock and Pause at 0x45. The two Shifts differ by scan
    // code instead, 0x2A and 0x36. Num Lock changes only the virtual key of keypad 7, not its
    // 0x47. An unknown key gives zeros and false.
    const Case cases[] = {
        {SDL_SCANCODE_A, SDLK_a, KMOD_NONE, {'A', 0x1E, false}, "letter"},
        {SDL_SCANCODE_Q,
         SDLK_a,
         KMOD_NONE,
         {'A', 0x10, false},
         "letter follows the layout, scan code the place"},
        {SDL_SCANCODE_1, SDLK_AMPERSAND, KMOD_NONE, {'1', 0x02, false}, "digit row whatever it types"},
        {SDL_SCANCODE_0, SDLK_0, KMOD_NONE, {'0', 0x0B, false}, "zero"},
        {SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, {vk::F1, 0x3B, false}, "F1"},
        {SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, {vk::F12, 0x58, false}, "F12"},
        {SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, {vk::Up, 0x48, true}, "arrow is extended"},
        {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, {vk::Next, 0x51, true}, "page down"},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, {vk::Return, 0x1C, false}, "main Enter"},
        {SDL_SCANCODE_KP_ENTER,
         SDLK_KP_ENTER,
         KMOD_NONE,
         {vk::Return, 0x1C, true},
         "keypad Enter is extended"},
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_NONE, {vk::Shift, 0x2A, false}, "left Shift"},
        {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_NONE, {vk::Shift, 0x36, false}, "right Shift"},
        {SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_NONE, {vk::Control, 0x1D, true}, "right Ctrl"},
        {SDL_SCANCODE_LALT, SDLK_LALT, KMOD_NONE, {vk::Menu, 0x38, false}, "left Alt"},
        {SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM, {vk::Numpad0 + 7, 0x47, false}, "keypad 7 with Num Lock"},
        {SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NONE, {vk::Home, 0x47, false}, "keypad 7 without Num Lock"},
        {SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, KMOD_NONE, {vk::Divide, 0x35, true}, "keypad slash"},
        {SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, KMOD_NONE, {vk::NumLock, 0x45, true}, "Num Lock"},
        {SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_NONE, {vk::Pause, 0x45, false}, "Pause"},
        {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, KMOD_NONE, {vk::Oem1, 0x27, false}, "semicolon"},
        {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, KMOD_NONE, {vk::Oem3, 0x29, false}, "grave"},
        {SDL_SCANCODE_MEDIASELECT, SDLK_MEDIASELECT, KMOD_NONE, {0, 0, false}, "a key we have no number for"},
    };
    for (const Case& c : cases) {
        const KeyIdentity key = IdentifyKey(c.scancode, c.keycode, c.modifiers);
        // The fields are compared one by one, so that a failure names the field as well as the
        // row.
        EXPECT_EQ(key.virtualKey, c.expected.virtualKey) << c.what;
        EXPECT_EQ(key.scanCode, c.expected.scanCode) << c.what;
        EXPECT_EQ(key.extendedKey, c.expected.extendedKey) << c.what;
    }
}

} // namespace
} // namespace platform
