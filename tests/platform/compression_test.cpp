/*
 * Checks the Adler-32 sum and the compress and uncompress pair. Both directions take a limit on
 * the output size, and too little room or a damaged stream yields an empty optional, not partial
 * data.
 */
#include "platform/compression.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(Compression, Adler32MatchesKnownValues) {
    // The sum starts at 1, so empty input gives 1.
    EXPECT_EQ(platform::Adler32({}), 1u);
    EXPECT_EQ(platform::Adler32(Bytes("Wikipedia")), 0x11E60398u);
}

TEST(Compression, RoundTripsAndRefusesWhatDoesNotFit) {
    const std::string text(5000, 'q');
    const auto stream = platform::Compress(Bytes(text), 4096);
    ASSERT_TRUE(stream.has_value());
    EXPECT_LT(stream->size(), 100u);

    const auto back = platform::Uncompress(*stream, text.size());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(std::string(back->begin(), back->end()), text);

    EXPECT_FALSE(platform::Uncompress(*stream, text.size() - 1).has_value()) << "one byte short of room";
    EXPECT_FALSE(platform::Compress(Bytes(text), 4).has_value());
}

TEST(Compression, RefusesCutAndCorruptStreams) {
    const std::string text = "AlwaysRun=on\r\nSoundVol=50\r\n";
    const auto stream = platform::Compress(Bytes(text), 256);
    ASSERT_TRUE(stream.has_value());

    const std::span<const uint8_t> whole(*stream);
    // The limit of 1024 is far above the 27 bytes of text, so refusal here comes from the damage
    // and not from lack of room.
    EXPECT_FALSE(platform::Uncompress(whole.first(whole.size() - 3), 1024).has_value());
    std::vector<uint8_t> corrupt = *stream;
    // XOR with a nonzero value is certain to change the byte.
    corrupt[corrupt.size() / 2] ^= 0x5A;
    EXPECT_FALSE(platform::Uncompress(corrupt, 1024).has_value());
    EXPECT_FALSE(platform::Uncompress({}, 1024).has_value());
}

} // namespace
