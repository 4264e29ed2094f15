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

// The lookup tables of the decoder, built once per process from the code table.
void BuildHuffmanDecodeTables();

// Decodes input from bitPosition, appending bytes to output, until an end symbol (true; the rest
// of that input byte is skipped), the output holds outputCapacity bytes (false) or the input
// ends (false). bitPosition always ends after the last complete symbol, so a code cut by the end
// of the input is decoded again from its start when more input has come. Output bytes after
// outputCount, up to outputCapacity, are scratch: the decoder may write there.
bool DecodeHuffmanUntilEnd(const uint8_t* input, size_t inputCount, size_t& bitPosition, uint8_t* output,
                           size_t& outputCount, size_t outputCapacity);
