/*
 * Fills strips of an image with repeated art and looks up the sounds of container windows. Both
 * tilers draw whole copies through a painter over the image's pixels and let its clip cut the last
 * one.
 */
#include "ui/panel_tiling.h"

#include "gfx/painter.h"
#include "resources/gump_art.h"
#include "resources/image16.h"

#include <algorithm>
#include <array>

namespace {

// False for art without a positive width and height: the tiling loops step by these and would not
// end on 0.
bool ArtSize(int32_t art, int32_t& width, int32_t& height) {
    return GetGumpArtSize(art, &width, &height) && width > 0 && height > 0;
}

// firstAndLast is inclusive, and a single art has both equal. The table's ranges do not overlap,
// so the order of its rows does not matter.
struct ContainerSounds {
    std::array<int32_t, 2> firstAndLast;
    int32_t opening, closing;
};

// One row per range of container arts.
constexpr ContainerSounds ContainerSoundTable[] = {
    {{60, 61}, 72, 88}, {{62, 62}, 47, 46},   {{72, 72}, 47, 46},   {{77, 77}, 47, 46},
    {{81, 81}, 47, 46}, {{260, 263}, 47, 46}, {{268, 270}, 47, 46}, {{63, 63}, 79, 88},
    {{65, 65}, 79, 88}, {{258, 258}, 79, 88}, {{264, 264}, 79, 88}, {{66, 68}, 45, 44},
    {{73, 76}, 45, 44}, {{78, 79}, 45, 44},   {{265, 267}, 45, 44}, {{10851, 10851}, 391, 457},
};

} // namespace

void TileGumpArtHorizontal(Image16& image, int32_t art, int32_t x, int32_t y, int32_t length) {
    int32_t width = 0, height = 0;
    if (!ArtSize(art, width, height)) {
        return;
    }
    Painter painter(image.View());
    // With art 30 wide, x 5 and length 70, copies start at 5, 35 and 65, and the clip ends the
    // last at 75.
    painter.SetClip({x, y, std::min(x + length, static_cast<int32_t>(image.width)), image.height});
    for (int32_t at = x; at < x + length; at += width) {
        DrawGumpArt(painter, Blit_Copy, art, at, y);
    }
}

void TileGumpArtVertical(Image16& image, int32_t art, int32_t x, int32_t y, int32_t length) {
    int32_t width = 0, height = 0;
    if (!ArtSize(art, width, height)) {
        return;
    }
    Painter painter(image.View());
    painter.SetClip({x, y, image.width, std::min(y + length, static_cast<int32_t>(image.height))});
    for (int32_t at = y; at < y + length; at += height) {
        DrawGumpArt(painter, Blit_Copy, art, x, at);
    }
}

int32_t GetContainerGumpSound(int32_t containerArt, bool opening) {
    // Art 61 gives 72 when opening and 88 when closing; 64 is in no row and gives 0.
    for (const ContainerSounds& row : ContainerSoundTable) {
        if (containerArt >= row.firstAndLast[0] && containerArt <= row.firstAndLast[1]) {
            return opening ? row.opening : row.closing;
        }
    }
    return 0;
}
