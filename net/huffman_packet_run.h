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
    static constexpr size_t MaxInput = 8192;

    HuffmanPacketRun();
    ~HuffmanPacketRun();
    HuffmanPacketRun(const HuffmanPacketRun&) = delete;
    HuffmanPacketRun& operator=(const HuffmanPacketRun&) = delete;

    void Decode(const uint8_t* input, size_t inputCount, size_t bitPosition);
    void Clear() { packetCount_ = 0; }

    size_t PacketCount() const { return packetCount_; }
    std::span<const uint8_t> Packet(size_t index) const {
        const size_t start = index == 0 ? 0 : ends_[index - 1].outputEnd;
        return {output_ + start, ends_[index].outputEnd - start};
    }
    // The same bytes, for framing in place: a change stays inside the packet.
    std::span<uint8_t> Packet(size_t index) {
        const size_t start = index == 0 ? 0 : ends_[index - 1].outputEnd;
        return {output_ + start, ends_[index].outputEnd - start};
    }
    // The input position after the packet's end symbol and the rest of its byte.
    size_t BitAfter(size_t index) const { return ends_[index].bitAfter; }

    struct PacketEnd {
        uint32_t outputEnd;
        uint32_t bitAfter;
    };

  private:
    struct Scratch;
    std::unique_ptr<Scratch> scratch_;
    uint8_t* output_ = nullptr;
    const PacketEnd* ends_ = nullptr;
    size_t packetCount_ = 0;
};
