/*
 * Builds window frames, bars and tiled backgrounds by laying gump arts into an Image16, and
 * lightens or copies pixels in place. A drawing call makes its own Painter over the picture,
 * narrows the clip where a piece must stop short, and then repeats or places the pieces by the
 * sizes of their arts. The repeat helpers run past their end by part of a piece, so the clip set
 * just before them, or a piece drawn later on top, decides where an edge stops. Frames and bars
 * take consecutive art ids from a base, while DrawResizePicInto gets each art by name.
 * HighlightBar and CopyOpaqueRows use no Painter.
 */
#include "ui/gump_art_drawing.h"

#include "core/random_number.h"
#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "resources/gump_art.h"
#include "ui/gump.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

Size ArtSize(int32_t id) {
    Size size;
    GetGumpArtSize(id, &size.width, &size.height);
    return size;
}

// Copies of the art at x, x + step, ... while x < end on one row, cut to the painter's clip. A
// piece without width is never repeated.
void RepeatAlongRow(Painter& painter, SpanRoutine routine, int32_t art, int32_t x, int32_t end, int32_t y) {
    const int32_t step = ArtSize(art).width;
    if (step <= 0) {
        return;
    }
    // The last copy may reach beyond the end: from 10 to 90 with a step of 30, copies start at 10,
    // 40 and 70, and the last covers up to 100 unless the clip cuts it.
    for (; x < end; x += step) {
        DrawGumpArt(painter, routine, art, x, y);
    }
}

// The same going down one column, stepping by the art's height. A piece without height draws
// nothing, since a step of zero would never reach the end.
void RepeatAlongColumn(Painter& painter, SpanRoutine routine, int32_t art, int32_t x, int32_t y,
                       int32_t end) {
    const int32_t step = ArtSize(art).height;
    if (step <= 0) {
        return;
    }
    for (; y < end; y += step) {
        DrawGumpArt(painter, routine, art, x, y);
    }
}

void RepeatOverRect(Painter& painter, SpanRoutine routine, int32_t art, int32_t x, int32_t y, int32_t right,
                    int32_t bottom) {
    const Size size = ArtSize(art);
    // Both sizes are loop steps, so a zero in either one would keep its loop from ending.
    if (size.width <= 0 || size.height <= 0) {
        return;
    }
    for (int32_t row = y; row < bottom; row += size.height) {
        for (int32_t column = x; column < right; column += size.width) {
            DrawGumpArt(painter, routine, art, column, row);
        }
    }
}

// A frame's decorations are optional: a frame without them is whole, so asking for one that is not
// there is no miss.
Size DecorationSize(int32_t id) {
    return GumpArtExists(id) ? ArtSize(id) : Size{};
}

// Two places along an edge of the given length for pieces of the given extents, at least the first
// extent plus 10 apart and 10 from the edge's start; false when the pieces do not fit.
bool PlaceDecorationPair(int32_t length, int32_t first, int32_t second, int32_t& p, int32_t& q) {
    // An art that is not there has no extent, so a pair with one missing half is refused as a
    // whole. On refusal here p and q keep their old values.
    if (first <= 0 || second <= 0 || first + second + 80 >= length) {
        return false;
    }
    // A valid pair always exists under the size rule, so the draw ends; the bound only keeps a
    // broken generator from hanging the program.
    for (int attempt = 0; attempt < 10000; ++attempt) {
        p = RandomBelow(length - first - 20) + 10;
        q = RandomBelow(length - second - 20) + 10;
        // Both places are drawn again until they are far enough apart. With a first extent of 40,
        // places 20 and 60 are rejected, being 40 apart, and 20 and 70 are kept, as 50 is the
        // least distance.
        if (std::abs(p - q) >= first + 10) {
            return true;
        }
    }
    return false;
}

// Adds up to four pairs of ornaments, one pair to an edge, from the ids base + 11 to base + 18.
// The places are drawn at random in each call, so drawing the same frame again can move them. The
// caller must have set the clip to the whole area first.
void DrawDecorations(Painter& painter, const Rect& area, int32_t base) {
    const int32_t W = area.Width(), H = area.Height();
    int32_t p = 0, q = 0;
    const Size top1 = DecorationSize(base + 11), top2 = DecorationSize(base + 12);
    if (PlaceDecorationPair(W, top1.width, top2.width, p, q)) {
        DrawGumpArt(painter, Blit_Copy, base + 11, area.left + p, area.top);
        DrawGumpArt(painter, Blit_Copy, base + 12, area.left + q, area.top);
    }
    const Size bottom1 = DecorationSize(base + 17), bottom2 = DecorationSize(base + 18);
    if (PlaceDecorationPair(W, bottom1.width, bottom2.width, p, q)) {
        DrawGumpArt(painter, Blit_Copy, base + 17, area.left + p, area.top + H - bottom1.height);
        DrawGumpArt(painter, Blit_Copy, base + 18, area.left + q, area.top + H - bottom2.height);
    }
    const Size left1 = DecorationSize(base + 13), left2 = DecorationSize(base + 14);
    // Along a side edge the heights are the extents that must fit. PlaceDecorationPair never sees
    // the widths, so they are tested here.
    if (left1.width > 0 && left2.width > 0 && PlaceDecorationPair(H, left1.height, left2.height, p, q)) {
        DrawGumpArt(painter, Blit_Copy, base + 13, area.left, area.top + p);
        DrawGumpArt(painter, Blit_Copy, base + 14, area.left, area.top + q);
    }
    const Size right1 = DecorationSize(base + 15), right2 = DecorationSize(base + 16);
    if (right1.width > 0 && right2.width > 0 && PlaceDecorationPair(H, right1.height, right2.height, p, q)) {
        DrawGumpArt(painter, Blit_Copy, base + 15, area.left + W - right1.width, area.top + p);
        DrawGumpArt(painter, Blit_Copy, base + 16, area.left + W - right2.width, area.top + q);
    }
}

// The nine-piece frame in the area of the picture, every copy cut to the area.
void DrawFrameInArea(Image16& picture, const Rect& area, int32_t b, bool noDecorations) {
    Painter painter(picture.View());
    const auto clipTo = [&](int32_t left, int32_t top, int32_t right, int32_t bottom) {
        painter.SetClip(
            Intersect(area, {area.left + left, area.top + top, area.left + right, area.top + bottom}));
    };
    const int32_t X = area.left, Y = area.top, W = area.Width(), H = area.Height();
    if (W <= 0 || H <= 0) {
        return;
    }
    // The pieces run row by row from the base: 0 to 2 are the top, 3 to 5 the middle, 6 to 8 the
    // bottom, with 4 as the centre.
    Size s[9];
    for (int32_t k = 0; k < 9; ++k) {
        s[k] = ArtSize(b + k);
    }
    clipTo(0, 0, W, H);
    DrawGumpArt(painter, Blit_CopyKeyed, b, X, Y);
    // Without a top edge piece the base counts as a single picture: only the art at b is drawn,
    // with no other pieces and no decorations.
    if (s[1].width == 0) {
        return;
    }
    // The edge's clip ends where the right corner begins. In an area 100 wide with corners of 10,
    // the top edge shows from 10 to 90, however far its last copy reaches.
    clipTo(s[0].width, 0, W - s[2].width, H);
    RepeatAlongRow(painter, Blit_CopyKeyed, b + 1, X + s[0].width, X + W - s[2].width, Y);
    clipTo(0, 0, W, H);
    DrawGumpArt(painter, Blit_CopyKeyed, b + 2, X + W - s[2].width, Y);

    clipTo(0, s[0].height, W, H - s[6].height);
    RepeatAlongColumn(painter, Blit_CopyKeyed, b + 3, X, Y + s[0].height, Y + H - s[6].height);
    clipTo(0, 0, W, H);
    DrawGumpArt(painter, Blit_CopyKeyed, b + 6, X, Y + H - s[6].height);

    clipTo(0, s[2].height, W, H - s[8].height);
    RepeatAlongColumn(painter, Blit_CopyKeyed, b + 5, X + W - s[5].width, Y + s[2].height,
                      Y + H - s[8].height);
    clipTo(0, 0, W, H);
    DrawGumpArt(painter, Blit_CopyKeyed, b + 8, X + W - s[8].width, Y + H - s[8].height);

    clipTo(s[6].width, 0, W - s[8].width, H);
    RepeatAlongRow(painter, Blit_CopyKeyed, b + 7, X + s[6].width, X + W - s[8].width, Y + H - s[7].height);

    // The centre is bounded by the thickness of the four edge pieces, not by the corners. It comes
    // after the edges and corners, so where a corner is larger than the edges beside it, the
    // centre's opaque pixels cover the corner's inner part.
    clipTo(s[3].width, s[1].height, W - s[5].width, H - s[7].height);
    RepeatOverRect(painter, Blit_CopyKeyed, b + 4, X + s[3].width, Y + s[1].height, X + W - s[5].width,
                   Y + H - s[7].height);

    // The decorations come last because they lie over the finished edges.
    if (!noDecorations) {
        clipTo(0, 0, W, H);
        DrawDecorations(painter, area, b);
    }
}

} // namespace

void TileArtOverSurface(int32_t art, Image16& picture) {
    Painter painter(picture.View());
    RepeatOverRect(painter, Blit_CopyKeyed, art, 0, 0, picture.width, picture.height);
}

void DrawFrameOverSurface(int32_t baseArt, Image16& picture, bool noDecorations) {
    DrawFrameInArea(picture, {0, 0, picture.width, picture.height}, baseArt, noDecorations);
}

void DrawNinePieceFrame(int32_t x, int32_t y, int32_t width, int32_t height, int32_t baseArt,
                        Image16& picture, bool noDecorations) {
    DrawFrameInArea(picture, {x, y, x + width, y + height}, baseArt, noDecorations);
}

void TileArtInRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t art, Image16& picture,
                   bool stippled) {
    Painter painter(picture.View());
    // Only the clip is held to the picture; the tiles still start at x, y. With x at -5 and tiles
    // 20 wide, copies start at -5, 15 and 35, so the pattern does not shift when the rectangle
    // hangs over the left edge.
    painter.SetClip({std::max(x, 0), std::max(y, 0), std::min(x + width, int32_t{picture.width}),
                     std::min(y + height, int32_t{picture.height})});
    RepeatOverRect(painter, stippled ? SpanRoutine{Blit_Stipple} : SpanRoutine{Blit_CopyKeyed}, art, x, y,
                   x + width, y + height);
}

void DrawBarOverSurface(int32_t baseArt, Image16& picture) {
    const Size left = ArtSize(baseArt), middle = ArtSize(baseArt + 1), right = ArtSize(baseArt + 2);
    // All three pieces are needed; if one has no width, the picture stays untouched.
    if (left.width == 0 || middle.width == 0 || right.width == 0) {
        return;
    }
    Painter painter(picture.View());
    DrawGumpArt(painter, Blit_CopyKeyed, baseArt, 0, 0);
    RepeatAlongRow(painter, Blit_CopyKeyed, baseArt + 1, left.width, picture.width - right.width, 0);
    // Drawn last to cover the overrun of the middle. In a picture 100 wide with ends of 10 and a
    // middle of 30, the third middle copy spans 70 to 100 and the right end goes over it at 90.
    DrawGumpArt(painter, Blit_CopyKeyed, baseArt + 2, picture.width - right.width, 0);
}

// Lightens the pixels already in the picture in the shape of a bar: the non-zero pixels of the two
// end arts and a solid stretch between them. The left art's height sets the number of rows. The
// change is made in place, so a second call over the same spot works on the lightened pixels.
void HighlightBar(int32_t x, int32_t y, int32_t width, int32_t baseArt, Image16& picture) {
    const Size left = ArtSize(baseArt), right = ArtSize(baseArt + 1);
    const int32_t middle = width - left.width - right.width;
    const auto lighten = [&](int32_t px, int32_t py) {
        // Tested for each pixel, so a bar may hang over any side of the picture.
        if (px >= 0 && py >= 0 && px < picture.width && py < picture.height) {
            uint16_t& pixel =
                picture.pixels[static_cast<size_t>(py) * picture.width + static_cast<size_t>(px)];
            pixel = LightenPixel(pixel);
        }
    };
    for (int32_t i = 0; i < left.height; ++i) {
        for (int32_t j = 0; j < left.width; ++j) {
            if (GetGumpArtPixel(baseArt, j, i) != 0) {
                lighten(x + j, y + i);
            }
        }
        for (int32_t j = 0; j < middle; ++j) {
            lighten(x + left.width + j, y + i);
        }
        for (int32_t j = 0; j < right.width; ++j) {
            if (GetGumpArtPixel(baseArt + 1, j, i) != 0) {
                // When the ends together are wider than the bar, middle is negative and counts as
                // 0 here, so the right end is not pulled further left.
                lighten(x + left.width + std::max(middle, 0) + j - 1, y + i);
            }
        }
    }
}

// Strides count pixels, not bytes, and may differ between the two sides. For example, 10 rows of
// 44 with both strides at 44 go as one copy of 440 pixels; a stride of 64 on either side makes it
// 10 copies of 44.
void CopyOpaqueRows(int32_t rows, int32_t width, uint16_t* destination, const uint16_t* source,
                    int32_t destinationStride, int32_t sourceStride) {
    if (width <= 0) {
        return;
    }
    // Rows without a gap between them are one span: the copy's setup is paid once, not per row.
    if (destinationStride == width && sourceStride == width && rows > 0 &&
        int64_t{rows} * width <= std::numeric_limits<int32_t>::max()) {
        Blit_CopyKeyed(destination, source, rows * width);
        return;
    }
    for (int32_t row = 0; row < rows; ++row) {
        Blit_CopyKeyed(destination + static_cast<ptrdiff_t>(row) * destinationStride,
                       source + static_cast<ptrdiff_t>(row) * sourceStride, width);
    }
}

// Lays the centre first, then the edges, then the corners, so later pieces cover earlier ones. An
// art id of 0 means that piece is left out and takes up no room.
void DrawResizePicInto(Image16& picture, int32_t x, int32_t y, int32_t width, int32_t height,
                       const ResizePicArts& arts, bool transparent, int32_t hue, int32_t greyHue) {
    if (width == 0 || height == 0) {
        return;
    }
    Painter painter(picture.View());
    SpanRoutine routine = transparent ? SpanRoutine{Blit_CopyKeyed} : SpanRoutine{Blit_Copy};
    // A grey hue wins over a plain hue when both are given. Both count from 1, with 0 for none, so
    // a hue of 34 reaches the painter as 33.
    if (greyHue != 0) {
        painter.SetHue(greyHue - 1);
        routine = transparent ? SpanRoutine{Blit_HueGreyKeyed} : SpanRoutine{Blit_HueGrey};
    } else if (hue != 0) {
        painter.SetHue(hue - 1);
        routine = transparent ? SpanRoutine{Blit_HueKeyed} : SpanRoutine{Blit_HueAll};
    }
    const Rect whole{x, y, x + width, y + height};
    const Rect picturesArea{0, 0, picture.width, picture.height};
    const auto clipTo = [&](const Rect& clip) {
        painter.SetClip(Intersect(Intersect(clip, whole), picturesArea));
    };
    const auto sizeOf = [](int32_t art) { return art != 0 ? ArtSize(art) : Size{}; };
    const Size topLeft = sizeOf(arts.topLeft), bottomRight = sizeOf(arts.bottomRight);
    const auto repeatOver = [&](int32_t art, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
        if (art != 0) {
            RepeatOverRect(painter, routine, art, fromX, fromY, toX, toY);
        }
    };
    const auto drawAt = [&](int32_t art, int32_t atX, int32_t atY) {
        if (art != 0) {
            DrawGumpArt(painter, routine, art, atX, atY);
        }
    };

    // The top-left and bottom-right corners alone set the inner limits for the centre and all four
    // edges; the sizes of the other two corners serve only to place them.
    clipTo({x + topLeft.width, y + topLeft.height, x + width - bottomRight.width,
            y + height - bottomRight.height});
    // Tiling starts at the frame's own corner, not at the clip. With width 100, corners of 20 and
    // a tile of 30, copies start at 0, 30, 60 and 90 from x, and only 20 to 80 shows.
    repeatOver(arts.centre, x, y, x + width, y + height);

    clipTo({x + topLeft.width, y, x + width - bottomRight.width, y + height});
    const Size top = sizeOf(arts.top), bottom = sizeOf(arts.bottom);
    // The range is exactly one piece high, so RepeatOverRect lays a single row. The side edges do
    // the same with their widths to get a single column.
    repeatOver(arts.top, x, y, x + width, y + std::max(top.height, 1));
    repeatOver(arts.bottom, x, y + height - bottom.height, x + width,
               y + height - bottom.height + std::max(bottom.height, 1));

    clipTo({x, y + topLeft.height, x + width, y + height - bottomRight.height});
    const Size left = sizeOf(arts.left), right = sizeOf(arts.right);
    repeatOver(arts.left, x, y, x + std::max(left.width, 1), y + height);
    repeatOver(arts.right, x + width - right.width, y, x + width - right.width + std::max(right.width, 1),
               y + height);

    clipTo(whole);
    const Size topRight = sizeOf(arts.topRight), bottomLeft = sizeOf(arts.bottomLeft);
    drawAt(arts.topLeft, x, y);
    drawAt(arts.topRight, x + width - topRight.width, y);
    drawAt(arts.bottomLeft, x, y + height - bottomLeft.height);
    drawAt(arts.bottomRight, x + width - bottomRight.width, y + height - bottomRight.height);
}

void Gump::DrawResizePic(int32_t x, int32_t y, int32_t width, int32_t height, const ResizePicArts& arts,
                         bool transparent, int32_t hue, int32_t greyHue) {
    // Works on layer 0 whichever layer is current, and draws nothing when that layer has no
    // picture; none is created here.
    if (Image16* picture = LayerPicture(0)) {
        DrawResizePicInto(*picture, x, y, width, height, arts, transparent, hue, greyHue);
    }
}
