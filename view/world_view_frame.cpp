/*
 * Keeps the picture of the world in a screen buffer used as a ring and repaints what has changed.
 * View pixel (x, y) lies at ring start + y * width + x, modulo the buffer's size, so scrolling
 * moves the start and repaints the exposed strips instead of copying pixels. Changes arrive as
 * rectangles that are clipped, split where the ring wraps and stored without overlap;
 * RenderWorldView then gathers the visible objects, draws and lights each piece and empties the
 * list. A pending full redraw or a running death fade turns new rectangles away, so the order in
 * which those states are set and cleared matters.
 */
#include "view/world_view_frame.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "display/cursor.h"
#include "display/display_geometry.h"
#include "display/screen_buffer.h"
#include "net/connection_registry.h"
#include "net/game_requests.h"
#include "resources/anim_info.h"
#include "resources/data_file.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "ui/gump_hit_test.h"
#include "ui/gump_manager.h"
#include "view/death_fade_halfway.h"
#include "view/game_area_gump.h"
#include "view/game_screen_services.h"
#include "view/lighting_passes.h"
#include "view/object_picking.h"
#include "view/ordered_object_index.h"
#include "view/world_grid_view.h"
#include "view/world_object_drawing.h"
#include "view/world_view_services.h"
#include "world/house_designer_requests.h"
#include "world/placement_preview.h"
#include "world/play_state.h"
#include "world/world_grid.h"
#include "world/world_model.h"
#include "world/world_object.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// While the whole view is to be drawn again, or fades out, no rectangle needs noting.
bool NotesNoRectangle(const WorldViewFrameState& frame) {
    return frame.FullRedrawPending || frame.DeathFadeCounter != 0;
}

// The ring's sizes: the screen buffer's, or the view's before the buffer exists.
int32_t RingWidth() {
    const ScreenBufferState& buffer = ReadScreenBuffer();
    return buffer.Exists() ? buffer.width : TheWorldViewFrame().viewWidth;
}

int32_t RingHeight() {
    const ScreenBufferState& buffer = ReadScreenBuffer();
    return buffer.Exists() ? buffer.height : TheWorldViewFrame().viewHeight;
}

int64_t RingSize() {
    return int64_t{RingWidth()} * RingHeight();
}

Rect ViewArea() {
    const WorldViewFrameState& frame = TheWorldViewFrame();
    return {0, 0, frame.viewWidth, frame.viewHeight};
}

bool Overlaps(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Keeps the stored rectangles free of overlap by adding just the parts of the new one that lie
// outside the first stored one it meets; each part is then tested against the whole list in turn.
// With {10,10,20,20} stored, adding {5,5,15,15} stores {5,10,10,15} and {5,5,15,10}.
void AddDirtyRect(const Rect& rect) {
    WorldViewFrameState& frame = TheWorldViewFrame();
    if (frame.FullRedrawPending || rect.IsEmpty() || !Overlaps(rect, ViewArea())) {
        return;
    }
    const size_t capacity =
        frame.LargeDirtyCapacity ? WorldViewFrameState::LargeCapacity : WorldViewFrameState::DirtyCapacity;
    // A full list gives way to one redraw of the whole view; once that is pending, the remaining
    // parts of a recursive add are dropped.
    if (frame.DirtyRectList.size() >= capacity) {
        RequestWorldViewFullRedraw();
        return;
    }
    for (size_t i = 0; i < frame.DirtyRectList.size(); ++i) {
        // A copy: the recursive adds may grow the list under it.
        const Rect stored = frame.DirtyRectList[i];
        if (!Overlaps(rect, stored)) {
            continue;
        }
        const int32_t top = std::max(rect.top, stored.top);
        const int32_t bottom = std::min(rect.bottom, stored.bottom);
        if (rect.left < stored.left) {
            AddDirtyRect({rect.left, top, stored.left, bottom});
        }
        if (stored.right < rect.right) {
            AddDirtyRect({stored.right, top, rect.right, bottom});
        }
        if (rect.top < stored.top) {
            AddDirtyRect({rect.left, rect.top, rect.right, stored.top});
        }
        if (stored.bottom < rect.bottom) {
            AddDirtyRect({rect.left, stored.bottom, rect.right, rect.bottom});
        }
        return;
    }
    frame.DirtyRectList.push_back(rect);
}

// The pieces of a view rectangle on either side of the ring's wrap point, each a plain rectangle
// of the buffer.
std::array<Rect, 4> SplitAtWrap(const Rect& rect, size_t& count) {
    const int64_t width = RingWidth();
    // The wrap is the view offset whose pixel sits at buffer index 0. In a 640 x 480 buffer with
    // ring start 1000 it is 306200, which is column 280 of row 478.
    const int64_t wrap = RingSize() - TheDisplayGeometry().ScreenRingStart;
    const int64_t first = int64_t{rect.top} * width + rect.left;
    const int64_t last = int64_t{rect.bottom - 1} * width + rect.right - 1;
    std::array<Rect, 4> pieces{};
    if ((first < wrap) == (last < wrap)) {
        pieces[0] = rect;
        count = 1;
        return pieces;
    }
    const auto column = static_cast<int32_t>(wrap % width);
    const auto row = static_cast<int32_t>(wrap / width);
    // In that example the whole view splits into {0,0,280,479} and {280,0,640,478} before the
    // wrap, and {280,478,640,480} and {0,479,280,480} after it.
    if (rect.left < column && column < rect.right) {
        pieces = {Rect{rect.left, rect.top, column, row + 1}, Rect{column, rect.top, rect.right, row},
                  Rect{column, row, rect.right, rect.bottom}, Rect{rect.left, row + 1, column, rect.bottom}};
        count = 4;
        return pieces;
    }
    // The wrap column does not cut the rectangle, so one cut between rows will do. The wrap's own
    // row goes below the cut when the rectangle starts at or right of that column, and above it
    // otherwise.
    const int32_t splitRow = column <= rect.left ? row : row + 1;
    pieces[0] = {rect.left, rect.top, rect.right, splitRow};
    pieces[1] = {rect.left, splitRow, rect.right, rect.bottom};
    count = 2;
    return pieces;
}

// Sets view pixels x0 .. x1 - 1 of view row y to 0 through the ring.
void ClearViewRowSpan(int32_t y, int32_t x0, int32_t x1) {
    ScreenBufferState& buffer = ScreenBuffer();
    if (!buffer.Exists() || x1 <= x0) {
        return;
    }
    const int64_t size = buffer.PixelCount();
    int64_t start = (TheDisplayGeometry().ScreenRingStart + int64_t{y} * buffer.width + x0) % size;
    int64_t count = x1 - x0;
    // A span that runs over the buffer's end goes on at index 0: from 307190 in a buffer of
    // 307200, 22 pixels become 10 and 12.
    while (count > 0) {
        const int64_t piece = std::min(count, size - start);
        std::fill_n(buffer.pixels.begin() + start, piece, uint16_t{0});
        count -= piece;
        start = 0;
    }
}

void ClearViewBlock(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    for (int32_t y = y0; y < y1; ++y) {
        ClearViewRowSpan(y, x0, x1);
    }
}

void StoreRingStart(int64_t start) {
    const int64_t size = std::max<int64_t>(RingSize(), 1);
    // The double modulo brings a negative start back into the ring: -22 in a 640 x 480 buffer
    // becomes 307178, column 618 of row 479.
    TheDisplayGeometry().ScreenRingStart = static_cast<int32_t>(((start % size) + size) % size);
    WorldViewFrameState& frame = TheWorldViewFrame();
    frame.ringColumn = TheDisplayGeometry().ScreenRingStart % RingWidth();
    frame.ringRow = TheDisplayGeometry().ScreenRingStart / RingWidth();
}

} // namespace

WorldViewFrameState::WorldViewFrameState() {
    DirtyRectList.reserve(LargeCapacity);
}

// The palette is carried over, since it comes from a file through LoadPalette and not from the
// state's defaults.
void WorldViewFrameState::Reset() {
    const std::array<uint8_t, 768> keptPalette = palette;
    *this = WorldViewFrameState();
    palette = keptPalette;
}

WorldViewFrameState& TheWorldViewFrame() {
    return ContextObject<WorldViewFrameState>();
}

int32_t GetViewHalfWidth() {
    return TheWorldViewFrame().viewWidth / 2;
}

int32_t GetViewHalfHeight() {
    return TheWorldViewFrame().viewHeight / 2;
}

Point ViewTopLeft() {
    const WalkQueue& walk = TheWorldModel().walk;
    return {walk.anchorX, walk.anchorY};
}

void SetViewSize(int width, int height) {
    WorldViewFrameState& frame = TheWorldViewFrame();
    // Two sizes exist: 800 x 600 when asked for exactly, and 640 x 480 for everything else, 1024 x
    // 768 included.
    const bool large = width == 800 && height == 600;
    frame.viewWidth = large ? 800 : 640;
    frame.viewHeight = large ? 600 : 480;
    CreateGumpDrawingContext();
}

// One step in map x moves 22 pixels right and 22 down, one step in map y 22 left and 22 down. With
// mapWidth 100 and the view's corner at (0, 0), tile (10, 4) gives sx 2332 and sy 328.
void WorldToScreen(int32_t x, int32_t y, int32_t& sx, int32_t& sy) {
    const Point topLeft = ViewTopLeft();
    sx = (TheWorldModel().terrain.mapWidth + x - y) * 22 - topLeft.x;
    sy = (x + y) * 22 - topLeft.y + 20;
}

// Channels are clamped and cut to 5 bits; in the 5-6-5 layout green fills the upper five of its
// six bits. (255, 128, 0) becomes 0x7E00 in 5-5-5 and 0xFC00 in 5-6-5.
uint16_t MakePixel(int32_t r, int32_t g, int32_t b) {
    const auto channel = [](int32_t value) { return static_cast<uint32_t>(std::clamp(value, 0, 255) / 8); };
    if (ReadScreenBuffer().layout == PixelLayout::Rgb565) {
        return static_cast<uint16_t>(channel(r) << 11 | channel(g) << 6 | channel(b));
    }
    return static_cast<uint16_t>(channel(r) << 10 | channel(g) << 5 | channel(b));
}

// A tie goes to the second diagonal: corners {0, 5, 0, 5} give true, while {0, 4, 10, 3} compare 1
// with 10 and give false.
bool IsSecondDiagonalSteeper(const std::array<int32_t, 4>& corners) {
    return std::abs(corners[1] - corners[3]) >= std::abs(corners[0] - corners[2]);
}

void InvalidateViewRect(const Rect& rect) {
    const WorldViewFrameState& frame = TheWorldViewFrame();
    if (NotesNoRectangle(frame) || !Overlaps(rect, ViewArea())) {
        return;
    }
    const Rect clipped = Intersect(rect, ViewArea());
    size_t count = 0;
    const std::array<Rect, 4> pieces = SplitAtWrap(clipped, count);
    for (size_t i = 0; i < count; ++i) {
        AddDirtyRect(pieces[i]);
    }
}

void RequestWorldViewFullRedraw() {
    WorldViewFrameState& frame = TheWorldViewFrame();
    if (frame.FullRedrawPending || frame.DeathFadeCounter != 0 || !ReadScreenBuffer().Exists()) {
        return;
    }
    // The start goes to 0 first, so that the view does not cross the wrap and is stored as one
    // rectangle. The pending flag is set after that, because InvalidateViewRect stores nothing
    // while it is up.
    StoreRingStart(0);
    frame.DirtyRectList.clear();
    InvalidateViewRect(ViewArea());
    frame.FullRedrawPending = true;
    ClearWorldBuffer();
}

void ResetWorldViewBackground() {
    // A flag still up would make the request return at once.
    TheWorldViewFrame().FullRedrawPending = false;
    RequestWorldViewFullRedraw();
}

void ScrollWorldView(int32_t dx, int32_t dy) {
    WorldViewFrameState& frame = TheWorldViewFrame();
    if (frame.FullRedrawPending || (dx == 0 && dy == 0)) {
        return;
    }
    const int32_t width = frame.viewWidth;
    const int32_t height = frame.viewHeight;
    const int32_t stripWidth = std::min(std::abs(dx), width);
    const int32_t stripHeight = std::min(std::abs(dy), height);
    // The strips are cleared before the start moves: when the picture goes down, the old bottom
    // rows turn into the new top rows, and when it goes right, the old right edge turns into the
    // new left one.
    if (dy > 0) {
        ClearViewBlock(0, height - stripHeight, width, height);
    } else if (dy < 0) {
        ClearViewBlock(0, 0, width, stripHeight);
    }
    if (dx > 0) {
        ClearViewBlock(width - stripWidth, 0, width, height);
    } else if (dx < 0) {
        ClearViewBlock(0, 0, stripWidth, height);
    }
    StoreRingStart(int64_t{TheDisplayGeometry().ScreenRingStart} - dx - int64_t{dy} * RingWidth());
    // From here on the new view's coordinates count, so the stored rectangles shift with the
    // picture before the exposed strips are added.
    std::vector<Rect>& list = frame.DirtyRectList;
    for (Rect& rect : list) {
        rect = Intersect(rect.Translated(dx, dy), ViewArea());
    }
    std::erase_if(list, [](const Rect& rect) { return rect.IsEmpty(); });
    // The horizontal strip leaves out the columns the vertical one covers: dx 22 and dy -22 at 640
    // x 480 give {0,0,22,480} and {22,458,640,480}.
    int32_t x0 = 0;
    int32_t x1 = width;
    if (dx > 0) {
        InvalidateViewRect({0, 0, stripWidth, height});
        x0 = stripWidth;
    } else if (dx < 0) {
        InvalidateViewRect({width - stripWidth, 0, width, height});
        x1 = width - stripWidth;
    }
    if (dy > 0) {
        InvalidateViewRect({x0, 0, x1, stripHeight});
    } else if (dy < 0) {
        InvalidateViewRect({x0, height - stripHeight, x1, height});
    }
}

void InvalidateWorldViewObject(WorldObject* object) {
    if (object == nullptr || !object->inCell || NotesNoRectangle(TheWorldViewFrame())) {
        return;
    }
    const Point topLeft = ViewTopLeft();
    InvalidateViewRect(object->bounds.Translated(-topLeft.x, -topLeft.y));
}

const ViewPassOptions& CurrentPassOptions() {
    return TheWorldViewFrame().passOptions;
}

namespace {

// The placed objects of the visible cells in drawing order, with their rectangles: gathered once
// per pass, so that each rectangle looks at the objects near it instead of walking every cell list.
struct PassObjects {
    OrderedObjectIndex objects;
};

OrderedObjectIndex& OrderedObjects() {
    return ContextObject<PassObjects>().objects;
}

// Has to run before DrawGatheredObjects, which finds its objects through this index alone.
void GatherVisibleObjects() {
    OrderedObjectIndex& objects = OrderedObjects();
    const WorldViewFrameState& frame = TheWorldViewFrame();
    objects.Clear(ViewTopLeft(), frame.viewWidth, frame.viewHeight);
    for (const CellOffset& cell : VisibleCellOrder()) {
        for (WorldObject* object = GridCellHead(cell.cx, cell.cy); object != nullptr;
             object = object->cellNext) {
            objects.Add(object, object->bounds);
        }
    }
}

void DrawGatheredObjects(const Rect& rect) {
    ScreenBufferState& buffer = ScreenBuffer();
    if (!buffer.Exists() || rect.IsEmpty()) {
        return;
    }
    const int64_t width = buffer.width;
    const int64_t size = buffer.PixelCount();
    const int64_t first = int64_t{rect.top} * width + rect.left;
    // A piece before the wrap is offset by the ring start, one after it by the ring start less the
    // buffer's size. Either way the sum is a plain buffer index; a rectangle that crosses the wrap
    // would end past the buffer and is not drawn.
    const int64_t base = first < size - TheDisplayGeometry().ScreenRingStart
                             ? TheDisplayGeometry().ScreenRingStart
                             : TheDisplayGeometry().ScreenRingStart - size;
    const int64_t start = base + first;
    const int64_t end = base + int64_t{rect.bottom - 1} * width + rect.right;
    if (start < 0 || end > size) {
        return;
    }
    const Bitmap16View area{buffer.pixels.data() + start, rect.Width(), rect.Height(), buffer.width,
                            buffer.layout};
    Painter painter(area, {rect.left, rect.top});
    painter.Span().layout = PixelLayout::Rgb555;
    // Every pixel starts at 0, so what no object covers never keeps a picture of an earlier pass.
    painter.FillRect(rect, 0);
    TheWorldViewFrame().passOptions = {GetBoolOption(u"CensorFlesh"), GetBoolOption(u"CensorBlood"),
                                       TheOptionValues().useCircleTrans};
    const Point topLeft = ViewTopLeft();
    const Rect world = rect.Translated(topLeft.x, topLeft.y);
    OrderedObjects().ForEachTouching(world, [&rect, &painter](const OrderedObjectIndex::Entry& entry) {
        WorldObject* object = entry.object;
        if (!object->IsHidden()) {
            DrawWorldObject(painter, object, rect, 0);
        } else if (object->IsStaticObject() && (object->GetTileFlags() & 0x20000) != 0) {
            DrawWorldObject(painter, object, rect, 0x8);
        }
    });
}

bool ToolShiftsPointer(int32_t tool) {
    return tool == 0 || tool == 2 || tool == 3 || tool == 4;
}

void MovePreviewUnderPointer(PlacementPreview& preview) {
    int32_t x = 0;
    int32_t y = 0;
    GetCursorPointerPosition(x, y);
    GameAreaGump* area = TheGameAreaGump();
    if (area == nullptr || FindGumpAtPoint(x, y, nullptr, false) != area) {
        return;
    }
    // While designing, the view is drawn raised to the designed floor, so the pointer is lowered by
    // as much to find the tile the player sees under it.
    if (ToolShiftsPointer(CallHookOr(-1, &HouseDesignerRequests::currentTool))) {
        y += CallHook(&HouseDesignerRequests::viewHeightOffset);
    }
    int32_t mapX = 0;
    int32_t mapY = 0;
    if (LandTileAtScreenPoint(x, y, mapX, mapY)) {
        preview.PlaceAt(mapX, mapY);
    }
}

} // namespace

// Draws without lighting and leaves the dirty list alone. The rectangle goes on unsplit, so it
// must lie on one side of the wrap.
void RedrawViewRect(const Rect& rect) {
    GatherVisibleObjects();
    DrawGatheredObjects(rect);
}

void RenderWorldView() {
    WorldViewFrameState& frame = TheWorldViewFrame();
    PlacementPreview* preview = ThePlacementPreview();
    const bool previewActive = preview != nullptr && preview->List() != nullptr;
    // Done before the list is copied, so that rectangles noted by the move are drawn in this same
    // pass.
    if (previewActive) {
        MovePreviewUnderPointer(*preview);
    }
    const bool coloured = TheOptionValues().coloredLighting;
    const std::vector<Rect> rects = frame.DirtyRectList;
    if (!rects.empty()) {
        GatherVisibleObjects();
    }
    for (const Rect& stored : rects) {
        const Rect rect = Intersect(stored, ViewArea());
        if (rect.IsEmpty()) {
            continue;
        }
        size_t count = 0;
        // Split again, because scrolling moves the wrap point under rectangles that were stored
        // earlier.
        const std::array<Rect, 4> pieces = SplitAtWrap(rect, count);
        for (size_t i = 0; i < count; ++i) {
            DrawGatheredObjects(pieces[i]);
            if (coloured) {
                ColouredLightingPass(pieces[i]);
            } else {
                MonoLightingPass(pieces[i]);
            }
        }
    }
    // Both are reset before the preview lets its pieces go: a rectangle noted earlier would be
    // wiped here, and one noted under a pending full redraw would be refused.
    frame.DirtyRectList.clear();
    frame.FullRedrawPending = false;
    if (previewActive) {
        // The pieces exist for this one pass only; the many small rectangles they leave must stay
        // rectangles rather than overflow into a full redraw.
        frame.LargeDirtyCapacity = true;
        preview->ClearPieces();
        frame.LargeDirtyCapacity = false;
    }
}

void DarkenPixels(uint16_t* pixels, int32_t count, PixelLayout layout) {
    // A channel at 0 stays there instead of wrapping round; 31 steps take the brightest channel to
    // black.
    const auto step = [](uint32_t channel) { return channel == 0 ? 0u : channel - 1; };
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];
        if (layout == PixelLayout::Rgb565) {
            pixels[i] = static_cast<uint16_t>(step(p >> 11) << 11 | step((p >> 6) & 31) << 6 | step(p & 31));
        } else {
            pixels[i] =
                static_cast<uint16_t>(step((p >> 10) & 31) << 10 | step((p >> 5) & 31) << 5 | step(p & 31));
        }
    }
}

// Each call darkens the buffer's picture by one step; the 16th emits the halfway event and the
// 32nd ends the fade.
void RunDeathFadePass() {
    ScreenBufferState& buffer = ScreenBuffer();
    WorldViewFrameState& frame = TheWorldViewFrame();
    if (buffer.Exists()) {
        const int64_t size = buffer.PixelCount();
        for (int32_t y = 0; y < frame.viewHeight; ++y) {
            int64_t start = (TheDisplayGeometry().ScreenRingStart + int64_t{y} * buffer.width) % size;
            int64_t count = std::min(frame.viewWidth, buffer.width);
            while (count > 0) {
                const int64_t piece = std::min(count, size - start);
                DarkenPixels(buffer.pixels.data() + start, static_cast<int32_t>(piece), buffer.layout);
                count -= piece;
                start = 0;
            }
        }
    }
    ++frame.DeathFadeCounter;
    if (frame.DeathFadeCounter == 16) {
        DeathFadeHalfway().Emit();
    } else if (frame.DeathFadeCounter >= 32) {
        // The counter returns to 0 first, since a full redraw is refused while it is not 0.
        frame.DeathFadeCounter = 0;
        RequestWorldViewFullRedraw();
        if (TheMainConnection() != nullptr) {
            SendResurrectionChoice(2);
        }
    }
}

void LoadPalette() {
    std::array<uint8_t, 768>& palette = TheWorldViewFrame().palette;
    palette.fill(0);
    if (std::FILE* file = DataFile::Open("palette.mul", "rb")) {
        // A short read may leave part of the table filled, so all of it goes back to 0, the same
        // as for a missing file.
        if (DataFile::Read(palette.data(), 1, palette.size(), file) != palette.size()) {
            palette.fill(0);
        }
        DataFile::Close(file);
    }
    LoadAnimInfo();
}

void ReleasePalette() {}

// True as soon as the play state asks for a fade; after the first pass the counter keeps it true
// until the fade ends, even if that request is withdrawn midway.
bool DeathFadeRuns() {
    return ThePlayState().DeathFadeActive || TheWorldViewFrame().DeathFadeCounter != 0;
}
