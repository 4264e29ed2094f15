#pragma once

#include <cstdint>

// The profile packet 0xB8: opens or reuses the profile window.
void OpenProfileGump(const uint8_t* packet);
