/*
 * Keeps the name plates of the all-names overlay in a map from object serial to gump, held as a
 * context object. Switching on fills the map from the makeNamePlatesInView hook, and switching off
 * closes the plates. Lookups check that a plate is still valid before handing it out.
 */
#include "ui/all_names_overlay.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "core/live_objects.h"
#include "ui/game_window_kinds.h"
#include "ui/gump.h"

#include <map>

namespace {

struct OverlayState {
    bool on = false;
    // Each plate removes its own entry when it goes.
    std::map<uint32_t, Gump*> plates;
};

OverlayState& Overlay() {
    return ContextObject<OverlayState>();
}

} // namespace

void SetAllNamesOverlay(int on) {
    OverlayState& overlay = Overlay();
    // Repeating the current state does nothing, so the plates are not made twice.
    if ((on != 0) == overlay.on) {
        return;
    }
    overlay.on = on != 0;
    if (overlay.on) {
        for (const auto& [serial, gump] : CallHook(&GameWindowKinds::makeNamePlatesInView)) {
            overlay.plates[serial] = gump;
        }
        return;
    }
    // The plates are moved out first: a closing plate takes its own entry from the shared map,
    // which would upset a loop over that map.
    auto plates = std::move(overlay.plates);
    overlay.plates.clear();
    for (auto& [serial, plate] : plates) {
        if (IsValidObject(plate)) {
            plate->Close();
        }
    }
}

bool IsAllNamesOverlayOn() {
    return Overlay().on;
}

Gump* FindNamePlateGump(uint32_t serial) {
    const auto found = Overlay().plates.find(serial);
    return found != Overlay().plates.end() && IsValidObject(found->second) ? found->second : nullptr;
}

void RemoveNamePlateGump(uint32_t serial, Gump* gump) {
    auto& plates = Overlay().plates;
    // The gump must match as well, so an old plate cannot remove the entry of a newer one with the
    // same serial.
    if (const auto found = plates.find(serial); found != plates.end() && found->second == gump) {
        plates.erase(found);
    }
}

void ResetAllNamesOverlay() {
    Overlay() = OverlayState{};
}
