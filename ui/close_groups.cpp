/*
 * Closes top-level windows in groups, each function walking the same list with its own test for
 * which gumps go. The walk keeps its next gump in the shared list state and not in a local
 * variable, so that it can be corrected while a gump closes.
 */
#include "ui/close_groups.h"

#include "core/call_hook.h"
#include "display/view_redraws.h"
#include "ui/generic_gump.h"
#include "ui/gump.h"
#include "ui/gump_list.h"
#include "ui/window_list_state.h"

namespace {

// Walks the top-level gumps with the deletion-safe pointer, so that closing one (and whatever it
// closes in turn) never breaks the walk.
template <class Action> void ForEachTopLevel(Action action) {
    GumpListState& list = GumpList();
    for (Gump* gump = list.front; gump != nullptr; gump = list.closeWalkNext) {
        // Stored before the action runs, because the gump may be gone afterwards and its sibling
        // link with it.
        list.closeWalkNext = gump->NextSibling();
        if (!IsValidObject(gump)) {
            break;
        }
        action(*gump);
    }
    list.closeWalkNext = nullptr;
}

bool SparedByServerRequest(const Gump& gump) {
    return &gump == TheWindowList().ThePartyChatGump.Get() || gump.Is(GumpKind::KeptByServerClose);
}

} // namespace

void CloseAllGumps() {
    ForEachTopLevel([](Gump& gump) {
        if (gump.IsClosedByCloseAll()) {
            gump.Close();
        }
    });
}

void CloseGumpsOnServerRequest() {
    ForEachTopLevel([](Gump& gump) {
        if (!gump.IsClosedByCloseAll() || SparedByServerRequest(gump)) {
            return;
        }
        if (auto* generic = gump_cast<GenericGump>(&gump)) {
            // The reply goes out before Close, while the window is still there to answer for
            // itself.
            generic->SendReply(0);
        }
        gump.Close();
    });
}

void CloseGumpsForHouseDesign() {
    ForEachTopLevel([](Gump& gump) {
        if (gump.IsClosedByCloseAll() && gump.Is(GumpKind::ClosedForHouseDesign)) {
            gump.Close();
        }
    });
}

// Does not ask IsClosedByCloseAll, so windows that CloseAllGumps leaves open are closed here too.
void CloseTransientGumps() {
    ForEachTopLevel([](Gump& gump) {
        if (!gump.Is(GumpKind::KeptByTransientClose)) {
            gump.Close();
        }
    });
    CallHook(&ViewRedraws::resetViewBackground);
}

void CloseGenericGumpsOfType(uint32_t typeId, int32_t buttonId) {
    ForEachTopLevel([&](Gump& gump) {
        if (auto* generic = gump_cast<GenericGump>(&gump)) {
            // Each generic gump compares the type itself; buttonId is passed along for it to use.
            generic->CloseIfType(typeId, buttonId);
        }
    });
}
