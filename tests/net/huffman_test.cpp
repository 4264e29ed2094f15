#include "net/huffman.h"
#include "testkit/server_protocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string CodeBits(const HuffmanCode& code) {
    std::string bits;
    for (int bit = code.bitCount - 1; bit >= 0; --bit) {
        bits += ((code.code >> bit) & 1) ? '1' : '0';
    }
    return bits;
}

TEST(HuffmanCodeTable, IsACompletePrefixCodeWithLengthsTwoToEleven) {
    // Kraft sum exactly 1 in units of 2^-11, and no code a prefix of another.
    uint64_t kraft = 0;
    for (int symbol = 0; symbol <= HuffmanEndSymbol; ++symbol) {
        const HuffmanCode code = HuffmanCodeTable[symbol];
        EXPECT_GE(code.bitCount, 2) << symbol;
        EXPECT_LE(code.bitCount, 11) << symbol;
        kraft += uint64_t{1} << (11 - code.bitCount);
        for (int other = 0; other <= HuffmanEndSymbol; ++other) {
            if (other != symbol) {
                const std::string a = CodeBits(code), b = CodeBits(HuffmanCodeTable[other]);
                EXPECT_NE(b.rfind(a, 0), 0u) << symbol << " prefixes " << other;
            }
        }
    }
    EXPECT_EQ(kraft, uint64_t{1} << 11);
    EXPECT_EQ(CodeBits(HuffmanCodeTable[HuffmanEndSymbol]), "1101");
}

TEST(HuffmanCodeTable, MatchesTheServerTranscription) {
    for (int symbol = 0; symbol <= HuffmanEndSymbol; ++symbol) {
        EXPECT_EQ(CodeBits(HuffmanCodeTable[symbol]), testkit::ServerHuffmanCode(symbol)) << symbol;
    }
}

std::vector<uint8_t> Decode(const std::vector<uint8_t>& input, size_t& bitPosition, bool& ended) {
    std::vector<uint8_t> output(70000);
    size_t count = 0;
    ended = DecodeHuffmanUntilEnd(input.data(), input.size(), bitPosition, output.data(), count, 65536);
    output.resize(count);
    return output;
}

TEST(HuffmanDecoder, EverySymbolRoundTrips) {
    std::vector<uint8_t> all;
    for (int value = 0; value < 256; ++value) {
        all.push_back(static_cast<uint8_t>(value));
    }
    std::vector<uint8_t> coded;
    testkit::HuffmanEncodePacket(all.data(), all.size(), coded);
    size_t bit = 0;
    bool ended = false;
    EXPECT_EQ(Decode(coded, bit, ended), all);
    EXPECT_TRUE(ended);
    EXPECT_EQ(bit, coded.size() * 8);
}

TEST(HuffmanDecoder, BitsAfterTheEndSymbolAreSkipped) {
    const std::vector<uint8_t> first{0x73, 0x00}, second{0x55};
    std::vector<uint8_t> coded;
    testkit::HuffmanEncodePacket(first.data(), first.size(), coded);
    // Padding bits of the first packet's last byte set to ones: they must not be read.
    const size_t usedBits = testkit::ServerHuffmanCode(0x73).size() +
                            testkit::ServerHuffmanCode(0x00).size() +
                            testkit::ServerHuffmanCode(HuffmanEndSymbol).size();
    const size_t padding = (8 - usedBits % 8) % 8;
    ASSERT_GT(padding, 0u);
    coded.back() |= static_cast<uint8_t>((1u << padding) - 1);
    const size_t firstBytes = coded.size();
    testkit::HuffmanEncodePacket(second.data(), second.size(), coded);
    size_t bit = 0;
    bool ended = false;
    EXPECT_EQ(Decode(coded, bit, ended), first);
    EXPECT_EQ(bit, firstBytes * 8);
    EXPECT_EQ(Decode(coded, bit, ended), second);
    EXPECT_TRUE(ended);
}

TEST(HuffmanDecoder, OutputStopsAtItsCapacity) {
    const std::vector<uint8_t> input(100, 0x00); // each byte: four codes "00" of symbol 0
    std::vector<uint8_t> output(8, 0xEE);
    size_t count = 0, bit = 0;
    EXPECT_FALSE(DecodeHuffmanUntilEnd(input.data(), input.size(), bit, output.data(), count, 5));
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(bit, 10u);
    EXPECT_EQ(output[5], 0xEE);
}

} // namespace
