#pragma once

#include "ui/gump.h"

#include <cstdint>

class MahjongBoardGump;
class ToggleControl;

// The command panel docked to the table's right edge, shown only to the player in control of the
// table: four commands and the two table options.
class MahjongBoardAreaGump : public Gump {
  public:
    static constexpr int32_t Art = 11265;

    explicit MahjongBoardAreaGump(MahjongBoardGump& table);
    ~MahjongBoardAreaGump() override;

    MahjongBoardGump* Table() const { return table_; }
    // The table is going: the panel no longer follows it.
    void ForgetTable() { table_ = nullptr; }
    ToggleControl* ScoresOption() const { return scoresOption_; }
    ToggleControl* SecondOption() const { return secondOption_; }
    // Shown for the player in control only, always at the table's top right corner.
    void FollowTable();

    void Animate() override;
    void Draw(Painter& painter) override;
    void BringToFront(bool keepFocus) override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnMouseHover(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnChildChanged(Gump* child) override;

  protected:
    void OnClosing() override;

  private:
    MahjongBoardGump* table_;
    ToggleControl* scoresOption_ = nullptr;
    ToggleControl* secondOption_ = nullptr;
    bool pressed_ = false;
    int32_t pressX_ = 0, pressY_ = 0;
    bool closing_ = false;
};
