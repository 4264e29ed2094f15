#include "view/ordered_object_index.h"

#include <algorithm>

void OrderedObjectIndex::Clear(Point topLeft, int32_t viewWidth, int32_t viewHeight) {
    entries_.clear();
    topLeft_ = topLeft;
    // One block more than the view needs, so that a rectangle's inclusive right and bottom edges
    // at the view's edge still fall in a block.
    columns_ = (std::max(viewWidth, 0) >> BlockShift) + 1;
    rows_ = (std::max(viewHeight, 0) >> BlockShift) + 1;
    blocks_.resize(static_cast<size_t>(columns_ * rows_));
    for (std::vector<uint32_t>& block : blocks_) {
        block.clear();
    }
}

bool OrderedObjectIndex::BlocksUnder(const Rect& world, Rect& blocks) const {
    const int64_t left = (int64_t{world.left} - topLeft_.x) >> BlockShift;
    const int64_t top = (int64_t{world.top} - topLeft_.y) >> BlockShift;
    const int64_t right = (int64_t{world.right} - topLeft_.x) >> BlockShift;
    const int64_t bottom = (int64_t{world.bottom} - topLeft_.y) >> BlockShift;
    if (right < 0 || bottom < 0 || left >= columns_ || top >= rows_ || right < left || bottom < top) {
        return false;
    }
    blocks = {static_cast<int32_t>(std::max<int64_t>(left, 0)),
              static_cast<int32_t>(std::max<int64_t>(top, 0)),
              static_cast<int32_t>(std::min<int64_t>(right, columns_ - 1)),
              static_cast<int32_t>(std::min<int64_t>(bottom, rows_ - 1))};
    return true;
}

void OrderedObjectIndex::Add(WorldObject* object, const Rect& bounds) {
    const auto position = static_cast<uint32_t>(entries_.size());
    entries_.push_back({object, bounds});
    // A rectangle turned inside out still touches what covers the span between its edges.
    const Rect span{std::min(bounds.left, bounds.right), std::min(bounds.top, bounds.bottom),
                    std::max(bounds.left, bounds.right), std::max(bounds.top, bounds.bottom)};
    Rect blocks;
    if (!BlocksUnder(span, blocks)) {
        return;
    }
    for (int32_t row = blocks.top; row <= blocks.bottom; ++row) {
        for (int32_t column = blocks.left; column <= blocks.right; ++column) {
            Block(column, row).push_back(position);
        }
    }
}
