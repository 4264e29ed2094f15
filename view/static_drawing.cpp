/*
 * Places and paints objects that show a single art picture. ComputeStaticBounds turns a tile
 * position into a world pixel rectangle, and DrawStaticObject later paints at that rectangle's
 * corner, so bounds must be current before drawing. The draw gathers what affects the look (tint,
 * hidden state, highlight, range, censoring), lets ChooseStaticDrawing reduce it to mode bits and
 * a hue index, and maps the mode to a span routine.
 */
#include "view/static_drawing.h"

#include "core/call_hook.h"
#include "gfx/rle_image.h"

#include "resources/art_entries.h"
#include "resources/hues.h"
#include "resources/tile_data.h"
#include "settings/options.h"
#include "view/game_area_gump.h"
#include "view/house_customising.h"
#include "view/land_rasteriser.h"
#include "view/transparency_circle.h"
#include "view/world_view_frame.h"
#include "world/dynamic_object.h"
#include "world/placement_piece.h"
#include "world/player_mobile.h"
#include "world/static_object.h"
#include "world/update_range.h"
#include "world/world_model.h"
#include <algorithm>

namespace {

constexpr uint16_t GhostHue = 995;
// Already an index, not a hue number: it matches hue 54, since hue numbers are lowered by one.
constexpr int32_t HighlightHueIndex = 53;
constexpr uint32_t NeverDrawnFlag = 0x10000;
constexpr uint32_t NotDrawnMode = 4;
// A stack is its picture drawn twice, the second this far right and down; bounds and drawing must
// use the same value.
constexpr int32_t StackOffset = 5;

bool IsServerObject(const StaticObject& object) {
    return object.IsTransient();
}

bool IsPlayerGhost() {
    const PlayerMobile* player = ThePlayer();
    return player != nullptr && player->IsGhost();
}

// With RowKey this gives the isometric axes: one step in x moves 22 pixels right and 22 down, one
// step in y 22 left and 22 down.
int32_t ColumnKey(const WorldObject& object) {
    return object.x - object.y + TheWorldModel().terrain.mapWidth;
}

int32_t RowKey(const WorldObject& object) {
    return object.x + object.y;
}

// The picture the object shows: its art, or the flesh replacement when body parts are censored.
const RleImage* PictureOf(const StaticObject& object, bool censorFlesh) {
    if (censorFlesh && object.IsFlesh()) {
        return GetArtEntry(0x6127);
    }
    // The qualified call takes StaticObject's own art even if the object's class overrides GetArt.
    return object.StaticObject::GetArt();
}

} // namespace

bool IsNoDrawLandTile(uint16_t graphic) {
    return graphic == 1 || (graphic >= 8600 && graphic <= 8610) || graphic == 8612 || graphic == 8636;
}

// The whole mode word must match: any combination not listed, 0 included, is copied plainly.
SpanRoutine StaticPainterForMode(uint32_t mode) {
    switch (mode) {
    case 0x2:
    case 0x20002:
        return Blit_HueAll;
    case 0x8:
    case 0x40008:
        return Blit_Translucent75;
    case 0xA:
        return Blit_HueTranslucent75;
    case 0x10:
        return Blit_Darken;
    case 0x20008:
    case 0x60008:
        return Blit_Translucent25;
    case 0x40002:
    case 0x60002:
        return Blit_HueGrey;
    case 0x4000A:
        return Blit_HueGreyTranslucent75;
    default:
        return Blit_Copy;
    }
}

// Flags 0x40008 with hue 33 give mode 0x4000A and index 32. Grey drops the tile's bits, so the
// object is hued whole and opaque, while out of range uses the same hue but keeps them.
StaticDrawChoice ChooseStaticDrawing(uint32_t tileFlags, uint16_t hue, bool grey, bool highlighted,
                                     bool outOfRange, bool blood) {
    StaticDrawChoice choice;
    if ((tileFlags & NeverDrawnFlag) != 0 || hue > 60000) {
        return choice;
    }
    const uint16_t effective = (outOfRange || grey) ? GhostHue : hue;
    uint32_t mode = grey ? 0 : tileFlags & 0x60008;
    if (effective != 0 || highlighted) {
        mode |= 2;
    }
    // Blood is darkened only when no hue applies, and this replaces the other mode bits, the
    // highlight's included.
    if (effective == 0 && blood) {
        mode = 0x10;
    }
    // The hue keeps its flag bits after normalising; only the number indexes the table.
    choice.hueIndex = highlighted ? HighlightHueIndex : std::max((effective & 0x3FFF) - 1, 0);
    choice.mode = mode;
    choice.drawn = (mode & NotDrawnMode) == 0;
    return choice;
}

void ComputeStaticBounds(StaticObject& object) {
    const int32_t column = ColumnKey(object);
    const int32_t row = RowKey(object);
    // The picture sets the size, so the flesh option must agree with the one DrawStaticObject
    // reads from the pass, or the picture would not fit its bounds.
    if (const RleImage* picture = PictureOf(object, GetBoolOption(u"CensorFlesh"))) {
        const int32_t grow = object.IsStack() ? StackOffset : 0;
        const int32_t width = picture->Width() + grow;
        const int32_t height = picture->Height() + grow;
        // The picture stands on this line and is centred on the column. Column 100, row 50, z 5
        // and a 44 by 60 picture give bottom 1100 - 20 + 43 = 1123 and bounds (2178, 1063, 2222,
        // 1123).
        const int32_t bottom = row * 22 - 4 * object.z + 43;
        const int32_t left = column * 22 - width / 2;
        object.bounds = {left, bottom - height, left + width, bottom};
        return;
    }
    const int32_t top = row * 22 - 4 * object.z;
    object.bounds = {column * 22, top, column * 22 + 44, top + 44};
}

void DrawStaticObject(Painter& painter, StaticObject& object, const Rect& clip, uint32_t tileFlags) {
    if (IsNoDrawLandTile(object.displayedGraphic)) {
        return;
    }
    // Without a hook the tint is -1 and the object keeps its own hue; a tint of 0 or more replaces
    // it.
    const int32_t tint = CallHookOr(-1, &HouseCustomising::tintOf, object);
    const uint16_t hue = NormalizeHue(tint >= 0 ? static_cast<uint16_t>(tint) : object.hue);
    bool grey = false;
    bool highlighted = false;
    if (IsServerObject(object) && object.IsStaticObject()) {
        const auto& server = static_cast<const DynamicObject&>(object);
        grey = (server.statusFlags & ObjectStatus::Hidden) != 0;
        const PlayerMobile* player = ThePlayer();
        highlighted =
            player != nullptr && player->highlightSerial != 0 && player->highlightSerial == server.Serial();
    }
    highlighted = highlighted || IsHoveredObjectInView(&object);
    grey = grey || IsPlayerGhost();
    const RleImage* picture = PictureOf(object, CurrentPassOptions().censorFlesh);
    const bool stack = object.IsStack();
    // Tested before the missing picture case, so that an undrawn tile does not get the flat land
    // tile shown in place of missing art.
    if ((tileFlags & NeverDrawnFlag) != 0) {
        return;
    }
    const Point topLeft = ViewTopLeft();
    const int32_t x = object.bounds.left - topLeft.x;
    const int32_t y = object.bounds.top - topLeft.y;
    if (picture == nullptr) {
        if (grey) {
            DrawFlatLandTileGrey(painter, 0, x, y, clip);
        } else {
            DrawFlatLandTile(painter, 0, x, y, clip);
        }
        return;
    }
    const bool outOfRange = IsColorOutOfRange() && !object.IsInUpdateRange();
    const bool blood = CurrentPassOptions().censorBlood && object.IsBlood();
    const StaticDrawChoice choice = ChooseStaticDrawing(tileFlags, hue, grey, highlighted, outOfRange, blood);
    if (!choice.drawn) {
        return;
    }
    const Rect previousClip = painter.Clip();
    // The painter's clip is narrowed only for this object and put back at the end; a return added
    // in between would have to restore it too.
    painter.SetClip(Intersect(clip, previousClip));
    painter.SetHue(choice.hueIndex);
    const SpanRoutine routine = StaticPainterForMode(choice.mode);
    if (CurrentPassOptions().seeThroughCircle && IsInSeeThroughCircle(object)) {
        DrawRleThroughCircle(painter, routine, picture, x, y);
        if (stack) {
            DrawRleThroughCircle(painter, routine, picture, x + StackOffset, y + StackOffset);
        }
    } else {
        painter.DrawRle(routine, picture, x, y);
        if (stack) {
            painter.DrawRle(routine, picture, x + StackOffset, y + StackOffset);
        }
    }
    painter.SetClip(previousClip);
}

void DrawPlacementPiece(Painter& painter, StaticObject& piece, const Rect& clip) {
    const uint32_t flags = piece.GetTileFlags();
    const bool translucent =
        piece.IsPlacementPiece() && static_cast<const PlacementPiece&>(piece).drawFlag != 0;
    // An opaque piece passes no flags at all, so its tile's own translucency and never-drawn bits
    // do not count.
    DrawStaticObject(painter, piece, clip, translucent ? flags | 0x8 : 0);
}

void GetItemOverheadAnchor(const DynamicObject& object, int32_t& x, int32_t& y) {
    const Rect& r = object.bounds;
    // Plain division rounds toward zero; this rounds down, so -3 gives -2 rather than -1.
    const auto half = [](int32_t value) { return value >= 0 ? value / 2 : -((-value + 1) / 2); };
    x = r.left + half(r.right - r.left);
    y = r.top + half(r.bottom - r.top);
}
