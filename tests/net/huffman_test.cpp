#include "net/huffman.h"
#include "net/huffman_packet_run.h"
#include "testkit/huffman_tree_walk.h"
#include "testkit/server_protocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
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

struct DecodeResult {
    bool ended;
    size_t bitPosition;
    std::vector<uint8_t> output;
};

// Both decoders from the same state on the same input; output up to the count is compared.
void ExpectSameAsTreeWalk(const std::vector<uint8_t>& input, size_t bitPosition, size_t outputCount,
                          size_t capacity, const std::string& where) {
    auto run = [&](auto decode) {
        std::vector<uint8_t> output(capacity + 1, 0xEE);
        size_t bit = bitPosition, count = outputCount;
        const bool ended = decode(input.data(), input.size(), bit, output.data(), count, capacity);
        output.resize(count);
        return DecodeResult{ended, bit, output};
    };
    const DecodeResult table = run(DecodeHuffmanUntilEnd);
    const DecodeResult walk = run(testkit::WalkHuffmanTree);
    EXPECT_EQ(table.ended, walk.ended) << where;
    EXPECT_EQ(table.bitPosition, walk.bitPosition) << where;
    EXPECT_EQ(table.output, walk.output) << where;
}

TEST(HuffmanTableDecoder, MatchesTheTreeWalkOnRandomStreams) {
    // Any bit string is a valid stream; end symbols fall where they fall. Starts, lengths and
    // capacities vary so that both the whole-run path and the exact tail are crossed.
    std::mt19937 random(17);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> input(random() % 200);
        for (uint8_t& byte : input) {
            byte = static_cast<uint8_t>(random());
        }
        const size_t start = input.empty() ? 0 : random() % (input.size() * 8 + 1);
        const size_t already = random() % 4;
        const size_t capacity = already + random() % 300;
        ExpectSameAsTreeWalk(input, start, already, capacity, "round " + std::to_string(round));
    }
}

TEST(HuffmanTableDecoder, MatchesTheTreeWalkOnLongRunsWithoutEnd) {
    // Streams of symbols without the end code: only the capacity or the input stops them.
    std::mt19937 random(5);
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> packet(1 + random() % 3000);
        for (uint8_t& byte : packet) {
            byte = static_cast<uint8_t>(random() % (round % 2 ? 256 : 8));
        }
        std::vector<uint8_t> coded;
        testkit::HuffmanEncodePacket(packet.data(), packet.size(), coded);
        coded.resize(coded.size() - 1 - random() % 3);
        const size_t capacity = random() % (packet.size() + 20);
        ExpectSameAsTreeWalk(coded, 0, 0, capacity, "round " + std::to_string(round));
    }
}

TEST(HuffmanTableDecoder, MatchesTheTreeWalkOnEveryCodeWholeAndCut) {
    // Each code at every bit offset, followed by ones, by zeros and by the end code, and cut
    // after each of its bits.
    for (int symbol = 0; symbol <= HuffmanEndSymbol; ++symbol) {
        const std::string code = testkit::ServerHuffmanCode(symbol);
        for (const std::string& after :
             {std::string(40, '1'), std::string(40, '0'),
              testkit::ServerHuffmanCode(HuffmanEndSymbol) + std::string(30, '1')}) {
            for (size_t offset = 0; offset < 8; ++offset) {
                const std::string prefix = std::string(offset, '0') + "1";
                for (size_t cut = 1; cut <= code.size() + after.size();
                     cut += (cut < code.size() + 2 ? 1 : 7)) {
                    const std::string bits = (prefix + code + after).substr(0, prefix.size() + cut);
                    std::vector<uint8_t> input((bits.size() + 7) / 8, 0);
                    for (size_t i = 0; i < bits.size(); ++i) {
                        input[i / 8] |= static_cast<uint8_t>((bits[i] == '1') << (7 - i % 8));
                    }
                    const std::string where = "symbol " + std::to_string(symbol) + " offset " +
                                              std::to_string(offset) + " cut " + std::to_string(cut);
                    ExpectSameAsTreeWalk(input, prefix.size(), 0, 64, where);
                    ExpectSameAsTreeWalk(input, prefix.size(), 0, 1, where);
                }
            }
        }
    }
}

struct WalkedPacket {
    std::vector<uint8_t> bytes;
    size_t bitAfter;
};

// The packets the tree walk decodes one after the other from bit, each into an empty output,
// within the bytes a run looks at.
std::vector<WalkedPacket> WalkPackets(const std::vector<uint8_t>& input, size_t bit) {
    const size_t end = std::min(input.size(), bit / 8 + HuffmanPacketRun::MaxInput);
    std::vector<WalkedPacket> packets;
    std::vector<uint8_t> output(4 * HuffmanPacketRun::MaxInput + 1);
    while (true) {
        size_t count = 0;
        if (!testkit::WalkHuffmanTree(input.data(), end, bit, output.data(), count, output.size())) {
            return packets;
        }
        packets.push_back({{output.begin(), output.begin() + static_cast<ptrdiff_t>(count)}, bit});
        if (bit >= end * 8) {
            return packets;
        }
    }
}

// The run's packets are the walk's, in order; wholeRun: all of them (the lanes met).
void ExpectRunLikeTheWalk(HuffmanPacketRun& run, const std::vector<uint8_t>& input, size_t bit, bool wholeRun,
                          const std::string& where) {
    run.Decode(input.data(), input.size(), bit);
    const std::vector<WalkedPacket> walked = WalkPackets(input, bit);
    ASSERT_LE(run.PacketCount(), walked.size()) << where;
    if (wholeRun) {
        EXPECT_EQ(run.PacketCount(), walked.size()) << where;
    }
    for (size_t i = 0; i < run.PacketCount(); ++i) {
        const std::span<const uint8_t> packet = run.Packet(i);
        ASSERT_EQ(std::vector<uint8_t>(packet.begin(), packet.end()), walked[i].bytes)
            << where << " packet " << i;
        ASSERT_EQ(run.BitAfter(i), walked[i].bitAfter) << where << " packet " << i;
    }
}

TEST(HuffmanPacketRun, GivesTheWalksPacketsOnPacketStreams) {
    // Packets of plain text, of zeros (two-bit codes) and of random bytes, so that the lanes cross
    // packets of every density; inputs from a few bytes to past the most a run takes, starting at a
    // packet or at any bit.
    std::mt19937 random(23);
    HuffmanPacketRun run;
    const size_t sizes[] = {0, 7, 8, 100, 1023, 1024, 1025, 4096, 8191, 8192, 8193, 9000, 40000};
    for (int round = 0; round < 120; ++round) {
        const size_t size = sizes[static_cast<size_t>(round) % std::size(sizes)];
        std::vector<uint8_t> coded;
        while (coded.size() < size) {
            std::vector<uint8_t> packet(random() % 400);
            const int kind = static_cast<int>(random() % 3);
            for (size_t i = 0; i < packet.size(); ++i) {
                packet[i] = kind == 0   ? static_cast<uint8_t>("some words to say "[i % 18])
                            : kind == 1 ? 0
                                        : static_cast<uint8_t>(random());
            }
            testkit::HuffmanEncodePacket(packet.data(), packet.size(), coded);
        }
        coded.resize(size);
        const size_t start = round % 2 == 0 || coded.empty() ? 0 : random() % (coded.size() * 8);
        ExpectRunLikeTheWalk(run, coded, start, start == 0, "round " + std::to_string(round));
    }
}

TEST(HuffmanPacketRun, GivesTheWalksPacketsWhereEndsCrowd) {
    // Lone end codes and one-byte packets: several ends in one load of input, each moving on to
    // the next byte, up to the input's last byte, at every length around the lanes' parts and the
    // most a run takes (the input is exactly as long as it says, so a read past it is caught).
    std::mt19937 random(31);
    HuffmanPacketRun run;
    const size_t sizes[] = {1, 15, 16, 17, 1024, 1031, 2048, 4100, 8184, 8192, 8200};
    for (const size_t size : sizes) {
        std::vector<uint8_t> coded;
        while (coded.size() < size) {
            const size_t length = random() % 3 == 0 ? 1 : 0;
            const auto value = static_cast<uint8_t>(random() % 4);
            const std::vector<uint8_t> packet(length, value);
            testkit::HuffmanEncodePacket(packet.data(), packet.size(), coded);
        }
        coded.resize(size);
        coded.shrink_to_fit();
        ExpectRunLikeTheWalk(run, coded, 0, true, "size " + std::to_string(size));
        ExpectRunLikeTheWalk(run, coded, random() % (size * 8), false, "size " + std::to_string(size));
    }
}

TEST(HuffmanPacketRun, TakesAPacketInEveryByteInOneRun) {
    // A packet end in every input byte is the most there can be: an end code moves on to the next
    // byte. Every lane holds one end a byte, and the run still meets all of them.
    const std::vector<uint8_t> loneEnds(HuffmanPacketRun::MaxInput, 0xD0);
    HuffmanPacketRun run;
    run.Decode(loneEnds.data(), loneEnds.size(), 0);
    ASSERT_EQ(run.PacketCount(), loneEnds.size());
    for (size_t i = 0; i < run.PacketCount(); ++i) {
        ASSERT_TRUE(run.Packet(i).empty()) << "packet " << i;
        ASSERT_EQ(run.BitAfter(i), 8 * (i + 1)) << "packet " << i;
    }
    ExpectRunLikeTheWalk(run, loneEnds, 0, true, "lone ends");

    // Packets of one and two bytes between lone ends, in a fixed order, so that the lanes start
    // inside packets of two input bytes as well as at packet starts.
    const std::vector<std::vector<uint8_t>> cycle = {{}, {0}, {1}, {}, {3, 0}, {2}, {0, 0}};
    std::vector<uint8_t> mixed;
    for (size_t i = 0; mixed.size() < HuffmanPacketRun::MaxInput; ++i) {
        const std::vector<uint8_t>& packet = cycle[i % cycle.size()];
        testkit::HuffmanEncodePacket(packet.data(), packet.size(), mixed);
    }
    mixed.resize(HuffmanPacketRun::MaxInput);
    ExpectRunLikeTheWalk(run, mixed, 0, true, "mixed");
    EXPECT_GT(run.PacketCount(), HuffmanPacketRun::MaxInput / 2);
    for (size_t start = 1; start < 16; ++start) {
        ExpectRunLikeTheWalk(run, mixed, 8 * start, true, "mixed from byte " + std::to_string(start));
    }
}

TEST(HuffmanPacketRun, GivesTheWalksPacketsOnRandomBits) {
    // Any bits are a stream: end codes fall anywhere, and a lane may not meet the one before it,
    // when the run ends early but never differs.
    std::mt19937 random(29);
    HuffmanPacketRun run;
    for (int round = 0; round < 60; ++round) {
        std::vector<uint8_t> input(1000 + random() % 20000);
        for (uint8_t& byte : input) {
            byte = static_cast<uint8_t>(random());
        }
        ExpectRunLikeTheWalk(run, input, random() % 64, false, "round " + std::to_string(round));
    }
}

} // namespace
