#include "ui/gump_manager.h"
#include "settings/session_state.h"

#include "chat/speech_entry_redraw.h"
#include "display/save_buffer.h"
#include "display/screen_buffer.h"
#include "shell/main_window.h"
#include "ui/all_names_overlay.h"
#include "ui/gump.h"
#include "ui/gump_hit_test.h"
#include "ui/gump_list.h"
#include "ui/gump_positions.h"
#include "ui/icon_slots.h"
#include "ui/save_under_list.h"
#include "ui/tooltips.h"
#include "ui/waiting_gump.h"
#include "view/screen_ring.h"
#include "view/world_view_services.h"

#include <algorithm>

GumpPoint NextContainerPosition{16, 16};
Weak<Gump> TheMenuBarGump;
Weak<Gump> TheTooltipGump;
Weak<Gump> TheOptionsGump;
Weak<Gump> TheRadarGump;
Weak<Gump> ThePartyChatGump;
bool SuppressFocusCallbacks = false;
bool DrawingContextMissing = true;

namespace {

constexpr int32_t InitialSaveBufferWidth = 640;
constexpr int32_t InitialSaveBufferHeight = 480;
constexpr int32_t FirstContainerPosition = 16;

Weak<Gump>& FocusGump() {
    static Weak<Gump> focus;
    return focus;
}

// The pull-back of one axis so that the view lies inside the client area.
int32_t PullBack(int32_t offset, int32_t viewExtent, int32_t area) {
    int32_t delta = std::max(0, -offset);
    if (viewExtent + offset + delta > area) {
        delta = area - offset - viewExtent;
    }
    return delta;
}

template <class Text>
Gump* OpenWaitingBox(Text text, Gump* owner, bool blocking, int32_t kindValue, bool framed) {
    auto* box = new WaitingGump(-1, -1, text, owner, false, blocking, kindValue, framed);
    ModalGump = box;
    box->Link(nullptr);
    return box;
}

} // namespace

void InitGumps() {
    GumpListState& list = GumpList();
    list.front = list.back = nullptr;
    list.animateWalkNext = list.closeWalkNext = nullptr;
    list.closed.clear();
    SaveBuffer().assign(static_cast<size_t>(InitialSaveBufferWidth) * InitialSaveBufferHeight, 0);
    SaveUnderList().clear();
    NextContainerPosition = {FirstContainerPosition, FirstContainerPosition};
    DrawingContextMissing = true;
    FocusGump().Reset();
    ModalGump = nullptr;
    HoveredGump = nullptr;
    TheMenuBarGump.Reset();
    TheTooltipGump.Reset();
    TheOptionsGump.Reset();
    TheRadarGump.Reset();
    ThePartyChatGump.Reset();
    SuppressFocusCallbacks = false;
    ResetTooltipOwner();
    ResetAllNamesOverlay();
    ClearGumpPositionMemory();
    IconSlotTable().clear();
}

void ShutdownGumps() {
    while (Gump* front = GumpList().front) {
        delete front;
    }
    if (Gump* tooltip = TheTooltipGump.Get()) {
        delete tooltip;
    }
    FlushClosedGumps();
    DrawingContextMissing = true;
    FreeScreenBuffer();
    SaveBuffer().clear();
    SaveBuffer().shrink_to_fit();
    SaveUnderList().clear();
}

void CreateGumpDrawingContext() {
    CreateScreenBuffer();
    DrawingContextMissing = false;
    const int32_t dx = PullBack(GameAreaOffset.x, GetViewWidth(), GameAreaSize.width);
    const int32_t dy = PullBack(GameAreaOffset.y, GetViewHeight(), GameAreaSize.height);
    if (dx != 0 || dy != 0) {
        GameAreaOffset.x += dx;
        GameAreaOffset.y += dy;
        RequestFullRedraw();
    }
}

Gump* KeyboardFocusGump() {
    return FocusGump().Get();
}

void SetKeyboardFocus(Gump* gump) {
    if (gump == KeyboardFocusGump()) {
        return;
    }
    ClearKeyboardFocus();
    FocusGump() = IsValidObject(gump) ? gump : nullptr;
    RedrawSpeechEntry();
}

void ClearKeyboardFocus() {
    Gump* former = KeyboardFocusGump();
    if (former == nullptr) {
        return;
    }
    FocusGump().Reset();
    if (SuppressFocusCallbacks) {
        return;
    }
    former->OnKeyboardFocusLost();
    if (TheSession().InWorld) {
        RedrawSpeechEntry();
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
