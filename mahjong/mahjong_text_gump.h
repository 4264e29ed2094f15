#pragma once

#include "chat/journal.h"
#include "chat/journal_scroll.h"
#include "gfx/geometry.h"
#include "ui/gump.h"

#include <cstdint>

class Button;
class Thumb;

// The table's message log: the journal's lines inside the table window, the newest at the bottom.
// Its thumb, a press held on the thumb's track and the scroll lock move the view; while the lock is
// held new lines leave the view alone, and releasing it jumps to the newest line. Dragging the log
// moves the whole table.
class MahjongTextGump : public Gump, public JournalView {
  public:
    static constexpr GumpKind kKind = GumpKind::MahjongTextGump;
    static constexpr int32_t LogWidth = 336;
    static constexpr int32_t LogHeight = 330;
    static constexpr int32_t BackgroundArt = 2080;
    static constexpr int32_t LockArt = 2092;
    static constexpr int32_t ThumbArt = 9780;
    static constexpr int32_t TextFont = 9;
    static constexpr int32_t ThumbX = 302;
    static constexpr int32_t TrackTop = 15;
    static constexpr int32_t PageLines = 10;

    MahjongTextGump(int32_t x, int32_t y);
    ~MahjongTextGump() override;

    bool IsLocked() const;
    const Rect& TextArea() const { return area_; }
    Thumb* ScrollThumb() const { return thumb_; }
    // The journal line at the top of the view and the pixels of it hidden above the text area.
    uint64_t FirstVisible() const { return scroll_.First(); }
    int32_t Offset() const { return scroll_.Offset(); }
    int32_t EntryHeight(const JournalEntry& entry) const { return scroll_.HeightOf(entry); }
    bool IsDragging() const { return dragging_; }

    // Draws the lines from the view's top line down as far as the text area reaches.
    void RedrawLines();
    // The newest line ends at the bottom of the text area.
    void ScrollToEnd();
    // A press on the thumb's track pages up to ten lines towards the press, never past it.
    void TrackClick(int32_t x, int32_t y);
    // Released scroll lock: back to the newest line.
    void Follow();

    // Only the sheet and the scroll controls take the pointer; beside them it reaches the table.
    bool HitTest(int32_t x, int32_t y) const override { return HitTestSurface(x, y); }
    void OnJournalLineAdded() override;
    void OnScroll(int32_t position, int32_t range, Gump* child) override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnMouseHover(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    // While the button is held on the track: a page on the first idle pass and every second one.
    void OnIdle() override;

  private:
    void Lock();
    void PlaceThumb();
    bool OnTrack(int32_t x, int32_t y) const;

    Rect area_{};
    JournalScroll scroll_;
    Button* lock_ = nullptr;
    Thumb* thumb_ = nullptr;
    bool pressed_ = false;
    int32_t pressX_ = 0, pressY_ = 0;
    int32_t clickState_ = 0;
    uint32_t clickTime_ = 0;
    bool dragging_ = false;
    int32_t idlePasses_ = 0;
};
