#include "platform/key_names.h"

#include "platform/sdl/sdl_keys.h"

namespace platform {

std::string KeyNameForKeyField(uint32_t keyField) {
    const uint32_t scanCode = (keyField >> 16) & 0xFF;
    const bool extendedKey = (keyField & (1u << 24)) != 0;
    const SDL_Scancode scancode = ScancodeForSetOneCode(scanCode, extendedKey);
    if (scancode == SDL_SCANCODE_UNKNOWN) {
        return {};
    }
    std::string name = SDL_GetScancodeName(scancode);
    if (name.size() > MaxKeyNameLength) {
        name.resize(MaxKeyNameLength);
    }
    return name;
}

uint32_t VirtualKeyForScanCode(uint32_t scanCode) {
    const SDL_Scancode scancode = ScancodeForSetOneCode(scanCode, false);
    if (scancode == SDL_SCANCODE_UNKNOWN) {
        return 0;
    }
    // Num Lock off: the keypad's shared codes are the navigation keys, as the layout maps them.
    return IdentifyKey(scancode, SDL_GetKeyFromScancode(scancode), 0).virtualKey;
}

} // namespace platform
