#pragma once

#include "ui/gump.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

class Thumb;
class ToggleControl;

// A tip of the day or a notice from the server: up to 100 lines in a scrolling text area. A tip also
// has two arrows that ask the server for the next or the previous tip in its place, and a "Don't show
// again" box that writes "ShowTips" when it closes. A right click closes it, as it closes most windows.
class TipsGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::TipsGump;
    static constexpr size_t MaxLines = 100;
    static constexpr size_t MaxLineLength = 79;
    static constexpr int32_t Height = 300;
    static constexpr int32_t MinimumHeight = 220;
    static constexpr int32_t PageStep = 10;
    static constexpr int32_t LineSpacing = 14;
    static constexpr int32_t TextFont = 6;
    // The server may have this many tip and notice windows open at once.
    static constexpr size_t MaxOpenWindows = 8;

    // A notice always opens at (20, 20). The caller links it.
    TipsGump(int32_t x, int32_t y, std::span<const std::string> lines, bool isTip);
    ~TipsGump() override;

    bool IsTip() const { return isTip_; }
    int32_t FirstLine() const { return firstLine_; }
    int32_t LineCount() const { return static_cast<int32_t>(lineCount_); }
    const Rect& TextArea() const { return area_; }
    ToggleControl* DontShowBox() const { return dontShow_; }
    Thumb* ScrollThumb() const { return thumb_; }
    // The arrows of a tip, null on a notice.
    Gump* LeftArrow() const { return left_; }
    Gump* RightArrow() const { return right_; }

    void OnScroll(int32_t position, int32_t range, Gump* child) override;
    void Resize(int32_t width, int32_t height, int32_t) override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnIdle() override;

  protected:
    void OnClosing() override;

  private:
    void RedrawText();
    void PageTowards(int32_t y);
    int32_t LineAtThumb(int32_t position, int32_t range) const;

    int32_t firstLine_ = 0;
    size_t lineCount_ = 0;
    bool isTip_ = false;
    std::array<std::string, MaxLines> lines_{};
    Rect area_{};
    Thumb* thumb_ = nullptr;
    ToggleControl* dontShow_ = nullptr;
    Gump* left_ = nullptr;
    Gump* right_ = nullptr;
    bool pressed_ = false;
    bool dragging_ = false;
    Point press_{};
    int32_t idleCalls_ = 0;
    int32_t clickState_ = 0;
    uint32_t clickTime_ = 0;
    bool preferenceWritten_ = false;
};
