/*
 * Draws a vertical strip from consecutive art ids: the top piece, the cycling middle pieces, then
 * the closing piece.
 */
#include "ui/gump_strip.h"

#include "gfx/painter.h"
#include "resources/gump_art.h"
#include "resources/image16.h"

#include <algorithm>

void DrawGumpStrip(int32_t art, int32_t middleCount, Image16& picture, int32_t top, int32_t bottomMargin) {
    int32_t topWidth = 0, topHeight = 0;
    // A middleCount below 1 must stop here, as the loop takes a remainder by it.
    if (!GetGumpArtSize(art, &topWidth, &topHeight) || middleCount < 1) {
        return;
    }
    const int32_t closingArt = art + middleCount + 1;
    int32_t closingWidth = 0, closingHeight = 0;
    GetGumpArtSize(closingArt, &closingWidth, &closingHeight);
    const int32_t bottomLine = picture.height - closingHeight - bottomMargin;
    Painter painter(picture.View());
    DrawGumpArt(painter, Blit_CopyKeyed, art, 0, top);
    Painter middle(picture.View());
    // The clip sits on a painter of its own, so it cuts the middle pieces but not the top or
    // closing one.
    middle.SetClip({0, 0, picture.width, std::max(bottomLine, 0)});
    int32_t y = top + topHeight - 1;
    int32_t middleOffset = 0;
    for (int32_t piece = 0; y < bottomLine; piece = (piece + 1) % middleCount) {
        int32_t width = 0, height = 0;
        // A piece without height would leave y where it is and the loop without an end.
        if (!GetGumpArtSize(art + 1 + piece, &width, &height) || height <= 0) {
            break;
        }
        // A 60-wide piece under a 100-wide top gets offset 20, which the closing piece reuses
        // unless it is as wide as the top.
        middleOffset = width < topWidth ? (topWidth - width) / 2 : 0;
        DrawGumpArt(middle, Blit_CopyKeyed, art + 1 + piece, middleOffset, y);
        y += height;
    }
    DrawGumpArt(painter, Blit_CopyKeyed, closingArt, closingWidth == topWidth ? 0 : middleOffset,
                bottomLine - 1);
}
