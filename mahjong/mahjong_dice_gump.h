#pragma once

#include "ui/icon_gump.h"

#include <cstdint>
#include <vector>

// Dice side by side, each showing its face; a double click calls the activation callback, which by
// default rolls them here.
class DiceGump : public IconGump {
  public:
    static constexpr int32_t FaceArtBase = 11279;
    static constexpr int32_t SizeArt = 11280;
    using Callback = void (*)(DiceGump& dice);

    DiceGump(int32_t x, int32_t y, int32_t count);

    int32_t Die(int32_t index) const;
    // An index past the dice is ignored.
    void SetDie(int32_t index, int32_t value, bool redraw);
    void SetCallback(Callback callback) { callback_ = callback; }
    void RollLocally();
    void Redraw();

    void Activate(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    WideString GetTooltipText(int32_t x, int32_t y) override;

  private:
    std::vector<int32_t> values_;
    Callback callback_;
};
