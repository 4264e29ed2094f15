#pragma once

#include "audio/mpeg_bit_reader.h"

#include <cstdint>
#include <vector>

// A Huffman code table turned into lookup tables: the first 8 bits index a table whose entries
// are either a symbol with its code length or a second table for the longer codes.
class MpegHuffmanLookup {
  public:
    MpegHuffmanLookup() = default;
    // rowSize entries per row of the standard's table.
    MpegHuffmanLookup(const uint16_t* codes, const uint8_t* lengths, int count, int rowSize);

    // The next code word's entry as row x 16 + column (for a pair, x and y; for a quadruple, its
    // four bits). Every table is a complete
    // code, so any bits decode; past the block's end the reader supplies zero bits.
    int Decode(MpegBitReader& reader) const {
        uint32_t entry = entries_[reader.Peek(FirstBits)];
        if (entry & PointerFlag) {
            int subBits = entry & 0xFF;
            uint32_t offset = (entry >> 8) & 0x7FFFFF;
            uint32_t rest = reader.Peek(FirstBits + subBits) & ((1u << subBits) - 1);
            entry = entries_[offset + rest];
        }
        reader.Skip(entry & 0xFF);
        return static_cast<int>(entry >> 8);
    }

  private:
    static constexpr int FirstBits = 8;
    static constexpr uint32_t PointerFlag = 0x80000000u;
    std::vector<uint32_t> entries_;
};

// The lookups of the 32 pair tables (an unused table decodes like table 0: nothing) and of the
// two quadruple tables, built once.
const MpegHuffmanLookup& MpegPairLookup(int table);
const MpegHuffmanLookup& MpegQuadLookup(int table);
