#include "ui/gump_updates.h"

#include "platform/display.h"
#include "core/ticks.h"
#include "ui/all_names_overlay.h"
#include "ui/gump.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "view/name_plate_gump.h"
#include "windows/bark_gump.h"
#include "windows/damage_numbers_gump.h"
#include "windows/item_props_services.h"
#include "windows/radar_gump.h"

namespace {

void CloseExpiredBarks() {
    GumpListState& list = GumpList();
    const uint32_t now = CurrentTick();
    for (Gump* gump = list.front; gump != nullptr; gump = list.closeWalkNext) {
        list.closeWalkNext = gump->NextSibling();
        if (!IsValidObject(gump)) {
            break;
        }
        if (BarkGump* bark = gump_cast<BarkGump>(gump); bark != nullptr && bark->HasExpired(now)) {
            bark->Close();
        }
    }
    list.closeWalkNext = nullptr;
}

void AnimateAll() {
    GumpListState& list = GumpList();
    for (Gump* gump = list.front; gump != nullptr; gump = list.animateWalkNext) {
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
        if (auto* numbers = gump_cast<DamageNumbersGump>(gump)) {
            numbers->UpdatePosition();
        }
    }
}

} // namespace

void UpdateGumps() {
    CloseExpiredBarks();
    if (auto* radar = gump_cast<RadarGump>(TheRadarGump.Get())) {
        radar->Tick();
        radar->BlinkPlayer();
    }
    AnimateAll();
    MoveDamageNumbers();
    ItemProps::Tick();
    const platform::Display& display = platform::TheDisplay();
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
        if (BarkGump* bark = gump_cast<BarkGump>(gump)) {
            if (!bark->FollowsAnotherBark()) {
                for (BarkGump* chained = bark; chained != nullptr; chained = chained->NextBark()) {
                    chained->Reposition();
                }
                if (bark->OwnerObject() != nullptr) {
                    bark->Restack();
                }
            }
        } else if (auto* numbers = gump_cast<DamageNumbersGump>(gump)) {
            numbers->PlaceOverMobile();
        } else if (auto* plate = gump_cast<NamePlateGump>(gump)) {
            plate->FollowObject();
        }
    }
    list.closeWalkNext = nullptr;
}
