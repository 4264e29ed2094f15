#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Key names are what the macros file stores for a key; they are at most this many characters.
constexpr size_t MaxKeyNameLength = 19;

// The system's name of the key whose set-1 scan code lies in bits 16-23 of keyField (bit 24: the
// extended prefix), as a key message carries it; empty when the code names no key.
std::string KeyNameForKeyField(uint32_t keyField);

// The virtual-key number the keyboard layout gives the key with this set-1 scan code (no extended
// prefix); 0 when the code names no key.
uint32_t VirtualKeyForScanCode(uint32_t scanCode);

} // namespace platform
