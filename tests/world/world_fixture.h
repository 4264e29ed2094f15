#pragma once

#include "core/call_hook.h"
#include "core/stub_trace.h"
#include "display/chat_hooks.h"
#include "display/view_hooks.h"
#include "net/account_session.h"
#include "net/connection_registry.h"
#include "net/game_connection.h"
#include "resources/anim_info.h"
#include "resources/mob_types.h"
#include "resources/tile_data.h"
#include "settings/options.h"
#include "testkit/fresh_state.h"
#include "world/animation_list_hooks.h"
#include "world/chat_hooks.h"
#include "world/container_window_hooks.h"
#include "world/house_hooks.h"
#include "world/light_level_hooks.h"
#include "world/mobile.h"
#include "world/paperdoll_hooks.h"
#include "world/repaint_hooks.h"
#include "world/shell_hooks.h"
#include "world/sound_hooks.h"
#include "world/surroundings_changed.h"
#include "world/terrain_services.h"
#include "world/ui_hooks.h"
#include "world/vendor_stock_hooks.h"
#include "world/world_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// Every world test starts from a fresh process state: a fresh model, empty tile data and no mobile
// types. The view, the windows and the sounds the model calls are stand-ins that record their calls.
class WorldFixture : public testkit::FreshStateTest {
  protected:
    void SetUp() override {
        InstallStandIns();
        AnimInfo().fill({4, 2});
        CallHook(&LightLevelHooks::setGlobalLightLevel, 0);
        SetBoolOption(u"TreeCanopies", false);
        SetBoolOption(u"Footsteps", true);
    }

    static int32_t& StandInLightLevel() {
        static int32_t level = 0;
        return level;
    }

    static void InstallStandIns() {
        TheRepaintHooks().invalidateLightArea = [](WorldObject*) { RecordStubCall("InvalidateLightArea"); };
        TheDisplayViewHooks().requestFullRedraw = [] { RecordStubCall("RequestFullRedraw"); };
        TheLightLevelHooks().globalLightLevel = [] { return StandInLightLevel(); };
        TheLightLevelHooks().setGlobalLightLevel = [](int32_t level) { StandInLightLevel() = level; };
        // The animation list only keeps the mobile's list place and running mark.
        TheAnimationListHooks().addToAnimationList = [](Mobile* mobile) { mobile->animationListPlace = 0; };
        TheAnimationListHooks().removeFromAnimationList = [](Mobile* mobile, bool) {
            mobile->animationListPlace = -1;
            mobile->actionState.running = false;
            mobile->dying = false;
            return false;
        };

        TheContainerWindowHooks().placeItemInContainerWindow = [](Gump*, DynamicObject*) {
            RecordStubCall("PlaceItemInContainerWindow");
        };
        TheContainerWindowHooks().rebuildSpellbookWindow = [](Gump*) {
            RecordStubCall("RebuildSpellbookWindow");
        };
        TheContainerWindowHooks().destroyContainerWindow = [](Gump* window) {
            if (window != nullptr) {
                RecordStubCall("DestroyContainerWindow");
            }
        };
        ThePaperdollHooks().invalidatePaperdollsOf = [](const Mobile*) {
            RecordStubCall("InvalidatePaperdollsOf");
        };
        SurroundingsChanged().Subscribe([] { RecordStubCall("RebuildRadar"); });
        TheVendorStockHooks().refreshVendorStock = [](const DynamicObject*, uint32_t itemSerial) {
            RecordStubCall("RefreshVendorStock " + std::to_string(itemSerial));
        };

        WorldUiHooks& windowList = TheWorldUiHooks();
        windowList.destroyGump = [](Gump* gump) {
            if (gump != nullptr) {
                RecordStubCall("DestroyGump");
            }
        };
        windowList.destroyGumpsOwnedBy = [](const WorldObject*) { RecordStubCall("DestroyGumpsOwnedBy"); };

        WorldSoundHooks& sounds = TheWorldSoundHooks();
        sounds.playSound = [](int32_t sound, int32_t, int32_t, int32_t, int32_t, int32_t) {
            RecordStubCall("PlaySound " + std::to_string(sound));
        };
        sounds.playSoundAtObject = [](int32_t sound, int32_t, int32_t, int32_t, float, int32_t, int32_t,
                                      int32_t) {
            RecordStubCall("PlaySoundAtObject " + std::to_string(sound));
        };
    }

    static StaticTileRecord& Tile(uint16_t graphic) { return StaticTileData[graphic]; }

    // What the world model sent on a main connection made for the test, as it was queued.
    static std::vector<uint8_t> SentBytes() {
        const GameConnection* connection = TheMainConnection();
        if (connection == nullptr) {
            return {};
        }
        return {connection->SendBuffer(), connection->SendBuffer() + connection->SendCount()};
    }

    static void SetTileName(uint16_t graphic, std::string_view name) {
        char* field = Tile(graphic).name;
        std::memset(field, 0, TileNameLength);
        std::memcpy(field, name.data(), std::min(name.size(), TileNameLength));
    }

    static size_t StubCallCount(std::string_view call) {
        size_t count = 0;
        for (const std::string& recorded : StubCalls()) {
            count += recorded == call ? 1 : 0;
        }
        return count;
    }
};
