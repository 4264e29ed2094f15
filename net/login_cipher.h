#pragma once

#include <cstdint>

#include "net/cipher_constants.h"

// The byte cipher on everything the client sends before the game phase: two words derived from
// the session seed, stepped once per byte for the life of the connection.
class LoginCipher {
  public:
    void Start(uint32_t seed, const CipherConstants& constants);
    void Clear();

    uint8_t Encipher(uint8_t byte);

    uint32_t WordA() const { return a_; }
    uint32_t WordB() const { return b_; }

  private:
    uint32_t a_ = 0;
    uint32_t b_ = 0;
    uint32_t k5_ = 0, k6_ = 0, k7_ = 0;
};
