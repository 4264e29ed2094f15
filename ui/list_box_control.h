#pragma once

#include "core/live_objects.h"
#include "ui/gump.h"

#include <cstdint>
#include <string>
#include <vector>

class InputControl;

// The drop-down list a text entry in drop-down mode asks its window for: up to 150 named values,
// one of which the pointer picks and hands to the entry before the list goes away.
class ListBoxControl : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::ListBoxControl;
    static constexpr int32_t MaxItems = 150;
    static constexpr size_t MaxNameLength = 40;
    static constexpr int32_t RowHeight = 14;
    static constexpr int32_t HighlightArt = 5109;
    static constexpr int32_t MoreAboveArt = 2435, MoreBelowArt = 2437;

    struct Item {
        int32_t value = 0;
        std::string name;
    };

    // Sized from the frame art: its width, and the heights of its top and bottom pieces; rows are
    // added below the top as items come. A maximum of 0 rows never scrolls.
    ListBoxControl(int32_t x, int32_t y, int32_t frameArt, int32_t font, int32_t hue, int32_t maxVisibleRows);

    // Nothing once 150 are held; the name is cut to 40 characters, and a wide one widens the list.
    void AddItem(int32_t value, const char* name);
    void SetOwnerEntry(InputControl* owner);
    int32_t ItemCount() const { return static_cast<int32_t>(items_.size()); }
    const Item& ItemAt(int32_t index) const { return items_[static_cast<size_t>(index)]; }
    int32_t Selected() const { return selected_; }
    int32_t FirstShown() const { return firstShown_; }
    bool IsScrolling() const { return scrolling_; }

    // Everything for -1, else only the item's row.
    virtual void Redraw(int32_t index);

    void Draw(Painter& painter) override;
    bool HitTest(int32_t x, int32_t y) const override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnIdle() override;
    // A press away from the open list puts it away.
    void OnLButtonDown(int32_t x, int32_t y) override;
    // A release on an entry picks it, elsewhere closes the list; but the click that opened the list,
    // never over an entry, leaves it open for a second click to pick one.
    void OnLButtonUp(int32_t x, int32_t y) override;
    // The right button puts the list away.
    void OnRButtonUp(int32_t x, int32_t y) override;

  protected:
    ListBoxControl(int32_t x, int32_t y, int32_t frameArt, int32_t width, int32_t height, int32_t font,
                   int32_t hue, int32_t maxVisibleRows);
    // The row under a point, or -1.
    virtual int32_t RowAt(int32_t x, int32_t y) const;
    void Select(int32_t index);
    // Hands the selected item to the owner entry when allowed and closes the list.
    void Choose(bool onlyWhenDifferent);
    int32_t ShownCount() const;
    void RenderAll(Image16& picture);

    int32_t frameArt_ = 0;
    Weak<Gump> owner_;
    bool scrolling_ = false;
    // While the press that opened the list goes on, and whether it has been over an entry.
    bool openingPress_ = true;
    bool openingPressReachedEntry_ = false;
    int32_t selected_ = -1;
    int32_t maxVisibleRows_ = 0;
    int32_t firstShown_ = 0;
    std::vector<Item> items_;
    int32_t font_ = 0;
    int32_t hue_ = 0;
};

// The list box of fixed size in a nine-piece frame; it chooses on the first press.
class SizedListBoxControl : public ListBoxControl {
  public:
    static constexpr int32_t SelectedColour = 33;

    SizedListBoxControl(int32_t x, int32_t y, int32_t frameArt, int32_t width, int32_t height,
                        InputControl* owner, int32_t font, int32_t hue, int32_t maxVisibleRows);

    void Redraw(int32_t index) override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t, int32_t) override {}
    void OnRButtonUp(int32_t, int32_t) override {}

  protected:
    int32_t RowAt(int32_t x, int32_t y) const override;
};
