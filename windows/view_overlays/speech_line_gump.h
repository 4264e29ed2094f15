#pragma once

#include "ui/gump.h"

#include <cstdint>
#include <string_view>

// The line the player is typing, shown at the bottom left of the game area and rendered again on every
// change. With the frame counter on, the 8-bit rendering starts with the drawing rate.
class SpeechLineGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::SpeechLineGump;
    // Rows kept free under the UTF-16 line when the view reaches the screen's bottom.
    static constexpr int32_t ScreenBottomMargin = 25;

    SpeechLineGump(std::string_view text, uint16_t hue, uint16_t font);
    SpeechLineGump(std::u16string_view text, uint16_t hue);

    void SetText(std::string_view text, uint16_t hue, uint16_t font);
    // Drawn in the "BarkFontNumber" font, outlined.
    void SetUnicodeText(std::u16string_view text, uint16_t hue);

    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonDown(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    bool UsesGameAreaOffset() const override { return true; }
    bool IsClosedByCloseAll() const override { return false; }

  private:
    SpeechLineGump();
    // A cleared picture of the size, null when it cannot be made; the buffer grows only when the size
    // needs more room.
    Image16* PictureOfSize(int32_t width, int32_t height);
};
