/*
 * Keeps a scroll position as the number of a journal line and a pixel offset into it, and converts
 * it to and from a scroll bar's thumb. Line numbers outlive the dropping of old lines, so the
 * position stays on its line until that line itself is gone. Heights are measured afresh on each
 * walk over the lines.
 */
#include "chat/journal_scroll.h"

#include <algorithm>

uint64_t JournalScroll::First() const {
    const Journal& journal = TheJournal();
    return std::clamp(first_, journal.FirstNumber(), std::max(journal.EndNumber(), uint64_t{1}) - 1);
}

int32_t JournalScroll::HeightOf(const JournalEntry& entry) const {
    // At least 1, because offsets run from 0 to the height less 1 and a height of 0 would give -1.
    return std::max(measure_(entry), 1);
}

void JournalScroll::ToEnd(int32_t room) {
    const Journal& journal = TheJournal();
    if (journal.entries.empty()) {
        first_ = journal.FirstNumber();
        offset_ = 0;
        return;
    }
    // Starts on the last pixel of the last line and climbs by the room. With three lines of 10 and
    // a room of 15, the last line uses up 10 and the remaining 5 lead to offset 4 of the middle
    // line. When everything fits, the position is the very start.
    first_ = journal.EndNumber() - 1;
    offset_ = HeightOf(*journal.EntryNumbered(first_)) - 1;
    while (room >= offset_ + 1) {
        room -= offset_ + 1;
        if (first_ == journal.FirstNumber()) {
            offset_ = 0;
            return;
        }
        --first_;
        offset_ = HeightOf(*journal.EntryNumbered(first_)) - 1;
    }
    offset_ = room < offset_ ? offset_ - room : 0;
}

void JournalScroll::FromThumb(int32_t position, int32_t range) {
    const Journal& journal = TheJournal();
    if (journal.entries.empty()) {
        return;
    }
    if (position <= 1 || range <= 0) {
        first_ = journal.FirstNumber();
        offset_ = 0;
        return;
    }
    if (position >= range) {
        first_ = journal.EndNumber() - 1;
        offset_ = HeightOf(journal.entries.back()) - 1;
        return;
    }
    int64_t total = 0;
    for (const JournalEntry& entry : journal.entries) {
        total += HeightOf(entry);
    }
    // Three lines of 10 and position 50 of 100 give pixel 15, which the loop turns into the second
    // line at offset 5. The product is 64-bit, as it can outgrow 32 bits.
    int64_t rest = int64_t{position} * total / range;
    uint64_t number = journal.FirstNumber();
    while (number + 1 < journal.EndNumber()) {
        const int32_t height = HeightOf(*journal.EntryNumbered(number));
        if (rest < height) {
            break;
        }
        rest -= height;
        ++number;
    }
    first_ = number;
    offset_ = static_cast<int32_t>(std::min<int64_t>(rest, HeightOf(*journal.EntryNumbered(number)) - 1));
}

void JournalScroll::Page(int32_t lines) {
    const Journal& journal = TheJournal();
    if (journal.entries.empty()) {
        return;
    }
    // The stored line may have been dropped; without this the subtraction below could wrap.
    first_ = First();
    if (lines < 0) {
        // Widened before negating, since the lowest 32-bit value has no positive twin.
        first_ -= std::min<uint64_t>(static_cast<uint64_t>(-int64_t{lines}), first_ - journal.FirstNumber());
        if (first_ == journal.FirstNumber()) {
            offset_ = 0;
        }
    } else {
        first_ += std::min<uint64_t>(static_cast<uint64_t>(lines), journal.EndNumber() - 1 - first_);
        if (first_ + 1 == journal.EndNumber()) {
            offset_ = HeightOf(journal.entries.back()) - 1;
        }
    }
}

void JournalScroll::KeepOffsetInLine() {
    const Journal& journal = TheJournal();
    if (!journal.entries.empty()) {
        // Needed when the offset was set for a taller line, as after Page, which moves by lines
        // and leaves the offset alone between the ends.
        offset_ = std::min(offset_, HeightOf(*journal.EntryNumbered(First())) - 1);
    }
}

void JournalScroll::ScrollBy(int32_t pixels) {
    const Journal& journal = TheJournal();
    if (journal.entries.empty()) {
        return;
    }
    first_ = First();
    offset_ += pixels;
    while (offset_ < 0) {
        if (first_ == journal.FirstNumber()) {
            offset_ = 0;
            break;
        }
        --first_;
        offset_ += HeightOf(*journal.EntryNumbered(first_));
    }
    while (offset_ >= HeightOf(*journal.EntryNumbered(first_))) {
        if (first_ + 1 == journal.EndNumber()) {
            offset_ = HeightOf(*journal.EntryNumbered(first_)) - 1;
            break;
        }
        offset_ -= HeightOf(*journal.EntryNumbered(first_));
        ++first_;
    }
}

int32_t JournalScroll::ThumbPosition() const {
    const Journal& journal = TheJournal();
    int32_t above = 0;
    for (uint64_t number = journal.FirstNumber(); number < First(); ++number) {
        above += HeightOf(*journal.EntryNumbered(number));
    }
    return above + offset_;
}

int32_t JournalScroll::ThumbRange() const {
    int32_t total = 0;
    for (const JournalEntry& entry : TheJournal().entries) {
        total += HeightOf(entry);
    }
    // One less than the total, so the last pixel's position equals the range: 29 for three lines
    // of 10. FromThumb takes that value as the end.
    return std::max(total - 1, 0);
}
