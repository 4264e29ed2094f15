/*
 * Expands lists of Huffman codes into two-level lookup arrays and hands out the prebuilt ones by
 * table number. The constructor reserves a second-level table for each 8-bit prefix that longer
 * codes share, then writes each code's leaf into all the slots whose leading bits match it. The
 * pair and quadruple lookups are built together on the first request and only read afterwards.
 */
#include "audio/mpeg_huffman.h"

#include "audio/mpeg_huffman_tables.h"

#include <algorithm>
#include <array>

MpegHuffmanLookup::MpegHuffmanLookup(const uint16_t* codes, const uint8_t* lengths, int count, int rowSize)
    : entries_(1u << FirstBits, 0) {
    std::array<int, 1 << FirstBits> longest{};
    for (int symbol = 0; symbol < count; ++symbol) {
        int length = lengths[symbol];
        if (length > FirstBits) {
            uint32_t prefix = codes[symbol] >> (length - FirstBits);
            longest[prefix] = std::max(longest[prefix], length - FirstBits);
        }
    }
    // Second-level tables must be placed before the leaf pass, which finds them through these
    // pointers. The low byte holds the index width, the bits from 8 up the offset in the same
    // vector.
    for (uint32_t prefix = 0; prefix < longest.size(); ++prefix) {
        if (longest[prefix] > 0) {
            uint32_t offset = static_cast<uint32_t>(entries_.size());
            entries_.resize(entries_.size() + (1u << longest[prefix]), 0);
            entries_[prefix] = PointerFlag | (offset << 8) | static_cast<uint32_t>(longest[prefix]);
        }
    }
    for (int symbol = 0; symbol < count; ++symbol) {
        uint32_t code = codes[symbol];
        int length = lengths[symbol];
        // With rowSize 4, symbol 6 is row 1, column 2 and becomes 0x12.
        uint32_t value = static_cast<uint32_t>((symbol / rowSize) << 4 | symbol % rowSize);
        uint32_t leaf = (value << 8) | static_cast<uint32_t>(length);
        if (length <= FirstBits) {
            // The 3-bit code 101 fills the 32 entries 160 to 191, so the five bits after it do not
            // matter.
            uint32_t first = code << (FirstBits - length);
            std::fill_n(entries_.begin() + first, 1u << (FirstBits - length), leaf);
            continue;
        }
        uint32_t pointer = entries_[code >> (length - FirstBits)];
        int subBits = pointer & 0xFF;
        uint32_t offset = (pointer >> 8) & 0x7FFFFF;
        int restBits = length - FirstBits;
        uint32_t rest = code & ((1u << restBits) - 1);
        // A 10-bit code under a prefix whose longest code has 11 bits fills two neighbouring
        // slots.
        uint32_t first = offset + (rest << (subBits - restBits));
        std::fill_n(entries_.begin() + first, 1u << (subBits - restBits), leaf);
    }
}

namespace {

struct Lookups {
    std::array<MpegHuffmanLookup, 32> pairs;
    std::array<MpegHuffmanLookup, 2> quads;

    Lookups() {
        // Table 0 and the unused tables decode every code as the pair (0, 0) in no bits.
        static constexpr uint16_t NoCode[] = {0};
        static constexpr uint8_t NoLength[] = {0};
        for (int table = 0; table < 32; ++table) {
            const MpegHuffmanCodeTable& codeTable = MpegPairCodeTables[table];
            pairs[table] = codeTable.codes
                               ? MpegHuffmanLookup(codeTable.codes, codeTable.lengths,
                                                   codeTable.size * codeTable.size, codeTable.size)
                               : MpegHuffmanLookup(NoCode, NoLength, 1, 1);
        }
        for (int table = 0; table < 2; ++table) {
            quads[table] =
                MpegHuffmanLookup(MpegQuadCodeTables[table].codes, MpegQuadCodeTables[table].lengths, 16, 16);
        }
    }
};

const Lookups& AllLookups() {
    // A local static is initialised once, even when several threads make the first call together.
    static const Lookups lookups;
    return lookups;
}

} // namespace

const MpegHuffmanLookup& MpegPairLookup(int table) {
    return AllLookups().pairs[table & 31];
}

const MpegHuffmanLookup& MpegQuadLookup(int table) {
    return AllLookups().quads[table & 1];
}
