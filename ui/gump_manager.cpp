/*
 * Sets up and tears down the state behind the windows, opens waiting boxes and moves the keyboard
 * focus. A flag in the window list state goes with the drawing context: CreateGumpDrawingContext
 * clears it once the screen buffer is made, ShutdownGumps sets it, and presenting is skipped while
 * it is set. A focus change passes through ClearKeyboardFocus, so the former holder loses the
 * focus before a new one is stored.
 */
#include "ui/gump_manager.h"
#include "core/call_hook.h"
#include "net/account_session.h"

#include "display/display_geometry.h"
#include "display/save_buffer.h"
#include "display/screen_buffer.h"
#include "display/view_geometry.h"
#include "display/view_redraws.h"
#include "ui/chat_lines.h"
#include "ui/gump.h"
#include "ui/gump_list.h"
#include "ui/screen_choice.h"
#include "ui/waiting_gump.h"
#include "ui/window_list_state.h"
#include "world/game_session.h"

#include <algorithm>

namespace {

// The pull-back of one axis so that the view lies inside the client area.
int32_t PullBack(int32_t offset, int32_t viewExtent, int32_t area) {
    // The far edge is checked last and wins. With extent 100 and area 300, offset -10 gives 10 and
    // offset 250 gives -50; a view of 400 at offset 0 gives -100.
    int32_t delta = std::max(0, -offset);
    if (viewExtent + offset + delta > area) {
        delta = area - offset - viewExtent;
    }
    return delta;
}

template <class Text>
Gump* OpenWaitingBox(Text text, Gump* owner, bool blocking, int32_t kindValue, bool framed) {
    auto* box = new WaitingGump(-1, -1, text, owner, false, blocking, kindValue, framed);
    // Each waiting box becomes the modal gump, whatever blocking says.
    TheWindowList().ModalGump = box;
    box->Link(nullptr);
    return box;
}

} // namespace

void InitGumps() {
    TheWindowList().Reset();
}

void ShutdownGumps() {
    WindowListState& windows = TheWindowList();
    windows.FreeWindows();
    windows.DrawingContextMissing = true;
    FreeScreenBuffer();
    SaveBuffer().clear();
    // clear keeps the capacity, so this asks for the memory back.
    SaveBuffer().shrink_to_fit();
    windows.SaveUnderList.clear();
}

void CreateGumpDrawingContext() {
    CreateScreenBuffer();
    TheWindowList().DrawingContextMissing = false;
    DisplayGeometry& geometry = TheDisplayGeometry();
    const int32_t dx = PullBack(geometry.GameAreaOffset.x, GetViewWidth(), geometry.GameAreaSize.width);
    const int32_t dy = PullBack(geometry.GameAreaOffset.y, GetViewHeight(), geometry.GameAreaSize.height);
    if (dx != 0 || dy != 0) {
        geometry.GameAreaOffset.x += dx;
        geometry.GameAreaOffset.y += dy;
        CallHook(&ViewRedraws::requestFullRedraw);
    }
}

Gump* KeyboardFocusGump() {
    return TheWindowList().KeyboardFocus.Get();
}

void SetKeyboardFocus(Gump* gump) {
    if (gump == KeyboardFocusGump()) {
        return;
    }
    ClearKeyboardFocus();
    // A gump that may not be shown leaves the focus empty, though the former holder has already
    // lost it.
    TheWindowList().KeyboardFocus = IsValidObject(gump) && MayShowWindow(*gump) ? gump : nullptr;
    CallHook(&ChatLines::redrawSpeechEntry);
}

void ClearKeyboardFocus() {
    Gump* former = KeyboardFocusGump();
    if (former == nullptr) {
        return;
    }
    // Emptied before the callback, so a nested call to this function from OnKeyboardFocusLost
    // returns at once.
    TheWindowList().KeyboardFocus.Reset();
    if (TheWindowList().SuppressFocusCallbacks) {
        return;
    }
    former->OnKeyboardFocusLost();
    if (TheGameSession().Active()) {
        CallHook(&ChatLines::redrawSpeechEntry);
    }
}

Gump* OpenWaitingGump(const char* text, Gump* owner, bool blocking, int32_t kindValue, bool framed) {
    return OpenWaitingBox(text, owner, blocking, kindValue, framed);
}

Gump* OpenWaitingGump(const char16_t* text, Gump* owner, bool blocking, int32_t kindValue, bool framed) {
    return OpenWaitingBox(text, owner, blocking, kindValue, framed);
}

Gump* FindContextHelpGump() {
    for (Gump* gump = GumpList().front; gump != nullptr && IsValidObject(gump); gump = gump->NextSibling()) {
        if (gump->IsContextHelpGump()) {
            return gump;
        }
    }
    return nullptr;
}
