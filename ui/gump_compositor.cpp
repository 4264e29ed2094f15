#include "core/call_hook.h"
#include "core/live_objects.h"
#include "display/display_backend.h"
#include "display/save_buffer.h"
#include "display/screen_buffer.h"
#include "gfx/bitmap16_view.h"
#include "gfx/painter.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "ui/frame_presenting.h"
#include "ui/game_window_kinds.h"
#include "ui/gump.h"
#include "ui/gump_list.h"
#include "ui/gump_updates.h"
#include "ui/ring_split.h"
#include "ui/save_under_list.h"
#include "ui/screen_choice.h"
#include "ui/tooltips.h"
#include "ui/window_list_state.h"

#include <algorithm>
#include <vector>

namespace {

void KeepMenuBarInFront() {
    const Weak<Gump>& menuBar = TheWindowList().TheMenuBarGump;
    if (!TheOptionValues().disableMenubar) {
        if (!menuBar) {
            if (Gump* made = CallHook(&GameWindowKinds::makeMenuBar)) {
                made->Link(nullptr);
            }
        }
    } else if (Gump* open = menuBar.Get()) {
        open->Close();
    }
    if (Gump* open = menuBar.Get()) {
        open->BringToFront(true);
    }
}

// The piece's pixels in a buffer laid out as the screen buffer: seen from the ring base, the piece is
// an ordinary rectangle whose rows lie the buffer's width apart.
Bitmap16View PieceOf(const Bitmap16View& buffer, const RingPiece& piece) {
    const int64_t first = piece.ringBase + int64_t{piece.rect.top} * buffer.stride + piece.rect.left;
    return {buffer.pixels + first, piece.rect.Width(), piece.rect.Height(), buffer.stride, buffer.layout};
}

// The windows to compose, the bottom one first, taken before any of them draws: a window may close
// itself as it draws (an overhead text or an effect that has run out), and the windows above it
// must still show in that frame, the menu bar among them.
std::vector<Weak<Gump>> WindowsBottomFirst() {
    std::vector<Weak<Gump>> windows;
    for (Gump* gump = GumpList().back; gump != nullptr && IsValidObject(gump);
         gump = gump->PreviousSibling()) {
        windows.emplace_back(gump);
    }
    return windows;
}

void ComposePiece(const RingPiece& piece) {
    const Bitmap16View screen = ScreenBuffer().View();
    Bitmap16View saved = screen;
    saved.pixels = SaveBuffer().data();
    const Bitmap16View saveArea = PieceOf(saved, piece);
    Painter painter(PieceOf(screen, piece), {piece.rect.left, piece.rect.top});
    ShowTooltipIfDue();
    const std::vector<Weak<Gump>> windows = WindowsBottomFirst();
    for (const Weak<Gump>& window : windows) {
        if (Gump* gump = window.Get(); gump != nullptr && MayShowWindow(*gump)) {
            gump->SaveUnder(painter, saveArea);
        }
    }
    for (const Weak<Gump>& window : windows) {
        if (Gump* gump = window.Get(); gump != nullptr && MayShowWindow(*gump)) {
            gump->Draw(painter);
        }
    }
    if (Gump* tooltip = TheWindowList().TheTooltipGump.Get()) {
        tooltip->Close();
    }
}

void RestoreSavedPixels() {
    std::vector<SaveUnderEntry>& entries = SaveUnderList();
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        CopyPixels(entry->screen, entry->saved);
    }
    entries.clear();
}

} // namespace

std::vector<SaveUnderEntry>& SaveUnderList() {
    return TheWindowList().SaveUnderList;
}

void DrawGumps(int left, int top, int right, int bottom, bool present) {
    KeepMenuBarInFront();
    ScreenBufferState& buffer = ScreenBuffer();
    const Rect area{left, top, right, bottom};
    if (!area.IsEmpty() && buffer.Exists()) {
        if (SaveBuffer().size() < buffer.pixels.size()) {
            SaveBuffer().resize(buffer.pixels.size(), 0);
        }
        const Rect clipped = Intersect(area, {0, 0, buffer.width, buffer.height});
        for (const RingPiece& piece :
             SplitAtRingWrap(clipped, buffer.width, buffer.height, PresentStartOffset())) {
            ComposePiece(piece);
        }
    }
    if (present) {
        PresentGumpRect(area);
        RestoreSavedPixels();
    }
    // A window drawn above, or the present's own work, may have asked for a clear midway.
    MarkScreenBufferDrawn();
    FlushClosedGumps();
}

void PresentGumpRect(const Rect&) {
    if (TheWindowList().DrawingContextMissing) {
        return;
    }
    FramePresenting().Emit();
    // A status window's redraw may close or relink a window, so the walk goes over a list taken first.
    const std::vector<Weak<Gump>> windows = WindowsBottomFirst();
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        if (Gump* gump = window->Get(); gump != nullptr && gump->IsStatusGump()) {
            CallHook(&GameWindowKinds::redrawStatusGump, gump);
        }
    }
    PresentFrame();
}
