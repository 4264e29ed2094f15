/*
 * Turns the cursor arts into what the drawing code works from: a hot spot for each shape and two
 * 16-bit pictures for each art, all kept in the shared CursorState. A picture is drawn in 555,
 * copied, tinted in its first copy and only then converted to the screen's layout. The save-under
 * buffer is sized last, from the largest picture made. The shapes' art ranges must be set
 * beforehand, as a shape left at -1 gets no hot spot here.
 */
#include "display/cursor.h"
#include "display/cursor_state.h"

#include "core/missing_resources.h"
#include "gfx/painter.h"
#include "gfx/rle_image.h"
#include "resources/art_entries.h"
#include "settings/option_values.h"
#include "settings/preferences.h"

#include <algorithm>

namespace {

constexpr uint16_t MarkerPixel = 0x03E0;
// Cursor pictures are small; a record claiming more is not used as a cursor.
constexpr int32_t LargestCursorSide = 256;
// Keeps the save-under buffer at 4 by 4 pixels or more, even when no art could be used.
constexpr int32_t SmallestSaveUnderSide = 4;
constexpr int TintedArtCount = 23;

// Hot spots come from green marker pixels: in row 0 among the first run's pixels (x), and as the
// first pixel of a row's first run (y). A search that finds nothing leaves the value.
void FindHotSpot(const RleImage& art, CursorShape& shape) {
    if (art.Height() == 0) {
        return;
    }
    RleImage::Run run;
    RleImage::RowRuns topRow = art.Row(0);
    if (topRow.Next(run)) {
        // A run longer than the art is wide is searched only up to the width, so x stays inside
        // the picture.
        const int32_t searched = std::min(run.count, art.Width());
        for (int32_t position = 0; position < searched; ++position) {
            if (run.pixels[position] == MarkerPixel) {
                shape.hotSpotX = static_cast<uint8_t>(std::min(position, 255));
                break;
            }
        }
    }
    for (int32_t row = 0; row < art.Height(); ++row) {
        RleImage::RowRuns runs = art.Row(row);
        if (runs.Next(run) && run.pixels[0] == MarkerPixel) {
            shape.hotSpotY = static_cast<uint8_t>(std::min(row, 255));
            break;
        }
    }
}

// The art drawn with the marker row and the marker and last columns left transparent.
void DrawPicture(const RleImage& art, CursorPicture& picture) {
    // The width is rounded down to even: an art 33 wide gives a picture 32 wide, of which the clip
    // keeps columns 1 to 30.
    picture.width = art.Width() & ~1;
    picture.height = art.Height();
    const auto size = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
    // Zero stands for transparent, so whatever the clip or the art leaves undrawn stays
    // see-through; Tint and ConvertTo565 skip such pixels.
    picture.pictureA.assign(size, 0);
    Painter painter(picture.View(picture.pictureA));
    painter.SetClip({1, 1, picture.width - 1, picture.height});
    painter.DrawRle(Blit_Copy, &art, 0, 0);
    picture.pictureB = picture.pictureA;
}

// Scales each 5-bit channel by the tint's: 20 under a tint of 16 becomes (20 * 16) >> 5 = 10. The
// pixels must still be in 555.
void Tint(std::vector<uint16_t>& pixels, uint32_t colour) {
    const uint32_t red = (colour >> 10) & 0x1F, green = (colour >> 5) & 0x1F, blue = colour & 0x1F;
    for (uint16_t& pixel : pixels) {
        if (pixel != 0) {
            const uint32_t r = (pixel >> 10) & 0x1F;
            pixel = static_cast<uint16_t>((((r * red) >> 5) << 10) | (((r * green) >> 5) << 5) |
                                          ((r * blue) >> 5));
        }
    }
}

void ConvertTo565(std::vector<uint16_t>& pixels) {
    for (uint16_t& pixel : pixels) {
        if (pixel != 0) {
            pixel = Convert555To565(pixel);
        }
    }
}

} // namespace

void PrepareCursorArt() {
    PrepareCursorArtFrom(FindArtEntry);
}

void PrepareCursorArtFrom(CursorArtLookup lookup) {
    CursorState& state = TheCursorState();
    for (CursorShape& shape : state.shapes) {
        // Each art with a marker overwrites the value before it, so the last one in the range
        // decides.
        for (int32_t artId = shape.firstArt; artId >= 0 && artId <= shape.lastArt; ++artId) {
            if (const RleImage* art = lookup(artId)) {
                FindHotSpot(*art, shape);
            }
        }
        shape.loaded = true;
    }
    const bool use565 = TheOptionValues().use565;
    const auto tint = static_cast<uint32_t>(ThePreferenceState().combatHueColor);
    int32_t widest = 0, tallest = 0;
    for (int32_t index = 0; index < CursorArtCount; ++index) {
        CursorPicture& picture = state.pictures[static_cast<size_t>(index)];
        // Clears what an earlier call made, so a skipped art ends up with an empty picture.
        picture = {};
        const RleImage* art = lookup(FirstCursorArt + index);
        if (art == nullptr) {
            NoteMissingResource(ResourceKind::Cursor, FirstCursorArt + index);
        }
        if (art == nullptr || art->Width() > LargestCursorSide || art->Height() > LargestCursorSide) {
            continue;
        }
        DrawPicture(*art, picture);
        if (index < TintedArtCount && tint != 0) {
            Tint(picture.pictureA, tint);
        }
        if (use565) {
            ConvertTo565(picture.pictureA);
            ConvertTo565(picture.pictureB);
            picture.layout = PixelLayout::Rgb565;
        }
        widest = std::max(widest, picture.width);
        tallest = std::max(tallest, picture.height);
    }
    // The pitch is rounded up to a multiple of 4: a widest picture of 30 gives 32.
    state.saveUnderPitch = (std::max(widest, SmallestSaveUnderSide) + 3) & ~3;
    state.saveUnder.assign(static_cast<size_t>(state.saveUnderPitch) *
                               static_cast<size_t>(std::max(tallest, SmallestSaveUnderSide)),
                           0);
    state.layout565 = use565;
}
