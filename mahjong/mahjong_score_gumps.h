#pragma once

#include "ui/icon_gump.h"
#include "windows/containers/stack_gump.h"

#include <cstdint>

// The first step of giving points away: an amount picker up to the player's own score. Its OK hands
// the amount to the table window, which lets the player carry it as a score chip.
class MahjongScoreAmountGump : public StackGump {
  public:
    MahjongScoreAmountGump(int32_t x, int32_t y, uint32_t score);
    void Confirm() override;
};

// The score chip: three score plates side by side carrying an amount. It follows the pointer while
// the button is down; released over another player's side it gives him the amount, anywhere else it
// gives nothing. Either way, or on a right release, it goes.
class MahjongScoreDragGump : public IconGump {
  public:
    MahjongScoreDragGump(int32_t x, int32_t y, uint32_t amount);

    uint32_t Amount() const { return amount_; }
    void SetAmount(uint32_t amount) { amount_ = amount; }
    // Carried by its centre from now on, the mouse captured.
    void FollowPointer();

    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;

  private:
    uint32_t amount_ = 0;
    bool dragging_ = false;
    int32_t grabX_ = 0, grabY_ = 0;
};
