/*
 * Decodes a Huffman stream bit by bit over a tree built once, on the first call, from the
 * program's code table. The caller keeps bitPosition and outputCount between calls, so decoding
 * can go on when more input or room arrives.
 */
#include "testkit/huffman_tree_walk.h"

#include "net/huffman.h"

#include <vector>

namespace testkit {
namespace {

struct Node {
    int16_t symbol;    // -1 for an inner node
    uint16_t child[2]; // node indexes for bit 0 and bit 1
};

// Node 0 is the root and no node's child, so a child index of 0 can mean "not made yet". Nodes are
// reached by index because push_back may move them.
std::vector<Node> BuildTree() {
    std::vector<Node> tree{{-1, {0, 0}}};
    for (int symbol = 0; symbol <= HuffmanEndSymbol; ++symbol) {
        const HuffmanCode code = HuffmanCodeTable[symbol];
        size_t node = 0;
        for (int bit = code.bitCount - 1; bit >= 0; --bit) {
            const int branch = (code.code >> bit) & 1;
            if (tree[node].child[branch] == 0) {
                tree[node].child[branch] = static_cast<uint16_t>(tree.size());
                tree.push_back({-1, {0, 0}});
            }
            node = tree[node].child[branch];
        }
        tree[node].symbol = static_cast<int16_t>(symbol);
    }
    return tree;
}

} // namespace

bool WalkHuffmanTree(const uint8_t* input, size_t inputCount, size_t& bitPosition, uint8_t* output,
                     size_t& outputCount, size_t outputCapacity) {
    static const std::vector<Node> built = BuildTree();
    if (outputCount >= outputCapacity) {
        return false;
    }
    const Node* tree = built.data();
    const size_t totalBits = inputCount * 8;
    const Node* node = tree;
    for (size_t bit = bitPosition; bit < totalBits; ++bit) {
        // The highest bit of each byte comes first, as in BuildTree.
        const int branch = (input[bit >> 3] >> (7 - (bit & 7))) & 1;
        node = tree + node->child[branch];
        if (node->symbol < 0) {
            continue;
        }
        if (node->symbol == HuffmanEndSymbol) {
            // The rest of the end symbol's byte is skipped: an end at bit 10 moves the position to
            // 16.
            bitPosition = ((bit >> 3) + 1) * 8;
            return true;
        }
        output[outputCount++] = static_cast<uint8_t>(node->symbol);
        // Moves only after a whole symbol, so a code cut off by the end of input is read again
        // from its first bit.
        bitPosition = bit + 1;
        if (outputCount == outputCapacity) {
            return false;
        }
        node = tree;
    }
    return false;
}

} // namespace testkit
