/*
 * Keeps the one serial marked for a help page, redraws the objects that lose or gain the mark and
 * picks the marked one's hue.
 */
#include "world/help_page_mark.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "world/dynamic_object.h"
#include "world/object_lookup.h"
#include "world/object_view_requests.h"

namespace {

struct HelpPageMark {
    int64_t serial = NoPagedPlayer;
};

int64_t& Marked() {
    return ContextObject<HelpPageMark>().serial;
}

void Redraw(int64_t serial) {
    // The mark has 64 bits so that -1 can stand beside every 32-bit serial.
    if (serial < 0 || serial > UINT32_MAX) {
        return;
    }
    if (DynamicObject* object = FindObjectBySerial(static_cast<uint32_t>(serial))) {
        CallHook(&ObjectViewRequests::invalidateWorldObject, object);
    }
}

} // namespace

int64_t PagedPlayerSerial() {
    return Marked();
}

void SetPagedPlayerSerial(int64_t serial) {
    const int64_t former = Marked();
    if (former == serial) {
        return;
    }
    // Stored before the redraws, so that hues asked for from then on follow the new mark.
    Marked() = serial;
    Redraw(former);
    Redraw(serial);
}

int32_t ForcedHueWithHelpPage(uint32_t serial, int32_t forcedSoFar) {
    if (Marked() != static_cast<int64_t>(serial)) {
        return forcedSoFar;
    }
    // An earlier hue of 8 gives 368; -1 gives 53.
    return forcedSoFar == SessionMarkHue ? MarkedHelpPageHue : HelpPageHue;
}
