#pragma once

#include "ui/gump.h"
#include "windows/desktop/window_slots.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class InputControl;
class ToggleControl;
struct MenuChoice;
struct TextEntryRequest;

// A menu of item pictures in a sideways strip; a double click on a picture chooses it. Whatever
// ends the window, the server hears the choice (index 0 for none) while the game connection lasts.
class ObjPickerGump : public Gump {
  public:
    static constexpr size_t MaxQuestionLength = 79;
    static constexpr Rect Strip{40, 47, 257, 91};

    ObjPickerGump(int32_t x, int32_t y, const std::string& question, uint32_t serial, uint16_t menuId,
                  std::span<const MenuChoice> choices);
    ~ObjPickerGump() override;

    static void ScrollLeft(Gump* window);
    static void ScrollRight(Gump* window);

    int32_t FirstShown() const { return firstShown_; }
    bool IsScrolling() const { return scrolling_; }
    int32_t SlideOffset() const { return slideOffset_; }
    int32_t Hovered() const { return hovered_; }
    int32_t Chosen() const { return chosen_; }
    const std::string& EntryText(size_t n) const { return entries_[n].text; }
    InputControl* NameLine() const { return nameLine_; }
    // The entry whose picture lies under a window point, or -1.
    int32_t EntryAtPoint(int32_t x, int32_t y) const;

    void Animate() override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseHover(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnIdle() override;

  protected:
    void OnClosing() override;

  private:
    struct Entry {
        uint16_t graphic = 0;
        uint16_t hue = 0;
        std::string text;
    };
    // The art id and hue an entry is drawn with; art -1 for an entry that is skipped.
    void PictureOf(const Entry& entry, int32_t* art, uint16_t* hue) const;
    int32_t PictureWidth(size_t n) const;
    void DrawStrip();

    uint32_t serial_ = 0;
    uint16_t menuId_ = 0;
    std::vector<Entry> entries_;
    int32_t firstShown_ = 0;
    bool scrolling_ = false;
    int32_t slideOffset_ = 0;
    int32_t slideStep_ = 0;
    int32_t hovered_ = -1;
    int32_t chosen_ = 0;
    bool replied_ = false;
    InputControl* nameLine_ = nullptr;
    GumpClickState click_;
    int32_t clickState_ = 0;
};

// A question with text answers behind radio toggles; the modal window until it is answered.
class StringPickerGump : public Gump {
  public:
    StringPickerGump(const std::string& question, uint32_t serial, uint16_t menuId,
                     std::span<const MenuChoice> choices);
    ~StringPickerGump() override;

    static void Accept(Gump* window);
    static void Cancel(Gump* window);

    ToggleControl* Toggle(size_t n) const { return toggles_[n]; }
    size_t ToggleCount() const { return toggles_.size(); }

    void OnChildChanged(Gump* child) override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;

  protected:
    void OnClosing() override;

  private:
    void Reply(uint16_t index, uint16_t graphic);

    uint32_t serial_ = 0;
    uint16_t menuId_ = 0;
    std::vector<uint16_t> graphics_;
    std::vector<ToggleControl*> toggles_;
    int32_t clickState_ = 0;
};

// A prompt for a text or a number, answered with OK or, when the server allows it, Cancel. Modal,
// and it stays through the close-all command.
class StringQueryGump : public Gump {
  public:
    StringQueryGump(const TextEntryRequest& request);
    ~StringQueryGump() override;

    static void Accept(Gump* window);
    static void Cancel(Gump* window);

    InputControl* Entry() const { return entry_; }
    bool AllowsCancel() const { return (cancelFlag_ & 1) != 0; }

    bool IsClosedByCloseAll() const override { return false; }
    bool HitTest(int32_t x, int32_t y) const override;
    void Draw(Painter& painter) override;
    void OnEnter() override;
    void OnEscape() override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;

  protected:
    void OnClosing() override;

  private:
    void Reply(uint8_t button);

    uint32_t serial_ = 0;
    uint16_t promptId_ = 0;
    uint8_t style_ = 0;
    uint8_t cancelFlag_ = 0;
    InputControl* entry_ = nullptr;
};

// The entry's limit for a prompt's maximum from the server: text at most what an entry holds, a
// number at most the largest signed value.
int32_t PromptEntryMaximum(uint32_t maximum, bool number);
