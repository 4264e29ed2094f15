#pragma once

#include "core/live_objects.h"
#include "ui/gump.h"

#include <array>
#include <cstdint>

// A grid of hue swatches to pick one from (character creation uses it). A press, or hovering, over a
// cell chooses it and tells the owner window through its child-changed operation.
class HueControl : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::HueControl;
    static constexpr int32_t MaxRows = 50;
    static constexpr int32_t MaxColumns = 100;

    HueControl(int32_t x, int32_t y, int32_t width, int32_t height, int32_t kind, Gump* owner,
               int32_t backgroundArt, bool random);

    int32_t Rows() const { return rows_; }
    int32_t Columns() const { return columns_; }
    int32_t CellHue(int32_t row, int32_t column) const {
        return cells_[static_cast<size_t>(row)][static_cast<size_t>(column)];
    }
    int32_t ChosenRow() const { return chosenRow_; }
    int32_t ChosenColumn() const { return chosenColumn_; }
    int32_t ChosenHue() const { return chosenHue_; }
    // The grid's place inside the control and the size of one cell.
    int32_t GridLeft() const { return left_; }
    int32_t GridTop() const { return top_; }
    int32_t CellWidth() const { return cellWidth_; }
    int32_t CellHeight() const { return cellHeight_; }

    void Redraw();

    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnMouseHover(int32_t x, int32_t y) override;

  private:
    void ChooseAt(int32_t x, int32_t y);
    void Choose(int32_t row, int32_t column);

    int32_t rows_ = 0, columns_ = 0;
    std::array<std::array<int32_t, MaxColumns>, MaxRows> cells_{};
    int32_t cellWidth_ = 0, cellHeight_ = 0;
    int32_t left_ = 0, top_ = 0;
    int32_t chosenRow_ = 0, chosenColumn_ = 0, chosenHue_ = 0;
    Weak<Gump> owner_;
    int32_t backgroundArt_ = 0;
};
