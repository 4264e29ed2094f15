#pragma once

#include "gfx/geometry.h"

#include <cstdint>
#include <vector>

class WorldObject;

// The placed objects of the visible cells in drawing order, with their rectangles (world pixels),
// each filed under every square block of the world its rectangle reaches. The objects under a
// point are then looked for among those of the point's block instead of in every cell list.
class PickIndex {
  public:
    struct Entry {
        WorldObject* object;
        Rect bounds;
    };

    // Empties the index for Add, called in drawing order.
    void Clear();
    // A rectangle that holds no point (empty, or turned inside out) is left out: no point is under it.
    void Add(WorldObject* object, const Rect& bounds);
    // Files what was added under its blocks; VisitFrontToBack answers from then on.
    void Finish();

    // Calls visit(object) for every object whose rectangle holds (x, y), the last drawn first, until
    // it answers true.
    template <typename Visit> void VisitFrontToBack(int32_t x, int32_t y, Visit&& visit) const;

  private:
    // Blocks of 32 x 32 pixels, made larger while there would be more blocks, or more filings,
    // than these allow (a few rectangles far apart, or many huge ones).
    static constexpr int32_t SmallestShift = 5;
    static constexpr int64_t MostBlocks = int64_t{1} << 16;
    static constexpr int64_t MostFilingsPerEntry = 32;

    struct BlockSpan {
        int64_t left, top, right, bottom;
    };
    BlockSpan BlocksOf(const Rect& bounds, int32_t shift) const;
    bool Fits(int32_t shift) const;

    std::vector<Entry> entries_;
    // Block b's entries (positions in entries_, ascending) are filed_[blockStarts_[b]] up to
    // filed_[blockStarts_[b + 1]].
    std::vector<uint32_t> blockStarts_;
    std::vector<uint32_t> filed_;
    std::vector<uint32_t> cursor_;
    // What the rectangles cover together: no point outside it is under anything.
    Rect covered_;
    int32_t shift_ = SmallestShift;
    int64_t columns_ = 0;
};

template <typename Visit> void PickIndex::VisitFrontToBack(int32_t x, int32_t y, Visit&& visit) const {
    if (!covered_.Contains(x, y)) {
        return;
    }
    const int64_t block =
        ((int64_t{y} - covered_.top) >> shift_) * columns_ + ((int64_t{x} - covered_.left) >> shift_);
    const uint32_t first = blockStarts_[static_cast<size_t>(block)];
    for (uint32_t at = blockStarts_[static_cast<size_t>(block) + 1]; at > first;) {
        const Entry& entry = entries_[filed_[--at]];
        if (entry.bounds.Contains(x, y) && visit(*entry.object)) {
            return;
        }
    }
}
