/*
 * Keys a block cipher, turns it into a stream of bytes XORed onto data, and computes MD5 digests.
 * Init sets the key and the first table and must run before Apply. The index carries over from one
 * Apply call to the next, so bytes must pass through in stream order.
 */
#include "net/keystream.h"

#include "core/little_endian.h"

#include <nettle/md5.h>
#include <nettle/twofish.h>

struct Keystream::Cipher {
    twofish_ctx context{};
};

Keystream::Keystream() : cipher_(std::make_unique<Cipher>()) {}

Keystream::~Keystream() = default;

void Keystream::Init(uint32_t keyWord) {
    uint8_t key[16];
    for (int copy = 0; copy < 4; ++copy) {
        WriteU32Le(key + 4 * copy, keyWord);
    }
    twofish128_set_key(&cipher_->context, key);
    for (size_t i = 0; i < TableSize; ++i) {
        table_[i] = static_cast<uint8_t>(i);
    }
    EncipherTable();
    index_ = 0;
}

void Keystream::EncipherTable() {
    // Each 16-byte block on its own: ECB.
    for (size_t block = 0; block < TableSize; block += TWOFISH_BLOCK_SIZE) {
        twofish_encrypt(&cipher_->context, TWOFISH_BLOCK_SIZE, table_.data() + block, table_.data() + block);
    }
}

void Keystream::Apply(uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        // Tested before the read, so index_ may rest at 256 until another byte comes.
        if (index_ == TableSize) {
            EncipherTable();
            index_ = 0;
        }
        bytes[i] ^= table_[index_++];
    }
}

Md5Digest ComputeMd5(const uint8_t* bytes, size_t count) {
    md5_ctx context;
    md5_init(&context);
    md5_update(&context, count, bytes);
    Md5Digest digest;
    md5_digest(&context, digest.size(), digest.data());
    return digest;
}
