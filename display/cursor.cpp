/*
 * Draws the mouse pointer in software onto the presented screen. The requested kind, the pointer's
 * direction and war or peace select a shape; the shape gives an art and a hot spot, and the hot
 * spot places the image. PutCursorIntoFrame draws onto a fresh frame, TakeCursorOutOfFrame then
 * records where, and DrawCursorDirect can move the pointer on the same frame by putting back the
 * saved pixels first. All of them share one CursorState, which InitCursor must fill before shapes
 * are used.
 */
#include "display/cursor.h"
#include "core/call_hook.h"
#include "display/cursor_state.h"
#include "settings/session_facts.h"

#include "core/hook_tables.h"
#include "display/display_backend.h"
#include "display/pointer_input.h"
#include "gfx/bitmap16_view.h"
#include "gfx/painter.h"
#include "gfx/pixel_layout.h"
#include "platform/display.h"
#include "resources/hue_table.h"
#include "resources/installed_facets.h"

#include <algorithm>

namespace {

// The shapes 8 to 15 show the same arts as 0 to 7, but each shape has its own hot spot.
constexpr int NearShapeOffset = 8;
constexpr size_t PeaceRecolourHue = 50;

struct ShapeRange {
    int firstShape, lastShape;
    int32_t firstArt, lastArt;
};

// The war-mode shapes; the peace set repeats them 23 shapes later with arts 0x17 further on. The
// arts given are those of a group's first shape: each later shape of the group takes the next art
// (the eight direction arrows are eight pictures).
constexpr ShapeRange WarShapes[] = {
    {0, 7, 0x6053, 0x6053},   {8, 15, 0x6053, 0x6053},  {16, 16, 0x605B, 0x605B},
    {17, 17, 0x605C, 0x605D}, {18, 18, 0x605E, 0x605E}, {19, 19, 0x605F, 0x605F},
    {20, 20, 0x6060, 0x6060}, {21, 21, 0x6061, 0x6061}, {22, 22, 0x6062, 0x6062},
};
constexpr int32_t PeaceArtOffset = 0x606A - 0x6053;

bool InPeace() {
    return !CallHook(&PointerInput::isPlayerInWarMode);
}

// War mode uses picture A on every facet; peace uses picture B except on facet 0.
bool UsesPictureB() {
    return InPeace() && TheInstalledFacets().CurrentFacet != 0;
}

// Empty when the art has no picture.
ConstBitmap16View SelectCursorPicture(int32_t artId) {
    const int32_t index = artId - FirstCursorArt;
    if (index < 0 || index >= CursorArtCount) {
        return {};
    }
    const CursorPicture& picture = TheCursorState().pictures[static_cast<size_t>(index)];
    return picture.View(UsesPictureB() ? picture.pictureB : picture.pictureA);
}

void HotSpotOfCurrentShape(int32_t& x, int32_t& y) {
    const CursorState& state = TheCursorState();
    x = y = 0;
    // Before a shape is chosen (-1), or while its entry is not loaded, the hot spot is the image's
    // top left corner.
    if (state.currentShape >= 0 && state.shapes[static_cast<size_t>(state.currentShape)].loaded) {
        x = state.shapes[static_cast<size_t>(state.currentShape)].hotSpotX;
        y = state.shapes[static_cast<size_t>(state.currentShape)].hotSpotY;
    }
}

// Fixes the art and rectangle for one drawing, so that saving, drawing and presenting agree on
// them. It must follow any move of the image.
void TakeFrameRecord() {
    CursorState& state = TheCursorState();
    state.frameArt = state.currentArt;
    const CursorPicture& picture = CursorPictureFor(state.currentArt);
    state.frame = Rect::At({state.imageX, state.imageY}, {picture.width, picture.height});
}

// The saved pixels of the part of rect that lies on the screen, and the screen pixels they belong to.
struct SavedPart {
    Bitmap16View saved;
    Bitmap16View screen;
};

SavedPart FindSavedPart(const Painter& screen, const Rect& rect) {
    CursorState& state = TheCursorState();
    const Bitmap16View saveUnder{state.saveUnder.data(), rect.Width(), rect.Height(), state.saveUnderPitch};
    const Rect onScreen = Intersect(rect, screen.Clip());
    // The buffer is laid out as if rect began at (0, 0). With rect.left = -5 the visible part
    // starts at screen column 0 and at buffer column 5, so both views have the same size.
    return {saveUnder.Area(onScreen.Translated(-rect.left, -rect.top)), screen.TargetArea(onScreen)};
}

void SaveUnder(const Painter& screen, const Rect& rect) {
    const SavedPart part = FindSavedPart(screen, rect);
    CopyPixels(part.saved, part.screen);
}

// rect must be the one last given to SaveUnder, since the saved pixels are placed relative to its
// corner.
void RestoreUnder(const Painter& screen, const Rect& rect) {
    const SavedPart part = FindSavedPart(screen, rect);
    CopyPixels(part.screen, part.saved);
}

// Once in the program's life, the first time the peace pictures are shown on a facet other than 0.
void RecolourCursorArt() {
    CursorState& state = TheCursorState();
    if (state.recolourDone || !UsesPictureB()) {
        return;
    }
    // A second run would take the red of colours that are already recoloured, so the flag is set
    // for good.
    state.recolourDone = true;
    const auto& ramp = HueTable()[PeaceRecolourHue].colours;
    for (CursorPicture& picture : state.pictures) {
        for (uint16_t& pixel : picture.pictureB) {
            if (pixel == 0) {
                continue;
            }
            // Red serves as the brightness from 0 to 31 that selects the ramp colour. It lies in
            // the top five bits in 565 and one bit lower in 555: 0xF800 and 0x7C00 both give 31.
            const int red = state.layout565 ? pixel >> 11 : (pixel >> 10) & 0x1F;
            // A pixel without red takes entry 1, so entry 0 is never used.
            const uint16_t colour = ramp[static_cast<size_t>(std::max(red, 1))];
            pixel = state.layout565 ? Convert555To565(colour) : colour;
        }
    }
}

} // namespace

CursorState& TheCursorState() {
    return ContextObject<CursorState>();
}

void InitCursor() {
    CursorState& state = TheCursorState();
    // Drops pictures, saved pixels and the busy count as well, so pictures must be loaded after
    // this call.
    state = CursorState{};
    for (const ShapeRange& range : WarShapes) {
        for (int shape = range.firstShape; shape <= range.lastShape; ++shape) {
            // War shape 3 gets art 0x6053 + 3 = 0x6056, and its peace twin 0x6056 + 0x17 = 0x606D.
            const int32_t step = shape - range.firstShape;
            const int32_t firstArt = range.firstArt + step;
            const int32_t lastArt = range.lastArt + step;
            state.shapes[static_cast<size_t>(shape)] = {firstArt, lastArt};
            state.shapes[static_cast<size_t>(shape + PeaceShapeOffset)] = {firstArt + PeaceArtOffset,
                                                                           lastArt + PeaceArtOffset};
        }
    }
    CallHook(&PointerInput::resetMouseInput);
}

void ShutdownCursor() {
    CursorState& state = TheCursorState();
    state.pictures = {};
    state.saveUnder.clear();
    // clear() alone would keep the memory reserved.
    state.saveUnder.shrink_to_fit();
}

void SetCursorVisible(int visible) {
    TheCursorState().visible = visible != 0;
}

void SetCursorKind(int kind) {
    CursorState& state = TheCursorState();
    // Outside the world a request for the busy kind is turned into the normal one and adds no
    // count.
    if (!SessionInWorld()) {
        kind = CursorKindNormal;
    } else if (kind == CursorKindBusy && state.busyCount <= 0) {
        // Asking for the busy kind directly counts as one BeginBusyCursor, so it lasts until
        // EndBusyCursor brings the count back to 0.
        state.busyCount = 1;
    }
    // A running busy count overrides whatever kind was asked for, outside the world too.
    const int effective = state.busyCount > 0 ? static_cast<int>(CursorKindBusy) : kind;
    if (effective != state.requestedKind) {
        state.requestedKind = effective;
        state.redrawPending = true;
    }
}

int GetCursorKind() {
    return TheCursorState().requestedKind;
}
bool IsCursorRedrawPending() {
    return TheCursorState().redrawPending;
}

// Only counts; the pointer changes with the next SetCursorKind.
void BeginBusyCursor() {
    ++TheCursorState().busyCount;
}

void EndBusyCursor() {
    CursorState& state = TheCursorState();
    // Stopping at 0 keeps a surplus call from cancelling a later BeginBusyCursor.
    state.busyCount = std::max(state.busyCount - 1, 0);
}

void RestoreDefaultCursor(int value) {
    const bool direction = (value >= 1 && value <= 8) || (value >= 31 && value <= 38);
    // The choice still passes through SetCursorKind, so a running busy count wins over it.
    SetCursorKind(direction ? CursorKindDirection : CursorKindNormal);
}

// Apart from the direction kind, the requested kind is itself the shape number. A direction of -1
// means none and falls back to the normal shape; otherwise direction 3 gives shape 3, or 11 near
// the view's centre. The peace offset is added last and so applies to all of them.
void UpdateCursorShape() {
    CursorState& state = TheCursorState();
    const int direction = CallHookOr(-1, &PointerInput::getCursorDirection, false);
    int shape = state.requestedKind;
    if (shape == CursorKindDirection) {
        if (direction == -1) {
            shape = CursorKindNormal;
        } else {
            shape = CallHook(&PointerInput::isMouseNearViewCenter) ? direction + NearShapeOffset : direction;
        }
    }
    if (InPeace()) {
        shape += PeaceShapeOffset;
    }
    // A number outside the table keeps the current shape, so currentShape stays usable as an index
    // once set.
    if (shape >= 0 && shape < CursorShapeCount && shape != state.currentShape) {
        state.redrawPending = true;
        state.currentShape = shape;
        state.currentArt = state.shapes[static_cast<size_t>(shape)].firstArt;
    }
}

// A change of shape places the image again by the new hot spot, so the pointer stays at (x, y).
void MoveCursorImage(int32_t x, int32_t y) {
    const int previousShape = TheCursorState().currentShape;
    // With the pointer at (100, 50) and hot spot (4, 2), the image goes to (96, 48); if the shape
    // then changes to one with hot spot (10, 10), the second pass puts it at (90, 40). Two passes
    // are the limit, even if the shape changes again.
    for (int pass = 0; pass < 2; ++pass) {
        int32_t hotX = 0, hotY = 0;
        HotSpotOfCurrentShape(hotX, hotY);
        TheCursorState().imageX = x - hotX;
        TheCursorState().imageY = y - hotY;
        UpdateCursorShape();
        if (TheCursorState().currentShape == previousShape) {
            break;
        }
    }
}

int CurrentCursorShape() {
    return TheCursorState().currentShape;
}

// There is no range check: shape must be a valid index, which the initial -1 of CurrentCursorShape
// is not.
const CursorShape& CursorShapeAt(int shape) {
    return TheCursorState().shapes[static_cast<size_t>(shape)];
}

const CursorPicture& CursorPictureFor(int32_t artId) {
    // A shared blank picture lets callers read the result for an unknown art without a null test.
    static const CursorPicture none;
    const int32_t index = artId - FirstCursorArt;
    if (index < 0 || index >= CursorArtCount) {
        return none;
    }
    return TheCursorState().pictures[static_cast<size_t>(index)];
}

// The size belongs to the last recorded drawing, which may differ from the current shape's art.
void GetCursorImageSize(int32_t& width, int32_t& height) {
    width = TheCursorState().frame.Width();
    height = TheCursorState().frame.Height();
}

// Reverses the placement in MoveCursorImage by adding the hot spot back.
void GetCursorPointerPosition(int32_t& x, int32_t& y) {
    int32_t hotX = 0, hotY = 0;
    HotSpotOfCurrentShape(hotX, hotY);
    x = TheCursorState().imageX + hotX;
    y = TheCursorState().imageY + hotY;
}

void PutCursorIntoFrame() {
    CursorState& state = TheCursorState();
    // The frame was just made from the buffer: no cursor is on it yet.
    state.saved = false;
    Painter screen(PresentedScreen());
    if (!state.visible || screen.Target().IsEmpty()) {
        return;
    }
    const platform::Point pointer = platform::TheDisplay().PointerPosition();
    int32_t x = 0, y = 0;
    GetCursorPointerPosition(x, y);
    // This also differs after a change of shape with another hot spot, so the image is placed anew
    // even if the pointer stood still.
    if (pointer.x != x || pointer.y != y) {
        MoveCursorImage(pointer.x, pointer.y);
    }
    TakeFrameRecord();
    const ConstBitmap16View picture = SelectCursorPicture(state.frameArt);
    // Leaving here keeps saved false, so no later call restores pixels that were never stored.
    if (picture.IsEmpty() || Intersect(state.frame, screen.Clip()).IsEmpty()) {
        return;
    }
    // Must come before the drawing, or the saved pixels would contain the pointer itself.
    SaveUnder(screen, state.frame);
    state.saved = true;
    RecolourCursorArt();
    screen.DrawBitmap(Blit_CopyKeyed, picture, state.frame.left, state.frame.top);
}

// Changes no pixels: it keeps the rectangle that DrawCursorDirect will restore, because
// state.frame is overwritten by the next record.
void TakeCursorOutOfFrame() {
    CursorState& state = TheCursorState();
    if (state.saved) {
        state.lastDrawn = state.frame;
    }
    state.redrawPending = false;
}

void DrawCursorDirect(bool takeDisplayLock) {
    CursorState& state = TheCursorState();
    if (state.currentShape == -1 || !state.visible) {
        return;
    }
    // Deferred, so with takeDisplayLock false the lock is not taken here; once taken, it is held
    // until the function returns.
    std::unique_lock lock(DisplayLock(), std::defer_lock);
    if (takeDisplayLock) {
        lock.lock();
    }
    Painter screen(PresentedScreen());
    if (screen.Target().IsEmpty()) {
        return;
    }
    TakeFrameRecord();
    Rect dirty[2];
    size_t dirtyCount = 0;
    // The old image goes first: where old and new rectangles overlap, SaveUnder would otherwise
    // store parts of the old pointer as background.
    if (state.saved) {
        RestoreUnder(screen, state.lastDrawn);
        dirty[dirtyCount++] = state.lastDrawn;
    }
    SaveUnder(screen, state.frame);
    state.lastDrawn = state.frame;
    state.saved = true;
    // Without a picture only the old place is presented, and the pixels just saved are still
    // unchanged on the screen.
    if (const ConstBitmap16View picture = SelectCursorPicture(state.frameArt); !picture.IsEmpty()) {
        screen.DrawBitmap(Blit_CopyKeyed, picture, state.frame.left, state.frame.top);
        dirty[dirtyCount++] = state.frame;
    }
    if (dirtyCount > 0) {
        PresentScreenRects(std::span<const Rect>(dirty, dirtyCount));
    }
    state.redrawPending = false;
}
