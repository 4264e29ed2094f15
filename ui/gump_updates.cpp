/*
 * Runs the window list's work for each tick and moves overhead gumps along with the view. The
 * walks keep their next gump in the shared list state, read before the current gump is acted on
 * and cleared at the end. UpdateGumps flushes the closed gumps last, after all its walks are over.
 */
#include "ui/gump_updates.h"

#include "core/call_hook.h"
#include "core/ticks.h"
#include "platform/display.h"
#include "ui/all_names_overlay.h"
#include "ui/game_window_kinds.h"
#include "ui/gump.h"
#include "ui/gump_list.h"
#include "ui/overhead_text_rules.h"
#include "ui/window_list_state.h"
#include "world/object_view_requests.h"

namespace {

void CloseExpiredBarks() {
    GumpListState& list = GumpList();
    // Read once, so that one walk judges every bark against the same time.
    const uint32_t now = CurrentTick();
    for (Gump* gump = list.front; gump != nullptr; gump = list.closeWalkNext) {
        // Taken before Close can remove the gump. UpdateOverheadGumps uses the same field, so
        // neither walk may run inside the other: the inner one would leave it null and end the
        // outer one early.
        list.closeWalkNext = gump->NextSibling();
        if (!IsValidObject(gump)) {
            break;
        }
        if (gump->IsBarkGump() && CallHook(&OverheadTextRules::barkHasExpired, gump, now)) {
            gump->Close();
        }
    }
    list.closeWalkNext = nullptr;
}

void AnimateAll() {
    GumpListState& list = GumpList();
    for (Gump* gump = list.front; gump != nullptr; gump = list.animateWalkNext) {
        // A field apart from closeWalkNext, so a closing walk started while a gump animates leaves
        // this one's place alone.
        list.animateWalkNext = gump->NextSibling();
        if (!IsValidObject(gump)) {
            break;
        }
        gump->Animate();
    }
    list.animateWalkNext = nullptr;
}

void MoveDamageNumbers() {
    for (Gump* gump = GumpList().back; gump != nullptr && IsValidObject(gump);
         gump = gump->PreviousSibling()) {
        if (gump->IsDamageNumbersGump()) {
            CallHook(&GameWindowKinds::updateDamageNumbersPosition, gump);
        }
    }
}

} // namespace

void UpdateGumps() {
    CloseExpiredBarks();
    if (Gump* radar = TheWindowList().TheRadarGump.Get(); radar != nullptr && radar->IsRadarGump()) {
        CallHook(&GameWindowKinds::updateRadar, radar);
    }
    AnimateAll();
    MoveDamageNumbers();
    CallHook(&GameWindowKinds::tickItemProps);
    const platform::Display& display = platform::TheDisplay();
    // The overlay lasts while Control and Shift are both down; letting go of either ends it.
    if (IsAllNamesOverlayOn() &&
        (!display.IsKeyDown(platform::vk::Control) || !display.IsKeyDown(platform::vk::Shift))) {
        SetAllNamesOverlay(0);
    }
    FlushClosedGumps();
}

void UpdateOverheadGumps() {
    GumpListState& list = GumpList();
    for (Gump* gump = list.front; gump != nullptr; gump = list.closeWalkNext) {
        list.closeWalkNext = gump->NextSibling();
        if (!IsValidObject(gump)) {
            break;
        }
        if (gump->IsBarkGump()) {
            // A bark that follows another is skipped here, because the loop below reaches it from
            // the head of its chain.
            if (!CallHook(&OverheadTextRules::barkFollowsAnotherBark, gump)) {
                for (Gump* chained = gump; chained != nullptr; chained = NextBark(chained)) {
                    CallHook(&OverheadTextRules::repositionBark, chained);
                }
                // Restacking comes after the whole chain has been repositioned, and needs an owner
                // object.
                if (gump->OwnerObject() != nullptr) {
                    CallHook(&OverheadTextRules::restackBark, gump);
                }
            }
        } else if (gump->IsDamageNumbersGump()) {
            CallHook(&GameWindowKinds::placeDamageNumbersOverMobile, gump);
        } else if (gump->IsNamePlateGump()) {
            CallHook(&ObjectViewRequests::namePlateFollowObject, gump);
        }
    }
    list.closeWalkNext = nullptr;
}
