#pragma once

#include "resources/mob_types.h"
#include "resources/tile_data.h"
#include "settings/options.h"
#include "core/stub_trace.h"
#include "view/light_level.h"
#include "world/terrain_services.h"
#include "world/world_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

// Every world test starts from a fresh model, empty tile data and no mobile types.
class WorldFixture : public ::testing::Test {
  protected:
    void SetUp() override { Fresh(); }
    void TearDown() override { Fresh(); }

    static void Fresh() {
        ResetWorldModel();
        StaticTileData = {};
        LandTileData = {};
        MobTypes::Clear();
        CurrentSeason = 0;
        TerrainCentre() = {};
        SetGlobalLightLevel(0);
        SetBoolOption(u"TreeCanopies", false);
        SetBoolOption(u"Footsteps", true);
        StubCalls().clear();
    }

    static StaticTileRecord& Tile(uint16_t graphic) { return StaticTileData[graphic]; }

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
