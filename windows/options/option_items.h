#pragma once

#include "resources/image16.h"
#include "windows/options/options_layout.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class OptionsGump;
struct OptionRow;

// One entry of an ordinary options tab: a label and an edited copy of one named option. Items draw
// into the window's surface in a band from y = top that is Height() high; the option store changes
// only on Apply.
class OptionItem {
  public:
    static constexpr int32_t Left = 70;
    static constexpr int32_t LabelLeft = 96;
    static constexpr int32_t BoxLabelWrap = 434;
    static constexpr int32_t WideLabelWrap = 460;
    static constexpr uint16_t TextColour = 0x0842;

    OptionItem(int32_t tab, std::u16string label, std::u16string name, OptionsGump* owner);
    virtual ~OptionItem() = default;
    OptionItem(const OptionItem&) = delete;
    OptionItem& operator=(const OptionItem&) = delete;

    int32_t Tab() const { return tab_; }
    const std::u16string& Label() const { return label_; }
    const std::u16string& Name() const { return name_; }

    virtual int32_t Height() const = 0;
    virtual void Draw(Image16& surface, int32_t top) const = 0;
    virtual void Apply() = 0;
    // True when the item wants the drags that follow.
    virtual bool OnClick(int32_t x, int32_t y, int32_t top) = 0;
    virtual void ResetToDefault() {}
    // The stored option changed while the window was open (Alt+Enter turns full screen off, say):
    // the item shows the stored value from now on. True when what it shows changed.
    virtual bool FollowStoredValue(const OptionRow&) { return false; }

  protected:
    OptionsGump* Owner() const { return owner_; }
    // Measured word-wrapped with the window's text settings.
    int32_t LabelHeight(int32_t wrap) const;
    void DrawLabel(Image16& surface, int32_t wrap, int32_t x, int32_t y) const;

  private:
    int32_t tab_;
    std::u16string label_;
    std::u16string name_;
    OptionsGump* owner_;
};

class CheckboxOption : public OptionItem {
  public:
    CheckboxOption(int32_t tab, std::u16string label, std::u16string name, OptionsGump* owner);
    bool Checked() const { return checked_; }
    int32_t Height() const override;
    void Draw(Image16& surface, int32_t top) const override;
    void Apply() override;
    bool OnClick(int32_t x, int32_t y, int32_t top) override;
    void ResetToDefault() override;
    bool FollowStoredValue(const OptionRow& row) override;

  private:
    bool checked_ = false;
};

class ColorOption : public OptionItem {
  public:
    ColorOption(int32_t tab, std::u16string label, std::u16string name, OptionsGump* owner, bool isHue);
    ~ColorOption() override;
    int32_t Value() const { return value_; }
    bool IsHue() const { return isHue_; }
    // The colour the swatch shows in the screen's pixel form; never 0.
    uint16_t ShownColour() const;
    int32_t Height() const override;
    void Draw(Image16& surface, int32_t top) const override;
    void Apply() override;
    bool OnClick(int32_t x, int32_t y, int32_t top) override;
    void ResetToDefault() override;
    // The picker's answer: -1 when it was cancelled.
    void TakePickedHue(int32_t hue);

  private:
    int32_t value_ = 0;
    bool isHue_ = false;
};

class SliderOption : public OptionItem {
  public:
    SliderOption(int32_t tab, std::u16string label, std::u16string name, OptionsGump* owner, int32_t minimum,
                 int32_t maximum);
    int32_t Value() const { return value_; }
    int32_t Minimum() const { return minimum_; }
    int32_t Maximum() const { return maximum_; }
    // Left end, three middle pieces and right end.
    static int32_t TrackLength();
    int32_t ThumbX() const;
    int32_t Height() const override;
    void Draw(Image16& surface, int32_t top) const override;
    void Apply() override;
    bool OnClick(int32_t x, int32_t y, int32_t top) override;
    void ResetToDefault() override;

  private:
    int32_t value_ = 0;
    int32_t minimum_ = 0;
    int32_t maximum_ = 1;
};

class UnifontOption : public OptionItem {
  public:
    UnifontOption(int32_t tab, std::u16string label, std::u16string name, OptionsGump* owner);
    int32_t Font() const { return font_; }
    int32_t Height() const override;
    void Draw(Image16& surface, int32_t top) const override;
    void Apply() override;
    bool OnClick(int32_t x, int32_t y, int32_t top) override;
    void ResetToDefault() override;

  private:
    int32_t font_ = 0;
};

class RadioOption : public OptionItem {
  public:
    RadioOption(int32_t tab, std::u16string label, std::u16string name, OptionsGump* owner,
                std::vector<std::u16string> choices);
    const std::u16string& Value() const { return value_; }
    const std::vector<std::u16string>& Choices() const { return choices_; }
    int32_t Height() const override;
    void Draw(Image16& surface, int32_t top) const override;
    void Apply() override;
    bool OnClick(int32_t x, int32_t y, int32_t top) override;
    void ResetToDefault() override;

  private:
    std::u16string value_;
    std::vector<std::u16string> choices_;
};

class DummyOption : public OptionItem {
  public:
    using OptionItem::OptionItem;
    int32_t Height() const override { return 0; }
    void Draw(Image16&, int32_t) const override {}
    void Apply() override {}
    bool OnClick(int32_t, int32_t, int32_t) override { return false; }
};

// The label an entry names: its localised string for "#" and a number, else the entry itself.
std::u16string ResolveOptionLabel(const std::u16string& entry);
// The item a layout record asks for.
std::unique_ptr<OptionItem> MakeOptionItem(const OptionRecord& record, OptionsGump* owner);
// Whether the two texts are equal, ignoring the case of ASCII letters.
bool SameTextNoCase(const std::u16string& a, const std::u16string& b);
