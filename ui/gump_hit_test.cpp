/*
 * Finds windows by screen point or by the world object they show, walking the sibling-linked
 * window list from the front so that the front-most match wins. A modal window takes over point
 * searches entirely. Each walk stops at the first gump that is no longer valid.
 */
#include "ui/gump_hit_test.h"

#include "ui/gump.h"
#include "ui/gump_list.h"
#include "ui/overhead_text_rules.h"
#include "ui/screen_choice.h"
#include "ui/window_list_state.h"
#include "world/gump_owner.h"

namespace {

bool MatchesObject(const Gump& gump, const WorldObject* object, bool wantPaperdoll, bool wantShop,
                   bool wantStatus) {
    if (gump.OwnerObject() == object) {
        if (gump.IsCourseGump() || gump.IsStackGump()) {
            return true;
        }
        // A container, or a mobile's window of no special kind, matches only when no particular
        // kind is asked for.
        const bool wantsAny = wantPaperdoll || wantShop || wantStatus;
        if (gump.IsContainerGump()) {
            return ObjectHasContents(object) && !wantsAny;
        }
        if (!ObjectIsMobile(object)) {
            return false;
        }
        if (gump.IsPaperdollGump()) {
            return wantPaperdoll;
        }
        if (gump.IsShopGump()) {
            return wantShop;
        }
        if (gump.IsStatusGump()) {
            return wantStatus;
        }
        return !wantsAny;
    }
    // A status window may carry only its owner's serial, so it is matched by that when it has no
    // owner object.
    return gump.OwnerObject() == nullptr && wantStatus && gump.IsStatusGump() &&
           gump.OwnerSerial() == ObjectSerial(object);
}

} // namespace

std::vector<Gump*> GumpsFrontToBack() {
    std::vector<Gump*> gumps;
    for (Gump* gump = GumpList().front; gump != nullptr && IsValidObject(gump); gump = gump->NextSibling()) {
        gumps.push_back(gump);
    }
    return gumps;
}

Gump* FindGumpAtPoint(int32_t x, int32_t y, Gump* excluded, bool passThroughBarks) {
    // While a modal window is open, nothing behind it is found, even when the point misses it.
    if (Gump* modal = TheWindowList().ModalGump.Get()) {
        if (!MayShowWindow(*modal)) {
            return nullptr;
        }
        int32_t localX = x, localY = y;
        modal->ScreenToLocal(localX, localY);
        return modal->HitTest(localX, localY) ? modal->ChildAtPoint(localX, localY, excluded) : nullptr;
    }
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        if (!IsValidObject(gump)) {
            return nullptr;
        }
        if (gump == excluded || !gump->IsVisible() || !MayShowWindow(*gump)) {
            continue;
        }
        int32_t localX = x, localY = y;
        gump->ScreenToLocal(localX, localY);
        if (!gump->HitTest(localX, localY)) {
            continue;
        }
        // A bark passed over here does not end the walk, so the window behind it can be found.
        if (!passThroughBarks || !gump->IsBarkGump() || IsBarkOwnerSelectable(gump)) {
            return gump->ChildAtPoint(localX, localY, excluded);
        }
    }
    return nullptr;
}

Gump* FindGumpForObject(WorldObject* object, bool wantPaperdoll, bool wantShop, Gump* listFront,
                        bool wantStatus) {
    if (object == nullptr) {
        return nullptr;
    }
    for (Gump* gump = listFront; gump != nullptr && IsValidObject(gump); gump = gump->NextSibling()) {
        if (MatchesObject(*gump, object, wantPaperdoll, wantShop, wantStatus)) {
            return gump;
        }
        // Children are searched before the next sibling, with wantStatus off, so asking for a
        // status window reaches only the list the caller passed in.
        if (Gump* inside = FindGumpForObject(object, wantPaperdoll, wantShop, gump->FirstChild(), false)) {
            return inside;
        }
    }
    return nullptr;
}
