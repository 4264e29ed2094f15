/*
 * Draws a row of dice into one layer picture and keeps their values in a vector. Each change of
 * value ends in Redraw, which rebuilds the whole picture, unless SetDie is told to wait so that
 * several dice can be set before one redraw. Activation runs a replaceable callback.
 */
#include "mahjong/mahjong_dice_gump.h"

#include "mahjong/mahjong_text.h"

#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "resources/gump_art.h"
#include "ui/mouse_capture.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int32_t Faces = 6;

} // namespace

DiceGump::DiceGump(int32_t x, int32_t y, int32_t count)
    : IconGump(x, y), values_(static_cast<size_t>(std::max(count, 0)), 1),
      callback_([](DiceGump& dice) { dice.RollLocally(); }) {
    SetTypeName("dice gump");
    int32_t width = 0, height = 0;
    GetGumpArtSize(SizeArt, &width, &height);
    // Rounds the row up to a multiple of 8 and never below 8, so a gump without dice still has a
    // picture: a 45 wide row becomes 48.
    const int32_t total = std::max((count * width + 7) / 8 * 8, 8);
    SetRowStride(total);
    SetBounds(x, y, total, std::max(height, 1));
    CreateLayerPicture(0);
    Redraw();
}

int32_t DiceGump::Die(int32_t index) const {
    return index >= 0 && index < static_cast<int32_t>(values_.size()) ? values_[static_cast<size_t>(index)]
                                                                      : 0;
}

void DiceGump::SetDie(int32_t index, int32_t value, bool redraw) {
    if (index < 0 || index >= static_cast<int32_t>(values_.size())) {
        return;
    }
    values_[static_cast<size_t>(index)] = value;
    if (redraw) {
        Redraw();
    }
}

void DiceGump::RollLocally() {
    for (int32_t& value : values_) {
        // The remainder is 0 to 5, so adding 1 gives a face: 13 % 6 + 1 is 2.
        value = std::rand() % Faces + 1;
    }
    Redraw();
}

void DiceGump::Redraw() {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    std::fill(picture->pixels.begin(), picture->pixels.end(), uint16_t{0});
    int32_t width = 0, height = 0;
    GetGumpArtSize(SizeArt, &width, &height);
    Painter painter(picture->View());
    for (size_t i = 0; i < values_.size(); ++i) {
        // A value of 1 selects art 11280, the same art that sets the spacing of all dice.
        DrawGumpArt(painter, Blit_CopyKeyed, FaceArtBase + values_[i], static_cast<int32_t>(i) * width, 0);
    }
}

void DiceGump::Activate(int32_t, int32_t) {
    BringToFront(false);
    // SetCallback may store null; activation then only raises the gump.
    if (callback_ != nullptr) {
        callback_(*this);
    }
}

void DiceGump::OnMouseDrag(int32_t x, int32_t y) {
    IconGump::OnMouseDrag(x, y);
    ClampToParent();
}

void DiceGump::OnRButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
    BringToFront(false);
}

WideString DiceGump::GetTooltipText(int32_t, int32_t) {
    return MahjongLocalisedText(TooltipId());
}
