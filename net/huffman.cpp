/*
 * Turns the prefix-coded stream back into bytes by table lookup. Two tables are expanded once from
 * the code list: one gives a single symbol for 11 bits, the other, built from the first, up to
 * three symbols for 13 bits. DecodeHuffmanUntilEnd takes whole runs while input and output leave
 * room, then goes symbol by symbol through HuffmanSymbolAt near either limit. Both paths carry on
 * the same bit position and output count, so a call that stops early can be continued.
 */
#include "net/huffman.h"

#include "net/huffman_lookup.h"

// Indexed by symbol, with the code in the low bitCount bits. The codes must be prefix-free and
// fill the 11-bit space: an overlap would overwrite slots, and a gap would leave a zero entry,
// which reads as symbol 0 with no bits and never advances the position.
const HuffmanCode HuffmanCodeTable[257] = {
    {2, 0x000},  {5, 0x01F},  {6, 0x022},  {7, 0x034},  {7, 0x075},  {6, 0x028},  {6, 0x03B},  {7, 0x032},
    {8, 0x0E0},  {8, 0x062},  {7, 0x056},  {8, 0x079},  {9, 0x19D},  {8, 0x097},  {6, 0x02A},  {7, 0x057},
    {8, 0x071},  {8, 0x05B},  {9, 0x1CC},  {8, 0x0A7},  {7, 0x025},  {7, 0x04F},  {8, 0x066},  {8, 0x07D},
    {9, 0x191},  {9, 0x1CE},  {7, 0x03F},  {9, 0x090},  {8, 0x059},  {8, 0x07B},  {8, 0x091},  {8, 0x0C6},
    {6, 0x02D},  {9, 0x186},  {8, 0x06F},  {9, 0x093},  {10, 0x1CC}, {8, 0x05A},  {10, 0x1AE}, {10, 0x1C0},
    {9, 0x148},  {9, 0x14A},  {9, 0x082},  {10, 0x19F}, {9, 0x171},  {9, 0x120},  {9, 0x0E7},  {10, 0x1F3},
    {9, 0x14B},  {9, 0x100},  {9, 0x190},  {6, 0x013},  {9, 0x161},  {9, 0x125},  {9, 0x133},  {9, 0x195},
    {9, 0x173},  {9, 0x1CA},  {9, 0x086},  {9, 0x1E9},  {9, 0x0DB},  {9, 0x1EC},  {9, 0x08B},  {9, 0x085},
    {5, 0x00A},  {8, 0x096},  {8, 0x09C},  {9, 0x1C3},  {9, 0x19C},  {9, 0x08F},  {9, 0x18F},  {9, 0x091},
    {9, 0x087},  {9, 0x0C6},  {9, 0x177},  {9, 0x089},  {9, 0x0D6},  {9, 0x08C},  {9, 0x1EE},  {9, 0x1EB},
    {9, 0x084},  {9, 0x164},  {9, 0x175},  {9, 0x1CD},  {8, 0x05E},  {9, 0x088},  {9, 0x12B},  {9, 0x172},
    {9, 0x10A},  {9, 0x08D},  {9, 0x13A},  {9, 0x11C},  {10, 0x1E1}, {10, 0x1E0}, {9, 0x187},  {10, 0x1DC},
    {10, 0x1DF}, {7, 0x074},  {9, 0x19F},  {8, 0x08D},  {8, 0x0E4},  {7, 0x079},  {9, 0x0EA},  {9, 0x0E1},
    {8, 0x040},  {7, 0x041},  {9, 0x10B},  {9, 0x0B0},  {8, 0x06A},  {8, 0x0C1},  {7, 0x071},  {7, 0x078},
    {8, 0x0B1},  {9, 0x14C},  {7, 0x043},  {8, 0x076},  {7, 0x066},  {7, 0x04D},  {9, 0x08A},  {6, 0x02F},
    {8, 0x0C9},  {9, 0x0CE},  {9, 0x149},  {9, 0x160},  {10, 0x1BA}, {10, 0x19E}, {10, 0x39F}, {9, 0x0E5},
    {9, 0x194},  {9, 0x184},  {9, 0x126},  {7, 0x030},  {8, 0x06C},  {9, 0x121},  {9, 0x1E8},  {10, 0x1C1},
    {10, 0x11D}, {10, 0x163}, {10, 0x385}, {10, 0x3DB}, {10, 0x17D}, {10, 0x106}, {10, 0x397}, {10, 0x24E},
    {7, 0x02E},  {8, 0x098},  {10, 0x33C}, {10, 0x32E}, {10, 0x1E9}, {9, 0x0BF},  {10, 0x3DF}, {10, 0x1DD},
    {10, 0x32D}, {10, 0x2ED}, {10, 0x30B}, {10, 0x107}, {10, 0x2E8}, {10, 0x3DE}, {10, 0x125}, {10, 0x1E8},
    {9, 0x0E9},  {10, 0x1CD}, {10, 0x1B5}, {9, 0x165},  {10, 0x232}, {10, 0x2E1}, {11, 0x3AE}, {11, 0x3C6},
    {11, 0x3E2}, {10, 0x205}, {10, 0x29A}, {10, 0x248}, {10, 0x2CD}, {10, 0x23B}, {11, 0x3C5}, {10, 0x251},
    {10, 0x2E9}, {10, 0x252}, {9, 0x1EA},  {11, 0x3A0}, {11, 0x391}, {10, 0x23C}, {11, 0x392}, {11, 0x3D5},
    {10, 0x233}, {10, 0x2CC}, {11, 0x390}, {10, 0x1BB}, {11, 0x3A1}, {11, 0x3C4}, {10, 0x211}, {10, 0x203},
    {9, 0x12A},  {10, 0x231}, {11, 0x3E0}, {10, 0x29B}, {11, 0x3D7}, {10, 0x202}, {11, 0x3AD}, {10, 0x213},
    {10, 0x253}, {10, 0x32C}, {10, 0x23D}, {10, 0x23F}, {10, 0x32F}, {10, 0x11C}, {10, 0x384}, {10, 0x31C},
    {10, 0x17C}, {10, 0x30A}, {10, 0x2E0}, {10, 0x276}, {10, 0x250}, {11, 0x3E3}, {10, 0x396}, {10, 0x18F},
    {10, 0x204}, {10, 0x206}, {10, 0x230}, {10, 0x265}, {10, 0x212}, {10, 0x23E}, {11, 0x3AC}, {11, 0x393},
    {11, 0x3E1}, {10, 0x1DE}, {11, 0x3D6}, {10, 0x31D}, {11, 0x3E5}, {11, 0x3E4}, {10, 0x207}, {11, 0x3C7},
    {10, 0x277}, {11, 0x3D4}, {8, 0x0C0},  {10, 0x162}, {10, 0x3DA}, {10, 0x124}, {10, 0x1B4}, {10, 0x264},
    {10, 0x33D}, {10, 0x1D1}, {10, 0x1AF}, {10, 0x39E}, {10, 0x24F}, {11, 0x373}, {10, 0x249}, {11, 0x372},
    {9, 0x167},  {10, 0x210}, {10, 0x23A}, {10, 0x1B8}, {11, 0x3AF}, {10, 0x18E}, {10, 0x2EC}, {7, 0x062},
    {4, 0x00D},
};

namespace {

HuffmanLookupTables MakeDecodeTables() {
    HuffmanLookupTables tables;
    for (int symbol = 0; symbol <= HuffmanEndSymbol; ++symbol) {
        const HuffmanCode code = HuffmanCodeTable[symbol];
        // Every value of the bits after a code gets the same entry. The end code, 1101, leaves 7
        // free bits, so slots 1664 to 1791 each hold 256 | 4 << 9 = 2304.
        const int free = SingleBits - code.bitCount;
        const uint32_t first = static_cast<uint32_t>(code.code) << free;
        for (uint32_t tail = 0; tail < (1u << free); ++tail) {
            tables.single[first | tail] = static_cast<uint16_t>(symbol | (code.bitCount << 9));
        }
    }
    for (uint32_t index = 0; index < tables.run.size(); ++index) {
        uint32_t entry = 0;
        int used = 0, count = 0;
        while (count < SymbolsPerEntry) {
            // The bits still unread, padded with zeros to 11; a code is taken only when it lies
            // inside the bits of the index.
            const uint32_t ahead = (index << used) & ((1u << LookupBits) - 1);
            const uint16_t single = tables.single[ahead >> (LookupBits - SingleBits)];
            const int symbol = single & 0x1FF, bits = single >> 9;
            // A code completed by padding zeros is longer than the real bits left, so the run
            // stops before it. The first symbol always fits, as no code exceeds 11 bits.
            if (used + bits > LookupBits) {
                break;
            }
            if (symbol == HuffmanEndSymbol) {
                // Only an end code in first place is consumed: 1101 gives count 0 and 4 bits used.
                // An index starting 001101 gives one symbol and 2 bits used, leaving the end code
                // for the next lookup.
                if (count == 0) {
                    used = bits;
                }
                break;
            }
            entry |= static_cast<uint32_t>(symbol) << (8 * count);
            used += bits;
            ++count;
        }
        tables.run[index] = entry | static_cast<uint32_t>(count) << EntryCountShift |
                            static_cast<uint32_t>(used) << EntryBitsShift;
    }
    return tables;
}

} // namespace

// Built on the first call; initialization of a local static is thread-safe, so concurrent first
// callers wait for one build.
const HuffmanLookupTables& HuffmanDecodeTables() {
    static const HuffmanLookupTables tables = MakeDecodeTables();
    return tables;
}

bool HuffmanSymbolAt(const uint8_t* input, size_t inputCount, size_t bit, int& symbol, size_t& bits) {
    if (bit >= inputCount * 8) {
        return false;
    }
    const size_t byte = bit >> 3;
    // Up to 7 bits are skipped in the first byte and a code takes up to 11, so 18 bits may be
    // needed: three bytes. For bit 13 the shift below is 24 - 11 - 5 = 8, which leaves input bits
    // 13 to 23 as the index.
    uint32_t ahead = 0;
    for (size_t i = 0; i < 3; ++i) {
        ahead = (ahead << 8) | (byte + i < inputCount ? input[byte + i] : 0u);
    }
    const uint16_t single =
        HuffmanDecodeTables().single[(ahead >> (24 - SingleBits - (bit & 7))) & ((1u << SingleBits) - 1)];
    symbol = single & 0x1FF;
    bits = single >> 9;
    // Bytes past the input were read as zeros, so a longer code than the bits left is a cut one;
    // symbol and bits are already overwritten then and mean nothing.
    return bits <= inputCount * 8 - bit;
}

void BuildHuffmanDecodeTables() {
    HuffmanDecodeTables();
}

bool DecodeHuffmanUntilEnd(const uint8_t* input, size_t inputCount, size_t& bitPosition, uint8_t* output,
                           size_t& outputCount, size_t outputCapacity) {
    const HuffmanLookupTables& tables = HuffmanDecodeTables();
    size_t bit = bitPosition;
    size_t count = outputCount;
    // Whole runs while eight input bytes can be loaded and four runs of output fit: one load gives
    // at least 57 bits, enough for four lookups of 13.
    constexpr int RunsPerLoad = 4;
    constexpr size_t OutputPerLoad = RunsPerLoad * sizeof(uint32_t);
    const uint32_t* runs = tables.run.data();
    // Both conditions also keep the two subtractions below from wrapping around.
    if (inputCount >= 8 && outputCapacity >= OutputPerLoad) {
        const size_t lastLoad = inputCount - 8;
        const size_t outputLimit = outputCapacity - OutputPerLoad;
        while ((bit >> 3) <= lastLoad && count <= outputLimit) {
            uint64_t window = LoadBigEndian64(input + (bit >> 3)) << (bit & 7);
            for (int run = 0; run < RunsPerLoad; ++run) {
                const uint32_t entry = runs[window >> (64 - LookupBits)];
                const unsigned used = EntryBits(entry);
                const unsigned symbols = EntrySymbolCount(entry);
                if (symbols == 0) {
                    // Rounding counts from the start of the input: an end code at bit 21 ends at
                    // 25, and the next packet starts at bit 32.
                    bitPosition = EndOfByte(bit + used);
                    outputCount = count;
                    return true;
                }
                // Writes four bytes whatever the count; the next store overwrites those past the
                // one to three symbols kept.
                StoreRun(output + count, entry);
                count += symbols;
                bit += used;
                window <<= used;
            }
        }
    }
    // Near the end of the input or of the output, one symbol at a time with exact bounds.
    while (count < outputCapacity) {
        int symbol;
        size_t bits;
        // A cut code leaves bit at its start, where a later call with more input resumes.
        if (!HuffmanSymbolAt(input, inputCount, bit, symbol, bits)) {
            break;
        }
        bit += bits;
        if (symbol == HuffmanEndSymbol) {
            bitPosition = EndOfByte(bit);
            outputCount = count;
            return true;
        }
        output[count++] = static_cast<uint8_t>(symbol);
    }
    // Also reached when the output is full: an end code right after the last byte stays unread
    // until a call with more room.
    bitPosition = bit;
    outputCount = count;
    return false;
}
