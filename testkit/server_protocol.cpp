/*
 * Plays the server's end of a connection: it frames packets, compresses them and runs the ciphers.
 * Framing and compression read constant text tables that are parsed once, on first use, and then
 * shared. ServerCiphers derives its whole state from the four seed bytes in its constructor. After
 * that the login stream, the game stream and the output stream each advance on their own state, so
 * bytes must be passed to each in the order they travel. MakeServerPacket neither compresses nor
 * enciphers; a caller chains HuffmanEncodePacket and CipherOutput itself.
 */
#include "testkit/server_protocol.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <nettle/md5.h>
#include <nettle/twofish.h>
#include <sstream>
#include <string_view>

namespace testkit {

namespace {

// The length table, sixteen ids to a row, "v" for a variable length.
const char* const LengthRows[] = {
    "104 5 7 v 2 5 5 7 14 5 11 266 v 3 v 61",   "215 v v 10 6 9 1 v v v v 37 v 5 4 8",
    "19 8 3 26 7 20 5 2 5 1 5 2 2 17 15 10",    "5 1 2 2 10 653 v 8 7 9 v v v 2 37 v",
    "201 v v 553 713 5 v 11 73 93 5 9 v v 6 2", "v v v 2 12 1 11 110 106 v v 4 2 73 v 49",
    "5 9 15 13 1 4 v 21 v v 3 9 19 3 14 v",     "28 v 5 2 v 35 16 17 v 9 v 2 v 13 2 v",
    "62 v 2 39 69 2 v v 66 v v v 11 v v v",     "19 65 v 99 v 9 v 2 v 26 v 258 309 51 v v",
    "3 9 9 9 149 v v 4 v v 5 v v v v 13",       "v v v v v 64 9 v v 3 6 9 3 v v v",
    "36 v v v 6 203 1 49 2 6 6 7 v 1 v 78",     "v 2 25 v v v v v v 268 v v 9",
};

// One id's framing rule. An id the table doesn't reach keeps known false, which sets it apart from
// a variable id, whose length is 0 too.
struct LengthEntry {
    bool known = false;
    bool variable = false;
    size_t length = 0;
};

const std::array<LengthEntry, 256>& Lengths() {
    static const std::array<LengthEntry, 256> lengths = [] {
        std::array<LengthEntry, 256> entries{};
        // The id runs on across the rows, so a word added or dropped in one row would shift every
        // id after it. The last row has 13 words, which makes 220 the highest known id; 221 to 255
        // stay unknown.
        int id = 0;
        for (const char* row : LengthRows) {
            std::istringstream words(row);
            std::string word;
            while (words >> word) {
                entries[id].known = true;
                entries[id].variable = word == "v";
                entries[id].length = word == "v" ? 0 : std::strtoul(word.c_str(), nullptr, 10);
                ++id;
            }
        }
        return entries;
    }();
    return lengths;
}

// Indexed by symbol: 0 to 255 are byte values and the last entry, 256, is the end code. The codes
// are written as text in the order their bits are sent.
const char* const CodeStrings[257] = {
    "00",          "11111",       "100010",      "0110100",     "1110101",     "101000",      "111011",
    "0110010",     "11100000",    "01100010",    "1010110",     "01111001",    "110011101",   "10010111",
    "101010",      "1010111",     "01110001",    "01011011",    "111001100",   "10100111",    "0100101",
    "1001111",     "01100110",    "01111101",    "110010001",   "111001110",   "0111111",     "010010000",
    "01011001",    "01111011",    "10010001",    "11000110",    "101101",      "110000110",   "01101111",
    "010010011",   "0111001100",  "01011010",    "0110101110",  "0111000000",  "101001000",   "101001010",
    "010000010",   "0110011111",  "101110001",   "100100000",   "011100111",   "0111110011",  "101001011",
    "100000000",   "110010000",   "010011",      "101100001",   "100100101",   "100110011",   "110010101",
    "101110011",   "111001010",   "010000110",   "111101001",   "011011011",   "111101100",   "010001011",
    "010000101",   "01010",       "10010110",    "10011100",    "111000011",   "110011100",   "010001111",
    "110001111",   "010010001",   "010000111",   "011000110",   "101110111",   "010001001",   "011010110",
    "010001100",   "111101110",   "111101011",   "010000100",   "101100100",   "101110101",   "111001101",
    "01011110",    "010001000",   "100101011",   "101110010",   "100001010",   "010001101",   "100111010",
    "100011100",   "0111100001",  "0111100000",  "110000111",   "0111011100",  "0111011111",  "1110100",
    "110011111",   "10001101",    "11100100",    "1111001",     "011101010",   "011100001",   "01000000",
    "1000001",     "100001011",   "010110000",   "01101010",    "11000001",    "1110001",     "1111000",
    "10110001",    "101001100",   "1000011",     "01110110",    "1100110",     "1001101",     "010001010",
    "101111",      "11001001",    "011001110",   "101001001",   "101100000",   "0110111010",  "0110011110",
    "1110011111",  "011100101",   "110010100",   "110000100",   "100100110",   "0110000",     "01101100",
    "100100001",   "111101000",   "0111000001",  "0100011101",  "0101100011",  "1110000101",  "1111011011",
    "0101111101",  "0100000110",  "1110010111",  "1001001110",  "0101110",     "10011000",    "1100111100",
    "1100101110",  "0111101001",  "010111111",   "1111011111",  "0111011101",  "1100101101",  "1011101101",
    "1100001011",  "0100000111",  "1011101000",  "1111011110",  "0100100101",  "0111101000",  "011101001",
    "0111001101",  "0110110101",  "101100101",   "1000110010",  "1011100001",  "01110101110", "01111000110",
    "01111100010", "1000000101",  "1010011010",  "1001001000",  "1011001101",  "1000111011",  "01111000101",
    "1001010001",  "1011101001",  "1001010010",  "111101010",   "01110100000", "01110010001", "1000111100",
    "01110010010", "01111010101", "1000110011",  "1011001100",  "01110010000", "0110111011",  "01110100001",
    "01111000100", "1000010001",  "1000000011",  "100101010",   "1000110001",  "01111100000", "1010011011",
    "01111010111", "1000000010",  "01110101101", "1000010011",  "1001010011",  "1100101100",  "1000111101",
    "1000111111",  "1100101111",  "0100011100",  "1110000100",  "1100011100",  "0101111100",  "1100001010",
    "1011100000",  "1001110110",  "1001010000",  "01111100011", "1110010110",  "0110001111",  "1000000100",
    "1000000110",  "1000110000",  "1001100101",  "1000010010",  "1000111110",  "01110101100", "01110010011",
    "01111100001", "0111011110",  "01111010110", "1100011101",  "01111100101", "01111100100", "1000000111",
    "01111000111", "1001110111",  "01111010100", "11000000",    "0101100010",  "1111011010",  "0100100100",
    "0110110100",  "1001100100",  "1100111101",  "0111010001",  "0110101111",  "1110011110",  "1001001111",
    "01101110011", "1001001001",  "01101110010", "101100111",   "1000010000",  "1000111010",  "0110111000",
    "01110101111", "0110001110",  "1011101100",  "1100010",     "1101",
};

} // namespace

std::optional<size_t> ServerFixedLength(uint8_t id) {
    const LengthEntry& entry = Lengths()[id];
    if (!entry.known) {
        return std::nullopt;
    }
    return entry.length;
}

bool ServerIsVariable(uint8_t id) {
    return Lengths()[id].known && Lengths()[id].variable;
}

// The payload's size isn't compared with the table, so for a fixed-length id the caller has to
// supply the right number of bytes.
std::vector<uint8_t> MakeServerPacket(uint8_t id, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> packet{id};
    if (ServerIsVariable(id)) {
        // The length field counts the whole packet: one id byte and two length bytes besides the
        // payload. A payload of 5 bytes gives 8, sent as 00 08.
        const size_t total = payload.size() + 3;
        packet.push_back(static_cast<uint8_t>(total >> 8));
        packet.push_back(static_cast<uint8_t>(total & 0xFF));
    }
    packet.insert(packet.end(), payload.begin(), payload.end());
    return packet;
}

const std::string& ServerHuffmanCode(int symbol) {
    static const std::vector<std::string> codes(std::begin(CodeStrings), std::end(CodeStrings));
    // A symbol outside 0 to 256 makes at() throw; a negative one turns into a huge index first and
    // throws as well.
    return codes.at(static_cast<size_t>(symbol));
}

namespace {

// A symbol's code as its bits, the first sent in the highest place, and their count.
struct PackedCode {
    uint32_t bits = 0;
    uint32_t length = 0;
};

// Turns the text codes into numbers once, so that encoding needs no string work. The end code
// "1101" becomes bits 13 with length 4. The length has to be kept because leading zeros vanish in
// the number: "00" is bits 0, length 2.
const std::array<PackedCode, 257>& PackedCodes() {
    static const std::array<PackedCode, 257> codes = [] {
        std::array<PackedCode, 257> packed{};
        for (size_t symbol = 0; symbol < packed.size(); ++symbol) {
            for (const char bit : std::string_view(CodeStrings[symbol])) {
                packed[symbol].bits = packed[symbol].bits << 1 | (bit == '1' ? 1u : 0u);
                ++packed[symbol].length;
            }
        }
        return packed;
    }();
    return codes;
}

} // namespace

// Bits are gathered in a word and leave it a byte at a time: the fuzz targets encode every input,
// so this runs as often as the code under test.
void HuffmanEncodePacket(const uint8_t* packet, size_t count, std::vector<uint8_t>& out) {
    const std::array<PackedCode, 257>& codes = PackedCodes();
    // Only the lowest pendingBits bits of this word still wait to be written. Bits already sent
    // stay above them until they are shifted out, and the cast to a byte cuts them off.
    uint64_t pending = 0;
    uint32_t pendingBits = 0;
    const auto append = [&](const PackedCode& code) {
        pending = pending << code.length | code.bits;
        pendingBits += code.length;
        // Fewer than 8 bits are left after each call, so the next code, at most 11 bits long,
        // easily fits in the word.
        while (pendingBits >= 8) {
            pendingBits -= 8;
            out.push_back(static_cast<uint8_t>(pending >> pendingBits));
        }
    };
    for (size_t i = 0; i < count; ++i) {
        append(codes[packet[i]]);
    }
    // The end code is sent even for an empty packet, which comes out as the single byte D0: 1101
    // and four zero bits. A packet of one zero byte gives 00 1101 and two zero bits, 34 in hex.
    append(codes[256]);
    if (pendingBits > 0) {
        out.push_back(static_cast<uint8_t>(pending << (8 - pendingBits)));
    }
}

ServerCiphers::ServerCiphers(const std::array<uint8_t, 4>& seedBytes, bool seedFlag,
                             const CipherConstants& constants)
    : constants_(constants) {
    // The first byte sent becomes the highest: 1, 2, 3, 4 give 0x01020304, so the low half is
    // 0x0304 and the high half 0x0102.
    const uint32_t seed = (uint32_t{seedBytes[0]} << 24) | (uint32_t{seedBytes[1]} << 16) |
                          (uint32_t{seedBytes[2]} << 8) | seedBytes[3];
    const uint16_t seedLow = static_cast<uint16_t>(seed), seedHigh = static_cast<uint16_t>(seed >> 16);
    // The ~ works on a promoted int and sets its upper bits; the cast brings the result back to 16
    // bits before it is used to build the words.
    const uint16_t invertedLow = static_cast<uint16_t>(~seedLow),
                   invertedHigh = static_cast<uint16_t>(~seedHigh);
    // Each login word has an inverted half of the seed on top and the same half uninverted below,
    // each mixed with its own constant. Word A comes from the low half, word B from the high half.
    wordA_ = (uint32_t{static_cast<uint16_t>(invertedLow ^ constants.k2)} << 16) |
             static_cast<uint16_t>(seedLow ^ constants.k1);
    wordB_ = (uint32_t{static_cast<uint16_t>(invertedHigh ^ constants.k3)} << 16) |
             static_cast<uint16_t>(seedHigh ^ constants.k4);

    // The key is the seed bytes as sent, four times; a login server's has K8 mixed in, byte by
    // byte in the order the key word lies in memory.
    for (size_t i = 0; i < key_.size(); ++i) {
        uint8_t byte = seedBytes[i % 4];
        if (!seedFlag) {
            byte ^= static_cast<uint8_t>(constants.k8 >> (8 * (i % 4)));
        }
        key_[i] = byte;
    }
    // The table starts as the bytes 0 to 255 in order and is enciphered once before use. The key
    // must be complete by now, since NextTable reads it.
    for (size_t i = 0; i < table_.size(); ++i) {
        table_[i] = static_cast<uint8_t>(i);
    }
    NextTable();
    // Later refills overwrite table_, so the first one is copied for FirstTable().
    firstTable_ = table_;
    md5_ctx md5;
    md5_init(&md5);
    // The digest covers all 256 bytes of the enciphered table, so this has to come after
    // NextTable. It stays fixed for the connection, whatever refills follow.
    md5_update(&md5, table_.size(), table_.data());
    md5_digest(&md5, digest_.size(), digest_.data());
}

// Makes the next 256 keystream bytes by enciphering the current table with the same key, so every
// table depends on the one before it.
void ServerCiphers::NextTable() {
    twofish_ctx twofish;
    twofish128_set_key(&twofish, key_.data());
    std::array<uint8_t, 256> enciphered{};
    // Each 16-byte block is enciphered by itself, with no chaining between blocks. The result goes
    // to a separate array and replaces the table once all 16 blocks are done.
    for (size_t offset = 0; offset < table_.size(); offset += 16) {
        twofish_encrypt(&twofish, 16, enciphered.data() + offset, table_.data() + offset);
    }
    table_ = enciphered;
    tableIndex_ = 0;
}

// The low byte of word A is the keystream byte; both words then step forward. The step doesn't
// depend on the data, but every call takes one, so a skipped or repeated byte puts all later ones
// out of step.
uint8_t ServerCiphers::DecipherLoginByte(uint8_t byte) {
    // Both updates need the words as they were before this step, hence the copies.
    const uint32_t a = wordA_, b = wordB_;
    const uint8_t plain = static_cast<uint8_t>(byte ^ static_cast<uint8_t>(a));
    // The two words act as a linked shift register: A moves right by one and takes B's lowest bit
    // at the top.
    wordA_ = ((a >> 1) | (b << 31)) ^ constants_.k5;
    uint32_t next = ((b >> 1) | (a << 31)) ^ constants_.k6;
    // Word B moves right twice in one step, and A's old lowest bit enters at the top both times,
    // with k6 mixed in between and k7 after.
    next = (next >> 1) | (a << 31);
    wordB_ = next ^ constants_.k7;
    return plain;
}

uint8_t ServerCiphers::DecipherGameByte(uint8_t byte) {
    // The refill waits until a byte needs it: bytes 1 to 256 use the first table, and byte 257
    // triggers the next one and takes its first entry.
    if (tableIndex_ == table_.size()) {
        NextTable();
    }
    return static_cast<uint8_t>(byte ^ table_[tableIndex_++]);
}

void ServerCiphers::CipherOutput(uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        // The mask wraps the position within the 16 digest bytes. After a call with 20 bytes, the
        // next call starts at digest byte 4. The bytes are changed in place, and the same XOR
        // undoes it.
        bytes[i] ^= digest_[outputCount_++ & 15];
    }
}

} // namespace testkit
