#pragma once

#include "ui/gump.h"
#include "ui/wheel_target.h"

#include <cstdint>
#include <string>
#include <vector>

class Button;
class SliderGroup;
class Thumb;

// The controls of character creation (the skills window's lock buttons share SimpleButton). They
// tell their owner through NotifyTarget with an id the owner gave them.
class NotifyTarget {
  public:
    virtual void OnNotify(int32_t id) = 0;

  protected:
    ~NotifyTarget() = default;
};

// A three-look art button that tells its target on every release, wherever the pointer is then.
class SimpleButton : public Gump {
  public:
    SimpleButton(int32_t x, int32_t y, int32_t width, int32_t height, NotifyTarget* target, int32_t notifyId,
                 int32_t normalArt, int32_t pressedArt, int32_t hoverArt);

    int32_t CurrentArt() const { return pressed_ ? pressedArt_ : (hover_ ? hoverArt_ : normalArt_); }
    void Redraw();

    void Draw(Painter& painter) override;
    bool HitTest(int32_t x, int32_t y) const override;
    void OnMouseHover(int32_t x, int32_t y) override;
    void OnMouseLeave() override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;

  private:
    NotifyTarget* target_ = nullptr;
    int32_t notifyId_ = 0;
    bool pressed_ = false;
    bool hover_ = false;
    int32_t pressedArt_ = 0, hoverArt_ = 0, normalArt_ = 0;
};

class SliderGump;

// The slider's thumb: dragged with the mouse capture, held inside the track.
class SliderThumbGump : public Gump {
  public:
    SliderThumbGump(SliderGump* slider, int32_t width, int32_t height);

    bool IsDragging() const { return dragging_; }

    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;

  private:
    SliderGump* slider_ = nullptr;
    bool dragging_ = false;
    int32_t grabOffset_ = 0;
};

// A horizontal slider over a value range; its thumb travels a fixed 96-pixel track.
class SliderGump : public Gump {
  public:
    static constexpr int32_t TrackLength = 96;

    SliderGump(int32_t x, int32_t y, int32_t index, int32_t minimum, int32_t maximum);

    int32_t Index() const { return index_; }
    int32_t Value() const { return value_; }
    int32_t Minimum() const { return minimum_; }
    int32_t Maximum() const { return maximum_; }
    SliderThumbGump* ThumbGump() const { return thumb_; }
    void SetGroup(SliderGroup* group) { group_ = group; }
    // The usable travel of the thumb, at least one pixel.
    int32_t Travel() const;
    // Holds the value to the range and places the thumb for it.
    void SetValue(int32_t value);
    // The thumb moved to x: the value follows and the group hears of it.
    void OnThumbMoved(int32_t x);

    // The mapping between values and thumb positions.
    static int32_t ThumbXForValue(int32_t value, int32_t minimum, int32_t maximum, int32_t travel);
    static int32_t ValueForThumbX(int32_t x, int32_t minimum, int32_t maximum, int32_t travel);

    void Draw(Painter& painter) override;
    bool HitTest(int32_t x, int32_t y) const override;

  private:
    SliderThumbGump* thumb_ = nullptr;
    int32_t index_ = 0;
    SliderGroup* group_ = nullptr;
    int32_t minimum_ = 0, maximum_ = 100;
    int32_t value_ = 0;
    int32_t thumbWidth_ = 0;
};

// Keeps the values of three sliders at a fixed sum: the two that were not moved give or take.
class SliderGroup {
  public:
    SliderGroup(int32_t total, int32_t minimumTotal, int32_t notifyId, NotifyTarget* target);

    void Add(SliderGump* slider);
    int32_t LastMoved() const { return lastMoved_; }
    // The slider of that index moved.
    void OnNotify(int32_t index);

    // The rebalance on plain values: values[moved] was set by the user and never changes.
    static void Rebalance(std::vector<int32_t>& values, size_t moved, int32_t total, int32_t minimumTotal,
                          int32_t minimum, int32_t maximum);

  private:
    int32_t total_ = 0;
    int32_t minimumTotal_ = 0;
    int32_t notifyId_ = 0;
    NotifyTarget* target_ = nullptr;
    int32_t lastMoved_ = 0;
    std::vector<SliderGump*> sliders_;
};

// A framed, scrolling list of skills that hides itself once a row is chosen and tells its target.
class SkillChoiceGump : public Gump, public WheelTarget {
  public:
    static constexpr int32_t FrameArt = 3000;

    SkillChoiceGump(int32_t x, int32_t y, int32_t width, int32_t height, NotifyTarget* target,
                    int32_t notifyId, int32_t font);

    struct Entry {
        int32_t value = 0;
        std::string text;
    };
    void AddEntry(int32_t value, const std::string& text);
    int32_t EntryCount() const { return static_cast<int32_t>(entries_.size()); }
    const Entry& EntryAt(int32_t index) const { return entries_[static_cast<size_t>(index)]; }
    int32_t Chosen() const { return chosen_; }
    int32_t FirstVisible() const { return firstVisible_; }
    // Row height of the row font, at least one pixel.
    int32_t RowHeight() const;
    // The rows the list shows at once.
    int32_t VisibleRows() const;
    // The row a point of the list names (edges included), or -1 outside the list rectangle.
    int32_t RowAtPoint(int32_t x, int32_t y) const;
    void ScrollStep(bool down);
    // Shows the rows from first on, held so that the last page stays full; the thumb follows.
    void ScrollTo(int32_t first);
    Thumb* ScrollThumb() const { return thumb_; }
    void Redraw();

    void Draw(Painter& painter) override;
    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseWheel(int32_t steps) override;
    void OnScroll(int32_t position, int32_t range, Gump* sender) override;
    void OnScrollEnd(int32_t position, int32_t range, Gump* sender) override;

  private:
    int32_t LastFirstVisible() const;

    Thumb* thumb_ = nullptr;
    NotifyTarget* target_ = nullptr;
    int32_t notifyId_ = 0;
    int32_t chosen_ = -1;
    int32_t font_ = 0;
    int32_t firstVisible_ = 0;
    std::vector<Entry> entries_;
};
