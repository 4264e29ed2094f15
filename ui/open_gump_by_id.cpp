/*
 * Opens the window an id names, or brings back the one that already serves. OpenGumpById first
 * looks for a window to raise, by object and then by kind, and only then fills a GumpOpening with
 * the art's size and a position that depends on the id. The opener found for the id builds the
 * window; without one a container opener or a plain picture window takes over. The result is then
 * linked and, at top level, moved clear of the menu bar. Cascaded containers share one running
 * position in the window list state.
 */
#include "core/call_hook.h"
#include "core/message_box.h"
#include "display/cursor.h"
#include "display/display_geometry.h"
#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "resources/gump_art.h"
#include "settings/option_values.h"
#include "ui/game_window_kinds.h"
#include "ui/gump.h"
#include "ui/gump_hit_test.h"
#include "ui/gump_ids.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/gump_openers.h"
#include "ui/menu_bar_clearance.h"
#include "ui/window_list_state.h"

namespace {

constexpr int32_t OptionsSecondArt = 5001;
constexpr int32_t CascadeStep = 16;
constexpr int32_t CascadeMargin = 16;
constexpr int32_t ContainerEdge = 10;
constexpr int32_t ShopX = 150, ShopY = 5;
constexpr int32_t StackOffsetX = 50, StackOffsetY = 37;

Gump* Raise(Gump* gump) {
    gump->BringToFront(false);
    if (gump->IsMinimised()) {
        gump->Restore();
    }
    // Clamping comes last, so that it acts on the restored window and not on the minimised one.
    gump->ClampToScreen();
    return gump;
}

// Walks from the front, so the frontmost match wins, and stops at a window that fails the liveness
// test.
template <class Test> Gump* FirstTopLevel(Test test) {
    for (Gump* gump = GumpList().front; gump != nullptr && IsValidObject(gump); gump = gump->NextSibling()) {
        if (test(*gump)) {
            return gump;
        }
    }
    return nullptr;
}

void CloseAllShops() {
    GumpListState& list = GumpList();
    for (Gump* gump = list.front; gump != nullptr; gump = list.closeWalkNext) {
        // The next window is taken before Close, while this one is still in the list. It is held
        // in the shared list state, not in a local, and goes back to null when the walk ends.
        list.closeWalkNext = gump->NextSibling();
        if (gump->IsShopGump()) {
            gump->Close();
        }
    }
    list.closeWalkNext = nullptr;
}

Point NextCascadedPosition(int32_t width, int32_t height) {
    Point& next = TheWindowList().NextContainerPosition;
    next.x += CascadeStep;
    next.y += CascadeStep;
    // Each axis wraps on its own. In an area 800 wide, a window 200 wide last placed at x 576
    // steps to 592; 592 + 200 = 792 reaches the limit of 784, so x returns to 16 while y goes on.
    if (next.x + width >= TheDisplayGeometry().GameAreaSize.width - CascadeMargin) {
        next.x = CascadeMargin;
    }
    if (next.y + height >= TheDisplayGeometry().GameAreaSize.height - CascadeMargin) {
        next.y = CascadeMargin;
    }
    return next;
}

// A window of an id no class claims shows the art of that id.
Gump* MakePlainGump(const GumpOpening& opening) {
    auto* gump = new Gump(opening.x, opening.y, nullptr, 1, opening.width, opening.height);
    gump->SetArtId(opening.gumpId);
    // Without a layer picture the window is still returned, just with nothing drawn.
    if (Image16* picture = gump->CreateLayerPicture(0)) {
        Painter painter(picture->View());
        DrawGumpArt(painter, Blit_Copy, opening.gumpId, 0, 0);
    }
    return gump;
}

// The object's status window made visible again, or null when it has none.
Gump* ShowExistingStatus(WorldObject* object) {
    Gump* existing = FindGumpForObject(object, false, false, GumpList().front, true);
    if (existing == nullptr) {
        return nullptr;
    }
    if (existing->IsStatusGump()) {
        CallHook(&GameWindowKinds::moveStatusToPartySlot, existing);
    }
    existing->SetVisible(true);
    existing->ClampToScreen();
    return existing;
}

// False when the options window may not open: its art is missing, or one is open already (which is
// kept on screen).
bool OptionsMayOpen() {
    int32_t width = 0, height = 0;
    // Only the success of the two reads counts here; the sizes are not used.
    if (!GetGumpArtSize(OptionsGumpId, &width, &height) ||
        !GetGumpArtSize(OptionsSecondArt, &width, &height)) {
        ShowMessageBox("Missing ClientCfg GUMP art!", "Error", false);
        return false;
    }
    bool anyOpen = false;
    for (Gump* gump = GumpList().front; gump != nullptr && IsValidObject(gump); gump = gump->NextSibling()) {
        if (gump->IsOptionsGump()) {
            gump->ClampToScreen();
            anyOpen = true;
        }
    }
    return !anyOpen;
}

} // namespace

// Returns the window raised or made, or null when none may open. The status flag matters only to
// the search for the object's window, and container only for an id that has neither a case of its
// own nor an opener.
Gump* OpenGumpById(WorldObject* object, int32_t gumpId, Gump* parent, bool container, bool status) {
    if (object != nullptr) {
        if (Gump* shown = FindGumpForObject(object, gumpId == PaperdollGumpId, gumpId == ShopGumpId,
                                            GumpList().front, status)) {
            return Raise(shown);
        }
    }
    if (gumpId == OptionsGumpId) {
        if (Gump* options = TheWindowList().TheOptionsGump.Get()) {
            return Raise(options);
        }
    }
    if (gumpId == JournalGumpId) {
        if (Gump* journal = FirstTopLevel([](const Gump& gump) { return gump.IsTextGump(); })) {
            // The journal, like the ability book below, is not clamped to the screen as Raise
            // would do.
            journal->BringToFront(false);
            if (journal->IsMinimised()) {
                journal->Restore();
            }
            return journal;
        }
    }
    if (gumpId == ShopGumpId) {
        // Reached only when the search above found no window for the object; open shops go before
        // the new one is made.
        CloseAllShops();
    }
    if (gumpId == CombatAbilityBookGumpId) {
        if (Gump* book = FirstTopLevel([](const Gump& gump) { return gump.IsCombatAbilityBookGump(); })) {
            book->BringToFront(false);
            if (book->IsMinimised()) {
                book->Restore();
            }
            return book;
        }
    }

    GumpOpening opening{object, gumpId, parent};
    // The id names a window; only some windows (containers, the paperdoll) are the art of their id,
    // and those report a missing piece when they draw it, so the size is read without a report.
    if (GumpArtExists(gumpId)) {
        GetGumpArtSize(gumpId, &opening.width, &opening.height);
    }
    GumpOpener opener = FindGumpOpener(gumpId);
    switch (gumpId) {
    case StatusGumpId:
        if (Gump* existing = ShowExistingStatus(object)) {
            return existing;
        }
        if (object == nullptr) {
            return nullptr;
        }
        break;
    case PaperdollGumpId:
        // Flush with the right edge of the game area: a picture 260 wide in an area 800 wide opens
        // at x 540.
        opening.x = TheDisplayGeometry().GameAreaSize.width - opening.width;
        break;
    case ShopGumpId:
        if (object == nullptr) {
            return nullptr;
        }
        opening.x = ShopX;
        opening.y = ShopY;
        break;
    case StackGumpId: {
        int32_t pointerX = 0, pointerY = 0;
        GetCursorPointerPosition(pointerX, pointerY);
        // With the pointer at (400, 300) the window opens at (350, 263), which puts the pointer
        // inside its top-left part.
        opening.x = pointerX - StackOffsetX;
        opening.y = pointerY - StackOffsetY;
        break;
    }
    case OptionsGumpId:
        if (!OptionsMayOpen()) {
            return nullptr;
        }
        break;
    case CombatAbilityBookGumpId:
        if (opener != nullptr) {
            // The book places and links itself.
            opening.x = opening.y = -1;
            // Returning here skips the shared Link and the menu bar step below. Without an opener
            // the case breaks instead and a plain window is made.
            return opener(opening);
        }
        break;
    default:
        // An id with an opener keeps the default position of the opening.
        if (opener != nullptr) {
            break;
        }
        if (container) {
            // The cascade advances only while the option is on. Otherwise every container opens in
            // the top right corner: 200 wide in an area 800 wide gives (590, 10).
            const Point at =
                TheOptionValues().offsetGumps
                    ? NextCascadedPosition(opening.width, opening.height)
                    : Point{TheDisplayGeometry().GameAreaSize.width - opening.width - ContainerEdge,
                            ContainerEdge};
            opening.x = at.x;
            opening.y = at.y;
            opener = FindContainerGumpOpener();
        } else {
            opening.x = TheDisplayGeometry().GameAreaSize.width - opening.width;
        }
        break;
    }
    Gump* made = opener != nullptr ? opener(opening) : MakePlainGump(opening);
    // An opener may decline by returning null, so this check comes before the window is linked.
    if (made == nullptr) {
        return nullptr;
    }
    made->Link(parent);
    // The amount picker stays at the pointer it follows.
    if (parent == nullptr && gumpId != StackGumpId) {
        PlaceBelowMenuBar(*made);
    }
    return made;
}
