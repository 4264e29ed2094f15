/*
 * Checks the MD5 digest, the keystream and the login cipher against known answers, against a plain
 * computation of the rule and against the server's half in testkit. TableFor rebuilds keystream
 * tables directly with nettle. The connection tests start a RecordingConnection from a seed and
 * compare its buffer, cipher words and digest with a model given the same seed. Both ciphers carry
 * state from byte to byte, so the order of calls decides what a check sees.
 */
#include "net/cipher_constants.h"
#include "net/keystream.h"
#include "net/login_cipher.h"
#include "net/packet_fields.h"
#include "net/wire_order.h"
#include "platform/settings_store.h"
#include "testkit/hex_text.h"
#include "testkit/server_protocol.h"
#include "tests/net/recording_connection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nettle/twofish.h>
#include <string>
#include <vector>

namespace {

using testkit::Hex;

TEST(Md5, KnownAnswersOfRfc1321) {
    const struct {
        const char* input;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        const Md5Digest digest = ComputeMd5(reinterpret_cast<const uint8_t*>(c.input), std::strlen(c.input));
        EXPECT_EQ(Hex(digest.data(), digest.size()), c.digest) << c.input;
    }
}

TEST(Twofish, KnownAnswersOfThe128BitKey) {
    // The first two steps of the published iterated test: key 0, plaintext 0, then the
    // ciphertext enciphered again.
    twofish_ctx cipher;
    const uint8_t key[16] = {};
    twofish128_set_key(&cipher, key);
    uint8_t block[16] = {};
    twofish_encrypt(&cipher, 16, block, block);
    EXPECT_EQ(Hex(block, 16), "9f589f5cf6122c32b6bfec2f2ae8c35a");
}

// The table a key word gives, computed straight from the rule: key bytes = the word little-endian
// four times; table 0..255 enciphered once block by block.
std::vector<uint8_t> TableFor(uint32_t keyWord, int encipherments) {
    uint8_t key[16];
    for (int i = 0; i < 16; ++i) {
        // i % 4 starts again at the low byte after four bytes: 0x11223344 gives 44 33 22 11,
        // repeated until all 16 bytes are set.
        key[i] = static_cast<uint8_t>(keyWord >> (8 * (i % 4)));
    }
    twofish_ctx cipher;
    twofish128_set_key(&cipher, key);
    std::vector<uint8_t> table(256);
    for (int i = 0; i < 256; ++i) {
        table[i] = static_cast<uint8_t>(i);
    }
    // Each round enciphers the result of the round before, so 2 gives the table that follows the
    // first 256 stream bytes. The 256 / 16 = 16 blocks are independent, with no chaining.
    for (int round = 0; round < encipherments; ++round) {
        for (int block = 0; block < 256; block += 16) {
            twofish_encrypt(&cipher, 16, table.data() + block, table.data() + block);
        }
    }
    return table;
}

TEST(Keystream, TableIsTheOnceEncipheredIdentity) {
    Keystream keystream;
    keystream.Init(0x11223344u);
    const std::vector<uint8_t> expected = TableFor(0x11223344u, 1);
    EXPECT_EQ(std::vector<uint8_t>(keystream.GetTable().begin(), keystream.GetTable().end()), expected);
    EXPECT_EQ(keystream.Index(), 0u);
}

TEST(Keystream, Byte257ComesFromTheReEncipheredTable) {
    Keystream keystream;
    keystream.Init(0xCAFEF00Du);
    // Zeros come out as the stream itself, so the bytes can be compared with the tables. 258 is
    // one whole table plus two bytes, enough to force the second encipherment.
    std::vector<uint8_t> bytes(258, 0);
    keystream.Apply(bytes.data(), bytes.size());
    const std::vector<uint8_t> first = TableFor(0xCAFEF00Du, 1);
    const std::vector<uint8_t> second = TableFor(0xCAFEF00Du, 2);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 256), first);
    EXPECT_EQ(bytes[256], second[0]);
    EXPECT_EQ(bytes[257], second[1]);
    // The index counts inside the current table, not over the whole stream: 258 - 256 = 2.
    EXPECT_EQ(keystream.Index(), 2u);
}

TEST(Keystream, SplitApplicationEqualsOneApplication) {
    Keystream whole, split;
    whole.Init(7);
    split.Init(7);
    std::vector<uint8_t> a(300, 0x5A), b(300, 0x5A);
    whole.Apply(a.data(), a.size());
    split.Apply(b.data(), 4);
    // 4 + 252 = 256, so this call ends exactly where the first table is used up, and the next one
    // needs the re-enciphered table from its first byte.
    split.Apply(b.data() + 4, 252);
    split.Apply(b.data() + 256, 44);
    EXPECT_EQ(a, b);
}

// The rule written out for one constant set: words from the seed, then per byte the output and
// the next words.
TEST(LoginCipher, KnownAnswersForAFixedConstantSet) {
    CipherConstants constants;
    constants.k1 = 0x1111;
    constants.k2 = 0x2222;
    constants.k3 = 0x3333;
    constants.k4 = 0x4444;
    constants.k5 = 0x55555555u;
    constants.k6 = 0x66666666u;
    constants.k7 = 0x77777777u;
    LoginCipher cipher;
    cipher.Start(0x12345678u, constants);
    // n = ~s = 0xEDCBA987: A = (0xA987 ^ 0x2222) << 16 | (0x5678 ^ 0x1111); B = (0xEDCB ^ 0x3333) << 16 |
    // (0x1234 ^ 0x4444).
    EXPECT_EQ(cipher.WordA(), 0x8BA54769u);
    EXPECT_EQ(cipher.WordB(), 0xDEF85670u);
    // The output is the input XORed with the low byte of A, here 0x69; after that both words move
    // on.
    EXPECT_EQ(cipher.Encipher(0x00), 0x69);
    // A' = ((A >> 1) | (B << 31)) ^ K5; B' = ((((B >> 1) | (A << 31)) ^ K6) >> 1 | (A << 31)) ^ K7.
    const uint32_t a = 0x8BA54769u, b = 0xDEF85670u;
    // b is even, so no bit comes in at the top: 0x45D2A3B4 ^ 0x55555555 = 0x1087F6E1.
    const uint32_t nextA = ((a >> 1) | (b << 31)) ^ 0x55555555u;
    // Both shifts take their top bit from the old A, which is odd. The steps give 0xEF7C2B38, then
    // 0x891A4D5E after K6, 0xC48D26AF after the second shift and 0xB3FA51D8 after K7.
    const uint32_t nextB = (((((b >> 1) | (a << 31)) ^ 0x66666666u) >> 1) | (a << 31)) ^ 0x77777777u;
    EXPECT_EQ(cipher.WordA(), nextA);
    EXPECT_EQ(cipher.WordB(), nextB);
    EXPECT_EQ(cipher.Encipher(0xFF), static_cast<uint8_t>(0xFF ^ (nextA & 0xFF)));
}

TEST(LoginCipher, TwoQueuedPacketsEncipherAsOneStreamTheServerDeciphers) {
    RecordingConnection connection;
    connection.StartCiphers(0x0A0B0C0Du);
    PacketWriter first(5), second(5);
    PacketBegin(first, 0x06);
    PacketWriteUInt32(first, 0x40000001u);
    PacketBegin(second, 0x09);
    PacketWriteUInt32(second, 0x40000002u);
    connection.QueuePacket(first.Finish());
    connection.QueuePacket(second.Finish());
    ASSERT_EQ(connection.SendCount(), 10u);

    testkit::ServerCiphers server({0x0A, 0x0B, 0x0C, 0x0D}, false, TheCipherConstants());
    std::vector<uint8_t> plain;
    for (size_t i = 0; i < 10; ++i) {
        plain.push_back(server.DecipherLoginByte(connection.SendBuffer()[i]));
    }
    EXPECT_EQ(plain, (std::vector<uint8_t>{0x06, 0x40, 0, 0, 1, 0x09, 0x40, 0, 0, 2}));

    // A lone cipher run over all ten bytes must give the same buffer. Had the connection started
    // its cipher anew for the second packet, the two would part at byte 5.
    LoginCipher single;
    single.Start(0x0A0B0C0Du, TheCipherConstants());
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(single.Encipher(plain[i]), connection.SendBuffer()[i]) << i;
    }
}

TEST(LoginCipher, DroppedPacketLeavesTheCipherAsItWas) {
    RecordingConnection connection;
    connection.StartCiphers(99);
    PacketWriter filler;
    PacketBegin(filler, 0x12);
    // The id and the two length bytes make up the other 3, so this packet takes 65530 bytes and
    // nine more would need 65539.
    const std::vector<uint8_t> body(65530 - 3, 'x');
    PacketWriteBytes(filler, body.data(), body.size());
    connection.QueuePacket(filler.Finish());
    ASSERT_EQ(connection.SendCount(), 65530u);
    const uint32_t a = connection.LoginPhaseCipher().WordA(), b = connection.LoginPhaseCipher().WordB();
    PacketWriter nine(9);
    PacketBegin(nine, 0x95);
    connection.QueuePacket(nine.Finish());
    EXPECT_EQ(connection.SendCount(), 65530u);
    // A dropped packet must not step the cipher: the server does not see its bytes, so what is
    // sent later would decipher wrongly.
    EXPECT_EQ(connection.LoginPhaseCipher().WordA(), a);
    EXPECT_EQ(connection.LoginPhaseCipher().WordB(), b);
}

TEST(ReceiveDigest, IsTheMd5OfTheFirstTableAndMatchesTheServer) {
    for (const bool seedFlag : {false, true}) {
        RecordingConnection connection;
        connection.SetSeedFlag(seedFlag);
        connection.StartCiphers(0xC0A80105u);
        const testkit::ServerCiphers server({0xC0, 0xA8, 0x01, 0x05}, seedFlag, TheCipherConstants());
        EXPECT_EQ(connection.ReceiveDigest(), server.Digest()) << seedFlag;
        // The comparison holds while nothing has been enciphered; once 256 bytes are used up, the
        // send table is no longer the first one.
        EXPECT_TRUE(std::equal(server.FirstTable().begin(), server.FirstTable().end(),
                               connection.SendKeystream().GetTable().begin()))
            << seedFlag;
    }
}

TEST(CipherConstants, SettingsOverrideTheDefaultsAndBadValuesKeepThem) {
    const std::string path = (std::filesystem::temp_directory_path() / "qx-cipher-settings-test").string();
    std::filesystem::remove(path);
    platform::SettingsStore store(path);
    store.Write(CipherSettingsKey, "CipherK1", "0x1234");
    // 70000 is more than 65535, the largest 16-bit value. The default stays; the number is not cut
    // down to 4464.
    store.Write(CipherSettingsKey, "CipherK2", "70000");
    // Decimal is accepted as well as hex: 305419896 is 0x12345678.
    store.Write(CipherSettingsKey, "CipherK5", "305419896");
    store.Write(CipherSettingsKey, "CipherK8", "zz");
    const CipherConstants defaults;
    const CipherConstants read = ReadCipherConstants(store);
    EXPECT_EQ(read.k1, 0x1234);
    EXPECT_EQ(read.k2, defaults.k2);
    EXPECT_EQ(read.k5, 305419896u);
    EXPECT_EQ(read.k8, defaults.k8);
    std::filesystem::remove(path);
}

} // namespace
