#pragma once

#include "chat/journal.h"
#include "gfx/geometry.h"
#include "ui/gump.h"

#include <cstdint>

class Button;

// The table's message log: the newest journal lines inside the table window. While its scroll lock
// is held new lines leave the view alone; releasing the lock jumps to the newest line.
class MahjongTextGump : public Gump, public JournalView {
  public:
    static constexpr GumpKind kKind = GumpKind::MahjongTextGump;
    static constexpr int32_t LogWidth = 336;
    static constexpr int32_t LogHeight = 330;
    static constexpr int32_t BackgroundArt = 2080;
    static constexpr int32_t LockArt = 2092;
    static constexpr int32_t LockSizeArt = 9780;
    static constexpr int32_t TextFont = 9;

    MahjongTextGump(int32_t x, int32_t y);
    ~MahjongTextGump() override;

    bool IsLocked() const;
    const Rect& TextArea() const { return area_; }
    // Draws the newest lines that fit, the last at the bottom of the text area.
    void RedrawLines();

    void OnJournalLineAdded() override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;

  private:
    Rect area_{};
    Button* lock_ = nullptr;
    bool pressed_ = false;
    int32_t pressX_ = 0, pressY_ = 0;
};
