#pragma once

#include <cstdint>

namespace platform {
class SettingsStore;
}

// The fixed constants of the connection ciphers. They must match the servers the program talks
// to, so they are settings (key "Protocol" of the settings store, values "CipherK1" to
// "CipherK8", decimal or 0x-prefixed hexadecimal) with defaults of our own.
struct CipherConstants {
    uint16_t k1 = 0x2F5A;      // login-phase word A, low half
    uint16_t k2 = 0x91C3;      // login-phase word A, high half
    uint16_t k3 = 0x4E7B;      // login-phase word B, high half
    uint16_t k4 = 0xD6A1;      // login-phase word B, low half
    uint32_t k5 = 0xA36C95E1u; // login-phase step of word A
    uint32_t k6 = 0x5B2D7F48u; // login-phase step of word B, inner
    uint32_t k7 = 0xC4E19A27u; // login-phase step of word B, outer
    uint32_t k8 = 0x7D3B1E95u; // mixed into the keystream key of a login server
};

inline constexpr const char* CipherSettingsKey = "Protocol";

// Reads the constants from the store; a missing or malformed value keeps its default.
CipherConstants ReadCipherConstants(const platform::SettingsStore& store);

// The constants in force; loaded once at start-up, back to the defaults in a fresh process state.
CipherConstants& TheCipherConstants();
void LoadCipherConstants();
