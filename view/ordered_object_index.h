#pragma once

#include "gfx/geometry.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class WorldObject;

// The placed objects of the visible cells in drawing order, with their rectangles (world pixels),
// and for each square block of the view the positions in that order of the objects whose rectangle
// reaches into it. A pass that redraws many small rectangles then looks only at the objects near
// each one instead of scanning the whole list for every rectangle.
class OrderedObjectIndex {
  public:
    struct Entry {
        WorldObject* object;
        Rect bounds;
    };

    // Starts a new list for a view of that size whose top-left lies at world pixel topLeft.
    void Clear(Point topLeft, int32_t viewWidth, int32_t viewHeight);
    void Add(WorldObject* object, const Rect& bounds);

    // Calls visit(entry) in drawing order for every entry whose rectangle touches the world rectangle
    // (edges included), and for no other.
    template <typename Visit> void ForEachTouching(const Rect& world, Visit&& visit);

  private:
    static constexpr int32_t BlockShift = 6;
    // More blocks than this under one rectangle: scanning the whole list is cheaper than merging.
    static constexpr int32_t MostMergedBlocks = 12;

    static bool Touches(const Rect& bounds, const Rect& world) {
        return !(bounds.left > world.right || bounds.right < world.left || bounds.top > world.bottom ||
                 bounds.bottom < world.top);
    }
    // The blocks (view-relative, clamped to the view's blocks) that a world rectangle reaches into,
    // its edges included; false when it lies wholly outside them.
    bool BlocksUnder(const Rect& world, Rect& blocks) const;
    std::vector<uint32_t>& Block(int32_t column, int32_t row) {
        return blocks_[static_cast<size_t>(row * columns_ + column)];
    }

    std::vector<Entry> entries_;
    std::vector<std::vector<uint32_t>> blocks_;
    std::vector<uint32_t> merged_;
    Point topLeft_;
    int32_t columns_ = 0;
    int32_t rows_ = 0;
};

template <typename Visit> void OrderedObjectIndex::ForEachTouching(const Rect& world, Visit&& visit) {
    Rect blocks;
    const bool whole = !BlocksUnder(world, blocks) || world.left < topLeft_.x || world.top < topLeft_.y ||
                       world.right >= topLeft_.x + (columns_ << BlockShift) ||
                       world.bottom >= topLeft_.y + (rows_ << BlockShift) ||
                       (blocks.Width() + 1) * (blocks.Height() + 1) > MostMergedBlocks;
    if (whole) {
        for (const Entry& entry : entries_) {
            if (Touches(entry.bounds, world)) {
                visit(entry);
            }
        }
        return;
    }
    const std::vector<uint32_t>* only = nullptr;
    if (blocks.left == blocks.right && blocks.top == blocks.bottom) {
        only = &Block(blocks.left, blocks.top);
    } else {
        merged_.clear();
        for (int32_t row = blocks.top; row <= blocks.bottom; ++row) {
            for (int32_t column = blocks.left; column <= blocks.right; ++column) {
                const std::vector<uint32_t>& block = Block(column, row);
                merged_.insert(merged_.end(), block.begin(), block.end());
            }
        }
        std::sort(merged_.begin(), merged_.end());
        merged_.erase(std::unique(merged_.begin(), merged_.end()), merged_.end());
        only = &merged_;
    }
    for (const uint32_t position : *only) {
        const Entry& entry = entries_[position];
        if (Touches(entry.bounds, world)) {
            visit(entry);
        }
    }
}
