#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

// Whole packets decoded ahead from one input position: what DecodeHuffmanUntilEnd gives packet
// after packet into an empty output, without the last packet when the input cuts it. A large input
// is split among four decoders that run side by side. Every one but the first starts at a byte
// boundary, at a guess, and counts only from a symbol boundary the decoder before it also reaches:
// from there both decode the same, so the result is that of one decoder from the start. When they
// do not meet, the run ends with the packets before.
class HuffmanPacketRun {
  public:
    // At most this much input is decoded in one run.
    static constexpr size_t MaxInput = 16384;

    HuffmanPacketRun();
    ~HuffmanPacketRun();
    HuffmanPacketRun(const HuffmanPacketRun&) = delete;
    HuffmanPacketRun& operator=(const HuffmanPacketRun&) = delete;

    void Decode(const uint8_t* input, size_t inputCount, size_t bitPosition);
    void Clear() { packetCount_ = 0; }

    size_t PacketCount() const { return packetCount_; }
    std::span<const uint8_t> Packet(size_t index) const;
    // The input position after the packet's end symbol and the rest of its byte.
    size_t BitAfter(size_t index) const;

  private:
    struct Scratch;
    std::unique_ptr<Scratch> scratch_;
    size_t packetCount_ = 0;
};
