#pragma once

#include "ui/text_entry.h"

#include <cstdint>

// A one-line (optionally wrapped) entry of 8-bit text or of a number, in an ASCII font and hue.
class InputControl : public TextEntry<AsciiEntryText> {
  public:
    static constexpr GumpKind kKind = GumpKind::InputControl;

    InputControl(int32_t x, int32_t y, int32_t backgroundArt, int32_t alternateArt, EntryMode mode,
                 int32_t maximum, int32_t font, int32_t hue, bool focusable, bool centred, int32_t width);
    InputControl(int32_t x, int32_t y, int32_t width, int32_t height, EntryMode mode, int32_t maximum,
                 int32_t font, int32_t hue, bool focusable, bool centred, bool threePiece);
    // The boxed form left undrawn, for an entry whose text and state are all set before anyone sees
    // it: setting the text draws it once, complete.
    struct LeftUndrawn {};
    InputControl(LeftUndrawn, int32_t x, int32_t y, int32_t width, int32_t height, EntryMode mode,
                 int32_t maximum, int32_t font, int32_t hue, bool focusable, bool centred, bool threePiece);

    // Only letters, digits, blank, apostrophe, hyphen and full stop.
    void SetNameCharacters(bool on) { nameCharacters_ = on; }
    // A double click asks the player to target a mobile, whose serial and then name the entry shows.
    void SetTargetsPlayer(bool on) { targetsPlayer_ = on; }
    int32_t Hue() const { return colour_; }
    void SetHue(int32_t hue) { colour_ = hue; }

  protected:
    bool AcceptsCharacter(char character) const override;
    void OnDoubleClick() override;

  private:
    bool nameCharacters_ = false;
    bool targetsPlayer_ = false;
};

// The entry waiting for the player to target a mobile and then for that mobile's name, or null. The
// name reply fills its text and clears it; so does a cancelled targeting.
InputControl* NameReplyInput();
void SetNameReplyInput(InputControl* entry);
// What the entry's targeting hears: a mobile's serial becomes its value, its text "(mobile)", and the
// mobile's name is asked for.
void InputControlTargetCallback(bool picked, uint32_t serial);

// An InputControl in a framed box, with text hues of its own while hovered or highlighted and an
// optional icon at the right.
class MaskedInputControl : public InputControl {
  public:
    static constexpr int32_t FrameArt = 3000;

    MaskedInputControl(int32_t x, int32_t y, int32_t width, int32_t height, EntryMode mode, int32_t maximum,
                       int32_t font, int32_t hue, bool focusable, bool centred, bool threePiece);
    MaskedInputControl(LeftUndrawn, int32_t x, int32_t y, int32_t width, int32_t height, EntryMode mode,
                       int32_t maximum, int32_t font, int32_t hue, bool focusable, bool centred,
                       bool threePiece);

    void SetIconArt(int32_t art) { iconArt_ = art; }
    void SetTextHues(uint16_t hoverHue, uint16_t highlightedHue) {
        hoverHue_ = hoverHue;
        highlightedHue_ = highlightedHue;
    }

    void Redraw() override;

  protected:
    int32_t TextColour() const override;

  private:
    int32_t iconArt_ = -1;
    uint16_t hoverHue_ = 0;
    uint16_t highlightedHue_ = 0;
};

// The UTF-16 twin of InputControl, drawn in a Unicode font in one colour: colour 1 of the hue table
// entry given.
class UnicodeInputControl : public TextEntry<UnicodeEntryText> {
  public:
    static constexpr GumpKind kKind = GumpKind::UnicodeInputControl;

    UnicodeInputControl(int32_t x, int32_t y, int32_t backgroundArt, int32_t alternateArt, EntryMode mode,
                        int32_t maximum, int32_t font, int32_t hue, bool focusable, bool centred,
                        int32_t width);
    UnicodeInputControl(int32_t x, int32_t y, int32_t width, int32_t height, EntryMode mode, int32_t maximum,
                        int32_t font, int32_t hue, bool focusable, bool centred, bool threePiece);

    void Render() { Redraw(); }
    uint16_t Colour() const { return static_cast<uint16_t>(colour_); }
    // A colour of the screen's layout in place of the hue's.
    void SetColour(uint16_t colour) {
        colour_ = colour;
        Redraw();
    }

  private:
    void TakeColourOfHue(int32_t hue);
};
