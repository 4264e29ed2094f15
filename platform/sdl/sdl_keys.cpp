/*
 * Translates between SDL's keys and the virtual-key numbers and set-1 scan codes that the key
 * handlers use, and judges from the modifiers whether a press types text. Two constant tables hold
 * the pairs: one for the keypad keys whose number depends on Num Lock, one for the other keys.
 * IdentifyKey searches them by SDL scancode, ScancodeForSetOneCode searches them the other way,
 * and IsVirtualKeyDown puts the held keys through IdentifyKey. Nothing is kept between calls; the
 * held state is asked of SDL each time.
 */
#include "platform/sdl/sdl_keys.h"

#include "platform/events.h"

#include <array>

namespace platform {

namespace {

// Numbers the shared key list does not name.
constexpr uint32_t ClearKey = 0x0C, PrintScreenKey = 0x2C, LeftWindowsKey = 0x5B, RightWindowsKey = 0x5C;
constexpr uint32_t ApplicationKey = 0x5D, ExtraBackslashKey = 0xE2;

// A scan code alone does not name a key: 0x1C is Return without the extended prefix and keypad
// Enter with it. So scanCode and extendedKey must be unique as a pair.
struct KeyEntry {
    SDL_Scancode scancode;
    // The number for the key's US position; IdentifyKey replaces it when the layout puts a letter
    // there.
    uint32_t virtualKey;
    uint8_t scanCode;
    bool extendedKey;
};

// Both searches take the first match, so a row repeating a scancode or a scan code pair would be
// hidden by the earlier one. The function keys counted up from vk::F1 and vk::F10 rely on those
// numbers being consecutive.
constexpr std::array KeyTable = {
    KeyEntry{SDL_SCANCODE_A, 'A', 0x1E, false},
    KeyEntry{SDL_SCANCODE_B, 'B', 0x30, false},
    KeyEntry{SDL_SCANCODE_C, 'C', 0x2E, false},
    KeyEntry{SDL_SCANCODE_D, 'D', 0x20, false},
    KeyEntry{SDL_SCANCODE_E, 'E', 0x12, false},
    KeyEntry{SDL_SCANCODE_F, 'F', 0x21, false},
    KeyEntry{SDL_SCANCODE_G, 'G', 0x22, false},
    KeyEntry{SDL_SCANCODE_H, 'H', 0x23, false},
    KeyEntry{SDL_SCANCODE_I, 'I', 0x17, false},
    KeyEntry{SDL_SCANCODE_J, 'J', 0x24, false},
    KeyEntry{SDL_SCANCODE_K, 'K', 0x25, false},
    KeyEntry{SDL_SCANCODE_L, 'L', 0x26, false},
    KeyEntry{SDL_SCANCODE_M, 'M', 0x32, false},
    KeyEntry{SDL_SCANCODE_N, 'N', 0x31, false},
    KeyEntry{SDL_SCANCODE_O, 'O', 0x18, false},
    KeyEntry{SDL_SCANCODE_P, 'P', 0x19, false},
    KeyEntry{SDL_SCANCODE_Q, 'Q', 0x10, false},
    KeyEntry{SDL_SCANCODE_R, 'R', 0x13, false},
    KeyEntry{SDL_SCANCODE_S, 'S', 0x1F, false},
    KeyEntry{SDL_SCANCODE_T, 'T', 0x14, false},
    KeyEntry{SDL_SCANCODE_U, 'U', 0x16, false},
    KeyEntry{SDL_SCANCODE_V, 'V', 0x2F, false},
    KeyEntry{SDL_SCANCODE_W, 'W', 0x11, false},
    KeyEntry{SDL_SCANCODE_X, 'X', 0x2D, false},
    KeyEntry{SDL_SCANCODE_Y, 'Y', 0x15, false},
    KeyEntry{SDL_SCANCODE_Z, 'Z', 0x2C, false},
    KeyEntry{SDL_SCANCODE_1, '1', 0x02, false},
    KeyEntry{SDL_SCANCODE_2, '2', 0x03, false},
    KeyEntry{SDL_SCANCODE_3, '3', 0x04, false},
    KeyEntry{SDL_SCANCODE_4, '4', 0x05, false},
    KeyEntry{SDL_SCANCODE_5, '5', 0x06, false},
    KeyEntry{SDL_SCANCODE_6, '6', 0x07, false},
    KeyEntry{SDL_SCANCODE_7, '7', 0x08, false},
    KeyEntry{SDL_SCANCODE_8, '8', 0x09, false},
    KeyEntry{SDL_SCANCODE_9, '9', 0x0A, false},
    KeyEntry{SDL_SCANCODE_0, '0', 0x0B, false},
    KeyEntry{SDL_SCANCODE_F1, vk::F1, 0x3B, false},
    KeyEntry{SDL_SCANCODE_F2, vk::F1 + 1, 0x3C, false},
    KeyEntry{SDL_SCANCODE_F3, vk::F1 + 2, 0x3D, false},
    KeyEntry{SDL_SCANCODE_F4, vk::F1 + 3, 0x3E, false},
    KeyEntry{SDL_SCANCODE_F5, vk::F1 + 4, 0x3F, false},
    KeyEntry{SDL_SCANCODE_F6, vk::F1 + 5, 0x40, false},
    KeyEntry{SDL_SCANCODE_F7, vk::F1 + 6, 0x41, false},
    KeyEntry{SDL_SCANCODE_F8, vk::F1 + 7, 0x42, false},
    KeyEntry{SDL_SCANCODE_F9, vk::F1 + 8, 0x43, false},
    KeyEntry{SDL_SCANCODE_F10, vk::F10, 0x44, false},
    KeyEntry{SDL_SCANCODE_F11, vk::F10 + 1, 0x57, false},
    KeyEntry{SDL_SCANCODE_F12, vk::F12, 0x58, false},
    KeyEntry{SDL_SCANCODE_ESCAPE, vk::Escape, 0x01, false},
    KeyEntry{SDL_SCANCODE_MINUS, vk::OemMinus, 0x0C, false},
    KeyEntry{SDL_SCANCODE_EQUALS, vk::OemPlus, 0x0D, false},
    KeyEntry{SDL_SCANCODE_BACKSPACE, vk::Back, 0x0E, false},
    KeyEntry{SDL_SCANCODE_TAB, vk::Tab, 0x0F, false},
    KeyEntry{SDL_SCANCODE_LEFTBRACKET, vk::Oem4, 0x1A, false},
    KeyEntry{SDL_SCANCODE_RIGHTBRACKET, vk::Oem6, 0x1B, false},
    KeyEntry{SDL_SCANCODE_RETURN, vk::Return, 0x1C, false},
    KeyEntry{SDL_SCANCODE_LCTRL, vk::Control, 0x1D, false},
    KeyEntry{SDL_SCANCODE_SEMICOLON, vk::Oem1, 0x27, false},
    KeyEntry{SDL_SCANCODE_APOSTROPHE, vk::Oem7, 0x28, false},
    KeyEntry{SDL_SCANCODE_GRAVE, vk::Oem3, 0x29, false},
    KeyEntry{SDL_SCANCODE_LSHIFT, vk::Shift, 0x2A, false},
    KeyEntry{SDL_SCANCODE_BACKSLASH, vk::Oem5, 0x2B, false},
    KeyEntry{SDL_SCANCODE_COMMA, vk::OemComma, 0x33, false},
    KeyEntry{SDL_SCANCODE_PERIOD, vk::OemPeriod, 0x34, false},
    KeyEntry{SDL_SCANCODE_SLASH, vk::Oem2, 0x35, false},
    KeyEntry{SDL_SCANCODE_RSHIFT, vk::Shift, 0x36, false},
    KeyEntry{SDL_SCANCODE_LALT, vk::Menu, 0x38, false},
    KeyEntry{SDL_SCANCODE_SPACE, vk::Space, 0x39, false},
    KeyEntry{SDL_SCANCODE_CAPSLOCK, vk::CapsLock, 0x3A, false},
    KeyEntry{SDL_SCANCODE_NUMLOCKCLEAR, vk::NumLock, 0x45, true},
    KeyEntry{SDL_SCANCODE_SCROLLLOCK, vk::ScrollLock, 0x46, false},
    KeyEntry{SDL_SCANCODE_PAUSE, vk::Pause, 0x45, false},
    KeyEntry{SDL_SCANCODE_NONUSBACKSLASH, ExtraBackslashKey, 0x56, false},
    KeyEntry{SDL_SCANCODE_KP_MULTIPLY, vk::Multiply, 0x37, false},
    KeyEntry{SDL_SCANCODE_KP_MINUS, vk::Subtract, 0x4A, false},
    KeyEntry{SDL_SCANCODE_KP_PLUS, vk::Add, 0x4E, false},
    KeyEntry{SDL_SCANCODE_KP_DIVIDE, vk::Divide, 0x35, true},
    KeyEntry{SDL_SCANCODE_KP_ENTER, vk::Return, 0x1C, true},
    KeyEntry{SDL_SCANCODE_RCTRL, vk::Control, 0x1D, true},
    KeyEntry{SDL_SCANCODE_RALT, vk::Menu, 0x38, true},
    KeyEntry{SDL_SCANCODE_PRINTSCREEN, PrintScreenKey, 0x37, true},
    KeyEntry{SDL_SCANCODE_HOME, vk::Home, 0x47, true},
    KeyEntry{SDL_SCANCODE_UP, vk::Up, 0x48, true},
    KeyEntry{SDL_SCANCODE_PAGEUP, vk::Prior, 0x49, true},
    KeyEntry{SDL_SCANCODE_LEFT, vk::Left, 0x4B, true},
    KeyEntry{SDL_SCANCODE_RIGHT, vk::Right, 0x4D, true},
    KeyEntry{SDL_SCANCODE_END, vk::End, 0x4F, true},
    KeyEntry{SDL_SCANCODE_DOWN, vk::Down, 0x50, true},
    KeyEntry{SDL_SCANCODE_PAGEDOWN, vk::Next, 0x51, true},
    KeyEntry{SDL_SCANCODE_INSERT, vk::Insert, 0x52, true},
    KeyEntry{SDL_SCANCODE_DELETE, vk::Delete, 0x53, true},
    KeyEntry{SDL_SCANCODE_LGUI, LeftWindowsKey, 0x5B, true},
    KeyEntry{SDL_SCANCODE_RGUI, RightWindowsKey, 0x5C, true},
    KeyEntry{SDL_SCANCODE_APPLICATION, ApplicationKey, 0x5D, true},
};

// The keypad digits and point: numbers with Num Lock on, navigation keys (not extended) with it off.
struct KeypadEntry {
    SDL_Scancode scancode;
    uint32_t numberKey;
    uint32_t navigationKey;
    // Shared, except for the 5, with an extended key of KeyTable: 0x47 is keypad 7 here and Home
    // there.
    uint8_t scanCode;
};

constexpr std::array KeypadTable = {
    KeypadEntry{SDL_SCANCODE_KP_7, vk::Numpad0 + 7, vk::Home, 0x47},
    KeypadEntry{SDL_SCANCODE_KP_8, vk::Numpad0 + 8, vk::Up, 0x48},
    KeypadEntry{SDL_SCANCODE_KP_9, vk::Numpad0 + 9, vk::Prior, 0x49},
    KeypadEntry{SDL_SCANCODE_KP_4, vk::Numpad0 + 4, vk::Left, 0x4B},
    KeypadEntry{SDL_SCANCODE_KP_5, vk::Numpad0 + 5, ClearKey, 0x4C},
    KeypadEntry{SDL_SCANCODE_KP_6, vk::Numpad0 + 6, vk::Right, 0x4D},
    KeypadEntry{SDL_SCANCODE_KP_1, vk::Numpad0 + 1, vk::End, 0x4F},
    KeypadEntry{SDL_SCANCODE_KP_2, vk::Numpad0 + 2, vk::Down, 0x50},
    KeypadEntry{SDL_SCANCODE_KP_3, vk::Numpad0 + 3, vk::Next, 0x51},
    KeypadEntry{SDL_SCANCODE_KP_0, vk::Numpad0, vk::Insert, 0x52},
    KeypadEntry{SDL_SCANCODE_KP_PERIOD, vk::Decimal, vk::Delete, 0x53},
};

} // namespace

// The keycode matters only for keys in KeyTable, the modifiers only for those in KeypadTable. A
// key in neither comes back with virtual key 0.
KeyIdentity IdentifyKey(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t modifiers) {
    for (const KeypadEntry& entry : KeypadTable) {
        if (entry.scancode == scancode) {
            // Num Lock changes the virtual key alone: keypad 7 gives vk::Numpad0 + 7 with it on
            // and vk::Home with it off, both with scan code 0x47. The false extended flag still
            // tells the latter from the separate Home key.
            const bool numbers = (modifiers & KMOD_NUM) != 0;
            return {numbers ? entry.numberKey : entry.navigationKey, entry.scanCode, false};
        }
    }
    for (const KeyEntry& entry : KeyTable) {
        if (entry.scancode != scancode) {
            continue;
        }
        KeyIdentity identity{entry.virtualKey, entry.scanCode, entry.extendedKey};
        // SDL's keycodes for letters are lower case, the virtual keys upper case. On a French
        // layout the key at SDL_SCANCODE_Q has keycode 'a', so its number becomes 'A' while the
        // scan code stays 0x10. Other keycodes keep the table's number.
        if (keycode >= 'a' && keycode <= 'z') {
            identity.virtualKey = static_cast<uint32_t>(keycode - 'a' + 'A');
        }
        return identity;
    }
    return {};
}

SDL_Scancode ScancodeForSetOneCode(uint32_t scanCode, bool extendedKey) {
    // The keypad rows have no prefix, so an extended code must skip them; otherwise 0x47 with the
    // prefix would give keypad 7 instead of Home.
    if (!extendedKey) {
        for (const KeypadEntry& entry : KeypadTable) {
            if (entry.scanCode == scanCode) {
                return entry.scancode;
            }
        }
    }
    for (const KeyEntry& entry : KeyTable) {
        // Both parts must match: 0x45 is Pause without the prefix and Num Lock with it.
        if (entry.scanCode == scanCode && entry.extendedKey == extendedKey) {
            return entry.scancode;
        }
    }
    return SDL_SCANCODE_UNKNOWN;
}

// Both masks cover the left and right keys, so the right Alt counts here even where PressTypesText
// lets it type.
bool HoldsCommandModifier(uint16_t modifiers) {
    return (modifiers & (KMOD_CTRL | KMOD_ALT)) != 0;
}

bool PressTypesText(const SDL_Keysym& key, std::u16string_view text) {
    if ((key.mod & (KMOD_CTRL | KMOD_LALT)) != 0) {
        return false;
    }
    if ((key.mod & KMOD_RALT) == 0) {
        return true;
    }
    // The key's own character, in either case, is what the right Alt as a plain Alt lets through.
    const auto lower = [](char16_t unit) {
        return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
    };
    // Letters in key.sym are lower case, so the text is lowered first: with the right Alt held,
    // 'e' or 'E' from the E key is held back and '€' passes. The size test must come first, as
    // text[0] needs a unit to read.
    return text.size() != 1 || static_cast<SDL_Keycode>(lower(text[0])) != key.sym;
}

bool IsVirtualKeyDown(uint32_t virtualKey) {
    const uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
    switch (virtualKey) {
    case vk::LeftButton:
        return (buttons & SDL_BUTTON_LMASK) != 0;
    case vk::RightButton:
        return (buttons & SDL_BUTTON_RMASK) != 0;
    case vk::MiddleButton:
        return (buttons & SDL_BUTTON_MMASK) != 0;
    default:
        break;
    }
    int keyCount = 0;
    // The array belongs to SDL, is not to be freed, and is indexed by scancode.
    const Uint8* pressed = SDL_GetKeyboardState(&keyCount);
    const auto modifiers = static_cast<uint16_t>(SDL_GetModState());
    for (int index = 0; index < keyCount; ++index) {
        if (pressed[index] == 0) {
            continue;
        }
        const auto scancode = static_cast<SDL_Scancode>(index);
        // Held keys are identified under the present layout and Num Lock state, so several can
        // answer for one number: either Shift gives vk::Shift, and keypad 8 counts as vk::Up while
        // Num Lock is off.
        if (IdentifyKey(scancode, SDL_GetKeyFromScancode(scancode), modifiers).virtualKey == virtualKey) {
            return true;
        }
    }
    return false;
}

} // namespace platform
