#pragma once

#include "chat/journal.h"
#include "chat/journal_scroll.h"
#include "gfx/geometry.h"
#include "ui/gump.h"

#include <cstdint>
#include <vector>

class Button;
class Thumb;

// The journal window: a tall scrolling window of the journal's lines that follows the newest line
// unless the player has scrolled away (its follow toggle pressed). It can grow taller, never wider.
// It ignores the right button, so that right clicks meant for the world never close it; its close box
// at the top right closes it.
class TextGump : public Gump, public JournalView {
  public:
    static constexpr GumpKind kKind = GumpKind::TextGump;
    static constexpr int32_t MinimumHeight = 300;
    static constexpr int32_t TextFont = 9;
    static constexpr int32_t ScrollStep = 6;

    TextGump(int32_t x, int32_t y);
    ~TextGump() override;

    // The newest line ends at the bottom of the text area and older lines fill it upwards.
    void ScrollToEnd();
    void DrawContent();
    // The view from the thumb at position p of range r.
    void OnScroll(int32_t position, int32_t range, Gump* child) override;
    void OnResize(int32_t width, int32_t height);
    void Resize(int32_t width, int32_t height, int32_t) override { OnResize(width, height); }
    // A press on the track beside the thumb moves the view by up to ten lines towards it.
    void TrackClick(int32_t x, int32_t y);
    // Moves the view by pixels (negative: up) and pauses following.
    void ScrollBy(int32_t pixels);
    // Following again: the view jumps to the end.
    void Follow();

    void OnJournalLineAdded() override;
    // Open: the window and its controls, which are hit also where they stand over its edge;
    // minimised: only the small picture, which alone is hit.
    void Draw(Painter& painter) override;
    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    // A right click does nothing here, but the capture its press took is given back, or the next
    // left press anywhere would come to this window.
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnIdle() override;

    // What the view shows: the number of the journal line at its top and the pixels of it hidden.
    uint64_t FirstVisible() const { return scroll_.First(); }
    int32_t Offset() const { return scroll_.Offset(); }
    const Rect& TextArea() const { return area_; }
    bool IsFollowing() const;
    // The wrapped height of a line in the text area's width.
    int32_t EntryHeight(const JournalEntry& entry) const;

  private:
    void PlaceThumb();
    void Pause();
    void RedrawFrame();

    Rect area_{};
    JournalScroll scroll_;
    Thumb* thumb_ = nullptr;
    Button* follow_ = nullptr;
    bool held_ = false;
    Point press_{};
    int32_t clickState_ = 0;
    uint32_t clickTime_ = 0;
    bool dragging_ = false;
    int32_t repeat_ = 0;
    // The window without its text, laid back under the text area before every redraw.
    std::vector<uint16_t> frame_;
};
