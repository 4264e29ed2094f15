#pragma once

#include "chat/journal.h"

#include <cstdint>
#include <functional>
#include <utility>

// Where a view of the journal stands: the number of the line at the top of its text area and how
// many pixels of that line are hidden above it. Lines are measured by their wrapped height in the
// view's width, so the view moves at pixel precision. The journal window and the mahjong table's
// message log walk the journal this way.
class JournalScroll {
  public:
    using Measure = std::function<int32_t(const JournalEntry&)>;

    explicit JournalScroll(Measure measure) : measure_(std::move(measure)) {}

    // The top line as the journal holds it now (the oldest may have been dropped meanwhile).
    uint64_t First() const;
    int32_t Offset() const { return offset_; }
    // A line's wrapped height, at least one pixel.
    int32_t HeightOf(const JournalEntry& entry) const;

    // The newest line ends at the bottom of a text area of this many pixels of room; older lines fill
    // it upwards, the top one cut at pixel precision.
    void ToEnd(int32_t room);
    // A thumb at position p of range r: at most 1 shows the oldest line, r the newest line's last
    // row, anything between the line whose pixels p / r of the way down the whole journal lie.
    void FromThumb(int32_t position, int32_t range);
    // Up to `lines` lines towards the oldest (negative) or the newest (positive), the pixels hidden
    // of the top line kept; the oldest shows from its top, the newest from its last row.
    void Page(int32_t lines);
    // No more of the top line hidden than it has rows.
    void KeepOffsetInLine();
    // Moves the view by pixels (negative: up), no further than the oldest line's top or the newest
    // line's last row.
    void ScrollBy(int32_t pixels);
    // Keeps the top line inside the journal after lines were dropped.
    void KeepInJournal() { first_ = First(); }
    // The thumb's place for this view: the pixels above the view's top out of the whole height - 1.
    int32_t ThumbPosition() const;
    int32_t ThumbRange() const;

  private:
    Measure measure_;
    uint64_t first_ = 0;
    int32_t offset_ = 0;
};
