#include "ui/window_list_state.h"

#include "core/hook_tables.h"
#include "display/save_buffer.h"
#include "ui/all_names_overlay.h"
#include "ui/gump.h"
#include "ui/gump_positions.h"
#include "ui/icon_slots.h"
#include "ui/tooltips.h"

namespace {

constexpr int32_t InitialSaveBufferWidth = 640;
constexpr int32_t InitialSaveBufferHeight = 480;

} // namespace

void WindowListState::FreeWindows() {
    // A window's destructor takes it (and its children) out of the list; one that closes another
    // window on its way out leaves that one among the closed, freed last.
    while (Gump* front = gumps.front) {
        delete front;
    }
    if (Gump* tooltip = TheTooltipGump.Get()) {
        delete tooltip;
    }
    FlushClosedGumps();
}

void WindowListState::Reset() {
    FreeWindows();
    *this = WindowListState{};
    SaveBuffer().assign(static_cast<size_t>(InitialSaveBufferWidth) * InitialSaveBufferHeight, 0);
    ResetTooltipOwner();
    ResetAllNamesOverlay();
    ClearGumpPositionMemory();
    IconSlotTable().clear();
}

WindowListState& TheWindowList() {
    return ContextObject<WindowListState>();
}
