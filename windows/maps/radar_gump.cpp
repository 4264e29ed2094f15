/*
 * Builds and shows the minimap. Rebuild() colours one pixel per map cell into flat_ and notes its
 * height in heights_, lays statics and multi pieces over the land through Plot(), then calls
 * Compose() to turn the result diagonally into the masked hole of the frame art. Tick() asks for a
 * rebuild at intervals, and BlinkPlayer() toggles the centre dot directly on the composed picture.
 * The mouse handlers share click_ and clickState_ to tell a drag from a double click. The window
 * list links to the radar from construction until OnClosing().
 */
#include "windows/maps/radar_gump.h"

#include "core/call_hook.h"
#include "core/ticks.h"
#include "display/cursor.h"
#include "display/display_geometry.h"
#include "display/screen_buffer.h"
#include "gfx/painter.h"
#include "gfx/pixel_layout.h"
#include "gfx/span_painters.h"
#include "platform/display.h"
#include "resources/data_file.h"
#include "resources/def_tables.h"
#include "resources/gump_art.h"
#include "resources/hue_table.h"
#include "ui/gump_ids.h"
#include "ui/gump_manager.h"
#include "ui/mouse_capture.h"
#include "ui/window_list_state.h"
#include "view/static_drawing.h"
#include "view/world_view_frame.h"
#include "windows/desktop/play_windows.h"
#include "world/map_blocks.h"
#include "world/mobile.h"
#include "world/static_object.h"
#include "world/terrain_window.h"
#include "world/world_model.h"
#include "world/world_view_requests.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr uint16_t MinimisedColour = 0x1414;
constexpr int32_t MinimisedWidth = 40, MinimisedHeight = 20;
// One step in each of red, green and blue, packed for either layout. Compose() fills just the
// pixels of this colour, so the constant must match the frame art after conversion.
constexpr uint16_t MaskColour555 = 0x0421, MaskColour565 = 0x0841;
// A land tile with this id takes the colour of the cell before it.
constexpr uint16_t RepeatPreviousTile = 2;
constexpr uint16_t StaticColourBase = 0x4000;
// Counted in cells despite the name: it is compared with blockX * 8.
constexpr int32_t NonWrappingBlocksFrom = 5120;
// The pixels of the window that a drag must leave inside the game area, across and down.
constexpr int32_t KeepOnScreen = 160;

// Rounds toward minus infinity, where plain division rounds toward zero: FloorDiv(-1, 8) is -1,
// not 0. The divisor must be positive.
int32_t FloorDiv(int32_t value, int32_t divisor) {
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

// Wraps a negative coordinate to the far side of the map: -3 with a modulus of 5120 gives 5117.
int32_t PositiveModulo(int32_t value, int32_t modulus) {
    const int32_t rest = value % modulus;
    return rest < 0 ? rest + modulus : rest;
}

// Find() is asked first so that an id without an entry, or a missing table, gives the id back
// unchanged.
uint16_t ReplacedByArtTable(uint16_t id) {
    const DefTable* table = DefTables::Get(DefTableSlot::Art);
    return table != nullptr && table->Find(id) != nullptr ? table->Lookup(id, 0) : id;
}

} // namespace

std::vector<uint16_t> LoadRadarColours() {
    std::vector<uint16_t> colours(RadarColourCount, 0);
    std::FILE* file = DataFile::Open("radarcol.mul", "rb", DataFileLimits::Table);
    if (file == nullptr) {
        return colours;
    }
    std::vector<uint8_t> bytes(RadarColourCount * 2, 0);
    const size_t read = DataFile::Read(bytes.data(), 1, bytes.size(), file);
    DataFile::Close(file);
    // Each colour is two bytes, low byte first: 0x34, 0x12 gives 0x1234. An odd last byte is
    // dropped by read / 2.
    for (size_t i = 0; i < read / 2; ++i) {
        colours[i] = static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    return colours;
}

// Works on the three 5-bit channels apart. Light 0 keeps them as they are, 16 halves them, and 31
// brings even a full channel to 31 * 1 / 32 = 0, leaving just the low bit.
uint16_t DarkenRadarColour(uint16_t colour, int32_t light, bool use565) {
    // Pure white is lowered to 30 in each channel before the light is applied.
    if (colour == 0x7FFF) {
        colour = 243 / 8 << 10 | 243 / 8 << 5 | 243 / 8;
    }
    const int32_t level = std::clamp(light, 0, 31);
    const auto scale = [level](uint32_t channel) { return channel * static_cast<uint32_t>(32 - level) / 32; };
    const uint32_t red = scale((colour >> 10) & 0x1F), green = scale((colour >> 5) & 0x1F),
                   blue = scale(colour & 0x1F);
    // In 565 the 5-bit green goes into the upper five of its six bits, hence the shift by 6.
    const uint32_t packed = use565 ? (red << 11 | green << 6 | blue) : (red << 10 | green << 5 | blue);
    return static_cast<uint16_t>(packed | 1);
}

// The order matters: the mask, the cell sizes, flat_, heights_ and the colour table must all be
// set before Rebuild() at the end reads them.
RadarGump::RadarGump(int32_t x, int32_t y, int32_t gumpId) : Gump(x, y, nullptr, 2, 0, 0) {
    AddKind(GumpKind::RadarGump);
    AddKind(GumpKind::KeptByServerClose);
    SetTypeName("radar gump");
    SetArtId(gumpId);
    use565_ = ScreenBuffer().layout == PixelLayout::Rgb565;
    mask_ = use565_ ? MaskColour565 : MaskColour555;
    TheWindowList().TheRadarGump = this;
    int32_t width = 0, height = 0;
    GetGumpArtSize(gumpId, &width, &height);
    SetBounds(x, y, width, height);
    // The stride must also hold the minimised picture, which may be wider than the frame art.
    SetRowStride(std::max(width, MinimisedWidth));
    SetMinimisedSize(MinimisedWidth, MinimisedHeight);
    // Half the art's size in cells is enough, because Compose() spreads each row and column step
    // over both axes.
    cellWidth_ = width / 2;
    cellHeight_ = height / 2;
    flat_ = Image16(static_cast<uint16_t>(cellWidth_), static_cast<uint16_t>(cellHeight_));
    heights_.assign(static_cast<size_t>(cellWidth_) * static_cast<size_t>(cellHeight_), 0);
    if (Image16* minimised = CreateLayerPicture(1)) {
        std::fill(minimised->pixels.begin(), minimised->pixels.end(), MinimisedColour);
    }
    // Rebuild() returns before Compose() when there is no player yet, so the frame is drawn here
    // to have something to show.
    if (Image16* display = CreateLayerPicture(0)) {
        Painter painter(display->View());
        DrawGumpArt(painter, Blit_CopyKeyed, gumpId, 0, 0);
    }
    colours_ = LoadRadarColours();
    Rebuild(true);
}

// Covers a window destroyed without being closed; after a normal close the link is already gone
// and this does nothing.
RadarGump::~RadarGump() {
    OnClosing();
}

void RadarGump::OnClosing() {
    // A newer radar may have taken over the link in its constructor, so an older one must not
    // clear it.
    if (TheWindowList().TheRadarGump.Get() == this) {
        TheWindowList().TheRadarGump = nullptr;
    }
}

// Draws one static or multi piece over the land, given in world cells with x0, y0 as the top left
// cell of the picture. Pieces outside the picture are dropped. The highest piece wins, and at
// equal height the later one, so a static level with the ground covers it.
void RadarGump::Plot(int32_t x, int32_t y, int32_t x0, int32_t y0, int8_t z, uint16_t graphic, uint16_t hue,
                     int32_t light) {
    if (x < x0 || y < y0 || x >= x0 + cellWidth_ || y >= y0 + cellHeight_) {
        return;
    }
    const size_t index =
        static_cast<size_t>(y - y0) * static_cast<size_t>(cellWidth_) + static_cast<size_t>(x - x0);
    // Shifts the signed height into 0 to 255 so that unsigned bytes compare in the right order:
    // -128 becomes 0, -5 becomes 123 and 127 becomes 255.
    const auto height = static_cast<uint8_t>(z + 128);
    // Added as size_t so that a graphic of 0xC000 or more runs past the table and is rejected
    // below instead of wrapping round to a land colour.
    const size_t colourIndex = size_t{StaticColourBase} + graphic;
    if (height < heights_[index] || colourIndex >= colours_.size()) {
        return;
    }
    heights_[index] = height;
    uint16_t colour = colours_[colourIndex];
    // A hue past the table leaves the colour as the table gives it.
    if (hue != 0 && hue - 1 < HueEntryCount) {
        // Hues count from 1, so hue 1 is entry 0. The colour's red channel, 0 to 31, serves as the
        // brightness that picks one of the hue's shades.
        colour = HueTable()[static_cast<size_t>(hue - 1)].colours[(colour >> 10) & 0x1F];
    }
    flat_.pixels[index] = DarkenRadarColour(colour, light, use565_);
}

// Land is written first for every cell, because Plot() compares against the heights left by that
// pass. Without a player or a usable size it keeps the old picture.
void RadarGump::Rebuild(bool force) {
    const PlayerMobile* player = ThePlayer();
    if (player == nullptr || cellWidth_ <= 0 || cellHeight_ <= 0) {
        return;
    }
    const TerrainState& terrain = TheWorldModel().terrain;
    const std::array<int32_t, 4> state{player->x, player->y, CallHook(&WorldViewRequests::globalLightLevel),
                                       terrain.facet};
    // Returning here leaves lastRebuild_ alone, so once the interval has passed, each Tick() tests
    // the state again until something changes.
    if (!force && state == lastState_) {
        return;
    }
    lastState_ = state;
    // Puts the player in the middle: with 100 cells across and the player at x 1000, the columns
    // run from 950 to 1049.
    const int32_t x0 = player->x - cellWidth_ / 2;
    const int32_t y0 = player->y - cellHeight_ / 2;
    // Past the wrapping part of the map the coordinates are not wrapped, and cells outside that
    // region show as mask.
    const bool beyond = player->x >= terrain.wrapWidth;
    // A ghost sees the map undarkened; otherwise the player's own light is taken off the global
    // darkness, down to 0.
    const int32_t light =
        player->IsGhost()
            ? 0
            : std::max(0, CallHook(&WorldViewRequests::globalLightLevel) - player->personalLight);

    // These carry over from cell to cell and from the end of one row to the start of the next.
    // They start as mask, so a repeat tile in the very first cell shows as mask.
    uint16_t previousTile = 0;
    int8_t previousZ = 0;
    uint16_t previousColour = mask_;
    bool previousIsMask = true;
    for (int32_t row = 0; row < cellHeight_; ++row) {
        for (int32_t column = 0; column < cellWidth_; ++column) {
            int32_t x = x0 + column, y = y0 + row;
            bool outside = false;
            if (beyond) {
                outside = x < terrain.wrapWidth || x >= terrain.mapWidth || y < 0 || y >= terrain.mapHeight;
            } else if (terrain.wrapWidth > 0 && terrain.wrapHeight > 0) {
                x = PositiveModulo(x, terrain.wrapWidth);
                y = PositiveModulo(y, terrain.wrapHeight);
            } else {
                outside = true;
            }
            uint16_t tile = previousTile;
            int8_t z = previousZ;
            if (!outside) {
                // Blocks are 8 by 8 cells and numbered down each column first: with 512 blocks
                // down, cell 1000, 2000 lies in block 125 * 512 + 250 = 64250. If the block is not
                // there, the cell keeps the previous tile and height.
                if (const uint8_t* block = GetMapBlock((x / 8) * terrain.blocksDown + y / 8)) {
                    const MapCell cell = ReadMapCell(block, x, y);
                    tile = ReplacedByArtTable(cell.graphic);
                    z = cell.z;
                }
            }
            previousTile = tile;
            previousZ = z;
            bool isMask = false;
            uint16_t colour = 0;
            // An id from 0x4000 up would read a static's colour from the table, so such a cell is
            // masked instead.
            if (outside || (tile != RepeatPreviousTile && tile >= StaticColourBase)) {
                isMask = true;
            } else if (tile == RepeatPreviousTile) {
                isMask = previousIsMask;
                colour = previousColour;
            } else {
                colour = colours_[tile];
            }
            previousIsMask = isMask;
            previousColour = colour;
            const size_t index =
                static_cast<size_t>(row) * static_cast<size_t>(cellWidth_) + static_cast<size_t>(column);
            // The mask is stored undarkened, so that Compose() copies exactly the colour it looks
            // for.
            flat_.pixels[index] = isMask ? mask_ : DarkenRadarColour(colour, light, use565_);
            heights_[index] = static_cast<uint8_t>(z + 128);
        }
    }

    const int32_t firstBlockX = std::max(0, FloorDiv(x0, 8));
    const int32_t firstBlockY = std::max(0, FloorDiv(y0, 8));
    const int32_t lastBlockX = std::min(firstBlockX + cellWidth_ / 8, terrain.blocksAcross - 1);
    const int32_t lastBlockY = std::min(firstBlockY + cellHeight_ / 8, terrain.blocksDown - 1);
    for (int32_t blockX = firstBlockX; blockX <= lastBlockX; ++blockX) {
        // Statics of the wrapping part show only there, and those past it only beyond it.
        if ((blockX * 8 < NonWrappingBlocksFrom) == beyond) {
            continue;
        }
        for (int32_t blockY = firstBlockY; blockY <= lastBlockY; ++blockY) {
            const std::span<const uint8_t> records = GetStaticsBlock(blockX * terrain.blocksDown + blockY);
            for (size_t at = 0; at + StaticsRecordBytes <= records.size(); at += StaticsRecordBytes) {
                const StaticsRecord record = ReadStaticsRecord(records.data() + at);
                // The art table is asked for statics at graphic + 0x4000, the offset the colour
                // table uses too.
                const uint16_t shown =
                    ReplacedByArtTable(static_cast<uint16_t>(record.graphic + StaticColourBase));
                if (IsNoDrawLandTile(static_cast<uint16_t>(shown - StaticColourBase))) {
                    continue;
                }
                Plot(blockX * 8 + record.x, blockY * 8 + record.y, x0, y0, record.z, record.graphic,
                     record.hue, light);
            }
        }
    }
    // Multi pieces come last, so they cover a static of the same height.
    for (const StaticObject& piece : TheWorldModel().multiComponentObjects) {
        Plot(piece.x, piece.y, x0, y0, static_cast<int8_t>(piece.z), piece.graphic, piece.hue, light);
    }
    lastRebuild_ = CurrentTick();
    Compose();
}

// Starts again from the frame art and fills its mask-coloured pixels from flat_. A step along a
// row moves one pixel right and down, and a step to the next row one pixel left and down. With a
// width of 200, row 50, column 50 lands at x 99, y 100 and 101.
void RadarGump::Compose() {
    Image16* display = LayerPicture(0);
    if (display == nullptr) {
        return;
    }
    std::fill(display->pixels.begin(), display->pixels.end(), 0);
    {
        Painter painter(display->View());
        DrawGumpArt(painter, Blit_CopyKeyed, ArtId(), 0, 0);
    }
    const int32_t width = Width(), height = Height();
    const int32_t startX = width / 2 - 1;
    int32_t diagonals = 0;
    for (int32_t row = 0; row < cellHeight_ && diagonals < height; ++row) {
        // Each row is written twice, one pixel apart, so the turned picture has no holes.
        for (int32_t copy = 0; copy < 2 && diagonals < height; ++copy, ++diagonals) {
            const int32_t x = startX - row, y = row + copy;
            for (int32_t column = 1; column < cellWidth_; ++column) {
                const int32_t px = x + column, py = y + column;
                // Both px and py grow with the column, so past the right or bottom edge the rest
                // of the row is outside too, while a negative start may still come into view.
                if (px >= width || py >= height) {
                    break;
                }
                if (px < 0 || py < 0) {
                    continue;
                }
                uint16_t& pixel =
                    display->pixels[static_cast<size_t>(py) * display->width + static_cast<size_t>(px)];
                // Testing for the mask keeps the frame's border and ornaments from being painted
                // over.
                if (pixel == mask_) {
                    pixel = flat_.pixels[static_cast<size_t>(row) * static_cast<size_t>(cellWidth_) +
                                         static_cast<size_t>(column)];
                }
            }
        }
    }
    // The picture under the dot is new, so the dot shows at once.
    savedCentre_ = 0;
    // Any count of 4 or more makes the call below act at once.
    blink_ = 100;
    BlinkPlayer();
}

// Acts on every fifth call, switching between the white dot and the saved pixel. A savedCentre_ of
// 0 means that the dot is not showing.
void RadarGump::BlinkPlayer() {
    if (++blink_ < 5) {
        return;
    }
    blink_ = 0;
    Image16* display = LayerPicture(0);
    const int32_t x = Width() / 2, y = Height() / 2;
    if (display == nullptr || x >= display->width || y >= display->height) {
        return;
    }
    uint16_t& centre = display->pixels[static_cast<size_t>(y) * display->width + static_cast<size_t>(x)];
    if (savedCentre_ == 0) {
        savedCentre_ = centre;
        centre = use565_ ? 0xFFFF : 0x7FFF;
    } else {
        centre = savedCentre_;
        savedCentre_ = 0;
    }
}

void RadarGump::Tick() {
    if (ElapsedTicks(CurrentTick(), lastRebuild_) >= RebuildInterval) {
        Rebuild(false);
    }
}

void RadarGump::Draw(Painter& painter) {
    if (!IsVisible()) {
        return;
    }
    const Image16* picture = LayerPicture(IsMinimised() ? 1 : 0);
    if (picture == nullptr) {
        return;
    }
    const Rect screen = ScreenRect();
    painter.DrawBitmap(Blit_CopyKeyed, picture->View().Area({0, 0, ShownWidth(), ShownHeight()}), screen.left,
                       screen.top);
}

// Pixels of value 0 are transparent, so clicks beside the frame's outline do not hit this window.
bool RadarGump::HitTest(int32_t x, int32_t y) const {
    const Image16* picture = LayerPicture(IsMinimised() ? 1 : 0);
    return picture != nullptr && x < ShownWidth() && y < ShownHeight() && picture->PixelAt(x, y) != 0;
}

// clickState_ counts presses: 1 after the first, 2 after the second. The press position is kept
// because OnMouseDrag() moves the window relative to it.
void RadarGump::OnLButtonDown(int32_t x, int32_t y) {
    BringToFront(false);
    if (clickState_ == 1) {
        clickState_ = 2;
    } else {
        clickState_ = 1;
        click_.pressTime = CurrentTick();
    }
    click_.pressed = true;
    click_.pressX = x;
    click_.pressY = y;
}

void RadarGump::OnMouseDrag(int32_t x, int32_t y) {
    RestoreDefaultCursor(0);
    if (!click_.pressed) {
        return;
    }
    // The threshold decides just whether the release counts as a drag; the window follows the
    // mouse from the first movement.
    if (GumpSlots::MovedPastDragThreshold(click_, x, y)) {
        click_.dragging = true;
    }
    // For a 200 pixel wide window in a 640 pixel game area, left stays from -40 to 480. The inner
    // max keeps the upper limit from falling below the lower one, which std::clamp requires.
    const int32_t left =
        std::clamp(Left() + x - click_.pressX, KeepOnScreen - Width(),
                   std::max(KeepOnScreen - Width(), TheDisplayGeometry().GameAreaSize.width - KeepOnScreen));
    const int32_t top = std::clamp(
        Top() + y - click_.pressY, KeepOnScreen - Height(),
        std::max(KeepOnScreen - Height(), TheDisplayGeometry().GameAreaSize.height - KeepOnScreen));
    MoveTo(left, top, false);
}

// A button held longer than the double-click time is treated as a drag, so its release neither
// counts as a click nor opens the large form.
void RadarGump::OnIdle() {
    if (clickState_ == 1 && click_.pressed &&
        ElapsedTicks(CurrentTick(), click_.pressTime) > platform::TheDisplay().DoubleClickTimeMs()) {
        clickState_ = 0;
        click_.dragging = true;
    }
}

void RadarGump::OnLButtonUp(int32_t, int32_t) {
    click_.pressed = false;
    ReleaseMouseCapture(this);
    // The end of a drag also forgets an earlier press, so the next press counts as a first one.
    if (click_.dragging) {
        click_.dragging = false;
        clickState_ = 0;
        return;
    }
    if (clickState_ == 2) {
        // Reset before the call below, since that call closes this window and no member may be
        // used after it.
        clickState_ = 0;
        // The other frame takes this one's place; this window is closed by it.
        OpenGumpById(nullptr, RadarLargeGumpId);
    }
}

void RadarGump::OnRButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
    Close();
}

void DeleteRadarGump() {
    if (Gump* radar = TheWindowList().TheRadarGump.Get()) {
        radar->Close();
    }
}

// Forced, because the changes reported here do not show in the state that Rebuild() compares.
void RebuildRadarAroundPlayer() {
    if (auto* radar = gump_cast<RadarGump>(TheWindowList().TheRadarGump.Get())) {
        radar->Rebuild(true);
    }
}
