/*
 * Files rectangles under the square blocks they reach, so that a point query reads a single block.
 * The order of calls is Clear, Add in drawing order, then Finish, which picks the block size,
 * counts the entries of each block, turns the counts into offsets and writes the positions.
 * Positions ascend within a block, so reading it backwards yields the last drawn first.
 */
#include "view/pick_index.h"

#include <algorithm>

void PickIndex::Clear() {
    entries_.clear();
    blockStarts_.clear();
    filed_.clear();
    covered_ = {};
    columns_ = 0;
}

void PickIndex::Add(WorldObject* object, const Rect& bounds) {
    if (!bounds.IsEmpty()) {
        entries_.push_back({object, bounds});
    }
}

// Blocks count from the corner of covered_, which must be set first. With covered_.left 100 and
// shift 5, a rectangle from 130 to 164 spans columns 0 to 1; a right edge of 165 would reach
// column 2.
PickIndex::BlockSpan PickIndex::BlocksOf(const Rect& bounds, int32_t shift) const {
    // The right and bottom edges are outside the rectangle: its last pixel decides its last block.
    return {(int64_t{bounds.left} - covered_.left) >> shift, (int64_t{bounds.top} - covered_.top) >> shift,
            (int64_t{bounds.right} - 1 - covered_.left) >> shift,
            (int64_t{bounds.bottom} - 1 - covered_.top) >> shift};
}

bool PickIndex::Fits(int32_t shift) const {
    const BlockSpan all = BlocksOf(covered_, shift);
    if ((all.right + 1) * (all.bottom + 1) > MostBlocks) {
        return false;
    }
    int64_t filings = 0;
    for (const Entry& entry : entries_) {
        const BlockSpan span = BlocksOf(entry.bounds, shift);
        filings += (span.right - span.left + 1) * (span.bottom - span.top + 1);
    }
    return filings <= MostFilingsPerEntry * static_cast<int64_t>(entries_.size());
}

void PickIndex::Finish() {
    blockStarts_.clear();
    filed_.clear();
    covered_ = {};
    columns_ = 0;
    if (entries_.empty()) {
        return;
    }
    covered_ = entries_.front().bounds;
    for (const Entry& entry : entries_) {
        covered_ = {std::min(covered_.left, entry.bounds.left), std::min(covered_.top, entry.bounds.top),
                    std::max(covered_.right, entry.bounds.right),
                    std::max(covered_.bottom, entry.bounds.bottom)};
    }
    // Every rectangle is as wide and as high as 2^32 at most, so one block always fits.
    shift_ = SmallestShift;
    // An area of 16384 x 16384 needs 512 x 512 blocks at shift 5, over the limit, but 256 x 256 at
    // shift 6, which just fits if the filings do too.
    while (!Fits(shift_)) {
        ++shift_;
    }
    const BlockSpan all = BlocksOf(covered_, shift_);
    columns_ = all.right + 1;
    const auto blocks = static_cast<size_t>(columns_ * (all.bottom + 1));
    blockStarts_.assign(blocks + 1, 0);
    const auto forEachBlock = [this](const Entry& entry, auto&& use) {
        const BlockSpan span = BlocksOf(entry.bounds, shift_);
        for (int64_t row = span.top; row <= span.bottom; ++row) {
            for (int64_t column = span.left; column <= span.right; ++column) {
                use(static_cast<size_t>(row * columns_ + column));
            }
        }
    };
    // Counting one slot ahead lets the running sum leave each block's start in its own slot:
    // counts 2, 0, 3 are stored as 0, 2, 0, 3 and become 0, 2, 2, 5.
    for (const Entry& entry : entries_) {
        forEachBlock(entry, [this](size_t block) { ++blockStarts_[block + 1]; });
    }
    for (size_t block = 0; block < blocks; ++block) {
        blockStarts_[block + 1] += blockStarts_[block];
    }
    filed_.resize(blockStarts_.back());
    // The starts must survive for the queries, so a copy advances while filing.
    cursor_.assign(blockStarts_.begin(), blockStarts_.end() - 1);
    for (size_t position = 0; position < entries_.size(); ++position) {
        forEachBlock(entries_[position], [this, position](size_t block) {
            filed_[cursor_[block]++] = static_cast<uint32_t>(position);
        });
    }
}
