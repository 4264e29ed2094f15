#pragma once

#include <SDL.h>

#include <cstdint>
#include <string_view>

namespace platform {

// A key as the program's key handlers know it: virtual-key number, set-1 scan code and whether
// the scan code carries the extended prefix.
struct KeyIdentity {
    uint32_t virtualKey = 0; // 0: a key the program has no number for
    uint32_t scanCode = 0;
    bool extendedKey = false;
};

// Letters follow the keyboard layout (the key that types 'a' is A), everything else the position;
// with Num Lock off the keypad gives the navigation keys.
KeyIdentity IdentifyKey(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t modifiers);

// The SDL key with this set-1 scan code (the keypad's digit keys for the codes they share with the
// navigation keys when extendedKey is false), or SDL_SCANCODE_UNKNOWN.
SDL_Scancode ScancodeForSetOneCode(uint32_t scanCode, bool extendedKey);

// Whether the text SDL sends after a key press is typed text. With Ctrl or Alt held a key gives a
// command, not a character. The right Alt alone is AltGr on many layouts, where it types the key's
// other characters: only the key's own character is held back then.
bool PressTypesText(const SDL_Keysym& key, std::u16string_view text);
// Whether Ctrl or Alt is among the modifiers.
bool HoldsCommandModifier(uint16_t modifiers);

// Whether a key or mouse button with this virtual-key number is held now.
bool IsVirtualKeyDown(uint32_t virtualKey);

} // namespace platform
