#include "resources/gump_art.h"
#include "shell/main_window.h"
#include "core/message_box.h"
#include "shell/mouse_input.h"
#include "settings/option_values.h"
#include "gfx/span_painters.h"
#include "ui/gump.h"
#include "ui/gump_hit_test.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "windows/opened_windows.h"
#include "windows/radar_gump.h"
#include "windows/shop_gump.h"
#include "windows/status_gump.h"
#include "world/gump_owner.h"

namespace {

constexpr int32_t JournalId = 7;
constexpr int32_t StatusId = 8;
constexpr int32_t PaperdollId = 10;
constexpr int32_t ShopId = 48;
constexpr int32_t StackId = 49;
constexpr int32_t OptionsId = 5000;
constexpr int32_t OptionsSecondArt = 5001;
constexpr int32_t RadarSmallId = 5010;
constexpr int32_t RadarLargeId = 5011;
constexpr int32_t RadarLargeZoom = 100;
constexpr int32_t CombatAbilityBookId = 11010;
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
    gump->ClampToScreen();
    return gump;
}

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
        list.closeWalkNext = gump->NextSibling();
        if (gump->IsShopGump()) {
            gump->Close();
        }
    }
    list.closeWalkNext = nullptr;
}

GumpPoint NextCascadedPosition(int32_t width, int32_t height) {
    GumpPoint& next = NextContainerPosition;
    next.x += CascadeStep;
    next.y += CascadeStep;
    if (next.x + width >= GameAreaSize.width - CascadeMargin) {
        next.x = CascadeMargin;
    }
    if (next.y + height >= GameAreaSize.height - CascadeMargin) {
        next.y = CascadeMargin;
    }
    return next;
}

// A window of an id no class claims shows the art of that id.
Gump* MakePlainGump(int32_t gumpId, int32_t width, int32_t height) {
    auto* gump = new Gump(GameAreaSize.width - width, 0, nullptr, 1, width, height);
    gump->SetArtId(gumpId);
    if (Image16* picture = gump->CreateLayerPicture(0)) {
        DrawGumpArt(Blit_Copy, gumpId, 0, 0, picture->pixels.data(), picture->width, picture->height);
    }
    return gump;
}

// The object's status window made visible again, or null when it has none.
Gump* ShowExistingStatus(WorldObject* object) {
    Gump* existing = FindGumpForObject(object, false, false, GumpList().front, true);
    if (existing == nullptr) {
        return nullptr;
    }
    if (auto* status = gump_cast<StatusGump>(existing)) {
        status->MoveToPartySlot();
    }
    existing->SetVisible(true);
    existing->ClampToScreen();
    return existing;
}

Gump* OpenOptions() {
    int32_t width = 0, height = 0;
    if (!GetGumpArtSize(OptionsId, &width, &height) || !GetGumpArtSize(OptionsSecondArt, &width, &height)) {
        ShowMessageBox("Missing ClientCfg GUMP art!", "Error", false);
        return nullptr;
    }
    bool anyOpen = false;
    for (Gump* gump = GumpList().front; gump != nullptr && IsValidObject(gump); gump = gump->NextSibling()) {
        if (gump->IsOptionsGump()) {
            gump->ClampToScreen();
            anyOpen = true;
        }
    }
    return anyOpen ? nullptr : OpenOptionsGump();
}

} // namespace

Gump* OpenGumpById(WorldObject* object, int32_t gumpId, Gump* parent, bool container, bool status) {
    if (object != nullptr) {
        if (Gump* shown = FindGumpForObject(object, gumpId == PaperdollId, gumpId == ShopId, GumpList().front,
                                            status)) {
            return Raise(shown);
        }
    }
    if (gumpId == OptionsId) {
        if (Gump* options = TheOptionsGump.Get()) {
            return Raise(options);
        }
    }
    if (gumpId == RadarSmallId || gumpId == RadarLargeId) {
        if (auto* radar = gump_cast<RadarGump>(TheRadarGump.Get())) {
            const int32_t id = radar->ZoomValue() > RadarLargeZoom ? RadarSmallId : RadarLargeId;
            const int32_t x = radar->Left(), y = radar->Top();
            radar->Close();
            Gump* reopened = new RadarGump(x, y, id);
            reopened->ClampToScreen();
            reopened->Link(parent);
            return reopened;
        }
    }
    if (gumpId == JournalId) {
        if (Gump* journal = FirstTopLevel([](const Gump& gump) { return gump.IsTextGump(); })) {
            journal->BringToFront(false);
            if (journal->IsMinimised()) {
                journal->Restore();
            }
            return journal;
        }
    }
    if (gumpId == ShopId) {
        CloseAllShops();
    }
    if (gumpId == CombatAbilityBookId) {
        if (Gump* book = FirstTopLevel([](const Gump& gump) { return gump.IsCombatAbilityBookGump(); })) {
            book->BringToFront(false);
            if (book->IsMinimised()) {
                book->Restore();
            }
            return book;
        }
    }

    int32_t width = 0, height = 0;
    GetGumpArtSize(gumpId, &width, &height);
    Gump* made = nullptr;
    switch (gumpId) {
    case JournalId:
        made = new TextGump(0, 0);
        break;
    case StatusId:
        if (Gump* existing = ShowExistingStatus(object)) {
            return existing;
        }
        if (object == nullptr) {
            return nullptr;
        }
        made = new StatusGump(object, !ObjectIsPlayer(object));
        break;
    case PaperdollId:
        made = new PaperdollGump(GameAreaSize.width - width, 0, parent, object, 1, width, height, u"", 0);
        break;
    case ShopId:
        if (object == nullptr) {
            return nullptr;
        }
        made = new ShopGump(ShopX, ShopY, object);
        break;
    case StackId: {
        int32_t pointerX = 0, pointerY = 0;
        GetMousePosition(pointerX, pointerY);
        made = new StackGump(pointerX - StackOffsetX, pointerY - StackOffsetY, object);
        break;
    }
    case OptionsId:
        made = OpenOptions();
        if (made == nullptr) {
            return nullptr;
        }
        break;
    case RadarSmallId:
    case RadarLargeId:
        made = new RadarGump(0, 0, gumpId);
        break;
    case CombatAbilityBookId:
        return new CombatAbilityBookGump(-1, -1);
    default:
        if (container) {
            const GumpPoint at = TheOptionValues().offsetGumps
                                     ? NextCascadedPosition(width, height)
                                     : GumpPoint{GameAreaSize.width - width - ContainerEdge, ContainerEdge};
            made = new ContainerGump(at.x, at.y, parent, object, 1, width, height, gumpId, 0);
        } else {
            made = MakePlainGump(gumpId, width, height);
        }
        break;
    }
    made->Link(parent);
    return made;
}
