#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/cipher_constants.h"

// The server's side of the game protocol, written from the protocol rules on its own (its own
// tables, its own cipher code) so that a test of the client against it can fail.
namespace testkit {

// Framing from the server's copy of the length table: the total length of a packet with this id,
// 0 for a variable-length id, nothing for an unknown id.
std::optional<size_t> ServerFixedLength(uint8_t id);
bool ServerIsVariable(uint8_t id);

// A packet as it travels (length field big-endian): id, then the payload; a variable-length id
// gets its length field filled in.
std::vector<uint8_t> MakeServerPacket(uint8_t id, const std::vector<uint8_t>& payload);

// The server's compression: every byte's code most significant bit first, the end code, then
// zero bits up to the byte boundary, appended to out.
void HuffmanEncodePacket(const uint8_t* packet, size_t count, std::vector<uint8_t>& out);
// The server's code of one symbol (0..255, 256 = end of packet) as a bit string.
const std::string& ServerHuffmanCode(int symbol);

// The ciphers of one connection as the server applies them.
class ServerCiphers {
  public:
    // seedBytes: the four bytes the client sent. seedFlag: whether the client keyed its keystream
    // with the plain seed (a game server) or mixed K8 in (a login server).
    ServerCiphers(const std::array<uint8_t, 4>& seedBytes, bool seedFlag, const CipherConstants& constants);

    uint8_t DecipherLoginByte(uint8_t byte);
    uint8_t DecipherGameByte(uint8_t byte);
    // XORs server output with the digest, continuing across calls.
    void CipherOutput(uint8_t* bytes, size_t count);

    const std::array<uint8_t, 16>& Digest() const { return digest_; }
    const std::array<uint8_t, 256>& FirstTable() const { return firstTable_; }

  private:
    void NextTable();

    uint32_t wordA_, wordB_;
    CipherConstants constants_;
    std::array<uint8_t, 16> key_{};
    std::array<uint8_t, 256> table_{};
    std::array<uint8_t, 256> firstTable_{};
    size_t tableIndex_ = 0;
    std::array<uint8_t, 16> digest_{};
    uint64_t outputCount_ = 0;
};

} // namespace testkit
