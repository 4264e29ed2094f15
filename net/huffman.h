#pragma once

#include <cstddef>
#include <cstdint>

// The prefix code of the server's game-phase stream: one code per byte value and one (entry 256)
// that ends a packet, read most significant bit first. Every bit string leads to a symbol.
struct HuffmanCode {
    uint8_t bitCount;
    uint16_t code;
};

inline constexpr int HuffmanEndSymbol = 256;
extern const HuffmanCode HuffmanCodeTable[257];

// The decode tree, built once per process from the code table.
struct HuffmanNode {
    int16_t symbol;    // -1 for an inner node
    uint16_t child[2]; // node indexes for bit 0 and bit 1
};

void BuildHuffmanDecodeTree();
const HuffmanNode* HuffmanDecodeTree();

// Decodes input from bitPosition, appending bytes to output, until an end symbol (true; the rest
// of that input byte is skipped), the output holds outputCapacity bytes (false) or the input
// ends (false). bitPosition always ends after the last complete symbol, so a code cut by the end
// of the input is decoded again from its start when more input has come.
bool DecodeHuffmanUntilEnd(const uint8_t* input, size_t inputCount, size_t& bitPosition, uint8_t* output,
                           size_t& outputCount, size_t outputCapacity);
