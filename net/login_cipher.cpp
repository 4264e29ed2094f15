/*
 * Mixes seed and constants into two words, then XORs each byte with the low byte of one and steps
 * both.
 */
#include "net/login_cipher.h"

void LoginCipher::Start(uint32_t seed, const CipherConstants& constants) {
    const uint32_t complement = ~seed;
    a_ = ((((complement & 0xFFFFu) ^ constants.k2) & 0xFFFFu) << 16) |
         (((seed & 0xFFFFu) ^ constants.k1) & 0xFFFFu);
    b_ =
        (((((complement >> 16) ^ constants.k3)) & 0xFFFFu) << 16) | (((seed >> 16) ^ constants.k4) & 0xFFFFu);
    k5_ = constants.k5;
    k6_ = constants.k6;
    k7_ = constants.k7;
}

void LoginCipher::Clear() {
    *this = LoginCipher();
}

uint8_t LoginCipher::Encipher(uint8_t byte) {
    const auto output = static_cast<uint8_t>(byte ^ (a_ & 0xFFu));
    // Both next words come from the old a_ and b_, so neither member may change before both are
    // computed.
    const uint32_t nextA = ((a_ >> 1) | (b_ << 31)) ^ k5_;
    const uint32_t nextB = (((((b_ >> 1) | (a_ << 31)) ^ k6_) >> 1) | (a_ << 31)) ^ k7_;
    a_ = nextA;
    b_ = nextB;
    return output;
}
