/*
 * Fills one layer picture at construction, from pixels, gump art or both, and later copies it to
 * the screen. In art mode Draw ignores that picture and paints the art entry for the current value
 * instead.
 */
#include "ui/dumb_gump.h"

#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "resources/art_entries.h"
#include "resources/gump_art.h"

#include <algorithm>

DumbGump::DumbGump(int32_t x, int32_t y, int32_t width, int32_t height, int32_t value, const uint16_t* pixels,
                   int32_t art)
    : Gump(x, y, nullptr, 1, width, height), value_(value) {
    SetTypeName("dumb gump");
    SetClosedByCloseAll(false);
    SetArtId(0);
    SetRowStride(width);
    Image16* picture = CreateLayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    // The count comes from the picture, so the caller's block must hold at least that many pixels.
    if (pixels != nullptr) {
        std::copy_n(pixels, picture->pixels.size(), picture->pixels.begin());
    }
    if (art != -1) {
        Painter painter(picture->View());
        DrawGumpArt(painter, Blit_Copy, art, 0, 0);
    }
}

void DumbGump::Draw(Painter& painter) {
    if (!IsVisible()) {
        return;
    }
    const Rect screen = ScreenRect();
    if (artMode_) {
        painter.DrawRle(Blit_Copy, GetArtEntry(value_), screen.left, screen.top);
        return;
    }
    // There is no picture if its creation failed in the constructor; nothing is drawn then.
    if (const Image16* picture = LayerPicture(0)) {
        painter.DrawBitmap(translucent_ ? SpanRoutine{Blit_KeyedTranslucent75} : SpanRoutine{Blit_CopyKeyed},
                           picture->View().Area({0, 0, Width(), Height()}), screen.left, screen.top);
    }
}
