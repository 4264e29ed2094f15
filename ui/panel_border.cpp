/*
 * Sizes a strip to its art across and the given length along, then tiles the art into the strip's
 * own picture.
 */
#include "ui/panel_border.h"

#include "resources/gump_art.h"
#include "ui/panel_tiling.h"

#include <algorithm>

PanelBorder::PanelBorder(Gump* parent) {
    SetTypeName("panel border");
    Link(parent);
}

void PanelBorder::SetRect(bool vertical, int32_t art, int32_t x, int32_t y, int32_t length) {
    int32_t width = 0, height = 0;
    GetGumpArtSize(art, &width, &height);
    if (vertical) {
        height = length;
    } else {
        width = length;
    }
    // At least 1 x 1, even when the length is 0.
    SetBounds(x, y, std::max(width, 1), std::max(height, 1));
    // Rounded up to a multiple of 8: a width of 13 gives 16.
    SetRowStride((Width() + 7) & ~7);
    Image16* picture = CreateLayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    if (vertical) {
        TileGumpArtVertical(*picture, art, 0, 0, length);
    } else {
        TileGumpArtHorizontal(*picture, art, 0, 0, length);
    }
}
