#pragma once

#include <cstdint>

// One Huffman code table of layer III as the standard lists it: for a pair table, size x size
// entries (size 0 for a table that is not used) and the extra bits for values of 15 and more.
struct MpegHuffmanCodeTable {
    int size;
    int linbits;
    const uint16_t* codes;
    const uint8_t* lengths;
};

extern const MpegHuffmanCodeTable MpegPairCodeTables[32];
extern const MpegHuffmanCodeTable MpegQuadCodeTables[2];
