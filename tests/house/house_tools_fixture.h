/*
 * Builds the world that the house designer tests share: a small install folder with art, multis
 * and rule files, tile data set by hand, the house hooks and a main connection. A test calls
 * Designing to put down the house and the player and begin the design, then uses Choose and Add to
 * set the tool and the pieces. It reads the outcome through PieceAt, PieceCount and Sent, and
 * Command builds the bytes to compare with Sent. Designer state, world and connection are global,
 * so Restart and ClearSent are what separate one case from the next.
 */
#pragma once

#include "core/stub_trace.h"
#include "display/system_lines.h"
#include "house/house_design_cache.h"
#include "house/house_design_display.h"
#include "house/house_designer_services.h"
#include "house/house_designer_state.h"
#include "house/house_hooks_install.h"
#include "house/house_rule_lists.h"
#include "net/connection.h"
#include "net/connection_registry.h"
#include "net/network_state.h"
#include "resources/art_entries.h"
#include "resources/tile_data.h"
#include "testkit/demo_data_files.h"
#include "testkit/house_rule_writer.h"
#include "testkit/house_support_writer.h"
#include "testkit/index_writer.h"
#include "testkit/install_fixture.h"
#include "testkit/land_art_writer.h"
#include "testkit/multi_writer.h"
#include "testkit/rle_art_writer.h"
#include "tests/view/view_fixture.h"
#include "ui/gump_list.h"
#include "world/house_designer_requests.h"
#include "world/multi_component_list.h"
#include "world/object_lookup.h"
#include "world/object_updates.h"
#include "world/player_services.h"
#include "world/player_session.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace housetest {

// Must stay below 0x100, because Command writes just the lowest byte of the serial and zeros above
// it.
constexpr uint32_t PlayerSerial = 0x00000005u;
constexpr uint32_t HouseSerial = 0x40000100u;
constexpr uint32_t OtherHouseSerial = 0x40000200u;
// The house stands at the view's centre, 10 above the ground.
constexpr int32_t HouseX = 1000;
constexpr int32_t HouseY = 1000;
constexpr int32_t HouseZ = 10;
// Multi 1: a foundation of 8 x 8 cells, offsets -3..4 (the designer adds the row y = 5 for the
// front steps). Multi 3: 14 columns and 5 rows, a house of four floors.
constexpr int32_t EightByEight = 1;
constexpr int32_t FourteenByFive = 3;
constexpr int32_t StairBlockMulti = 50;

// The 8 x 8 foundation in world cells.
constexpr int32_t MinX = HouseX - 3;
constexpr int32_t MaxX = HouseX + 4;
constexpr int32_t MinY = HouseY - 3;
// The front steps' row, one beyond the last foundation row at HouseY + 4. MaxX has no such extra
// column.
constexpr int32_t MaxY = HouseY + 5;

constexpr uint16_t WallPiece = 0x0100;
constexpr uint16_t FloorPiece = 0x0101;
constexpr uint16_t RoofPiece = 0x0102;
constexpr uint16_t OtherFloor = 0x0105;
constexpr uint16_t OtherWall = 0x0106;
constexpr uint16_t CornerWall = 0x0110;
constexpr uint16_t WestWall = 0x0111;
constexpr uint16_t NorthWall = 0x0112;
// This roof piece lands 3 below the roof level: with an offset of 6 it stands at 3, where
// RoofPiece stands at 6.
constexpr uint16_t RaisedRoofPiece = 1436;
constexpr uint16_t DoorPiece = 600;
// The piece at the origin of the stair block multi and the first graphic of the stairs entry.
constexpr uint16_t StairBlock = 900;
// The direction pieces 1 to 4 of the stairs entry.
constexpr uint16_t StairNorth = 901;
constexpr uint16_t StairEast = 902;
constexpr uint16_t StairSouth = 903;
constexpr uint16_t StairWest = 904;
// The eraser leaves this piece where a floor or a stair run stood on level 1.
constexpr uint16_t Placeholder = HouseDesigner::FloorPlaceholderGraphic;
constexpr uint16_t Marker = HousePreviewTile::MarkerGraphic;

// Picture colours of the pieces (555), one each.
constexpr uint16_t WallColour = 0x7C00;
constexpr uint16_t FloorColour = 0x03E0;
constexpr uint16_t MarkerColour = 0x001F;
constexpr uint16_t LandColour = 0x2108;

// A designer over a world view, a house of known pieces, the seven rule files and the support file,
// and a main connection whose queued bytes are the commands sent.
class HouseToolsFixture : public ViewFixtureOn<InstallFixture> {
  protected:
    // The pointer tests measure from the middle of this picture, which is where the centre cell is
    // drawn.
    static constexpr int32_t PictureWidth = 352;
    static constexpr int32_t PictureHeight = 320;

    // The order matters: the data files are written first, then the table is opened, then tile
    // entries are set by hand, and the hooks and the connection come last.
    void SetUp() override {
        ViewFixtureOn<InstallFixture>::SetUp();
        Fresh(PictureWidth, PictureHeight);
        testkit::WriteRequiredDataFiles(Install());
        testkit::IndexWriter art;
        const auto solid = [](int width, int height, uint16_t colour) {
            return testkit::EncodeRleArt(width, height,
                                         std::vector<uint16_t>(static_cast<size_t>(width * height), colour));
        };
        // Static art follows the 0x4000 land entries in the index, so a piece's picture is stored
        // at its graphic plus 0x4000.
        art.Add(0x4000 + WallPiece, solid(10, 30, WallColour));
        art.Add(0x4000 + OtherWall, solid(10, 30, WallColour | 0x0010));
        art.Add(0x4000 + FloorPiece, solid(20, 10, FloorColour));
        art.Add(0x4000 + Marker, solid(20, 10, MarkerColour));
        // Land art is stored under its plain number. Tile 3 is the ground that the pointer test
        // lays out.
        art.Add(3, testkit::EncodeLandArt([](int, int) { return LandColour; }));
        art.Write(Install() / "artidx.mul", Install() / "art.mul");
        testkit::MultiWriter multis;
        // The two corner walls give the multi its extent: from -3 to 4 is 8 cells both ways.
        multis.Add(EightByEight, {{0x0001, 0, 0, 0, 0}, {WallPiece, -3, -3, 0, 1}, {WallPiece, 4, 4, 0, 1}});
        // From -6 to 7 is 14 columns and from -2 to 2 is 5 rows.
        multis.Add(FourteenByFive,
                   {{0x0001, 0, 0, 0, 0}, {WallPiece, -6, -2, 0, 1}, {WallPiece, 7, 2, 0, 1}});
        // Two pieces, the second one row north and 5 higher. This is why a block needs a free row
        // to its north.
        multis.Add(StairBlockMulti, {{StairBlock, 0, 0, 0, 0}, {StairNorth, 0, -1, 5, 0}});
        multis.Write(Install());
        // DoorPiece, 600, is listed here, which is what sets it apart from a wall when doors are
        // counted.
        testkit::WriteHouseRuleFile(Install() / HouseRuleFileName(HouseRuleKind::Doors),
                                    {{5, 600, 601, 602, 603, 604, 605, 606, 607, 0}});
        // The entry ties the block, its four direction pieces and the multi id 50 together.
        testkit::WriteHouseRuleFile(Install() / HouseRuleFileName(HouseRuleKind::Stairs),
                                    {{2, StairBlock, StairNorth, StairEast, StairSouth, StairWest, 905, 906,
                                      907, 908, StairBlockMulti, 0, 0, 0, 0}});
        // The leading 3 is the catalogue page that the pick tool test expects for FloorPiece.
        testkit::WriteHouseRuleFile(
            Install() / HouseRuleFileName(HouseRuleKind::Floors),
            {{3, FloorPiece, OtherFloor, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
        // Flags in the file's order; the last three: west border, north border, corner.
        testkit::WriteHouseSupportFile(Install() / "suppinfo.txt",
                                       {{"corner", CornerWall, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1}},
                                        {"west", WestWall, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0}},
                                        {"north", NorthWall, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0}},
                                        {"wall", WallPiece, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0}}});
        // The files above have to be on disk by now. The tile entries below are changed after
        // opening, so the values set by hand are the ones that stand.
        OpenTableAsWritten();
        for (const uint16_t tall : {WallPiece, OtherWall, CornerWall, WestWall, NorthWall, DoorPiece,
                                    StairBlock, StairNorth, StairEast, StairSouth, StairWest}) {
            StaticTileData[tall].height = 20;
            StaticTileData[tall].flags = TileFlags::Wall;
        }
        // Overwrites the height of 20 and the wall flag that the loop above gave the stairs, so it
        // has to come second. A height of 5 matches the climb from one stair piece to the next.
        for (const uint16_t stair : {StairBlock, StairNorth, StairEast, StairSouth, StairWest}) {
            StaticTileData[stair].height = 5;
            StaticTileData[stair].flags = TileFlags::Surface;
        }
        // A height of 3 equals one step of the roof level.
        for (const uint16_t roof : {RoofPiece, RaisedRoofPiece}) {
            StaticTileData[roof].height = 3;
            StaticTileData[roof].flags = TileFlags::Roof;
        }
        InstallHouseHooks();
        // Sent reads the main connection without a null check, so one has to exist before a test
        // begins.
        CreateMainConnection();
        // Messages are recorded as hue, font and text with single spaces between, and tests
        // compare the whole string.
        TheSystemLines().showSystemMessage = [](int hue, int font, const char* text) {
            RecordStubCall("ShowSystemMessage " + std::to_string(hue) + " " + std::to_string(font) + " " +
                           text);
        };
        // Forgets calls recorded during the set-up, so a test sees its own.
        StubCalls().clear();
    }
    // Closing the window can still send the command that leaves design mode, so it is done before
    // the base fixture takes its state down.
    void TearDown() override {
        CloseHouseDesignerGump();
        FlushClosedGumps();
        ViewFixtureOn<InstallFixture>::TearDown();
    }

    // The multi id travels in the graphic with 0x4000 added, so multi 1 becomes 0x4001. The object
    // is looked up again by serial after the update, and the result is null if none was made.
    static DynamicObject* PlaceHouse(uint32_t serial = HouseSerial, int32_t multiId = EightByEight,
                                     int32_t x = HouseX, int32_t y = HouseY) {
        ObjectDescription house;
        house.serial = serial;
        house.graphic = static_cast<uint16_t>(0x4000 + multiId);
        house.x = static_cast<uint16_t>(x);
        house.y = static_cast<uint16_t>(y);
        house.z = HouseZ;
        UpdateWorldObject(house);
        return FindObjectBySerial(serial);
    }
    // Reuses a living player and creates one if there is none, as after a world reset. A failed
    // assertion leaves this function but not the caller.
    static void PlacePlayer(int32_t x, int32_t y, int32_t z) {
        if (ThePlayer() == nullptr) {
            ASSERT_TRUE(CreatePlayerMobile(PlayerSerial));
        }
        ThePlayer()->x = static_cast<int16_t>(x);
        ThePlayer()->y = static_cast<int16_t>(y);
        ThePlayer()->z = static_cast<int16_t>(z);
    }
    // The player designs the house standing at its centre, rise above its base.
    static DynamicObject* Designing(int32_t rise = 0, int32_t multiId = EightByEight) {
        DynamicObject* house = PlaceHouse(HouseSerial, multiId);
        // A rise of 10 puts the player at z 20, since the base itself is at 10.
        PlacePlayer(HouseX, HouseY, HouseZ + rise);
        // House and player both stand before the design begins.
        HouseDesigner::BeginDesign(HouseSerial);
        // Drops whatever beginning the design sent, so Sent starts empty for the test.
        ClearSent();
        StubCalls().clear();
        return house;
    }
    // A world without the house, for the next case of a table.
    static void Restart() {
        // Designer state and world go together, since the state names a house of the old world.
        // The connection is left alone, and Designing clears it later.
        ResetHouseDesignerState();
        ResetWorldModel();
        TerrainCentre() = {HouseX, HouseY, 0};
    }
    // Sets the tool and the graphic without arming the pointer; BeginPlacing or BeginErasing does
    // that. The graphic is written after SetTool, so it stands whatever the tool change did to the
    // choice.
    static void Choose(int32_t tool, int32_t graphic) {
        HouseDesigner::SetTool(tool);
        TheHouseDesignerState().selectedGraphic = graphic;
    }
    // A piece at offsets from the house, as the server adds it.
    static void Add(uint16_t graphic, int32_t dx, int32_t dy, int32_t dz) {
        // Heights count from the house's base, so a dz of 7 is z 17 in the world. Nothing is sent
        // for a piece added this way.
        HouseDesigner::AddComponent(HouseSerial, {graphic, 0, static_cast<int16_t>(dx),
                                                  static_cast<int16_t>(dy), static_cast<int16_t>(dz)});
    }
    // The piece's world object, or null.
    static StaticObject* PieceAt(uint16_t graphic, int32_t dx, int32_t dy, int32_t dz) {
        // The house must exist, as the lookup result is used unchecked.
        MultiComponentList::Node* node =
            FindObjectBySerial(HouseSerial)->multiComponents->Find(dx, dy, dz, graphic);
        // A node may outlive its object, so null means either no such node or a node whose object
        // is gone.
        return node != nullptr ? node->component.Get() : nullptr;
    }
    static size_t PieceCount(uint16_t graphic) {
        size_t count = 0;
        for (const MultiComponentList::Node& node :
             FindObjectBySerial(HouseSerial)->multiComponents->Nodes()) {
            // Nodes whose object is gone do not count.
            count += node.component.Get() != nullptr && node.component.Get()->graphic == graphic ? 1 : 0;
        }
        return count;
    }

    // Copies the queued bytes and leaves them in the queue. Commands pile up until ClearSent, so a
    // test of several steps clears between them.
    static std::vector<uint8_t> Sent() {
        const GameConnection* connection = TheMainConnection();
        return {connection->SendBuffer(), connection->SendBuffer() + connection->SendCount()};
    }
    // Replaces the connection instead of emptying its buffer, so a pointer to the old one must not
    // be kept.
    static void ClearSent() {
        DestroyAllConnections();
        CreateMainConnection();
    }
    // Packet 0xD7 of the player with the code and its number arguments.
    static std::vector<uint8_t> Command(uint8_t code, std::initializer_list<int32_t> arguments = {}) {
        // Nine bytes of header, five for each argument and one at the end: three arguments make
        // 25, or 0x19. The length is kept in one byte, which holds for up to 49 arguments.
        const auto length = static_cast<uint8_t>(10 + 5 * arguments.size());
        // The packet number, two bytes of length, four of serial and two of command code, high
        // bytes first.
        std::vector<uint8_t> bytes{0xD7, 0, length, 0, 0, 0, PlayerSerial & 0xFF, 0, code};
        for (const int32_t argument : arguments) {
            // Made unsigned before shifting, so a negative offset goes out in two's complement: -2
            // becomes FF FF FF FE. A zero byte precedes each value.
            const auto value = static_cast<uint32_t>(argument);
            bytes.insert(bytes.end(),
                         {0, static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                          static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)});
        }
        bytes.push_back(7);
        return bytes;
    }
};

} // namespace housetest
