/*
 * Fills a grid with hue numbers, paints one swatch per cell into the control's picture and lets
 * the mouse choose a cell. The constructor picks the grid's shape and values from the kind, and
 * creates the picture before the first Redraw, which does nothing without one. A press or a hover
 * goes through ChooseAt, which turns pixels into a cell, and Choose, which stores the choice,
 * tells the owner and repaints. The constructor sets its first choice directly, so the owner is
 * not told of that one.
 */
#include "ui/hue_control.h"

#include "core/random_number.h"
#include "gfx/pixel_layout.h"
#include "resources/hue_table.h"
#include "ui/gump_art_drawing.h"

#include <algorithm>

namespace {

constexpr int32_t SwatchColourIndex = 16;
// White in 5-5-5 form; Redraw converts it when the picture is 5-6-5.
constexpr uint16_t MarkerColour = 0x7FFF;

} // namespace

HueControl::HueControl(int32_t x, int32_t y, int32_t width, int32_t height, int32_t kind, Gump* owner,
                       int32_t backgroundArt, bool random)
    : Gump(x, y, nullptr, 1, width, height), owner_(owner), backgroundArt_(backgroundArt) {
    AddKind(GumpKind::HueControl);
    SetTypeName("hue control");
    SetArtId(2310);
    SetRowStride(width);
    if (kind >= 3 && kind <= 5) {
        rows_ = 50;
        columns_ = 20;
        constexpr int32_t LastHue = 1001;
        int32_t f = 1, g = 100;
        for (int32_t row = 0; row < rows_; ++row) {
            g *= 2;
            int32_t start = f + g;
            if (start > LastHue) {
                start = f + 101;
                ++f;
                g = 100;
            }
            for (int32_t column = 0; column < columns_; ++column) {
                cells_[static_cast<size_t>(row)][static_cast<size_t>(column)] =
                    std::min(start + column * 5, LastHue);
            }
        }
    } else {
        const bool small = kind == 1 || kind == 2;
        rows_ = 8;
        columns_ = small ? 6 : 8;
        const int32_t first = small ? 1101 : 1001;
        const int32_t last = small ? 1148 : 1057;
        for (int32_t row = 0; row < rows_; ++row) {
            for (int32_t column = 0; column < columns_; ++column) {
                // Numbers run down the columns. In the small grid row 7 of column 5 is 1101 + 7 +
                // 40 = 1148, exactly the last. The 8 by 8 grid reaches 1057 at the top of its last
                // column, so the cells below repeat 1057.
                cells_[static_cast<size_t>(row)][static_cast<size_t>(column)] =
                    std::min(first + row + column * rows_, last);
            }
        }
    }
    cellWidth_ = width / columns_;
    cellHeight_ = height / rows_;
    // Whole-pixel cells can leave a remainder, split here to centre the grid: 200 pixels over 6
    // columns give cells of 33 and a left margin of 1.
    left_ = (width - cellWidth_ * columns_) / 2;
    top_ = (height - cellHeight_ * rows_) / 2;
    if (random) {
        chosenRow_ = RandomBelow(rows_);
        chosenColumn_ = RandomBelow(columns_);
    }
    chosenHue_ = CellHue(chosenRow_, chosenColumn_);
    CreateLayerPicture(0);
    Redraw();
}

void HueControl::Redraw() {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    std::fill(picture->pixels.begin(), picture->pixels.end(), 0);
    TileArtOverSurface(backgroundArt_, *picture);
    const bool use565 = picture->layout == PixelLayout::Rgb565;
    const auto put = [&](int32_t px, int32_t py, uint16_t colour) {
        if (px >= 0 && py >= 0 && px < picture->width && py < picture->height) {
            picture->pixels[static_cast<size_t>(py) * picture->width + static_cast<size_t>(px)] =
                use565 ? Convert555To565(colour) : colour;
        }
    };
    for (int32_t row = 0; row < rows_; ++row) {
        for (int32_t column = 0; column < columns_; ++column) {
            // The cell's value is the entry itself, not a hue number.
            const uint16_t colour = HueEntryColours(CellHue(row, column))[SwatchColourIndex];
            for (int32_t j = 0; j < cellHeight_; ++j) {
                for (int32_t i = 0; i < cellWidth_; ++i) {
                    put(left_ + column * cellWidth_ + i, top_ + row * cellHeight_ + j, colour);
                }
            }
        }
    }
    put(left_ + chosenColumn_ * cellWidth_ + cellWidth_ / 2 - 1,
        top_ + chosenRow_ * cellHeight_ + cellHeight_ / 2, MarkerColour);
}

bool HueControl::HitTest(int32_t x, int32_t y) const {
    return !IsHitTestDisabled() && x >= 0 && y >= 0 && x < Width() && y < Height();
}

void HueControl::Choose(int32_t row, int32_t column) {
    chosenRow_ = std::clamp(row, 0, rows_ - 1);
    chosenColumn_ = std::clamp(column, 0, columns_ - 1);
    chosenHue_ = CellHue(chosenRow_, chosenColumn_);
    // The owner can already read the new ChosenHue() here. It is told even when the same cell is
    // chosen again, and skipped once it is gone.
    if (Gump* owner = owner_.Get()) {
        owner->OnChildChanged(this);
    }
    Redraw();
}

void HueControl::ChooseAt(int32_t x, int32_t y) {
    if (cellWidth_ <= 0 || cellHeight_ <= 0) {
        return;
    }
    // An offset before the grid gives -1, and one past it a too large index; Choose clamps both to
    // the nearest edge cell.
    const auto cellOf = [](int32_t offset, int32_t size) { return offset < 0 ? -1 : offset / size; };
    Choose(cellOf(y - top_, cellHeight_), cellOf(x - left_, cellWidth_));
}

void HueControl::OnLButtonDown(int32_t x, int32_t y) {
    ChooseAt(x, y);
}

void HueControl::OnMouseHover(int32_t x, int32_t y) {
    Gump::OnMouseHover(x, y);
    ChooseAt(x, y);
}
