#pragma once

#include "ui/gump.h"

#include <cstdint>

// The table's question before the player leaves it: OK tells the table, Cancel closes only the box.
class MahjongCloseBox : public Gump {
  public:
    static constexpr int32_t BoxWidth = 240;
    static constexpr int32_t BoxHeight = 140;
    static constexpr int32_t FrameArt = 3500;
    static constexpr int32_t OkArt = 2074;
    static constexpr int32_t CancelArt = 2071;

    MahjongCloseBox(Gump& owner, int32_t x, int32_t y, int32_t questionId);

    void OnRButtonUp(int32_t x, int32_t y) override;
};
