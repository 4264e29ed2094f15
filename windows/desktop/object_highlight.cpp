// A window that marks its world object while the pointer rests on it (a status bar, a context menu)
// gives the mark up once the pointer is elsewhere.
#include "core/call_hook.h"
#include "ui/gump.h"
#include "windows/help/object_help.h"
#include "world/dynamic_object.h"
#include "world/object_lookup.h"
#include "world/object_view_requests.h"
#include "world/player_mobile.h"
#include "world/world_model.h"

void ClearObjectHighlightUnlessOver(Gump* gumpUnderPointer) {
    PlayerMobile* player = ThePlayer();
    if (player == nullptr || (player->highlightSerial == 0 && player->highlightWindow.Get() == nullptr)) {
        return;
    }
    const Gump* marking = player->highlightWindow.Get();
    if (marking != nullptr && marking == gumpUnderPointer) {
        return;
    }
    if (DynamicObject* object = FindObjectBySerial(player->highlightSerial)) {
        CallHook(&ObjectViewRequests::invalidateWorldObject, object);
    }
    player->highlightSerial = 0;
    player->highlightWindow.Reset();
}
