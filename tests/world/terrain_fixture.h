/*
 * Gives terrain tests a world that reads its data files from a temporary folder, with a display
 * that needs no screen. SetUp points folders and command line there and prepares terrain state,
 * session and connection, but opens no data files. A test then either writes a facet and opens it
 * with OpenFacet, or places land, statics and a player directly into the grid. TearDown closes the
 * files and clears the difference records so that nothing carries over to the next test.
 */
#pragma once

#include "tests/world/world_fixture.h"

#include "core/report.h"
#include "net/account_session.h"
#include "net/connection_registry.h"
#include "net/game_connection.h"
#include "net/packet_length_table.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/headless/headless_display.h"
#include "platform/instance_marker.h"
#include "platform/settings_store.h"
#include "resources/data_file.h"
#include "resources/data_file_paths.h"
#include "resources/hd_cache.h"
#include "resources/map_diff_indexes.h"
#include "testkit/data_file_set.h"
#include "testkit/facet_writer.h"
#include "testkit/temp_install.h"
#include "world/game_session.h"
#include "world/house_designer_requests.h"
#include "world/land_tiles.h"
#include "world/map_block_check.h"
#include "world/player_mobile.h"
#include "world/player_services.h"
#include "world/player_session.h"
#include "world/pointer_requests.h"
#include "world/terrain_window.h"
#include "world/walk_queue.h"
#include "world/world_grid.h"
#include "world/world_startup.h"
#include "world/world_update_services.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The world model over real map and statics files in a temporary install folder, filed in the cell
// grid, and a main connection that keeps what is sent. Tiles the tests
// use: passable land 3 (textured), land 4 (untextured), water, a wall, a floor, a stair.
class TerrainFixture : public WorldFixture {
  protected:
    static constexpr uint16_t Grass = 3;
    static constexpr uint16_t Plain = 4;
    static constexpr uint16_t Water = 0xA8;
    static constexpr uint16_t Wall = 0x0006;
    static constexpr uint16_t Floor = 0x0519;
    static constexpr uint16_t Stair = 0x0749;

    void SetUp() override {
        WorldFixture::SetUp();
        // Marker, cache and settings are all moved into the temporary folder before anything below
        // can use them.
        platform::SetMarkerFolderForTest(temp.PathText());
        platform::SetPrivateCacheFolderForTest(temp.PathText());
        platform::InstallSettingsStore((temp.Path() / "settings").string());
        platform::InstallDisplay(std::make_unique<platform::HeadlessDisplay>());
        std::filesystem::create_directories(Install());
        arguments_ = {"qx", "-r", Install().string()};
        // The pointers are taken once the list of strings is complete; adding or changing a string
        // afterwards could move its characters and leave a pointer dangling.
        for (std::string& argument : arguments_) {
            pointers_.push_back(argument.data());
        }
        SetCommandLineArguments(static_cast<int>(pointers_.size()), pointers_.data());
        InitTerrainState();
        TheGameSession().Begin();
        CreateMainConnection();
        DescribeTiles();
        // Tests compare the report text with the empty string, so anything reported during setup
        // is dropped.
        TheReportState().text[0] = '\0';
    }

    void TearDown() override {
        // The counts are zeroed for every facet before the indexes are loaded again, which leaves
        // no patches of this test in them.
        for (int32_t facet = 0; facet < DiffFacetCount; ++facet) {
            SetDiffRecordCounts(facet, 0, 0);
        }
        LoadMapDiffIndexes();
        // The cache is shut down before the data files, the reverse of the order in OpenTable.
        CDHDCache::Shutdown();
        DataFile::Shutdown();
        // The arguments point into members of this fixture, so they are withdrawn before those are
        // destroyed.
        SetCommandLineArguments(0, nullptr);
    }

    static void DescribeTiles() {
        LandTileData[Grass].textureId = 1;
        LandTileData[Water].flags = 0x40 | 0x80;
        Tile(Wall).flags = TileFlags::Impassable;
        // Wall and stair get heights, and the step table depends on the stair's 10. The floor is
        // given none here; a walker is expected to stand at the floor's own z.
        Tile(Wall).height = 20;
        Tile(Floor).flags = TileFlags::Surface;
        Tile(Stair).flags = TileFlags::Surface | TileFlags::Bridge;
        Tile(Stair).height = 10;
    }

    std::filesystem::path Install() const { return temp.Path() / "install"; }

    // Writes the facet's files beside the other files the table requires, opens the table and
    // announces the facet's difference records.
    void OpenFacet(const testkit::FacetWriter& facet) {
        testkit::WriteRequiredDataFiles(Install());
        facet.Write(Install());
        // The files must be written before this, and the record counts, which come from the
        // writer, must be set before the indexes load.
        OpenTable();
        SetDiffRecordCounts(facet.FacetNumber(), facet.StaticsPatchCount(), facet.MapPatchCount());
        LoadMapDiffIndexes();
        SetFacet(facet.FacetNumber());
    }

    // Kept apart from writing so that a test can cut or replace a file in between.
    static void OpenTable() {
        DataFile::Init();
        CDHDCache::Reset();
        CDHDCache::Init();
    }

    // The packets queued on the main connection since the last call.
    std::vector<std::vector<uint8_t>> TakeSentPackets() {
        std::vector<std::vector<uint8_t>> packets;
        const uint8_t* bytes = TheMainConnection()->SendBuffer();
        size_t at = 0;
        while (at < TheMainConnection()->SendCount()) {
            // The first byte of a packet selects its length in the table. With lengths 3 and 5 the
            // loop stops at 0, 3 and 8. This holds for packets whose table length is positive and
            // equal to the bytes sent.
            const size_t length = TableLengthOf(bytes[at]);
            packets.emplace_back(bytes + at, bytes + at + length);
            at += length;
        }
        // Emptied after the packets are copied, so the next call starts with what is sent later.
        TheMainConnection()->Reset();
        return packets;
    }

    static LandTile* PlaceLand(int32_t x, int32_t y, int32_t z, uint16_t graphic = Plain) {
        LandTile* tile =
            NewLandTile(graphic, {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)});
        tile->AddToGrid();
        return tile;
    }

    static StretchedLandTile* PlaceSlope(int32_t x, int32_t y, const std::array<int32_t, 4>& corners) {
        // The mean of the corners: {0, 4, 4, 0} gives 8 >> 2 = 2, and {0, 8, 4, 0} gives 3.
        const int32_t z = (corners[0] + corners[1] + corners[2] + corners[3]) >> 2;
        StretchedLandTile* tile = NewStretchedLandTile(
            Grass, {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)}, corners);
        tile->AddToGrid();
        return tile;
    }

    static StaticObject* PlaceStatic(int32_t x, int32_t y, int32_t z, uint16_t graphic) {
        StaticObject* object = NewStaticObject(graphic);
        // A static gets its position here, while land tiles receive theirs on creation and are
        // then added to the grid.
        object->PlaceAt(x, y, z);
        return object;
    }

    // Flat plain land over [x0, x1] x [y0, y1].
    static void PlaceFlatArea(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t z = 0) {
        // Both ends are included: 10 to 13 in x with a single y makes four tiles.
        for (int32_t y = y0; y <= y1; ++y) {
            for (int32_t x = x0; x <= x1; ++x) {
                PlaceLand(x, y, z);
            }
        }
    }

    static PlayerMobile* MakePlayer(int32_t x, int32_t y, int32_t z, uint8_t direction = 0) {
        CreatePlayerMobile(0x100);
        PlayerMobile* player = ThePlayer();
        // Body 400 is an ordinary living one; the step tests change it or set dead to get a ghost.
        player->graphic = 400;
        player->direction = direction;
        player->PlaceAt(x, y, z);
        // Set by hand so that the terrain centre agrees with the player without calling
        // SetPlayerPosition, which would load land from files.
        TerrainCentre() = {x, y, z};
        return player;
    }

    // Objects linked into any cell of the grid.
    static size_t GridObjectCount() {
        size_t count = 0;
        // Each head starts the linked list of one cell, and an empty cell has a null head.
        for (const WorldObject* head : TheWorldGrid().heads) {
            for (const WorldObject* object = head; object != nullptr; object = object->cellNext) {
                ++count;
            }
        }
        return count;
    }

    // Returns a copy, so clearing the report text later does not change a string already taken.
    static std::string LastReport() { return TheReportState().text; }

    testkit::TempInstall temp;

  private:
    std::vector<std::string> arguments_;
    std::vector<char*> pointers_;
};
