#include "core/hook_tables.h"
// Windows found or opened for a world object on the server's word: the window that shows where an
// item is held, a sign, and the place of the next paperdoll.
#include "ui/gump_hit_test.h"
#include "ui/sign_gump.h"
#include "windows/character/paperdoll_gump.h"
#include "windows/server/server_requested_windows.h"
#include "world/container.h"
#include "world/dynamic_object.h"

namespace {

struct PaperdollRequest {
    bool requested = false;
};

bool& PaperdollOutsideRequested() {
    return ContextObject<PaperdollRequest>().requested;
}

} // namespace

Gump* FindOpenPaperdollOrContainer(const DynamicObject* item) {
    const Container* holder = item != nullptr ? item->Owner() : nullptr;
    if (holder == nullptr) {
        return nullptr;
    }
    if (!holder->IsMobile()) {
        Gump* window = holder->window.Get();
        return window != nullptr && !window->IsClosed() ? window : nullptr;
    }
    for (Gump* gump : GumpsFrontToBack()) {
        if (gump->Is(PaperdollGump::kKind) && !gump->IsClosed() && gump->OwnerObject() == holder) {
            return gump;
        }
    }
    return nullptr;
}

void OpenSignWindow(int32_t x, int32_t y, uint16_t artId, const std::string& text, WorldObject* object) {
    auto* sign = new SignGump(x, y, artId, text.c_str(), object);
    sign->Link(nullptr);
}

void RequestNextPaperdollOutside() {
    PaperdollOutsideRequested() = true;
}

bool TakePaperdollOutsideRequest() {
    const bool requested = PaperdollOutsideRequested();
    PaperdollOutsideRequested() = false;
    return requested;
}
