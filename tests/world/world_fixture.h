#pragma once

#include "core/call_hook.h"
#include "core/stub_trace.h"
#include "display/system_lines.h"
#include "display/view_redraws.h"
#include "net/account_session.h"
#include "net/connection_registry.h"
#include "net/game_connection.h"
#include "resources/anim_info.h"
#include "resources/mob_types.h"
#include "resources/tile_data.h"
#include "settings/options.h"
#include "testkit/fresh_state.h"
#include "world/game_window_requests.h"
#include "world/house_designer_requests.h"
#include "world/item_events.h"
#include "world/mobile.h"
#include "world/object_view_requests.h"
#include "world/overhead_text_requests.h"
#include "world/pointer_requests.h"
#include "world/sound_requests.h"
#include "world/surroundings_changed.h"
#include "world/terrain_services.h"
#include "world/world_model.h"
#include "world/world_view_requests.h"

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
        // Every body gets 4 walk frames and 2 run frames, so the length of a step is known in
        // advance; a test that needs other numbers overwrites its entry.
        AnimInfo().fill({4, 2});
        CallHook(&WorldViewRequests::setGlobalLightLevel, 0);
        SetBoolOption(u"TreeCanopies", false);
        SetBoolOption(u"Footsteps", true);
    }

    // A function-local static outlives the single test, so SetUp puts the level back to 0 through
    // the hook.
    static int32_t& StandInLightLevel() {
        static int32_t level = 0;
        return level;
    }

    static void InstallStandIns() {
        TheObjectViewRequests().invalidateLightArea = [](WorldObject*) {
            RecordStubCall("InvalidateLightArea");
        };
        TheViewRedraws().requestFullRedraw = [] { RecordStubCall("RequestFullRedraw"); };
        TheWorldViewRequests().globalLightLevel = [] { return StandInLightLevel(); };
        TheWorldViewRequests().setGlobalLightLevel = [](int32_t level) { StandInLightLevel() = level; };
        // The animation list only keeps the mobile's list place and running mark.
        TheObjectViewRequests().addToAnimationList = [](Mobile* mobile) { mobile->animationListPlace = 0; };
        // Besides the list place, the running and dying marks are cleared, or a removed mobile
        // would still look as if it were playing an action.
        TheObjectViewRequests().removeFromAnimationList = [](Mobile* mobile, bool) {
            mobile->animationListPlace = -1;
            mobile->actionState.running = false;
            mobile->dying = false;
            return false;
        };

        TheGameWindowRequests().placeItemInContainerWindow = [](Gump*, DynamicObject*) {
            RecordStubCall("PlaceItemInContainerWindow");
        };
        TheGameWindowRequests().rebuildSpellbookWindow = [](Gump*) {
            RecordStubCall("RebuildSpellbookWindow");
        };
        // A null window leaves no trace, so the count of this text is the number of calls that
        // really had a window.
        TheGameWindowRequests().destroyContainerWindow = [](Gump* window) {
            if (window != nullptr) {
                RecordStubCall("DestroyContainerWindow");
            }
        };
        EquipmentChanged().Subscribe([](const Mobile*) { RecordStubCall("InvalidatePaperdollsOf"); });
        SurroundingsChanged().Subscribe([] { RecordStubCall("RebuildRadar"); });
        // The serial is part of the text, so a test must ask for all of it: item 5 is recorded as
        // "RefreshVendorStock 5".
        VendorStockChanged().Subscribe([](const DynamicObject*, uint32_t itemSerial) {
            RecordStubCall("RefreshVendorStock " + std::to_string(itemSerial));
        });

        GameWindowRequests& windowList = TheGameWindowRequests();
        windowList.destroyGump = [](Gump* gump) {
            if (gump != nullptr) {
                RecordStubCall("DestroyGump");
            }
        };
        windowList.destroyGumpsOwnedBy = [](const WorldObject*) { RecordStubCall("DestroyGumpsOwnedBy"); };

        SoundRequests& sounds = TheSoundRequests();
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

    // The whole field is cleared first, so a short name leaves no tail of a longer one. Longer
    // names are cut at TileNameLength, and a name that fills the field has no zero after it.
    static void SetTileName(uint16_t graphic, std::string_view name) {
        char* field = Tile(graphic).name;
        std::memset(field, 0, TileNameLength);
        std::memcpy(field, name.data(), std::min(name.size(), TileNameLength));
    }

    // Matches whole texts only: asking for "PlaySound" finds no entry such as "PlaySound 42".
    static size_t StubCallCount(std::string_view call) {
        size_t count = 0;
        for (const std::string& recorded : StubCalls()) {
            count += recorded == call ? 1 : 0;
        }
        return count;
    }
};
